// SPDX-License-Identifier: GPL-3.0-or-later
// The page's batches against ampelora-calc: the same load lists (a French export in UTF-8,
// Windows-1252 and UTF-16, with LF and CRLF line ends, tab-separated, mixed configurations
// with refused rows) and option sets run through the batch module under Node, by the
// page's own run function, with the options given as the page's controls hold them,
// and through the native program with the same options as arguments; the output bytes,
// the messages and the exit status must be the same, and the table the module gives as
// data (header, first rows, statuses, counts, total row) the native output's.
//   node batch_differential.mjs ampelora-batch.js batch-run.js ampelora-calc charges.csv
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [modulePath, runPath, native, example] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const createAmpeloraBatch = require(modulePath);
const { runAmpeloraBatch } = require(runPath);
const module = await createAmpeloraBatch({ wasmBinary: readFileSync(modulePath.replace(/\.js$/, '.wasm')) });

// Windows-1252 for the characters of these files beyond Latin-1.
const beyondLatin1 = { '–': 0x96, '’': 0x92, '€': 0x80, 'œ': 0x9c, '…': 0x85 };
function windows1252(text) {
  return Uint8Array.from([...text], (c) => beyondLatin1[c] ?? c.charCodeAt(0));
}
function utf16(text, bigEndian) {
  const bytes = Buffer.from('\ufeff' + text, 'utf16le');
  if (bigEndian) bytes.swap16();
  return bytes;
}
function tabs(text) {
  let quoted = false;
  return [...text].map((c) => {
    if (c === '"') quoted = !quoted;
    return c === ';' && !quoted ? '\t' : c;
  }).join('');
}

const french = readFileSync(example, 'utf8').replace(/^\ufeff/, '');
const lf = french.replace(/\r\n/g, '\n');
const crlf = lf.replace(/\n/g, '\r\n');
const mixed = [
  'Repère,P,Q,S,k,I,V,U,phi,regime',
  'A,1000,750,,,,,,,',
  'B,,,2000,0.8,,,,,mono',
  'C,1500,,,0.9,,230,,,mono',
  'D,,,,0.85,12,,400,,tri',
  'E,,300,,,5,230,,,mono',
  'F,,,,,,,,30,',
  'G,abc,1,,,,,,,',
  'H,1,2,3,,,,,,',
  '',
  'I,2000,,,1.5,,,,,',
].join('\n') + '\n';

// Labels holding the other delimiters and quotes: a table read back from the output by
// splitting lines would count them wrong.
const labels = [
  'Repère,Désignation,P,k,U',
  '"A;1","pompe ""eau""; 2",1000,0.8,400',
  'B,"moteur, 3",abc,0.8,400',
  '"C;x",";;",2000,1.5,400',
  'D,"a\r\nb",1500,0.9,400',
].join('\r\n') + '\r\n';
const quotedSemicolons = labels.replace(/,(?=(?:[^"]*"[^"]*")*[^"]*$)/g, ';').replace(/0\.(\d)/g, '0,$1');

const inputs = [
  ['charges.csv', Buffer.from('\ufeff' + crlf, 'utf8')],
  ['charges-lf.csv', Buffer.from(lf, 'utf8')],
  ['charges-1252.csv', windows1252(crlf)],
  ['charges-utf16le.csv', utf16(crlf, false)],
  ['charges-utf16be.csv', utf16(crlf, true)],
  ['charges.tsv', Buffer.from(tabs(crlf), 'utf8')],
  ['melange.csv', Buffer.from(mixed, 'utf8')],
  ['etiquettes.csv', Buffer.from(labels, 'utf8')],
  ['etiquettes-pv.csv', Buffer.from(quotedSemicolons, 'utf8')],
];
// The encoding of each output, to read the native one back.
const encodingOf = (name) => (name.includes('1252') ? 'windows-1252'
                              : name.includes('utf16le') ? 'utf-16le'
                              : name.includes('utf16be') ? 'utf-16be' : 'utf-8');

// The options as the page's controls give them, and as ampelora-calc's arguments.
const optionSets = [
  {},
  { total: true },
  { total: true, ks: '0,9', target: '0,95' },
  { regime: 'mono', target: '0.95', step: '5kvar', rated: '440' },
  { units: 'eng', total: true, target: '0,93', frequency: '60' },
  { json: true, total: true, target: '0,95' },
  { target: '2' },
  { total: true, ks: ' 0,8 ', target: '\u00a00,95', step: '5kvar' },
  { target: '0,95', step: '5kW' },
];
function argumentsOf(options) {
  const args = [];
  if (options.regime === 'mono') args.push('--mono');
  if (options.json) args.push('--json');
  if (options.total) args.push('--total');
  if (options.ks) args.push('--ks', options.ks.trim());
  if (options.target) args.push('--target-k', options.target.trim());
  for (const [key, option] of [['step', '--step'], ['rated', '--rated-voltage'], ['frequency', '--f']]) {
    if (options[key]) args.push(option, options[key]);
  }
  if (options.units) args.push('--units', options.units);
  return args;
}

// RFC 4180 records of a text whose delimiter is known.
function records(text, delimiter) {
  const rows = [];
  let row = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        cell += '"';
        ++i;
      } else if (c === '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === delimiter) {
      row.push(cell);
      cell = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') ++i;
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
    } else {
      cell += c;
    }
  }
  if (cell !== '' || row.length > 0) rows.push([...row, cell]);
  return rows;
}

// The table the module gave against the native output read back.
function tableDifferences(found, nativeOutput, name, json) {
  const problems = [];
  const same = (what, a, b) => {
    if (JSON.stringify(a) !== JSON.stringify(b)) problems.push(`${what}: ${JSON.stringify(a).slice(0, 200)} against ${JSON.stringify(b).slice(0, 200)}`);
  };
  let header;
  let rows;
  if (json) {
    const objects = nativeOutput.toString('utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
    // JSON Lines hold numbers, not the texts: the statuses and messages are compared.
    const data = objects.filter((o) => o.status !== 'total');
    same('statuses', found.rows.map((r) => r.status), data.slice(0, 1000).map((r) => r.status));
    same('messages', found.rows.map((r) => r.cells[found.messageColumn]), data.slice(0, 1000).map((r) => r.message));
    same('counts', [found.ok, found.notOk, found.rowCount],
         [data.filter((r) => r.status === 'ok').length, data.filter((r) => r.status !== 'ok').length, data.length]);
    return problems;
  }
  const text = new TextDecoder(encodingOf(name)).decode(nativeOutput);
  const delimiter = name.endsWith('.tsv') ? '\t' : name === 'melange.csv' || name === 'etiquettes.csv' ? ',' : ';';
  const all = records(text, delimiter);
  header = all.shift() ?? [];
  same('header', found.header, header);
  const status = header.indexOf('status');
  const total = all.find((r) => r[status] === 'total') ?? null;
  rows = all.filter((r) => r[status] !== 'total');
  same('rows', found.rows.map((r) => r.cells), rows.slice(0, 1000));
  same('statuses', found.rows.map((r) => r.status), rows.slice(0, 1000).map((r) => r[status]));
  same('counts', [found.ok, found.notOk, found.rowCount],
       [rows.filter((r) => r[status] === 'ok').length, rows.filter((r) => r[status] !== 'ok').length, rows.length]);
  same('total', found.total, total);
  same('message column', found.messageColumn, header.indexOf('message'));
  return problems;
}


const folder = mkdtempSync(join(tmpdir(), 'ampelora-batch-'));
let runs = 0;
const differences = [];
try {
  for (const [name, bytes] of inputs) {
    writeFileSync(join(folder, name), bytes);
    for (const options of optionSets) {
      const args = argumentsOf(options);
      const expected = spawnSync(native, ['--csv', name, ...args],
                                 { cwd: folder, env: { ...process.env, LC_ALL: 'C' } });
      const found = runAmpeloraBatch(module, { bytes: new Uint8Array(bytes), name, options, separator: '.' });
      ++runs;
      const what = `${name} ${args.join(' ')}`;
      if (found.status !== expected.status) differences.push(`${what}: status ${found.status}, native ${expected.status}`);
      if (!Buffer.from(found.output).equals(expected.stdout)) differences.push(`${what}: output differs\n  page:   ${JSON.stringify(Buffer.from(found.output).toString('latin1').slice(0, 300))}\n  native: ${JSON.stringify(expected.stdout.toString('latin1').slice(0, 300))}`);
      const nativeErrors = expected.stderr.toString();
      if (found.messages !== nativeErrors && !(found.status === 2 && expected.status === 2 && nativeErrors.startsWith(found.messages.split('\n')[0])))
        differences.push(`${what}: messages differ\n  page:   ${JSON.stringify(found.messages)}\n  native: ${JSON.stringify(nativeErrors)}`);
      if (expected.status !== 2) {
        for (const problem of tableDifferences(found, expected.stdout, name, options.json)) differences.push(`${what}: ${problem}`);
      } else if (found.header.length !== 0 || found.rows.length !== 0) {
        differences.push(`${what}: a table for an unusable list`);
      }
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
console.log(`${runs} batches, ${differences.length} differences`);
for (const d of differences.slice(0, 10)) console.log(d);
process.exit(differences.length === 0 ? 0 : 1);
