// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the window's client area as data: kind, parent, place, caption and
// initial state of each. The window is built from this table.
#pragma once

#include <span>

namespace controls {

// The client area, below the menu bar.
inline constexpr int kClientWidth = 649;
inline constexpr int kClientHeight = 329;

// Initial state, where it differs from enabled, writable, unchecked, output colours.
enum : unsigned { kDisabled = 1, kReadOnly = 2, kChecked = 4, kInput = 8 };

struct ControlSpec {
  const char* name;  // starts with the kind: GroupBox, Label, Edit, RadioButton, Button
  const char* parent;
  int left, top, width, height;
  const char* caption;  // UTF-8; the text of an edit field
  unsigned state;
};

// Every control of the client area, each after its parent and its earlier siblings in
// tab order, so the table order is the tab order of the window.
std::span<const ControlSpec> table();

// For assistive technologies each edit field is named by the caption that tells what it
// holds: its label, or the radio button that makes it the typed form.
struct FieldCaption {
  const char* field;
  const char* caption;
};
std::span<const FieldCaption> fieldCaptions();

}  // namespace controls
