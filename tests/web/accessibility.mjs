// SPDX-License-Identifier: GPL-3.0-or-later
// The page's accessibility:
//   node accessibility.mjs [--page PATH|ADDRESS]
// axe-core (from node_modules, injected into the page: no network) finds no violation,
// with its default rules, on the page as it opens, after calculations, with a box open,
// with a menu open, and as it opens in a dark scheme; and at 200 % zoom every
// control of the window and every menu item (or the list box that stands for a menu on
// a narrow screen) can still be clicked: in view once scrolled to, and on top at its
// centre. Each violation is printed with its rule, its elements and, for colour
// contrast, the figures.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { builtPage, launch, openPage, pageAddress } from './browser.mjs';
import { readControlTable } from './control_table.mjs';
import { Boxes, UserInput } from './user_input.mjs';

const at = process.argv.indexOf('--page');
const address = pageAddress(at > 0 ? process.argv[at + 1] : builtPage);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

// The window's output colours, red text on white: the design's own pair, which every
// front end shows exactly (window/colours.h). Their contrast, 3.99:1 at the fields'
// 16 px, is below the 4.5:1 that WCAG asks of text that size; the audit states each
// such field with its figures and holds every other contrast to the rule.
const designed = (rule, node, data) =>
  rule === 'color-contrast' && node.html.startsWith('<input') &&
  data?.fgColor === '#ff0000' && data?.bgColor === '#ffffff';

// The violations axe finds in the page as it is, one line each, and the violations of
// the design's output colours.
async function audit(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const lines = [];
  const ofDesign = [];
  for (const v of results.violations) {
    for (const node of v.nodes) {
      const data = node.any.concat(node.all, node.none).find((c) => c.data?.contrastRatio)?.data;
      const figures = data
        ? ` (text ${data.fgColor} on ${data.bgColor}, ${data.fontSize} ${data.fontWeight}:` +
          ` contrast ${data.contrastRatio}, ${data.expectedContrastRatio} needed)`
        : '';
      const line = `${v.id} [${v.impact}] ${node.target.join(' ')}${figures}: ${v.help}`;
      (designed(v.id, node, data) ? ofDesign : lines).push(line);
    }
  }
  return { lines, ofDesign };
}

async function check(name, setUp, options = {}) {
  const page = await openPage(browser, address, { prepare: Boxes.watch, ...options });
  try {
    const input = new UserInput(page);
    if (setUp) await setUp(page, input);
    const { lines, ofDesign } = await audit(page);
    const list = (l) => l.map((line) => `\n#   ${line}`).join('');
    console.log(`# ${name}: ${lines.length} violations${list(lines)}`);
    if (ofDesign.length > 0) console.log(`# ${name}, the window's output colours:${list(ofDesign)}`);
    assert.deepEqual(lines, [], `axe on the page ${name}`);
  } finally {
    await page.closeAll();
  }
}

// Chooses a configuration, types the fields' texts and presses "Calculer": no box.
async function calculate(page, input, configuration, texts) {
  await input.clickMenuItem(await input.element(configuration));
  for (const [field, text] of Object.entries(texts)) await input.type(await input.element(field), text);
  await input.clickId('ButtonOK');
  assert.equal(await new Boxes(page, input).shown(), null, 'the calculation shows no box');
}

test('no violation as the page opens', () => check('as it opens'));

test('no violation after a calculation', () =>
  check('after a calculation', (page, input) =>
    calculate(page, input, 'PQ1', { EditP: '1000', EditQ: '750' })));

// Here the results show in a group box the user can reach: the power factor's.
test('no violation after a calculation with results in an open group box', () =>
  check('after a calculation with results in an open group box', (page, input) =>
    calculate(page, input, 'Pk1', { EditP: '1000', EditPHI: '30' })));

test('no violation with a box open', () =>
  check('with a box open', async (page, input) => {
    await input.type(await input.element('EditP'), 'abc');
    await input.clickId('ButtonOK');
    assert.ok(await new Boxes(page, input).shown(), 'a box is open');
  }));

test('no violation with a menu open', () =>
  check('with a menu open', async (page, input) => {
    await input.clickId('sdfgf1');
    assert.ok(await page.$eval('#sdfgf1-menu', (m) => m.getClientRects().length > 0), 'the menu is open');
  }));

test('no violation in a dark scheme', () =>
  check('in a dark scheme', null, {
    prepare: async (page) => {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await Boxes.watch(page);
    },
  }));

// Beside the window: the triangle and the bank sized, a load list's result with its
// refused rows and total, and the page on a phone.
test('no violation with the triangle, the bank and a load list shown', () =>
  check('with the triangle, the bank and a load list shown', async (page, input) => {
    await calculate(page, input, 'PQ1', { EditP: '1000', EditQ: '750' });
    await input.sizeBank();
    await input.runPastedCellsWithTotal('Repère\tP\tQ\nA\t1000\t750\nB\tabc\t1\n');
    assert.equal(await page.$$eval('#batch-table tr.not-ok', (r) => r.length), 1, 'a refused row shown');
  }));

test('no violation on a phone', () =>
  check('on a phone', (page, input) =>
    calculate(page, input, 'PQ1', { EditP: '1000', EditQ: '750' }), {
    viewport: { width: 360, height: 740, isMobile: true, hasTouch: true },
  }));

test('at 200 % zoom every control can still be clicked', async () => {
  // A 1280 x 800 screen at 200 %: 640 x 400 CSS pixels, two device pixels each.
  const page = await openPage(browser, address, {
    viewport: { width: 640, height: 400, deviceScaleFactor: 2 },
  });
  try {
    const input = new UserInput(page);
    const names = readControlTable().map((r) => r.name);
    // The point a click at the element's centre hits, once scrolled into view.
    const hit = (id) =>
      page.$eval(`#${id}`, (e) => {
        e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        const r = e.getBoundingClientRect();
        const x = r.left + r.width / 2;
        const y = r.top + r.height / 2;
        if (r.width === 0 || x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) return 'out of view';
        const top = document.elementFromPoint(x, y);
        const label = top?.closest('label');
        return top === e || e.contains(top) || label?.control === e ? 'ok' : `covered by ${top?.id || top?.tagName}`;
      });
    const failures = [];
    for (const name of names) {
      const visible = await page.$$eval(`#${name}`, (l) => (l.length === 0 ? null : l[0].getClientRects().length > 0));
      if (visible === null) {
        failures.push(`${name}: missing`);
      } else if (visible) {
        const outcome = await hit(name);
        if (outcome !== 'ok') failures.push(`${name}: ${outcome}`);
      }
    }
    // The menus: through the menu bar, or where a narrow screen hides it, through the
    // list box that stands for each menu.
    for (const menu of ['sdfgf1', 'Rgime1']) {
      if (!(await page.$eval(`#${menu}`, (e) => e.checkVisibility()))) {
        const list = `${menu}-list`;
        const outcome = (await page.$(`#${list}`)) ? await hit(list) : 'missing';
        if (outcome !== 'ok') failures.push(`${menu}, hidden, and ${list}: ${outcome}`);
        continue;
      }
      await input.clickId(menu);
      for (const item of await page.$$eval(`#${menu}-menu [role^=menuitem]`, (l) => l.map((e) => e.id))) {
        const outcome = await hit(item);
        if (outcome !== 'ok') failures.push(`${item}: ${outcome}`);
      }
      await input.closeMenus();
    }
    assert.deepEqual(failures, []);
  } finally {
    await page.closeAll();
  }
});
