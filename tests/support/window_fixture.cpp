// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QTest>

namespace ampelora::testing {

// Shows the shared window and reads its fields, so createWindow must run first; a failed QVERIFY
// returns only from showActive.
void WindowFixture::showActive() {
  window_->show();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

QStringList WindowFixture::fieldTexts() const {
  QStringList texts;
  for (const char* name : kFieldNames) texts << field(QLatin1String(name))->text();
  return texts;
}

}  // namespace ampelora::testing
