// SPDX-License-Identifier: GPL-3.0-or-later
// On narrow screens the menu bar gives way to one list box a menu, which touch and the
// keyboard reach like any form control: choosing an entry clicks that menu item, and
// each list shows the item the window has checked.
'use strict';

(function () {
  const holder = document.getElementById('narrow-menus');
  const lists = new Map();  // menu name -> its select

  document.addEventListener('ampelora-layout', (event) => {
    for (const menu of event.detail.menus) {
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
  });

  document.addEventListener('ampelora-state', (event) => {
    const checked = event.detail.state.items;
    for (const {list, items} of lists.values()) {
      const item = items.find((name) => checked[name]);
      if (item) list.value = item;
    }
  });
})();
