// SPDX-License-Identifier: GPL-3.0-or-later
#include "look.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace look {
namespace {

double luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// The colour, its lightness moved step by step away from the fixed colour's side (towards
// white against a dark colour, towards black against a light one) until the two contrast
// by at least kMinimumContrast; unchanged if they already do.
QColor withContrast(const QColor& moving, const QColor& fixed) {
  // Below this luminance black contrasts less with a colour than white does.
  const bool towardsWhite = luminance(fixed) < 0.179;
  QColor colour = moving.toHsl();
  float lightness = colour.lightnessF();
  const float hue = std::max(0.0f, colour.hslHueF());  // -1 for a grey
  const float saturation = colour.hslSaturationF();
  for (int step = 0; step < 256 && contrast(colour, fixed) < kMinimumContrast; ++step) {
    lightness = std::clamp(lightness + (towardsWhite ? 1.0f : -1.0f) / 255, 0.0f, 1.0f);
    colour = QColor::fromHslF(hue, saturation, lightness);
  }
  return colour.toRgb();
}

}  // namespace

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QPalette& palette) {
  // HSL lightness is integer arithmetic: a light scheme needs no floating-point power.
  return palette.color(QPalette::WindowText).lightness() >
         palette.color(QPalette::Window).lightness();
}

Colours coloursFor(const QPalette& desktop) {
  const QColor window = desktop.color(QPalette::Window);
  const QColor text = desktop.color(QPalette::WindowText);
  const QColor tip = desktop.color(QPalette::ToolTipBase);
  const QColor base = desktop.color(QPalette::Base);
  const QColor classicForm = toQColor(ampelora::kFormColour);
  const QColor address = toQColor(ampelora::kAddressColour);
  if (!isDark(desktop)) return {classicForm, tip, base, address};

  // The form: the classic colour's blue-grey hue at the window's lightness.
  const QColor form =
      withContrast(QColor::fromHslF(classicForm.hslHueF(), 0.25f, window.lightnessF()), text);
  // The group boxes: the tool-tip background where the window text reads on it (dark
  // schemes often keep light tool tips); otherwise a warm shade of the window colour.
  const bool tipReads = luminance(tip) < luminance(text) && contrast(tip, text) >= kMinimumContrast;
  const QColor group =
      tipReads ? tip
               : withContrast(QColor::fromHslF(60.0f / 360, 0.15f,
                                               std::min(1.0f, window.lightnessF() + 0.04f)),
                              text);
  // The fields' own background, dark enough for the red of the outputs.
  return {form, group, withContrast(base, toQColor(ampelora::kOutputColours.foreground)),
          withContrast(address, form)};
}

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
