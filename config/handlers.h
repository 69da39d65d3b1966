// SPDX-License-Identifier: GPL-3.0-or-later
// What a window implementation calls when the user acts: the click handler of a
// radio button (run when it becomes the checked one) and of a menu item.
#pragma once

#include "window/window.h"

namespace ampelora {

void radioClicked(Window& w, Radio r);
void menuItemClicked(Window& w, Item i);

}  // namespace ampelora
