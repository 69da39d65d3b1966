// SPDX-License-Identifier: GPL-3.0-or-later
// One run of ampelora-calc's batch in its module (ampelora-batch.js): the input's bytes
// are read through a device of the module's file system, which counts them for the
// progress, and the output and the messages are read back as bytes. Used by the page's
// worker, by the page itself where no worker can run (file://), and by the tests
// under Node.
'use strict';

(function (scope) {
  const inputDevice = [64, 0];
  const outputDevice = [64, 1];

  // The name the batch gives the input in its messages: the file's own name, without
  // folders, and nothing that would split the argument list.
  function inputName(name) {
    const base = String(name || 'liste.csv').split(/[\\/]/).pop().replace(/[\n\r\0]/g, '_');
    return base === '' || base === '.' || base === '..' || base === '-' ? 'liste.csv' : base;
  }

  // Runs the batch: `args` are the options after --csv FILE (one string each),
  // `separator` LC_NUMERIC's decimal separator. Returns the exit status, the output's
  // bytes (a view on a larger buffer, which a transfer moves whole) and the messages
  // (standard error) as text.
  function runAmpeloraBatch(module, {bytes, name, args = [], separator = '.', onProgress}) {
    const FS = module.FS;
    const file = '/liste/' + inputName(name);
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
    try {
      FS.mkdir('/liste');
    } catch {
      for (const old of FS.readdir('/liste')) if (old !== '.' && old !== '..') FS.unlink('/liste/' + old);
    }
    FS.mkdev(file, device);
    try {
      FS.unlink('/output');
    } catch {
      // none yet
    }
    FS.mkdev('/output', sink);
    FS.chdir('/liste');
    const argumentsText = ['--csv', inputName(name), ...args].join('\n');
    const status = module.ccall('ampelora_batch', 'number', ['string', 'string', 'string', 'number'],
                                [argumentsText, '/output', '/errors', separator.charCodeAt(0)]);
    const usage = module.ccall('ampelora_batch_usage_error', 'string', [], []);
    // A usage error opens no file.
    const take = (path) => {
      try {
        const content = FS.readFile(path);
        FS.unlink(path);
        return content;
      } catch {
        return new Uint8Array(0);
      }
    };
    const errors = new TextDecoder().decode(take('/errors'));
    FS.unlink(file);
    return {status, output: output.subarray(0, written), errors: usage ? 'ampelora-calc: ' + usage + '\n' + errors : errors};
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

  scope.runAmpeloraBatch = runAmpeloraBatch;
  scope.createBatchModule = createBatchModule;
  if (typeof module === 'object' && module.exports) module.exports = {runAmpeloraBatch};
})(typeof self === 'object' ? self : globalThis);
