// SPDX-License-Identifier: GPL-3.0-or-later
// The real window and the headless window start in the same state: every control, read
// through the window interface, and once shown and after the first choices as well.
#include <QtTest>

#include "config/handlers.h"
#include "headless/headless_window.h"
#include "support/window_fixture.h"
#include "window/window.h"

using namespace ampelora;

namespace {

// Pads each channel to two hex digits, so the channels 1, 2 and 3 give "#010203". Without the zero
// fill the lengths would vary and two different colours could print alike.
QString describe(Rgb c) {
  return QStringLiteral("#%1%2%3")
      .arg(c.r, 2, 16, QChar('0'))
      .arg(c.g, 2, 16, QChar('0'))
      .arg(c.b, 2, 16, QChar('0'));
}

// Every difference between the two windows, one a line; empty when they agree.
QStringList differences(const Window& real, const Window& headless) {
  QStringList out;
  // Generic over the value type, so texts, flags and menu items share it. It records only the
  // control and the property that differ, not the two values.
  const auto compare = [&out](const char* name, const char* what, auto a, auto b) {
    if (a != b) out << QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(what));
  };
  for (Field f : kAllFields) {
    const char* name = objectName(f);
    compare(name, "text", real.text(f), headless.text(f));
    compare(name, "read-only", real.readOnly(f), headless.readOnly(f));
    compare(name, "visible", real.visible(f), headless.visible(f));
    compare(name, "enabled", real.enabled(f), headless.enabled(f));
    // Colours bypass compare() so that the line can show both values.
    if (real.background(f) != headless.background(f))
      out << QStringLiteral("%1 background %2, headless %3")
                 .arg(QLatin1String(name), describe(real.background(f)),
                      describe(headless.background(f)));
    if (real.foreground(f) != headless.foreground(f))
      out << QStringLiteral("%1 foreground %2, headless %3")
                 .arg(QLatin1String(name), describe(real.foreground(f)),
                      describe(headless.foreground(f)));
  }
  for (int g = 0; g < kGroupCount; ++g)
    compare(objectName(Group(g)), "enabled", real.enabled(Group(g)), headless.enabled(Group(g)));
  // The counter is cast first because brace initialisation refuses a narrowing conversion from
  // int.
  for (int r = 0; r < kRadioCount; ++r) {
    const Radio radio{static_cast<std::uint8_t>(r)};
    compare(objectName(radio), "checked", real.checked(radio), headless.checked(radio));
    compare(objectName(radio), "enabled", real.enabled(radio), headless.enabled(radio));
    compare(objectName(radio), "visible", real.visible(radio), headless.visible(radio));
  }
  for (int i = 0; i < kItemCount; ++i) {
    const Item item{static_cast<std::uint8_t>(i)};
    compare(objectName(item), "checked", real.checked(item), headless.checked(item));
  }
  // Compares the items found at the same position p, so a different menu order is reported at the
  // positions where it differs, under the real window's item name.
  for (int p = 0; p < kConfigurationCount; ++p)
    compare(objectName(real.configurationItem(p)), "menu position", real.configurationItem(p),
            headless.configurationItem(p));
  return out;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test, so a choice made in one never reaches the
// next. QObject has to stay the first base, as moc requires.
class InitialState : public QObject, public testing::WindowFixture {
  Q_OBJECT

 private slots:
  void init() { createWindow(); }
  void cleanup() { destroyWindow(); }

  void sameAsHeadlessWhenBuilt() {
    const HeadlessWindow headless;
    const QStringList found = differences(window_->controls(), headless);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
  }

  void sameAsHeadlessWhenShown() {
    // Only the real window is shown. The headless one is compared as built, so showing must not
    // alter what the interface reports.
    showActive();
    const HeadlessWindow headless;
    const QStringList found = differences(window_->controls(), headless);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
  }

  // The state the logic reaches from the initial one agrees too: a regime, a
  // configuration and the input forms chosen alike in both.
  void sameAsHeadlessAfterChoices() {
    HeadlessWindow headless;
    Window& real = window_->controls();
    // The cast gives both list elements the type Window*, without which the loop's list could not
    // be deduced. Both windows then get the same three steps in the same order.
    for (Window* w : {&real, static_cast<Window*>(&headless)}) {
      menuItemClicked(*w, Item::SinglePhase);
      menuItemClicked(*w, Item::SkV);
      w->setChecked(Radio::TAN, true);
    }
    const QStringList found = differences(real, headless);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
  }
};

QTEST_MAIN(InitialState)
#include "initial_state_test.moc"
