// SPDX-License-Identifier: GPL-3.0-or-later
// Load lists in the page, served on the loopback address:
//   node load_lists.mjs --page FOLDER --native AMPELORA_CALC --example CHARGES_CSV
// A realistic French export (UTF-8 with BOM, Windows-1252, UTF-16), chosen, dropped or
// pasted, with several option sets, gives the file ampelora-calc writes for the same
// input and options, byte for byte, as the page's download; a list of 10^5 rows runs
// with its progress moving while the window still calculates, and stopping it stops it;
// labels holding the other delimiters and quotes are counted and shown as they are.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { servedPage } from './served.mjs';
import { openPage, root, settle } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const argument = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const folder = argument('--page', join(root, 'build/web/page'));
const native = argument('--native', join(root, 'build/web/tests/web/native/cli/ampelora-calc'));
const example = argument('--example', join(root, 'data/examples/charges.csv'));

const served = servedPage(folder, 'ampelora-lists-');
const { work } = served;

// ampelora-calc on a file of the work folder: its standard output.
function expected(name, args) {
  const run = spawnSync(native, ['--csv', name, ...args], {
    cwd: work, env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 30,
  });
  return run.stdout;
}

// The options as the page's controls set them, and as ampelora-calc's arguments in the
// order the page passes them.
const optionSets = [
  { controls: {}, args: [] },
  { controls: { total: true, ks: '0,9', target: '0,95' },
    args: ['--total', '--ks', '0,9', '--target-k', '0,95'] },
  { controls: { regime: 'mono', target: '0.95', step: '5kvar', rated: '440' },
    args: ['--mono', '--target-k', '0.95', '--step', '5kvar', '--rated-voltage', '440'] },
  { controls: { total: true, target: '0,93', frequency: '60', units: 'eng' },
    args: ['--total', '--target-k', '0,93', '--f', '60', '--units', 'eng'] },
];

async function setOptions(page, input, controls) {
  await page.select('#batch-regime', controls.regime ?? 'tri');
  await page.select('#batch-units', controls.units ?? 'si');
  const total = await page.$eval('#batch-total', (e) => e.checked);
  if (total !== Boolean(controls.total)) await input.clickId('batch-total');
  for (const name of ['ks', 'target', 'step', 'rated', 'frequency']) {
    const element = await input.element('batch-' + name);
    if (await element.evaluate((e) => e.disabled)) continue;
    await input.click(element);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    if (controls[name]) await page.keyboard.type(controls[name]);
  }
}

// Waits for the run to end and downloads its result through the page's link, as a
// user saves it: the file's bytes.
async function download(page, input, name) {
  await page.waitForFunction(
      () => !document.getElementById('batch-download').hidden &&
            document.getElementById('batch-progress').hidden, { timeout: 120000 });
  const into = mkdtempSync(join(work, 'download-'));
  const session = await page.createCDPSession();
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: into });
  await input.clickId('batch-download');
  for (let i = 0; i < 600; ++i) {
    const files = readdirSync(into).filter((f) => !f.endsWith('.crdownload'));
    if (files.length > 0) {
      assert.equal(files[0], name, 'the download is named after the list');
      return readFileSync(join(into, files[0]));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no download');
}

// Windows-1252 for the characters of the example beyond Latin-1.
const beyondLatin1 = { '–': 0x96, '’': 0x92, '€': 0x80, 'œ': 0x9c };
const text = readFileSync(example, 'utf8').replace(/^\ufeff/, '');
const exports = [
  ['bilan-utf8.csv', Buffer.from('\ufeff' + text, 'utf8')],
  ['bilan-1252.csv', Buffer.from([...text].map((c) => beyondLatin1[c] ?? c.charCodeAt(0)))],
  ['bilan-utf16.csv', Buffer.from('\ufeff' + text, 'utf16le')],
];

test('a French export chosen as a file gives ampelora-calc\'s bytes, for every option set', async () => {
  const page = await openPage(served.browser, served.address);
  try {
    const input = new UserInput(page);
    for (const [name, bytes] of exports) {
      writeFileSync(join(work, name), bytes);
      for (const { controls, args } of optionSets) {
        await setOptions(page, input, controls);
        const chooser = await page.$('#batch-file');
        await chooser.uploadFile(join(work, name));
        const found = await download(page, input, name.replace(/\.csv$/, '-resultat.csv'));
        assert.ok(found.equals(expected(name, args)), `${name} ${args.join(' ')}`);
        // The table shows the rows, the total apart.
        const rows = await page.$$eval('#batch-table tbody tr', (r) => r.length);
        assert.equal(rows, 6, `${name}: the example's six loads`);
        const totals = await page.$$eval('#batch-table tfoot tr.total', (r) => r.length);
        assert.equal(totals, args.includes('--total') ? 1 : 0, 'the total row, apart');
      }
    }
  } finally {
    await page.closeAll();
  }
});

test('a dropped file and pasted cells run as ampelora-calc runs them; error rows are marked', async () => {
  const page = await openPage(served.browser, served.address);
  try {
    const input = new UserInput(page);
    const list = 'Repère;P (kW);cos phi;U (V)\r\nA;15 000;0,85;400\r\nB;abc;0,8;400\r\nC;7,5;1,5;400\r\n';
    writeFileSync(join(work, 'depot.csv'), list, 'latin1');
    // A drop: a File in a drag's data, as a file manager hands it over.
    await page.$eval('#batch-drop', (zone, content) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(content, (c) => c.charCodeAt(0))], 'depot.csv'));
      zone.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, list);
    const dropped = await download(page, input, 'depot-resultat.csv');
    assert.ok(dropped.equals(expected('depot.csv', [])), 'the dropped list');
    const marked = await page.$$eval('#batch-table tbody tr.not-ok td.message', (c) => c.map((e) => e.textContent));
    assert.equal(marked.length, 2, 'both refused rows are marked, their message beside them');
    assert.match(marked[0], /ligne 3, colonne/);

    // Cells copied from a spreadsheet arrive tab-separated.
    // Tab-separated cells take the decimal separator of the page (here the point, as
    // ampelora-calc's under LC_ALL=C).
    await page.select('#separator', '.');
    const cells = 'Repère\tP\tk\tU\nM1\t15000\t0.85\t400\nM2\t7500\t0.8\t400\n';
    writeFileSync(join(work, 'cellules.tsv'), cells);
    await input.clickId('batch-paste');
    await page.keyboard.sendCharacter(cells);
    await input.clickId('batch-paste-run');
    const pasted = await download(page, input, 'cellules-resultat.tsv');
    assert.ok(pasted.equals(expected('cellules.tsv', [])), 'the pasted cells');
  } finally {
    await page.closeAll();
  }
});

test('labels holding the other delimiter and quotes: the right counts and cells', async () => {
  // A header label with more of the other delimiter than the header has columns: the
  // delimiter of the output cannot be guessed from its first line.
  const path = 'Repère;atelier;ligne;poste;armoire;départ;circuit;lot;zone;bâtiment;étage;local;pièce;machine';
  const lists = [
    ['virgules.csv', `"${path}",P,k,U\r\nA;1,1000,0.8,400\r\n"B ""x""",abc,0.8,400\r\nC;3,2000,0.9,400\r\n`,
     ['A;1', 'B "x"', 'C;3'], path],
    ['points-virgules.csv',
     `${path.replace(/;/g, ', ')};P;k;U\r\n"A;1";1000;0,8;400\r\n"B ""x"";y";abc;0,8;400\r\n"C;3";2000;1,5;400\r\nD;3000;0,9;400\r\n`,
     ['A;1', 'B "x";y', 'C;3', 'D'], path.replace(/;/g, ', ')],
  ];
  const page = await openPage(served.browser, served.address);
  try {
    const input = new UserInput(page);
    await setOptions(page, input, {});
    for (const [name, list, labels, header] of lists) {
      writeFileSync(join(work, name), list);
      const chooser = await page.$('#batch-file');
      await chooser.uploadFile(join(work, name));
      const found = await download(page, input, name.replace(/\.csv$/, '-resultat.csv'));
      assert.ok(found.equals(expected(name, [])), name);
      const notOk = labels.length === 3 ? 1 : 2;
      assert.equal(await page.$eval('#batch-status', (e) => e.textContent),
                   `${labels.length - notOk} ligne(s) ok, ${notOk} ligne(s) en erreur.`, name);
      assert.deepEqual(await page.$$eval('#batch-table tbody tr', (r) => r.map((row) => row.cells[0].textContent)), labels);
      assert.equal(await page.$$eval('#batch-table tbody tr.not-ok td.message', (c) => c.length), notOk);
      assert.equal(await page.$eval('#batch-table thead th', (e) => e.textContent), header);
    }
  } finally {
    await page.closeAll();
  }
});

test('10^5 rows run with the progress moving; meanwhile the window answers; stopping stops', async () => {
  const rows = ['P;k;U;regime'];
  for (let i = 0; i < 100000; ++i) rows.push(`${1000 + i};0,${80 + (i % 19)};400;tri`);
  const big = rows.join('\r\n') + '\r\n';
  writeFileSync(join(work, 'grande.csv'), big);
  // Ten times as long: a run still under way while the test acts, on any machine.
  const body = big.slice(big.indexOf('\r\n') + 2);
  writeFileSync(join(work, 'longue.csv'), big + body.repeat(9));
  const page = await openPage(served.browser, served.address);
  try {
    const input = new UserInput(page);
    const chooser = await page.$('#batch-file');
    await chooser.uploadFile(join(work, 'grande.csv'));
    // The progress bar moves while the list runs, and the run completes.
    const seen = new Set();
    for (let i = 0; i < 2000 && seen.size < 3; ++i) {
      const value = await page.$eval('#batch-progress', (p) => (p.hidden ? -1 : p.value));
      if (value === -1 && seen.size > 0) break;
      if (value > 0) seen.add(value);
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    assert.ok(seen.size >= 2, `the progress moved (${[...seen].join(', ')})`);
    const found = await download(page, input, 'grande-resultat.csv');
    assert.ok(found.equals(expected('grande.csv', [])), 'the 10^5 rows, byte for byte');

    // While a list runs, the window calculates.
    await chooser.uploadFile(join(work, 'longue.csv'));
    await page.waitForFunction(() => document.getElementById('batch-progress').value > 0);
    await input.type(await input.element('EditP'), '3');
    await input.type(await input.element('EditQ'), '4');
    await input.clickId('ButtonOK');
    assert.equal(await page.$eval('#EditS', (e) => e.value), '5');
    assert.equal(await page.$eval('#batch-progress', (p) => p.hidden), false, 'the list still runs');

    // Stopped, a run leaves no result, and the next one runs.
    await input.clickId('batch-cancel');
    await settle(page);
    assert.equal(await page.$eval('#batch-status', (e) => e.textContent), 'Calcul arrêté.');
    assert.equal(await page.$eval('#batch-progress', (p) => p.hidden), true);
    assert.equal(await page.$eval('#batch-download', (a) => a.hidden), true);
    writeFileSync(join(work, 'petite.csv'), 'P;k;U\r\n1000;0,8;400\r\n');
    await chooser.uploadFile(join(work, 'petite.csv'));
    assert.ok((await download(page, input, 'petite-resultat.csv')).equals(expected('petite.csv', [])));
  } finally {
    await page.closeAll();
  }
});
