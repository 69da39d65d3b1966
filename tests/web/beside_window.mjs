// SPDX-License-Identifier: GPL-3.0-or-later
// What the page shows beside the window:
//   node beside_window.mjs [--page PATH|ADDRESS] [--native AMPELORA_CALC]
// The power triangle to scale in the four quadrants (P along the horizontal axis, to the
// left when negative; Q up when inductive, down when capacitive; one scale for all three
// sides), a side too short to see drawn at a minimum length and marked, its text
// alternative; and the capacitor bank's figures, which are ampelora-calc's own.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { builtPage, launch, openPage, pageAddress, root } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const address = pageAddress(argument('--page', builtPage));
const native = argument('--native', join(root, 'build/web/tests/web/native/cli/ampelora-calc'));

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser?.close());

async function calculatePQ(page, input, p, q) {
  await input.type(await input.element('EditP'), p);
  await input.type(await input.element('EditQ'), q);
  await input.clickId('ButtonOK');
}

// The triangle's sides as drawn: each line's ends, and whether it was enlarged.
function sides(page) {
  return page.evaluate(() => Object.fromEntries(['P', 'Q', 'S'].map((name) => {
    const line = document.getElementById('triangle-' + name);
    const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((a) => Number(line.getAttribute(a)));
    return [name, { x1, y1, x2, y2, enlarged: line.dataset.enlarged === 'yes' }];
  })));
}

test('the triangle is drawn to scale in the four quadrants, each side on its side', async () => {
  const page = await openPage(browser, address);
  try {
    const input = new UserInput(page);
    assert.equal(await page.$eval('#triangle', (e) => e.hidden), true, 'no triangle before a calculation');
    for (const [p, q] of [[1000, 750], [-1000, 750], [-1000, -300], [400, -300]]) {
      await calculatePQ(page, input, String(p), String(q));
      assert.equal(await page.$eval('#triangle', (e) => e.hidden), false, `shown for ${p}, ${q}`);
      const { P, Q, S } = await sides(page);
      const s = Math.hypot(p, q);
      const lengthP = Math.abs(P.x2 - P.x1);
      const lengthQ = Math.abs(Q.y2 - Q.y1);
      const lengthS = Math.hypot(S.x2 - S.x1, S.y2 - S.y1);
      const scale = lengthP / Math.abs(p);
      assert.ok(Math.abs(lengthQ / Math.abs(q) - scale) < 1e-3 * scale, `${p}, ${q}: Q at the scale of P`);
      assert.ok(Math.abs(lengthS / s - scale) < 1e-3 * scale, `${p}, ${q}: S at the scale of P`);
      assert.equal(P.y1, P.y2, 'P is horizontal');
      assert.equal(Q.x1, Q.x2, 'Q is vertical');
      assert.equal(Math.sign(P.x2 - P.x1), Math.sign(p), `${p}, ${q}: P to the ${p < 0 ? 'left' : 'right'}`);
      // Up on the screen is a smaller y.
      assert.equal(Math.sign(Q.y1 - Q.y2), Math.sign(q), `${p}, ${q}: Q ${q < 0 ? 'down' : 'up'}`);
      assert.deepEqual([S.x1, S.y1, S.x2, S.y2], [P.x1, P.y1, Q.x2, Q.y2], 'S closes the triangle');
      const description = await page.$eval('#triangle-desc', (e) => e.textContent);
      const shown = await page.$eval('#EditS', (e) => e.value);
      assert.ok(description.includes(`S = ${shown} VA`), `the text alternative gives S as the window does: ${description}`);
      assert.match(description, q > 0 ? /inductive/ : /capacitive/);
    }

    // A side far too short to see at the other's scale: drawn at a minimum, marked.
    await calculatePQ(page, input, '1000000', '1');
    const { P, Q } = await sides(page);
    assert.equal(P.enlarged, false);
    assert.equal(Q.enlarged, true, 'Q is marked as enlarged');
    assert.ok(Math.abs(Q.y2 - Q.y1) >= 8, 'Q drawn at the minimum length');
    assert.match(await page.$eval('#triangle-label-Q', (e) => e.textContent), /\*$/);
    assert.notEqual(await page.$eval('#triangle-note', (e) => e.textContent), '');

    // A menu item empties the fields: the triangle they no longer show goes.
    await input.clickMenuItem(await input.element('Pk1'));
    assert.equal(await page.$eval('#triangle', (e) => e.hidden), true);
  } finally {
    await page.closeAll();
  }
});

test('the capacitor bank gives ampelora-calc\'s figures, and the corrected triangle', async () => {
  const page = await openPage(browser, address);
  try {
    const input = new UserInput(page);
    assert.ok(await input.choose(await input.element('separator'), '.'));
    await input.calculatePkU('100000', '0.8', '400');
    for (const [id, text] of [['bank-target', '0.95'], ['bank-step', '5kvar'], ['bank-rated', '440']]) {
      await input.type(await input.element(id), text);
    }
    await input.sizeBank();
    const shown = await page.$eval('#bank-result', (e) => e.textContent);
    const report = spawnSync(native, ['P=100000', 'k=0.8', 'U=400', '--target-k', '0.95', '--f', '50',
                                      '--step', '5kvar', '--rated-voltage', '440'],
                             { env: { ...process.env, LC_ALL: 'C' } }).stdout.toString();
    const lines = report.split('\n');
    const bank = lines.slice(lines.findIndex((l) => l.startsWith('Compensation'))).join('\n').trim();
    assert.equal(shown, bank);
    assert.match(shown, /S après    = 104273\.36 VA/);
    assert.match(shown, /I après    = 150\.50563 A/);
    // Drawn over the triangle: the same P, S after correction.
    const corrected = await page.$eval('#triangle-S-after', (l) => ['x1', 'y1', 'x2', 'y2'].map((a) => Number(l.getAttribute(a))));
    const { P } = await sides(page);
    const scale = Math.abs(P.x2 - P.x1) / 100000;
    const lengthS = Math.hypot(corrected[2] - corrected[0], corrected[3] - corrected[1]);
    assert.ok(Math.abs(lengthS / scale - 104273.36) < 5, `S after correction to scale (${lengthS / scale})`);
    // The corrected Q side: Q less the bank bought, 11 steps of 5 kvar at 440 V, that is
    // 55 000 / 1.21 var at 400 V.
    const qAfter = await page.$eval('#triangle-Q-after', (l) => Math.abs(Number(l.getAttribute('y2')) - Number(l.getAttribute('y1'))));
    assert.ok(Math.abs(qAfter / scale - (75000 - 55000 / 1.21)) < 5, `Q after correction to scale (${qAfter / scale})`);
    assert.equal(await page.$eval('#triangle-label-S-after', (e) => e.textContent), '- - S après correction = 104273.36 VA');

    // Options refused with ampelora-calc's own words; without a target, it is asked for.
    const refusal = (args) => spawnSync(native, ['P=100000', 'k=0.8', 'U=400', ...args],
                                        { env: { ...process.env, LC_ALL: 'C' } }).stderr.toString().split('\n')[0]
                                        .replace(/^ampelora-calc: /, '');
    for (const [target, frequency, step, message] of [
      ['1,5', '50', '5kvar', refusal(['--target-k', '1,5'])],
      [' 0,95 ', '-60', '5kvar', refusal(['--target-k', '0,95', '--f', '-60'])],
      ['0.95', '50', '5kW', refusal(['--target-k', '0.95', '--step', '5kW'])],
      ['', '50', '', 'Indiquer le facteur de puissance visé.'],
    ]) {
      await input.type(await input.element('bank-target'), target);
      await input.type(await input.element('bank-frequency'), frequency);
      await input.type(await input.element('bank-step'), step);
      await input.sizeBank();
      assert.equal(await page.$eval('#bank-result', (e) => e.textContent), message);
    }
    assert.match(refusal(['--target-k', '1,5']), /^--target-k attend/);
    // The load lists' module sized the bank: the page loaded it for that.
    assert.equal(await page.evaluate(() => typeof self.createAmpeloraBatch), 'function');
  } finally {
    await page.closeAll();
  }
});
