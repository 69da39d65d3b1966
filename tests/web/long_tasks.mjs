// SPDX-License-Identifier: GPL-3.0-or-later
// The page's thread while load lists run, in headless Chromium: every task the page
// runs (its scripts, style, layout and paint) is recorded by a PerformanceObserver for
// 'longtask', and none may last more than 200 ms, for
//   - a 20 KB file whose header is 20 000 ';' and a list of 5 000 columns (refused:
//     the message alone is shown), and a list of 256 carried columns (the table drawn
//     as far as in view);
//   - a 50 MB list (its first 1 000 rows shown);
//   - 10^5 rows pasted: the text is kept apart from the paste box (whose layout alone
//     would take seconds), leaves the page for the worker (the page's memory not
//     holding it) and "Calculer" answers at once while the list runs;
//   - the page opened from disk, where the list runs on the page's thread, in slices,
//     with its progress, and stops when asked.
//   node long_tasks.mjs --page FOLDER [--longest MS]
// Each case prints its longest task; the paste case the time of a click on "Calculer".
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { servedPage } from './served.mjs';
import { openPage, pageAddress, root, settle } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const folder = argument('--page', join(root, 'build/web/page'));
// No task of the page may last longer (ms); a click on "Calculer" is handled within a
// quarter of that. The suite passes a wider bound, for a machine running other tests
// beside it; run alone, the default is the figure the page is held to.
const longest = Number(argument('--longest', '200'));

const served = servedPage(folder, 'ampelora-tasks-');
const { work } = served;

// The page with its long tasks and its input events recorded from the start.
function open(at) {
  return openPage(served.browser, at, {
    timeout: 60000,
    prepare: (page) => page.evaluateOnNewDocument(() => {
      self.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) self.longTasks.push(entry.duration);
      }).observe({ type: 'longtask' });
      self.inputEvents = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          self.inputEvents.push({ name: entry.name, target: entry.target?.id ?? '', duration: entry.duration,
                                  handled: entry.processingEnd - entry.startTime });
        }
      }).observe({ type: 'event', durationThreshold: 16 });
    }),
  });
}

// The long tasks since the last call, in ms.
const takeLongTasks = (page) => page.evaluate(() => self.longTasks.splice(0));

function report(what, tasks) {
  const most = tasks.length ? Math.max(...tasks) : 0;
  console.log(`${what}: ${tasks.length} long task(s), longest ${most.toFixed(0)} ms`);
  assert.ok(most <= longest, `${what}: a task of ${most.toFixed(0)} ms (${tasks.map((t) => t.toFixed(0)).join(', ')})`);
}

// The run under way is over: its result, or its message, is shown.
const finished = () => document.getElementById('batch-progress').hidden &&
    !/^(Lecture|Calcul) de/.test(document.getElementById('batch-status').textContent);

async function runFile(page, path) {
  await takeLongTasks(page);
  const chooser = await page.$('#batch-file');
  await chooser.uploadFile(path);
  await page.waitForFunction(() => !document.getElementById('batch-progress').hidden ||
                                   document.getElementById('batch-status').textContent !== '');
  await page.waitForFunction(finished, { timeout: 300000, polling: 100 });
  await settle(page);
}

test('headers of 20 000 fields and of 5 000 columns are refused, 256 carried columns shown, without a long task', async () => {
  const page = await open(served.address);
  try {
    const rows = Array.from({ length: 50 }, (_, i) => `${1000 + i};0,8;400`);
    writeFileSync(join(work, 'large.csv'), ['P;k;U' + ';'.repeat(20000 - 2), ...rows].join('\r\n') + '\r\n');
    await runFile(page, join(work, 'large.csv'));
    report('header of 20 000 fields', await takeLongTasks(page));
    assert.equal(await page.$eval('#batch-status', (e) => e.textContent),
                 'ampelora-calc: ligne 1 : ligne d\'en-tête trop large (plus de 16 384 champs)');
    assert.equal(await page.$$eval('#batch-table tr', (r) => r.length), 0);

    // A list of `count` label columns after P, k and U, and 50 rows.
    const wideList = (count) => {
      const labels = Array.from({ length: count }, (_, i) => `c${i + 4}`);
      const wide = ['P;k;U;' + labels.join(';')];
      for (let i = 0; i < 50; ++i) wide.push(`${1000 + i};0,8;400;` + labels.map((_, c) => c % 10).join(';'));
      return wide.join('\r\n') + '\r\n';
    };
    // Every output row would repeat 4 997 carried columns.
    writeFileSync(join(work, 'wider.csv'), wideList(4997));
    await runFile(page, join(work, 'wider.csv'));
    report('5 000 columns', await takeLongTasks(page));
    assert.equal(await page.$eval('#batch-status', (e) => e.textContent),
                 'ampelora-calc: ligne 1 : trop de colonnes à recopier (plus de 256)');

    const labels = Array.from({ length: 256 }, (_, i) => `c${i + 4}`);
    writeFileSync(join(work, 'wide.csv'), wideList(labels.length));
    await runFile(page, join(work, 'wide.csv'));
    report('256 carried columns', await takeLongTasks(page));
    assert.match(await page.$eval('#batch-status', (e) => e.textContent), /^50 ligne\(s\) ok, 0 ligne\(s\) en erreur/);
    // The table holds the rows and columns in view, and says how many there are.
    const extent = () => page.$eval('#batch-table', (t) => [t.getAttribute('aria-rowcount'), t.getAttribute('aria-colcount')]);
    assert.deepEqual(await extent(), ['51', String(labels.length + 10 + 2)]);
    // The drawn header, and the first and last rows drawn, without the spacers.
    const drawn = () => page.$eval('#batch-table', (t) => {
      const rows = [...t.tBodies[0].rows].filter((r) => !r.hasAttribute('aria-hidden'));
      const cells = (r) => [...r.cells].filter((c) => !c.hasAttribute('aria-hidden')).map((c) => c.textContent);
      return { head: cells(t.tHead.rows[0]), first: cells(rows[0]), last: cells(rows[rows.length - 1]),
               count: t.querySelectorAll('td, th').length };
    });
    const start = await drawn();
    // The carried columns come first, then the results.
    assert.deepEqual(start.head.slice(0, 3), ['c4', 'c5', 'c6']);
    assert.deepEqual(start.first.slice(0, 3), ['0', '1', '2']);
    assert.ok(start.count < 5000, `${start.count} cells drawn`);
    // Scrolled to the bottom right: the results of the last row, drawn as the frame
    // scrolls.
    await page.$eval('.table-frame', (f) => { f.scrollLeft = f.scrollWidth; f.scrollTop = f.scrollHeight; });
    await settle(page);
    await settle(page);
    const end = await drawn();
    assert.deepEqual(end.head.slice(-2), ['status', 'message']);
    assert.equal(end.last[end.head.indexOf('P')], '1049');
    assert.equal(end.last[end.head.indexOf('status')], 'ok');
    report('256 carried columns, scrolled', await takeLongTasks(page));
  } finally {
    await page.closeAll();
  }
});

test('a 50 MB list shows its first 1 000 rows without a long task', async () => {
  const page = await open(served.address);
  try {
    const header = 'Repère;Désignation;P (kW);cos phi;U (V)\r\n';
    const row = (i) => `M${i};pompe de relevage du poste ${i % 97};${(i % 200) + 1},5;0,8${i % 10};400\r\n`;
    const parts = [header];
    let size = header.length;
    let count = 0;
    while (size < 50e6) {
      const r = row(count++);
      parts.push(r);
      size += Buffer.byteLength(r);
    }
    writeFileSync(join(work, 'big.csv'), parts.join(''));
    await runFile(page, join(work, 'big.csv'));
    report(`50 MB list (${count} rows)`, await takeLongTasks(page));
    assert.equal(await page.$eval('#batch-table', (t) => t.getAttribute('aria-rowcount')), '1001');
    assert.equal(await page.$eval('#batch-status', (e) => e.textContent),
                 `${count} ligne(s) ok, 0 ligne(s) en erreur ; le tableau montre les 1000 premières, le fichier les contient toutes.`);
  } finally {
    await page.closeAll();
  }
});

test('10^5 pasted rows leave the page; "Calculer" answers while they run', async () => {
  const page = await open(served.address);
  try {
    const input = new UserInput(page);
    const session = await page.createCDPSession();
    const heap = async () => {
      await session.send('HeapProfiler.collectGarbage');
      const usage = await session.send('Runtime.getHeapUsage');
      return usage.usedSize + (usage.backingStorageSize ?? 0);
    };
    const rows = ['Repère\tP\tk\tU'];
    for (let i = 0; i < 100000; ++i) rows.push(`moteur ${i}\t${1000 + i}\t0.${80 + (i % 19)}\t400`);
    const cells = rows.join('\n') + '\n';
    await page.select('#separator', '.');
    const before = await heap();
    // Pasted as a person pastes: the clipboard's text, Ctrl+V in the paste box.
    await page.browserContext().overridePermissions(new URL(served.address).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await input.clickId('batch-paste');
    await page.evaluate((text) => navigator.clipboard.writeText(text), cells);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV', { commands: ['Paste'] });
    await page.keyboard.up('Control');
    await settle(page);
    report('the paste of 10^5 rows', await takeLongTasks(page));
    assert.match(await page.$eval('#batch-status', (e) => e.textContent), /^Cellules collées : \d+ caractères/);
    await page.evaluate(() => self.inputEvents.splice(0));
    await input.clickId('batch-paste-run');
    // "Calculer" while the list runs.
    await input.type(await input.element('EditP'), '3');
    await input.type(await input.element('EditQ'), '4');
    await input.clickId('ButtonOK');
    assert.equal(await page.$eval('#EditS', (e) => e.value), '5');
    const during = await page.$eval('#batch-progress', (p) => !p.hidden);
    await page.waitForFunction(finished, { timeout: 120000, polling: 100 });
    await settle(page);
    report('10^5 rows pasted', await takeLongTasks(page));
    // The Event Timing entries of the click (those of 16 ms or more): from the input to
    // the end of its handlers, and to the frame that shows it.
    const clicks = await page.evaluate(() => self.inputEvents.filter((e) => e.target === 'ButtonOK'));
    const handled = clicks.length ? Math.max(...clicks.map((e) => e.handled)) : 0;
    const frame = clicks.length ? Math.max(...clicks.map((e) => e.duration)) : 0;
    console.log(`a click on "Calculer" ${during ? 'during' : 'after'} the run: handled after ` +
                `${clicks.length ? handled.toFixed(0) : '< 16'} ms, shown after ${clicks.length ? frame : '< 16'} ms`);
    assert.ok(handled <= longest / 4, `"Calculer" handled after ${handled} ms`);
    assert.match(await page.$eval('#batch-status', (e) => e.textContent), /^100000 ligne\(s\) ok/);
    assert.equal(await page.$eval('#batch-paste', (e) => e.value), '', 'the paste box emptied');
    const grown = (await heap()) - before;
    console.log(`the page's memory after the run: ${(grown / 1e6).toFixed(2)} MB more than before the paste (the text: ${(cells.length / 1e6).toFixed(2)} MB)`);
    assert.ok(grown < cells.length / 2, 'the page does not keep the pasted text');
    // And after the run, "Calculer" answers at once too.
    await page.evaluate(() => self.inputEvents.splice(0));
    await input.type(await input.element('EditQ'), '0');
    await input.clickId('ButtonOK');
    const afterwards = await page.evaluate(() => self.inputEvents.filter((e) => e.target === 'ButtonOK'));
    console.log(`a click on "Calculer" after the run: ${afterwards.map((e) => `handled after ${e.handled.toFixed(0)} ms, shown after ${e.duration} ms`).join('; ') || '< 16 ms'}`);
    assert.ok(afterwards.every((e) => e.handled <= longest / 4), 'a click on "Calculer" after the run');
  } finally {
    await page.closeAll();
  }
});

test('from disk, a list runs on the page\'s thread in slices, with its progress, and stops', async () => {
  const page = await open(pageAddress(join(folder, 'index.html')));
  try {
    const input = new UserInput(page);
    const rows = ['P;k;U'];
    for (let i = 0; i < 100000; ++i) rows.push(`${1000 + i};0,${80 + (i % 19)};400`);
    rows.push('abc;0,8;400');
    writeFileSync(join(work, 'disque.csv'), rows.join('\r\n') + '\r\n');
    await runFile(page, join(work, 'disque.csv'));
    report('10^5 rows on the page\'s thread', await takeLongTasks(page));
    assert.match(await page.$eval('#batch-status', (e) => e.textContent), /^100000 ligne\(s\) ok, 1 ligne\(s\) en erreur/);
    assert.equal(await page.$eval('#batch-download', (a) => a.hidden), false);

    // Ten times as long, stopped while it runs.
    const body = rows.slice(1).join('\r\n') + '\r\n';
    writeFileSync(join(work, 'longue.csv'), rows[0] + '\r\n' + body.repeat(10));
    const chooser = await page.$('#batch-file');
    await chooser.uploadFile(join(work, 'longue.csv'));
    await page.waitForFunction(() => document.getElementById('batch-progress').value > 0, { timeout: 60000 });
    assert.equal(await page.$eval('#batch-cancel', (b) => b.hidden), false, 'a way to stop it');
    await input.clickId('batch-cancel');
    await settle(page);
    assert.equal(await page.$eval('#batch-status', (e) => e.textContent), 'Calcul arrêté.');
    assert.equal(await page.$eval('#batch-progress', (p) => p.hidden), true);
    assert.equal(await page.$eval('#batch-download', (a) => a.hidden), true);
    report('10^6 rows on the page\'s thread, stopped', await takeLongTasks(page));
  } finally {
    await page.closeAll();
  }
});
