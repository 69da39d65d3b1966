// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start:
//   node start.mjs [--page PATH|ADDRESS]
// The first frame the page draws already holds the window, built and in its first
// state; a browser that will not compile the module on the page's thread (Chromium
// refused above 4 KB until 2023) gets the same working window, compiled in the
// background; and what the page shows beside the window, loaded once the page is idle
// after that frame, shows a calculation made before it had loaded.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { builtPage, fullyShown, launch, openPage, pageAddress } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const at = process.argv.indexOf('--page');
const address = pageAddress(at > 0 ? process.argv[at + 1] : builtPage);

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

// Before the page loads: what the window held at the first frame drawn.
function watchFirstFrame() {
  requestAnimationFrame(() => {
    const client = document.getElementById('GroupBox1');
    window.__firstFrame = {
      controls: client ? client.querySelectorAll('input, button').length : 0,
      // The window's first state, as the module gives it: each field in its colours.
      coloured: client ? [...client.querySelectorAll('input[type="text"]')]
          .filter((field) => field.style.backgroundColor !== '').length : 0,
      title: document.getElementById('Form1-caption')?.textContent ?? '',
      menus: document.querySelectorAll('#MainMenu1 [role="menuitem"]').length,
    };
  });
}

// Before the page loads: the tasks the page leaves for its idle time are held until the
// test runs them.
function holdIdleTasks() {
  window.__idleTasks = [];
  window.requestIdleCallback = (task) => window.__idleTasks.push(task);
}

// Before the page loads: the browser refuses to compile modules on the page's thread.
function refuseCompilingHere() {
  WebAssembly.Module = function Module() {
    throw new RangeError('WebAssembly.Compile is disallowed on the main thread, if the buffer size is larger than 4KB.');
  };
}

async function calculated(page) {
  const input = new UserInput(page);
  await input.clickMenuItem(await input.element('PQ1'));
  await input.type(await input.element('EditP'), '1000');
  await input.type(await input.element('EditQ'), '750');
  await input.click(await input.element('ButtonOK'));
  return page.evaluate(() => ({
    s: document.getElementById('EditS').value,
    k: document.getElementById('EditK').value,
    box: document.getElementById('box').open,
  }));
}

test('the first frame drawn shows the whole window', async () => {
  const page = await openPage(browser, address, { prepare: (p) => p.evaluateOnNewDocument(watchFirstFrame) });
  try {
    const first = await page.evaluate(() => window.__firstFrame);
    assert.ok(first.controls > 10, `only ${first.controls} controls in the first frame`);
    assert.equal(first.coloured, 10, 'the fields in their first state\'s colours');
    assert.notEqual(first.title, '');
    assert.ok(first.menus >= 2);
  } finally {
    await page.closeAll();
  }
});

test('compiled off the page\'s thread, the window works the same', async () => {
  const results = [];
  for (const prepare of [undefined, (p) => p.evaluateOnNewDocument(refuseCompilingHere)]) {
    const page = await openPage(browser, address, { prepare });
    try {
      results.push(await calculated(page));
      assert.deepEqual(page.problems, []);
    } finally {
      await page.closeAll();
    }
  }
  assert.equal(results[0].box, false);
  assert.notEqual(results[0].s, '');
  assert.deepEqual(results[1], results[0]);
});

test('a calculation made before the panels beside the window load is shown by them', async () => {
  const page = await openPage(browser, address, {
    prepare: (p) => p.evaluateOnNewDocument(holdIdleTasks),
    shown: () => document.documentElement.dataset.state === 'ready',
  });
  try {
    const {s} = await calculated(page);
    const panels = () => ({
      triangle: !document.getElementById('triangle').hidden,
      text: document.getElementById('triangle-picture').textContent,
      bank: !document.getElementById('bank').hidden,
    });
    assert.deepEqual(await page.evaluate(panels), {triangle: false, text: '', bank: false},
                     'the panels have not loaded yet');
    await page.evaluate(() => window.__idleTasks.splice(0).forEach((task) => task()));
    await page.waitForFunction(fullyShown);
    const shown = await page.evaluate(panels);
    assert.ok(shown.triangle && shown.bank, 'the triangle and the bank shown');
    assert.match(shown.text, new RegExp(`S = ${s.replace(/[.,]/g, '\\$&')} VA`));
    assert.deepEqual(page.problems, []);
  } finally {
    await page.closeAll();
  }
});
