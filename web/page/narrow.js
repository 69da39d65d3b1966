// SPDX-License-Identifier: GPL-3.0-or-later
// On narrow screens the menu bar gives way to one list box a menu (written into the page
// from the control table, shown by the style sheet below its breakpoint), which touch and
// the keyboard reach like any form control: choosing an entry clicks that menu item, and
// each list shows the item the window has checked.
'use strict';

(function () {
  const lists = self.ampeloraWindowTable.menus.map((menu) => {
    const list = document.getElementById(menu.name + '-list');
    list.addEventListener('change', () => document.getElementById(list.value).click());
    return {list, items: menu.items.map((item) => item.name)};
  });

  document.addEventListener('ampelora-state', (event) => {
    const checked = event.detail.state.items;
    for (const {list, items} of lists) {
      const item = items.find((name) => checked[name]);
      if (item) list.value = item;
    }
  });
})();
