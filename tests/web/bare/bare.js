// SPDX-License-Identifier: GPL-3.0-or-later
// The bare page's start: the empty module, then ready at the next frame, as the page
// does once its module has loaded.
'use strict';
createAmpelora({wasmBinary: self.ampeloraBytes}).then(() => {
  requestAnimationFrame(() => {
    document.documentElement.dataset.state = 'ready';
  });
});
