#include "application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

namespace {

void execBox(QWidget* parent, QMessageBox::Icon icon, std::string_view text) {
  QMessageBox box(icon, QCoreApplication::applicationName(),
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

QString applicationTitle(const QString& programPath) {
  const QString name = QFileInfo(programPath).completeBaseName();
  return name.left(1) + name.mid(1).toLower();
}

void showMessageBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::NoIcon, text);
}

void showErrorBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::Critical, text);
}
