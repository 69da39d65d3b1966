// SPDX-License-Identifier: GPL-3.0-or-later
// Joins scripts into one, in order, so that the page loads one file where it would load
// several (each file a page asks for costs it a request, from disk too):
//   node join_scripts.mjs OUTPUT.js INPUT.js...
import { readFileSync, writeFileSync } from 'node:fs';

const [output, ...inputs] = process.argv.slice(2);
writeFileSync(output, inputs.map((input) => {
  const text = readFileSync(input, 'utf8');
  return text.endsWith('\n') ? text : text + '\n';
}).join(''));
