// SPDX-License-Identifier: GPL-3.0-or-later
// One run of a load list in the batch module (ampelora-batch.js): the input's bytes are
// read through a device of the module's file system, which counts them for the
// progress, and the output's bytes are copied out as they are written. The module takes
// the run a few records at a time and gives its result as data for the table. Used by
// the page's worker, by the page itself where no worker can run (file://), and by the
// tests under Node.
'use strict';

(function (scope) {
  const inputDevice = [64, 0];
  const outputDevice = [64, 1];

  // Starts a run: `bytes` the list, `name` its name in messages, `options` the page's
  // controls as they hold them ({regime: 'tri'|'mono', total, ks, target, step, rated,
  // frequency, units: 'si'|'eng', json}; texts as typed, empty when not given),
  // `separator` LC_NUMERIC's decimal separator, `rows` the rows kept for the table.
  // Returns {step(records): true while records are left, end(): the result}, the result
  // being the module's (status, messages, header, rows, rowCount, ok, notOk, total,
  // messageColumn) with `output`, the output's bytes (a view on a larger buffer, which a
  // transfer moves whole).
  function startAmpeloraBatch(module, {bytes, name, options = {}, separator = '.', rows = 1000, onProgress}) {
    const FS = module.FS;
    let consumed = 0;
    const device = FS.makedev(inputDevice[0], inputDevice[1]);
    FS.registerDevice(device, {
      open() {},
      close() {},
      read(stream, buffer, offset, length) {
        const n = Math.min(length, bytes.length - consumed);
        // Bytes into bytes, one copy: `buffer` holds signed bytes, which a set() from
        // unsigned ones would convert one at a time.
        new Uint8Array(buffer.buffer, buffer.byteOffset + offset, n).set(bytes.subarray(consumed, consumed + n));
        consumed += n;
        if (onProgress) onProgress(consumed, bytes.length);
        return n;
      },
      write() {
        throw new FS.ErrnoError(29);
      },
    });
    // The output, copied as it is written into one array, which grows by doubling.
    // Its room is reserved, not touched: only the pages written are ever given memory,
    // and the output needs no joining at the end.
    let output = new Uint8Array(Math.min(8 * bytes.length, 1 << 30) + 65536);
    let written = 0;
    const sink = FS.makedev(outputDevice[0], outputDevice[1]);
    FS.registerDevice(sink, {
      open() {},
      close() {},
      read() {
        return 0;
      },
      write(stream, buffer, offset, length) {
        if (written + length > output.length) {
          const larger = new Uint8Array(Math.max(2 * output.length, written + length));
          larger.set(output.subarray(0, written));
          output = larger;
        }
        output.set(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length), written);
        written += length;
        return length;
      },
    });
    for (const [path, dev] of [['/input', device], ['/output', sink]]) {
      try {
        FS.unlink(path);
      } catch {
        // none yet
      }
      FS.mkdev(path, dev);
    }
    const text = (value) => (value === undefined || value === null ? '' : String(value));
    const status = module.ccall(
        'ampelora_list_begin', 'number',
        ['string', 'string', 'string', 'number', 'number', 'number', 'string', 'string', 'string',
         'string', 'string', 'string', 'number', 'number'],
        ['/input', '/output', text(name), separator.charCodeAt(0), options.regime === 'mono' ? 1 : 0,
         options.total ? 1 : 0, text(options.ks), text(options.target), text(options.step),
         text(options.rated), text(options.frequency), text(options.units), options.json ? 1 : 0, rows]);
    let more = status === 0;
    return {
      step(records) {
        if (more) more = module.ccall('ampelora_list_step', 'number', ['number'], [records]) !== 0;
        return more;
      },
      end() {
        const result = JSON.parse(module.ccall('ampelora_list_end', 'string', [], []));
        more = false;
        FS.unlink('/input');
        FS.unlink('/output');
        return {...result, output: output.subarray(0, written)};
      },
    };
  }

  // A run in one go.
  function runAmpeloraBatch(module, job) {
    const run = startAmpeloraBatch(module, job);
    while (run.step(1 << 30)) {
      // to the end
    }
    return run.end();
  }

  // The batch module, from its bytes and the compilation its script started
  // (ampelora-batch.js sets both).
  function createBatchModule() {
    const compiled = scope.ampeloraBatchBytesCompiled;
    return scope.createAmpeloraBatch({
      wasmBinary: scope.ampeloraBatchBytes,
      instantiateWasm: compiled && ((imports, receive) => {
        compiled.then((m) => WebAssembly.instantiate(m, imports)).then((instance) => receive(instance));
        return {};
      }),
    });
  }

  scope.startAmpeloraBatch = startAmpeloraBatch;
  scope.runAmpeloraBatch = runAmpeloraBatch;
  scope.createBatchModule = createBatchModule;
  if (typeof module === 'object' && module.exports) module.exports = {startAmpeloraBatch, runAmpeloraBatch};
})(typeof self === 'object' ? self : globalThis);
