// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the window's control table as the layout module gives it
// (ampelora_window_layout(), window_layout.cpp), as a script for the page, which takes
// the window over from it, and as JSON, from which page_html.mjs writes the window's
// markup into the page:
//   node window_table.mjs LOADER.js MODULE.wasm OUTPUT.js OUTPUT.json
// The script sets self.ampeloraWindowTable.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const [loader, wasm, output, json] = process.argv.slice(2);
const createModule = createRequire(import.meta.url)(resolve(loader));
const module = await createModule({ wasmBinary: readFileSync(wasm) });
const table = JSON.parse(module.ccall('ampelora_window_layout', 'string', [], []));
writeFileSync(output,
    '// SPDX-License-Identifier: GPL-3.0-or-later\n' +
    '// The window\'s control table, written by web/window_table.mjs.\n' +
    `self.ampeloraWindowTable = ${JSON.stringify(table)};\n`);
writeFileSync(json, JSON.stringify(table));
