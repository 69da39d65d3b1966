// SPDX-License-Identifier: GPL-3.0-or-later
// The window as its control table lays it out:
//   node window_look.mjs [--page PATH|ADDRESS]
// Every control shown sits at the table's position and size within its parent, and
// shows its text in the table's font, as the desktop window does: the fields and
// "Calculer" in the field font, bold; the web address bold in its own size; every other
// control in the window's font, regular.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { builtPage, launch, openPage, pageAddress } from './browser.mjs';

const at = process.argv.indexOf('--page');
const address = pageAddress(at > 0 ? process.argv[at + 1] : builtPage);

let browser;
let page;
before(async () => {
  browser = await launch();
  page = await openPage(browser, address);
});
after(() => browser?.close());

// Each control of the table as the page shows it: its box within its parent's and the
// font of its text (a radio button's is its caption's).
function shownControls() {
  const table = self.ampeloraWindowTable;
  return table.controls.map((row) => {
    const element = document.getElementById(row.name);
    const placed = row.kind === 'radio' ? element.parentElement : element;
    const parent = document.getElementById(row.parent);
    const textOf = row.kind === 'radio' ? placed.querySelector('label') : row.kind === 'groupbox' ? placed.querySelector('legend') : element;
    const box = placed.getBoundingClientRect();
    const origin = parent.getBoundingClientRect();
    const style = getComputedStyle(textOf);
    return {
      ...row,
      shown: placed.getClientRects().length > 0,
      at: [box.left - origin.left, box.top - origin.top, box.width, box.height],
      font: `${style.fontWeight >= 600 ? 'bold' : 'regular'} ${style.fontSize}`,
    };
  });
}

test('every control at its position and size, in its font', async () => {
  const {fonts, address: addressLabel} = await page.evaluate(() => self.ampeloraWindowTable);
  const controls = await page.evaluate(shownControls);
  const shown = controls.filter((c) => c.shown);
  assert.ok(shown.length >= 20, `only ${shown.length} controls shown`);
  for (const c of shown) {
    const expected = [c.left, c.top, c.width, c.height];
    assert.ok(c.at.every((v, i) => Math.abs(v - expected[i]) < 0.5),
              `${c.name} at ${c.at.join(', ')}, not ${expected.join(', ')}`);
    const font = c.kind === 'edit' || c.kind === 'button' ? `bold ${fonts.field}px`
        : c.name === addressLabel ? `bold ${fonts.address}px`
        : `regular ${fonts.window}px`;
    assert.equal(c.font, font, `${c.name}'s font`);
  }
});
