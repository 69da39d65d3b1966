// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's differential test, Node's side: reads the native reference's
// request and shown lines from standard input (see reference.cpp), runs each request
// through the module and compares what it shows, field by field and box by box.
//   node differential.mjs path/to/calculations.js
// Prints the count of calculations, of each outcome and of differences, and the first
// differences; exits 1 on any difference.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

const loaderPath = process.argv[2];
const require = createRequire(import.meta.url);
const createAmpelora = require(loaderPath);
// The module's bytes are handed over, as the page hands them: the loader would
// otherwise fetch them by path, which Node's fetch cannot do.
const module = await createAmpelora({
  wasmBinary: readFileSync(loaderPath.replace(/\.js$/, '.wasm')),
});

const setSeparator = module.cwrap('ampelora_set_separator', null, ['number']);
const type = module.cwrap('ampelora_type', 'number', ['number', 'string']);
const calculate = module.cwrap('ampelora_calculate', 'number',
                               ['number', 'number', 'number', 'number']);
const text = module.cwrap('ampelora_text', 'string', ['number']);
const boxCount = module.cwrap('ampelora_box_count', 'number', []);
const boxKind = module.cwrap('ampelora_box_kind', 'number', ['number']);
const boxText = module.cwrap('ampelora_box_text', 'string', ['number']);

const escape = (s) => s.replace(/[\\\t\n]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n' }[c]));
const unescape = (s) => s.replace(/\\([\\tn])/g, (_, c) => ({ '\\': '\\', t: '\t', n: '\n' }[c]));

function run(request) {
  const [single, configuration, factorForm, voltageForm, separator, ...inputs] =
      request.split('\t');
  setSeparator(Number(separator));
  for (const input of inputs) {
    const colon = input.indexOf(':');
    type(Number(input.slice(0, colon)), unescape(input.slice(colon + 1)));
  }
  const outcome = calculate(Number(single), Number(configuration), Number(factorForm),
                            Number(voltageForm));
  const shown = [String(outcome)];
  for (let field = 0; field < 10; ++field) shown.push(escape(text(field)));
  const boxes = boxCount();
  for (let box = 0; box < boxes; ++box) shown.push(`${boxKind(box)}:${escape(boxText(box))}`);
  return { outcome, line: shown.join('\t') };
}

let count = 0;
let differences = 0;
const outcomes = new Map();
let request = null;
for await (const line of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
  if (request === null) {
    request = line;
    continue;
  }
  const { outcome, line: shown } = run(request);
  outcomes.set(outcome, (outcomes.get(outcome) ?? 0) + 1);
  if (shown !== line) {
    if (++differences <= 10) {
      console.log(`difference at calculation ${count}:\n  request ${request}\n` +
                  `  native  ${line}\n  web     ${shown}`);
    }
  }
  ++count;
  request = null;
}
const names = ['results', 'refusals', 'errors'];
const tally = [...outcomes].sort().map(([o, n]) => `${n} ${names[o] ?? 'rejected'}`).join(', ');
console.log(`${count} calculations (${tally}): ${differences} differences`);
process.exit(differences === 0 && count > 0 && request === null ? 0 : 1);
