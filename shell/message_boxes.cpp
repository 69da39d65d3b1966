// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_boxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

namespace {

// Room kept for the window frame and title bar that the window manager adds.
constexpr int kFrameAllowance = 64;

// Marks in one run beyond this are not drawn: no script needs more (the stream-safe
// limit of Unicode normalisation is 30), and laying out a run of thousands costs
// seconds.
constexpr int kMaxMarksInARun = 30;

bool isMark(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// The text as it is drawn. It is a French paragraph, written left to right (a
// left-to-right mark first: a paragraph otherwise takes the direction of its first
// letter, whatever isolates it in). A quotation, from the opening quote at the start to
// the last quote followed by a blank (the text quoted may hold quotes of its own), is
// isolated as a direction run of its own (first-strong isolate ... pop directional
// isolate, after as many pops as the quotation left isolates open), so that an override
// or right-to-left letters inside it leave the French words around it in order. Marks
// are kept to kMaxMarksInARun in a run.
QString drawnText(const QString& message) {
  QString drawn;
  drawn.reserve(message.size() + 3);
  drawn += QChar(0x200E);
  qsizetype open = -1;
  qsizetype close = -1;
  if (message.startsWith(u'\'')) {
    close = message.lastIndexOf(QStringLiteral("' "));
    if (close > 0) open = 1;
  }
  int marks = 0;
  int isolates = 0;  // opened in the quotation and not yet closed
  for (qsizetype i = 0; i < message.size(); ++i) {
    if (i == open) drawn += QChar(0x2068);
    if (i == close) drawn += QString(isolates + 1, QChar(0x2069));
    const QChar c = message.at(i);
    if (i >= open && i < close) {
      if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) ++isolates;
      if (c.unicode() == 0x2069 && isolates > 0) --isolates;
    }
    const bool pair =
        c.isHighSurrogate() && i + 1 < message.size() && message.at(i + 1).isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(c, message.at(i + 1)) : c.unicode();
    marks = isMark(code) ? marks + 1 : 0;
    if (marks <= kMaxMarksInARun) drawn += message.mid(i, pair ? 2 : 1);
    if (pair) ++i;
  }
  return drawn;
}

// A message box centred on the screen rather than on its parent window, and never larger
// than the screen. Its text (text(), the box's own text label, hidden, and the accessible
// name of the label drawn) is the message exactly; what is drawn is a label of its own
// with the drawn text, in a scroll area once the message is too long for the screen. Its
// text can be selected with the mouse.
class CentredBox : public QMessageBox {
 public:
  CentredBox(Icon icon, const QString& title, const QString& text, QWidget* parent)
      : QMessageBox(icon, title, text, QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    label_ = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    shown_ = new QLabel(drawnText(text));
    shown_->setObjectName(QStringLiteral("shown_text"));
    shown_->setTextFormat(Qt::PlainText);
    shown_->setAlignment(label_->alignment());
    shown_->setTextInteractionFlags(label_->textInteractionFlags());
    shown_->setAccessibleName(text);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(shown_);
    scroll_->viewport()->setAutoFillBackground(false);
    shown_->setAutoFillBackground(false);
    auto* grid = static_cast<QGridLayout*>(layout());
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label_), &row, &column, &rows, &columns);
    label_->hide();
    grid->addWidget(scroll_, row, column, rows, columns);
  }

 protected:
  bool event(QEvent* event) override {
    // The box sizes itself in showEvent(); QMessageBox would size it again from its own
    // label on every layout request.
    if (event->type() == QEvent::LayoutRequest) return QDialog::event(event);
    return QMessageBox::event(event);
  }

  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* s = screen()) fit(s->availableGeometry());
  }

 private:
  // Sizes the text to the rules of QMessageBox (one line up to half the screen, wrapped
  // beyond) and the box to the screen, then centres it.
  void fit(const QRect& area) {
    const int softLimit = std::min(area.width() / 2, 500);
    const int hardLimit = area.width() <= 1024 ? area.width() - 2 * kFrameAllowance
                                               : std::min(area.width() - 480, 1000);
    shown_->setWordWrap(false);
    const bool wrap = shown_->sizeHint().width() > softLimit;
    shown_->setWordWrap(wrap);
    label_->setWordWrap(wrap);
    const int textWidth = wrap ? softLimit : shown_->sizeHint().width();
    const int textHeight = wrap ? shown_->heightForWidth(textWidth) : shown_->sizeHint().height();
    // Room left for the text once the rest of the box is counted.
    scroll_->setFixedSize(textWidth, textHeight);
    layout()->activate();
    const QSize rest = layout()->totalMinimumSize() - QSize(textWidth, textHeight);
    const int roomHeight = area.height() - kFrameAllowance - rest.height();
    // A word wider than the line makes the text wider than the box: it scrolls sideways.
    const bool tooWide = shown_->minimumSizeHint().width() > textWidth;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const bool tooHigh = textHeight + (tooWide ? bar : 0) > roomHeight;
    scroll_->setFixedSize(std::min(textWidth + (tooHigh ? bar : 0), hardLimit),
                          std::min(textHeight + (tooWide ? bar : 0), roomHeight));
    layout()->activate();
    setFixedSize(layout()->totalMinimumSize());
    const QSize frame = frameGeometry().size() - size();
    move(area.x() + std::max(0, (area.width() - this->width() - frame.width()) / 2),
         area.y() + std::max(0, (area.height() - this->height() - frame.height()) / 2));
  }

  QLabel* label_ = nullptr;
  QLabel* shown_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

void execBox(QWidget* parent, QMessageBox::Icon icon, std::string_view text) {
  CentredBox box(icon, QCoreApplication::applicationName(),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK" button
  box.exec();
}

}  // namespace

void showMessageBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::NoIcon, text);
}

void showErrorBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::Critical, text);
}
