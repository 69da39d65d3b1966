// SPDX-License-Identifier: GPL-3.0-or-later
// The bare page's start: the empty module, loaded as the page loads its own, then ready
// at the next frame, as the page does once its module has loaded.
'use strict';
const compiled = self.ampeloraBytesCompiled;
createAmpelora({
  wasmBinary: self.ampeloraBytes,
  instantiateWasm: compiled && ((imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
    return {};
  }),
}).then(() => {
  requestAnimationFrame(() => {
    document.documentElement.dataset.state = 'ready';
  });
});
