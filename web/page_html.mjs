// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's HTML: the window's markup laid out from its control table (the
// menus, the narrow screens' list boxes, the controls of the client area, the title),
// the style sheet inside the page with the controls' positions and the window's colours
// and fonts, and the sheet's SHA-256 in the Content-Security-Policy, which allows that
// one style element and nothing else inline:
//   node page_html.mjs INDEX.html PAGE.css TABLE.json OUTPUT.html
// The HTML parser builds the window while the page's scripts load, and the page loads one
// file fewer before its first frame (a style sheet holds the scripts and the rendering
// until it has arrived). page.js takes the window over by its controls' names.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [index, sheet, tableFile, output] = process.argv.slice(2);
const table = JSON.parse(readFileSync(tableFile, 'utf8'));

const escape = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
const attributes = (list) =>
  Object.entries(list).map(([name, value]) => (value === true ? ` ${name}` : ` ${name}="${escape(value)}"`)).join('');
const start = (name, list) => `<${name}${attributes(list)}>`;
const tag = (name, list, content = '') => `${start(name, list)}${content}</${name}>`;

// The menu bar as the ARIA menu pattern has it: a title button a menu, its popup of
// radio items. Only the first title is in the tab order; the page moves it.
function menuMarkup() {
  return table.menus.map((menu, index) => tag('div', {class: 'menu'},
      tag('button', {type: 'button', id: menu.name, class: 'menu-title', role: 'menuitem',
                     'aria-haspopup': 'menu', 'aria-expanded': 'false',
                     'aria-controls': `${menu.name}-menu`, tabindex: index === 0 ? '0' : '-1'},
          escape(menu.caption)) +
      tag('div', {id: `${menu.name}-menu`, class: 'menu-popup', role: 'menu',
                  'aria-labelledby': menu.name, hidden: true},
          menu.items.map((item) => tag('div', {id: item.name, class: 'menu-item',
                                               role: 'menuitemradio', 'aria-checked': 'false',
                                               tabindex: '-1'}, escape(item.caption))).join('')))).join('');
}

// On narrow screens (the style sheet shows them below its breakpoint, in place of the
// menu bar) one list box a menu.
function narrowMarkup() {
  return table.menus.map((menu) => tag('label', {class: 'narrow-menu'},
      tag('span', {}, escape(menu.caption)) +
      tag('select', {id: `${menu.name}-list`},
          menu.items.map((item) => tag('option', {value: item.name}, escape(item.caption))).join('')))).join('');
}

// The client area: each control in its parent, in the table's order, with the rule that
// places it. A radio button's caption is a label beside it, placed with it.
function clientMarkup(rules) {
  const captionOf = new Map(Object.entries(table.fieldCaptions));  // field -> caption
  const named = new Map([...captionOf].map(([field, caption]) => [caption, field]));
  const rowsIn = new Map();  // parent -> its controls' rows
  for (const row of table.controls) rowsIn.set(row.parent, [...(rowsIn.get(row.parent) ?? []), row]);
  const place = (selector, row) =>
    rules.push(`${selector}{left:${row.left}px;top:${row.top}px;width:${row.width}px;height:${row.height}px}`);
  const controlsIn = (parent) => (rowsIn.get(parent) ?? []).map(control).join('');

  function control(row) {
    place(row.kind === 'radio' ? `[data-control="${row.name}"]` : `#${row.name}`, row);
    switch (row.kind) {
      case 'groupbox':
        return tag('fieldset', {class: 'group-box', id: row.name},
            tag('div', {class: 'frame', 'aria-hidden': 'true'}) +
            tag('legend', {id: `${row.name}-caption`}, escape(row.caption)) + controlsIn(row.name));
      case 'label':
        return row.name === table.address
            ? tag('span', {class: 'address', id: row.name}, escape(row.caption))
            : tag('label', {class: 'label', id: row.name,
                            ...(named.has(row.name) ? {for: named.get(row.name)} : {})},
                  escape(row.caption));
      case 'edit': {
        const caption = captionOf.get(row.name);
        return start('input', {type: 'text', class: 'field', id: row.name, autocomplete: 'off',
                               spellcheck: 'false', autocapitalize: 'off', inputmode: 'decimal',
                               'aria-labelledby': caption.startsWith('Label') ? caption : `${caption}-caption`});
      }
      case 'radio':
        return tag('span', {class: 'radio', 'data-control': row.name},
            start('input', {type: 'radio', name: row.parent, id: row.name}) +
            tag('label', {id: `${row.name}-caption`, for: row.name}, escape(row.caption)));
      case 'button':
        return tag('button', {type: 'button', class: 'push-button', id: row.name}, escape(row.caption));
      default:
        throw new Error(`${tableFile}: no markup for a control of kind ${row.kind}`);
    }
  }

  rules.push(`#${table.client}{width:${table.width}px;height:${table.height}px}`);
  return controlsIn(table.client);
}

const rules = [
  `:root{--classic-form:${table.colours.form};--classic-address:${table.colours.address};` +
  `--window-font:${table.fonts.window}px;--field-font:${table.fonts.field}px;` +
  `--address-font:${table.fonts.address}px}`,
];
const client = clientMarkup(rules);
const css = readFileSync(sheet, 'utf8') +
    '\n/* The window\'s colours, fonts and controls\' places, from its control table. */\n' +
    rules.join('\n') + '\n';
if (css.includes('</style')) throw new Error(`${sheet}: "</style" would end the style element`);
const hash = createHash('sha256').update(css, 'utf8').digest('base64');

let html = readFileSync(index, 'utf8');
const fill = (empty, full) => {
  if (html.split(empty).length !== 2) throw new Error(`${index}: expected one "${empty}"`);
  html = html.replace(empty, () => full);
};
fill("style-src 'self'", `style-src 'self' 'sha256-${hash}'`);
fill('<link rel="stylesheet" href="page.css">', `<style>${css}</style>`);
fill('<title></title>', tag('title', {}, escape(table.title)));
fill('<h1 id="Form1-caption"></h1>', tag('h1', {id: 'Form1-caption'}, escape(table.title)));
fill(`<div id="${table.menuBar}" role="menubar" aria-label="Menus" class="menu-bar"></div>`,
     tag('div', {id: table.menuBar, role: 'menubar', 'aria-label': 'Menus', class: 'menu-bar'}, menuMarkup()));
fill('<div id="narrow-menus" class="narrow-menus"></div>',
     tag('div', {id: 'narrow-menus', class: 'narrow-menus'}, narrowMarkup()));
fill(`<div id="${table.client}" class="client"></div>`,
     tag('div', {id: table.client, class: 'client'}, client));
fill('<span id="box-title"></span>', tag('span', {id: 'box-title'}, escape(table.boxTitle)));
writeFileSync(output, html);
