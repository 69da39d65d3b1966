// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone and without a network:
//   node phone_offline.mjs --page FOLDER
// At 360 × 740 CSS px with touch, nothing scrolls sideways and every control is a
// target of 44 px at least, the menus included (list boxes there), and a calculation
// works by touch; served once, the page works with its server gone (its service worker),
// a load list included; opened straight from disk it works too.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { fullyShown, launch, openPage, root } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const at = process.argv.indexOf('--page');
const folder = at > 0 ? process.argv[at + 1] : join(root, 'build/web/page');

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

function serve() {
  const server = spawn(process.execPath, [join(root, 'web/serve.mjs'), folder, '0']);
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve({ server, address: String(data).trim() }));
    server.once('error', reject);
  });
}

test('on a phone: one column, no sideways scrolling, 44 px targets, the menus by touch', async () => {
  const page = await openPage(browser, pathToFileURL(join(folder, 'index.html')).href, {
    viewport: { width: 360, height: 740, isMobile: true, hasTouch: true },
  });
  try {
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(overflow <= 360, `no horizontal scrolling (${overflow} px wide)`);
    // Every control a person can touch, the panels' included.
    const small = await page.evaluate(() => {
      const found = [];
      for (const e of document.querySelectorAll('input, button, select, textarea, a[href], [role^=menuitem]')) {
        if (e.getClientRects().length === 0) continue;
        const r = e.getBoundingClientRect();
        if (r.width < 44 || r.height < 44) found.push(`${e.id || e.tagName} ${Math.round(r.width)}×${Math.round(r.height)}`);
      }
      return found;
    });
    assert.deepEqual(small, [], 'targets below 44 px');
    // The window's controls in one column, in tab order.
    const lefts = await page.$$eval('#GroupBox1 fieldset', (f) => f.map((e) => Math.round(e.getBoundingClientRect().left)));
    assert.equal(new Set(lefts).size, 1, 'the group boxes in one column');
    const tops = await page.$$eval('#GroupBox1 fieldset', (f) => f.map((e) => e.getBoundingClientRect().top));
    assert.deepEqual(tops, [...tops].sort((a, b) => a - b), 'in the table\'s order');

    // By touch: the configuration from its list box, the fields, "Calculer".
    await page.select('#sdfgf1-list', 'Pk1');
    assert.equal(await page.$eval('#Pk1', (e) => e.getAttribute('aria-checked')), 'true');
    await page.tap('#EditP');
    await page.keyboard.type('1000');
    await page.tap('#EditPHI');
    await page.keyboard.type('60');
    await page.tap('#ButtonOK');
    assert.equal(await page.$eval('#EditS', (e) => e.value), '2000');
    // The panels the calculation opened hold to the same rules.
    const opened = await page.evaluate(() => [...document.querySelectorAll('#bank input, #bank button')]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => e.getBoundingClientRect())
        .filter((r) => r.width < 44 || r.height < 44).length);
    assert.equal(opened, 0, 'the bank panel\'s targets');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 360);
  } finally {
    await page.closeAll();
  }
});

test('served once, the page works with its server gone; from disk it works as well', async () => {
  const { server, address } = await serve();
  let page;
  try {
    page = await openPage(browser, address);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The copy is complete once the worker is active: every file of the page.
    await page.waitForFunction(async () => {
      const cache = await caches.open('ampelora-page');
      return (await cache.keys()).length >= 10;
    });
  } finally {
    server.kill();
  }
  try {
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(fullyShown);
    const input = new UserInput(page);
    await input.type(await input.element('EditP'), '3');
    await input.type(await input.element('EditQ'), '4');
    await input.clickId('ButtonOK');
    assert.equal(await page.$eval('#EditS', (e) => e.value), '5', 'offline, the window calculates');
    await input.clickId('batch-paste');
    await page.keyboard.sendCharacter('P\tQ\n3\t4\n');
    await input.clickId('batch-paste-run');
    await page.waitForFunction(() => !document.getElementById('batch-download').hidden, { timeout: 30000 });
    assert.match(await page.$eval('#batch-status', (e) => e.textContent), /^1 ligne\(s\) ok/);
  } finally {
    await page.closeAll();
  }

  const fromDisk = await openPage(browser, pathToFileURL(join(folder, 'index.html')).href);
  try {
    const input = new UserInput(fromDisk);
    await input.type(await input.element('EditP'), '3');
    await input.type(await input.element('EditQ'), '4');
    await input.clickId('ButtonOK');
    assert.equal(await fromDisk.$eval('#EditS', (e) => e.value), '5', 'from disk, the window calculates');
    assert.equal(await fromDisk.$eval('#triangle', (e) => e.hidden), false, 'and draws the triangle');
    await input.clickId('batch-paste');
    await fromDisk.keyboard.sendCharacter('P\tQ\n3\t4\n');
    await input.clickId('batch-paste-run');
    await fromDisk.waitForFunction(() => !document.getElementById('batch-download').hidden, { timeout: 30000 });
    assert.deepEqual(fromDisk.problems, [], 'no error in the page');
  } finally {
    await fromDisk.closeAll();
  }
});
