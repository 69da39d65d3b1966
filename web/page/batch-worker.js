// SPDX-License-Identifier: GPL-3.0-or-later
// The page's load lists, off the page's thread: each message is one batch to run; the
// worker answers with its progress, then its result. The page stops a run by ending the
// worker.
'use strict';

importScripts('ampelora-batch.js', 'batch-run.js');

const ready = createBatchModule();

self.onmessage = async (event) => {
  const module = await ready;
  const {bytes, name, args, separator} = event.data;
  let last = 0;
  const started = performance.now();
  const result = runAmpeloraBatch(module, {
    bytes, name, args, separator,
    onProgress(done, total) {
      const now = Date.now();
      if (now - last >= 50 || done === total) {
        last = now;
        self.postMessage({type: 'progress', done, total});
      }
    },
  });
  // The batch's own time, the module's start left out, for the benchmarks.
  result.milliseconds = performance.now() - started;
  self.postMessage({type: 'done', ...result}, [result.output.buffer]);
};
