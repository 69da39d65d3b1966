#include "message_boxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

namespace {

// A message box centred on the screen rather than on its parent window.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
  }
};

void execBox(QWidget* parent, QMessageBox::Icon icon, std::string_view text) {
  CentredBox box(icon, QCoreApplication::applicationName(),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                 QMessageBox::Ok, parent);
  // Shown literally; the box wraps the words once the text is wider than half the screen.
  box.setTextFormat(Qt::PlainText);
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
