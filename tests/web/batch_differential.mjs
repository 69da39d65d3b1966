// SPDX-License-Identifier: GPL-3.0-or-later
// The page's batches against ampelora-calc: the same load lists (a French export in UTF-8,
// Windows-1252 and UTF-16, with LF and CRLF line ends, tab-separated, mixed configurations
// with refused rows) and option sets run through the batch module under Node, by the
// page's own run function, and through the native program; the output bytes, the
// messages and the exit status must be the same.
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

const inputs = [
  ['charges.csv', Buffer.from('\ufeff' + crlf, 'utf8')],
  ['charges-lf.csv', Buffer.from(lf, 'utf8')],
  ['charges-1252.csv', windows1252(crlf)],
  ['charges-utf16le.csv', utf16(crlf, false)],
  ['charges-utf16be.csv', utf16(crlf, true)],
  ['charges.tsv', Buffer.from(tabs(crlf), 'utf8')],
  ['melange.csv', Buffer.from(mixed, 'utf8')],
];
const optionSets = [
  [],
  ['--total'],
  ['--total', '--ks', '0,9', '--target-k', '0,95'],
  ['--mono', '--target-k', '0.95', '--step', '5kvar', '--rated-voltage', '440'],
  ['--units', 'eng', '--total', '--target-k', '0,93', '--f', '60'],
  ['--json', '--total', '--target-k', '0,95'],
  ['--target-k', '2'],
];

const folder = mkdtempSync(join(tmpdir(), 'ampelora-batch-'));
let runs = 0;
const differences = [];
try {
  for (const [name, bytes] of inputs) {
    writeFileSync(join(folder, name), bytes);
    for (const options of optionSets) {
      const expected = spawnSync(native, ['--csv', name, ...options],
                                 { cwd: folder, env: { ...process.env, LC_ALL: 'C' } });
      const found = runAmpeloraBatch(module, { bytes: new Uint8Array(bytes), name, args: options, separator: '.' });
      ++runs;
      const what = `${name} ${options.join(' ')}`;
      if (found.status !== expected.status) differences.push(`${what}: status ${found.status}, native ${expected.status}`);
      if (!Buffer.from(found.output).equals(expected.stdout)) differences.push(`${what}: output differs\n  page:   ${JSON.stringify(Buffer.from(found.output).toString('latin1').slice(0, 300))}\n  native: ${JSON.stringify(expected.stdout.toString('latin1').slice(0, 300))}`);
      const nativeErrors = expected.stderr.toString();
      if (found.errors !== nativeErrors && !(found.status === 2 && expected.status === 2 && nativeErrors.startsWith(found.errors.split('\n')[0])))
        differences.push(`${what}: messages differ\n  page:   ${JSON.stringify(found.errors)}\n  native: ${JSON.stringify(nativeErrors)}`);
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
console.log(`${runs} batches, ${differences.length} differences`);
for (const d of differences.slice(0, 10)) console.log(d);
process.exit(differences.length === 0 ? 0 : 1);
