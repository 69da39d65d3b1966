// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a WebAssembly module's bytes as a script, for pages opened from disk, where
// nothing can be fetched:
//   node module_bytes.mjs MODULE.wasm OUTPUT.js NAME [--compile]
// The script sets self[NAME] to the bytes (a Uint8Array), which the page hands to the
// module's loader as wasmBinary: the loader then neither fetches nor decodes a data:
// address. With --compile it also starts compiling them at once, off the thread that
// runs it, while the other scripts load: self[NAME + 'Compiled'] is the promise of the
// compiled module (for the load lists' worker; the window compiles its module itself).
import { readFileSync, writeFileSync } from 'node:fs';

const [input, output, name, option] = process.argv.slice(2);
const compile = option === '--compile';
const base64 = readFileSync(input).toString('base64');
writeFileSync(output,
    '// SPDX-License-Identifier: GPL-3.0-or-later\n' +
    `// The bytes of ${input.split('/').pop()}, written by web/module_bytes.mjs.\n` +
    `self[${JSON.stringify(name)}]=(function(s){if(Uint8Array.fromBase64)return Uint8Array.fromBase64(s);` +
    'var b=atob(s),a=new Uint8Array(b.length);for(var i=0;i<b.length;++i)a[i]=b.charCodeAt(i);return a})(' +
    JSON.stringify(base64) + ');\n' +
    (compile ? `if(typeof WebAssembly==='object')self[${JSON.stringify(name + 'Compiled')}]=` +
                   `WebAssembly.compile(self[${JSON.stringify(name)}]);\n` : ''));
