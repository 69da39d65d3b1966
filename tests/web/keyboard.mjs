// SPDX-License-Identifier: GPL-3.0-or-later
// The page by keyboard alone:
//   node keyboard.mjs [--page PATH|ADDRESS]
// Enter and Space on the focused "Calculer" run one calculation, Enter and Escape close
// the box; Tab walks the window's controls in the control table's order, in every
// configuration and both regimes; the menus work by the menu bar's keys.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { builtPage, launch, openPage, pageAddress, settle } from './browser.mjs';
import { readControlTable } from './control_table.mjs';
import { Boxes, UserInput } from './user_input.mjs';

const at = process.argv.indexOf('--page');
const address = pageAddress(at > 0 ? process.argv[at + 1] : builtPage);
const table = readControlTable();

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

async function fresh() {
  const page = await openPage(browser, address, { prepare: Boxes.watch });
  const input = new UserInput(page);
  return { page, input, boxes: new Boxes(page, input) };
}

const focused = (page) =>
  page.evaluate(() => (document.activeElement === document.body ? null : document.activeElement?.id ?? ''));

// A key, or Shift+Tab, then the page's response.
async function press(page, key) {
  if (key === 'Shift+Tab') {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  } else {
    await page.keyboard.press(key);
  }
  await settle(page);
}

// Tab until the focus is on the element with that id; false if a whole round passes.
async function tabTo(page, id) {
  for (let i = 0; i < 80; ++i) {
    if ((await focused(page)) === id) return true;
    await press(page, 'Tab');
  }
  return false;
}

// The ids of the elements Tab (or Shift+Tab) stops at, in order, through one whole
// round from the top of the page.
async function tabRound(page, key = 'Tab') {
  const stops = [];
  for (let i = 0; i < 80 && (await focused(page)) !== null; ++i) await press(page, key);
  for (let i = 0; i < 80; ++i) {
    await press(page, key);
    const id = await focused(page);
    if (id === null) return stops;
    stops.push(id);
  }
  throw new Error(`no end to the tab round: ${stops.join(' ')}`);
}

// The tab stops the window's own order gives in the page's present state: the table's
// fields and the button, and of each group's radio buttons the checked one (the first
// when none is); not what is hidden, disabled or inside a disabled group box.
function expectedStops(page) {
  return page.evaluate((rows) => {
    const reachable = (e) =>
      e !== null && !e.disabled && e.closest('fieldset:disabled') === null && e.getClientRects().length > 0;
    const stops = [];
    const groupsDone = new Set();
    for (const row of rows) {
      const e = document.getElementById(row.name);
      if (row.kind === 'Edit' || row.kind === 'Button') {
        if (reachable(e)) stops.push(row.name);
      } else if (row.kind === 'RadioButton' && !groupsDone.has(row.parent)) {
        const group = rows
          .filter((r) => r.kind === 'RadioButton' && r.parent === row.parent)
          .map((r) => document.getElementById(r.name))
          .filter(reachable);
        const stop = group.find((r) => r.checked) ?? group[0];
        if (stop) stops.push(stop.id);
        groupsDone.add(row.parent);
      }
    }
    return stops;
  }, table);
}

const windowControls = new Set(table.map((r) => r.name));

test('Enter and Space on "Calculer" run one calculation; Enter and Escape close the box', async () => {
  const { page, boxes } = await fresh();
  assert.ok(await tabTo(page, 'ButtonOK'), 'Tab reaches "Calculer"');
  for (const [run, close] of [['Enter', 'Escape'], ['Enter', 'Enter'], ['Space', 'Escape'], ['Space', 'Enter']]) {
    const closed = await boxes.closes();
    await press(page, run);
    const box = await boxes.shown();
    assert.ok(box, `${run} shows the box of one calculation (the fields are empty)`);
    assert.equal(box.kind, 'error');
    assert.ok(box.modal, 'the box is modal');
    assert.equal(box.title, 'Ampelora');
    await press(page, close);
    await settle(page);
    assert.equal(await boxes.shown(), null, `${close} closes the box, and no second box follows ${run}`);
    assert.equal(await boxes.closes(), closed + 1);
    assert.equal(await focused(page), 'ButtonOK', 'the focus is back on "Calculer"');
  }
  await page.closeAll();
});

test('Tab follows the window\'s order in every configuration and both regimes', async () => {
  const { page, input } = await fresh();
  const items = await page.$$eval('#sdfgf1-menu [role^=menuitem]', (l) => l.map((e) => e.id));
  assert.ok(items.length > 0);
  for (const regime of ['triphas1', 'monophas1']) {
    await input.clickMenuItem(await input.element(regime));
    for (const item of items) {
      await input.clickMenuItem(await input.element(item));
      const stops = (await tabRound(page)).filter((id) => windowControls.has(id));
      assert.deepEqual(stops, await expectedStops(page), `${regime}, ${item}`);
    }
  }
  // Backwards, the same stops in reverse.
  const forwards = await tabRound(page);
  assert.deepEqual(await tabRound(page, 'Shift+Tab'), [...forwards].reverse());
  // The menu bar is one stop, whichever menu it leads to.
  assert.equal(forwards.filter((id) => ['sdfgf1', 'Rgime1'].includes(id)).length, 1);
  await page.closeAll();
});

test('the menus by keyboard: open, move, choose, close', async () => {
  const { page } = await fresh();
  const state = () =>
    page.evaluate(() => ({
      focus: document.activeElement?.id ?? '',
      open: [...document.querySelectorAll('[role=menu]')].filter((m) => m.getClientRects().length > 0).map((m) => m.id),
      expanded: ['sdfgf1', 'Rgime1'].filter((id) => document.getElementById(id).getAttribute('aria-expanded') === 'true'),
      checked: [...document.querySelectorAll('[role=menuitemradio][aria-checked=true]')].map((e) => e.id),
    }));
  const items = await page.$$eval('#sdfgf1-menu [role^=menuitem]', (l) => l.map((e) => e.id));
  assert.ok(await tabTo(page, 'sdfgf1'), 'Tab reaches the menu bar');

  // Enter opens the menu on its first item; the arrows move; Escape closes it and gives
  // the focus back to its button.
  await press(page, 'Enter');
  let s = await state();
  assert.deepEqual([s.open, s.expanded, s.focus], [['sdfgf1-menu'], ['sdfgf1'], items[0]]);
  await press(page, 'ArrowDown');
  assert.equal((await state()).focus, items[1]);
  await press(page, 'ArrowUp');
  assert.equal((await state()).focus, items[0]);
  await press(page, 'Escape');
  s = await state();
  assert.deepEqual([s.open, s.expanded, s.focus], [[], [], 'sdfgf1']);

  // Space opens it too, Enter chooses the item under the focus, closes the menu and
  // gives the focus back to the menu's button.
  await press(page, 'Space');
  await press(page, 'ArrowDown');
  await press(page, 'ArrowDown');
  await press(page, 'Enter');
  s = await state();
  assert.deepEqual([s.open, s.focus], [[], 'sdfgf1']);
  assert.ok(s.checked.includes(items[2]) && !s.checked.includes(items[0]), `${items[2]} is checked`);

  // ArrowRight moves to "Régime", ArrowDown opens it; Space chooses.
  await press(page, 'ArrowRight');
  assert.equal((await state()).focus, 'Rgime1');
  await press(page, 'ArrowDown');
  s = await state();
  assert.deepEqual([s.open, s.focus], [['Rgime1-menu'], 'monophas1']);
  await press(page, 'Space');
  s = await state();
  assert.deepEqual([s.open, s.focus], [[], 'Rgime1']);
  assert.ok(s.checked.includes('monophas1') && !s.checked.includes('triphas1'));
  await page.closeAll();
});
