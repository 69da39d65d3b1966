// SPDX-License-Identifier: GPL-3.0-or-later
// Load lists in the page: a CSV file chosen or dropped, or cells pasted from a
// spreadsheet, run by ampelora-calc's own batch code (ampelora-batch.js) with the
// options chosen here. The result is shown as a table and offered for download, byte
// for byte what ampelora-calc writes. A run goes on in a worker, with its progress and a
// way to stop it; opened from disk, where a page cannot start a worker, it runs on the
// page's thread. Nothing leaves the machine.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const shownRows = 1000;  // rows drawn in the table; the file holds them all
  let worker = null;
  let running = null;      // {resolve} of the run under way
  let lastInput = null;    // {bytes, name} of the last list, to run again
  let download = null;     // the object URL of the last result

  // --- The options, as ampelora-calc's arguments. ---

  function optionArguments() {
    const args = [];
    if (byId('batch-regime').value === 'mono') args.push('--mono');
    if (byId('batch-total').checked) {
      args.push('--total');
      const ks = byId('batch-ks').value.trim();
      if (ks) args.push('--ks', ks);
    }
    const target = byId('batch-target').value.trim();
    if (target) {
      args.push('--target-k', target);
      for (const [id, option] of [['batch-step', '--step'], ['batch-rated', '--rated-voltage'],
                                  ['batch-frequency', '--f']]) {
        const value = byId(id).value.trim();
        if (value) args.push(option, value);
      }
    }
    if (byId('batch-units').value === 'eng') args.push('--units', 'eng');
    return args;
  }

  // --- Running a list. ---

  function runInWorker(job, onProgress) {
    if (!worker) worker = new Worker('batch-worker.js');
    return new Promise((resolve, reject) => {
      running = {resolve};
      worker.onmessage = (event) => {
        if (event.data.type === 'progress') onProgress(event.data.done, event.data.total);
        else resolve(event.data);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message || 'worker'));
      };
      worker.postMessage(job);
    });
  }

  let batchModule = null;
  function loadModuleHere() {
    if (batchModule) return batchModule;
    // The module (its bytes and its loader), then the run function.
    const load = (source) => new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error(source));
      document.head.append(script);
    });
    batchModule = load('ampelora-batch.js')
                      .then(() => load('batch-run.js'))
                      .then(() => createBatchModule());
    return batchModule;
  }

  // The bank beside the window sizes with the same module, on the page's thread.
  self.loadAmpeloraBatch = loadModuleHere;

  async function runHere(job) {
    const module = await loadModuleHere();
    return runAmpeloraBatch(module, job);
  }

  const canUseWorker = () => location.protocol !== 'file:' && typeof Worker === 'function';

  // The last result goes at once, before the list is even read: what is shown and
  // offered is always the run's under way.
  function begin(name) {
    stop(false);
    byId('batch-table').replaceChildren();
    byId('batch-download').hidden = true;
    const progress = byId('batch-progress');
    progress.value = 0;
    progress.hidden = false;
    status(`Lecture de « ${name} »…`);
  }

  async function run(input) {
    lastInput = input;
    begin(input.name);
    const progress = byId('batch-progress');
    const job = {
      bytes: input.bytes,
      name: input.name,
      args: optionArguments(),
      separator: byId('separator').value,
    };
    progress.max = Math.max(1, input.bytes.length);
    byId('batch-cancel').hidden = !canUseWorker();
    byId('batch-rerun').disabled = true;
    status(`Calcul de « ${input.name} »…`);
    // Timings for the benchmarks: the batch itself, and until its result is shown.
    const started = performance.now();
    let result;
    try {
      result = canUseWorker()
          ? await runInWorker({...job, bytes: input.bytes.slice()}, (done, total) => {
            progress.max = Math.max(1, total);
            progress.value = done;
          })
          : await runHere(job);
    } catch (error) {
      if (error && error.message === 'stopped') return;
      finish();
      status('Le calcul de la liste a échoué : ' + (error && error.message ? error.message : error));
      return;
    }
    performance.measure('batch-run', {start: started, end: performance.now()});
    if (result.milliseconds !== undefined) {
      performance.measure('batch-in-worker', {start: 0, duration: result.milliseconds});
    }
    finish();
    show(result, input.name);
    performance.measure('batch-shown', {start: started, end: performance.now()});
  }

  function finish() {
    running = null;
    byId('batch-progress').hidden = true;
    byId('batch-cancel').hidden = true;
    byId('batch-rerun').disabled = lastInput === null;
  }

  // Stops the run under way: the worker ends, a new one starts with the next run.
  function stop(say) {
    if (!running) return;
    if (worker) worker.terminate();
    worker = null;
    const {resolve} = running;
    running = null;
    resolve(Promise.reject(new Error('stopped')));
    finish();
    if (say) status('Calcul arrêté.');
  }

  function status(text) {
    byId('batch-status').textContent = text;
  }

  // --- The result: the table and the file. ---

  // The output's text: in the input's encoding, as ampelora-calc wrote it.
  function decode(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
    if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
    try {
      return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch {
      return new TextDecoder('windows-1252').decode(bytes);
    }
  }

  // RFC 4180 records; the delimiter is the one the header line uses. A line without a
  // quote is one record, split at once; the others are read character by character.
  function records(text) {
    const header = text.slice(0, text.search(/\r?\n|$/));
    const counts = [';', '\t', ','].map((d) => [d, header.split(d).length]);
    const delimiter = counts.sort((a, b) => b[1] - a[1])[0][0];
    if (!text.includes('"')) {
      const lines = text.split(/\r\n|\n|\r/);
      if (lines[lines.length - 1] === '') lines.pop();
      return lines.map((line) => line.split(delimiter));
    }
    const rows = [];
    let row = [];
    let cell = '';
    let quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') {
          cell += '"';
          ++i;
        } else if (c === '"') {
          quoted = false;
        } else {
          cell += c;
        }
      } else if (c === '"') {
        quoted = true;
      } else if (c === delimiter) {
        row.push(cell);
        cell = '';
      } else if (c === '\n' || c === '\r') {
        if (c === '\r' && text[i + 1] === '\n') ++i;
        row.push(cell);
        rows.push(row);
        row = [];
        cell = '';
      } else {
        cell += c;
      }
    }
    if (cell !== '' || row.length > 0) {
      row.push(cell);
      rows.push(row);
    }
    return rows;
  }

  function show(result, name) {
    const table = byId('batch-table');
    table.replaceChildren();
    if (download) URL.revokeObjectURL(download);
    download = null;
    const link = byId('batch-download');
    link.hidden = true;
    const messages = result.errors.trim();
    if (result.output.length === 0) {
      status(messages || 'Aucun résultat.');
      return;
    }
    const text = decode(result.output).replace(/^\ufeff/, '');
    const rows = records(text);
    const header = rows.shift() || [];
    const statusColumn = header.indexOf('status');
    const messageColumn = header.indexOf('message');
    const head = table.createTHead().insertRow();
    for (const name of header) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = name;
      head.append(th);
    }
    const body = table.createTBody();
    let ok = 0;
    let notOk = 0;
    for (const [index, cells] of rows.entries()) {
      const state = cells[statusColumn];
      if (state === 'ok') ++ok;
      else if (state !== 'total') ++notOk;
      if (state !== 'total' && index >= shownRows) continue;
      const tr = state === 'total' ? table.createTFoot().insertRow() : body.insertRow();
      if (state === 'total') tr.className = 'total';
      else if (state !== 'ok') tr.className = 'not-ok';
      for (const [column, value] of cells.entries()) {
        const td = tr.insertCell();
        td.textContent = value;
        if (column === messageColumn && value) td.className = 'message';
      }
    }
    const shown = Math.min(rows.length, shownRows);
    const names = name.replace(/(\.[^.]*)?$/, (extension) => '-resultat' + (extension || '.csv'));
    download = URL.createObjectURL(new Blob([result.output], {type: 'text/csv'}));
    link.href = download;
    link.download = names;
    link.textContent = `Télécharger « ${names} »`;
    link.hidden = false;
    status(`${ok} ligne(s) ok, ${notOk} ligne(s) en erreur` +
           (rows.length > shownRows ? ` ; le tableau montre les ${shown} premières, le fichier les contient toutes` : '') +
           (messages ? ' — ' + messages : '') + '.');
  }

  // --- The inputs: a file, a drop, pasted cells. ---

  async function fromFile(file) {
    if (!file) return;
    begin(file.name);
    run({bytes: new Uint8Array(await file.arrayBuffer()), name: file.name});
  }

  // This script runs once the window is shown: the panel's controls are there.
  const drop = byId('batch-drop');
  byId('batch-file').addEventListener('change', (event) => {
    fromFile(event.target.files[0]);
    // The same file chosen again (after a change of options) runs again.
    event.target.value = '';
  });
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    fromFile(event.dataTransfer.files[0]);
  });
  byId('batch-paste-run').addEventListener('click', () => {
    const text = byId('batch-paste').value;
    if (text.trim() === '') {
      status('Aucune cellule collée.');
      return;
    }
    run({bytes: new TextEncoder().encode(text), name: 'cellules.tsv'});
  });
  byId('batch-rerun').addEventListener('click', () => lastInput && run(lastInput));
  byId('batch-cancel').addEventListener('click', () => stop(true));
  byId('batch-total').addEventListener('change', (event) => {
    byId('batch-ks').disabled = !event.target.checked;
  });
})();
