// SPDX-License-Identifier: GPL-3.0-or-later
#include "group_box.h"

#include <qdrawutil.h>

#include <QPaintEvent>
#include <QPainter>

void ClassicGroupBox::paintEvent(QPaintEvent* event) {
  const QFontMetrics metrics = fontMetrics();
  const int top = metrics.height() / 2 - 1;
  // The frame is 2 pixels wide and nothing is drawn inside it: a repaint within, below
  // the caption (a field's, after its text changed), has nothing to draw.
  const QRect inside = QRect(0, top, width(), height() - top).adjusted(2, 2, -2, -2);
  if (inside.contains(event->rect()) && event->rect().top() >= metrics.height()) return;
  QPainter painter(this);
  qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true);
  if (title().isEmpty()) return;
  // The caption starts 8 pixels in, on a margin of 2 pixels that interrupts the frame.
  const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
  painter.fillRect(caption, palette().window());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}
