// SPDX-License-Identifier: GPL-3.0-or-later
// On narrow screens the menu bar gives way to one list box a menu, which touch and the
// keyboard reach like any form control: choosing an entry clicks that menu item, and
// each list shows the item the window has checked.
'use strict';

(function () {
  const holder = document.getElementById('narrow-menus');
  const lists = new Map();  // menu name -> its select
  let checked = null;       // the window's menu items, checked or not, as last shown

  function showChecked() {
    for (const {list, items} of lists.values()) {
      const item = items.find((name) => checked[name]);
      if (item) list.value = item;
    }
  }

  // The lists are built the first time the style sheet shows their holder (below its
  // narrow-screen width; hidden above it): a wide screen, where the window keeps its
  // menu bar, does not pay for them. A resize observation comes after the layout and
  // before the frame is painted, so a narrow screen's first frame has them.
  function build() {
    for (const menu of self.ampeloraWindowTable.menus) {
      const field = document.createElement('label');
      field.className = 'narrow-menu';
      const caption = document.createElement('span');
      caption.textContent = menu.caption;
      const list = document.createElement('select');
      list.id = menu.name + '-list';
      for (const item of menu.items) {
        const option = document.createElement('option');
        option.value = item.name;
        option.textContent = item.caption;
        list.append(option);
      }
      list.addEventListener('change', () => document.getElementById(list.value).click());
      field.append(caption, list);
      holder.append(field);
      lists.set(menu.name, {list, items: menu.items.map((i) => i.name)});
    }
    if (checked) showChecked();
  }

  const shown = new ResizeObserver((entries) => {
    if (entries.some((entry) => entry.contentRect.width > 0)) {
      shown.disconnect();
      build();
    }
  });
  shown.observe(holder);

  document.addEventListener('ampelora-state', (event) => {
    checked = event.detail.state.items;
    showChecked();
  });
})();
