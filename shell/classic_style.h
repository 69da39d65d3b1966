// SPDX-License-Identifier: GPL-3.0-or-later
// The Fusion style drawn the way the classic desktop draws three things: a checkable menu
// item shows a check mark when checked and nothing otherwise (no empty box), the focused
// push button carries a dotted focus frame inside its edge, and under a dark colour
// scheme a radio button's circle is outlined in the text colour. The menu bar's overflow
// button gets its icon only when the button is first drawn.
#pragma once

#include <QProxyStyle>

class ClassicStyle : public QProxyStyle {
 public:
  ClassicStyle();

  // The one instance the window's controls share; it lives as long as the application.
  static ClassicStyle* instance();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
