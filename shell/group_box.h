// SPDX-License-Identifier: GPL-3.0-or-later
// A group box drawn the classic way: an etched frame from half the caption's height,
// the caption over it at the left. It looks the same enabled or disabled.
#pragma once

#include <QGroupBox>

class ClassicGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
