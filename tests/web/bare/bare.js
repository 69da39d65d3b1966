// SPDX-License-Identifier: GPL-3.0-or-later
// The bare page's start: the empty module, compiled and instantiated as the page does
// its own (at once, in this script, which blocks rendering until it has run), then ready
// at the next frame, as the page is once its window is built.
'use strict';
const compiled = new WebAssembly.Module(self.ampeloraBytes);
const settings = {
  wasmBinary: self.ampeloraBytes,
  instantiateWasm(imports, receive) {
    const instance = new WebAssembly.Instance(compiled, imports);
    receive(instance);
    return instance.exports;
  },
  onRuntimeInitialized() {
    requestAnimationFrame(() => {
      document.documentElement.dataset.state = 'ready';
    });
  },
};
createAmpelora(settings);
