#include "look.h"

#include <QWidget>

namespace look {

QFont sansFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QPalette withoutDisabledLook(QPalette palette) {
  for (int r = 0; r < QPalette::NColorRoles; ++r) {
    const auto role = static_cast<QPalette::ColorRole>(r);
    if (role == QPalette::NoRole) continue;
    palette.setBrush(QPalette::Disabled, role, palette.brush(QPalette::Active, role));
  }
  return palette;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

}  // namespace look
