// SPDX-License-Identifier: GPL-3.0-or-later
// The page's load lists, off the page's thread: each message is one list to run, its
// input a Blob (a file chosen or dropped, or cells pasted), read here; the worker
// answers with its progress, then its result: the output as a Blob (the file to
// download) and the table as data. The page stops a run by ending the worker.
'use strict';

importScripts('ampelora-batch.js', 'batch-run.js');

const ready = createBatchModule();

self.onmessage = async (event) => {
  const module = await ready;
  const {input, name, options, separator, rows} = event.data;
  const bytes = new Uint8Array(await input.arrayBuffer());
  let last = 0;
  const started = performance.now();
  const result = runAmpeloraBatch(module, {
    bytes, name, options, separator, rows,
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
  // The output as the file to download, made here rather than on the page's thread,
  // where a Blob of a hundred megabytes takes more than half a second.
  result.file = new Blob([result.output], {type: 'text/csv'});
  delete result.output;
  self.postMessage({type: 'done', result});
};
