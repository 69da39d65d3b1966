// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start:
//   node start.mjs [--page PATH|ADDRESS]
// The first frame the page draws already holds the window, built and in its first
// state; and a browser that will not compile the module on the page's thread (Chromium
// refused above 4 KB until 2023) gets the same working window, compiled in the
// background.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { builtPage, launch, openPage, pageAddress } from './browser.mjs';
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
      title: document.getElementById('Form1-caption')?.textContent ?? '',
      menus: document.querySelectorAll('#MainMenu1 [role="menuitem"]').length,
    };
  });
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
