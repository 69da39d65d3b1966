// SPDX-License-Identifier: GPL-3.0-or-later
// Load lists in the page: a CSV file chosen or dropped, or cells pasted from a
// spreadsheet, run by ampelora-calc's own batch code (ampelora-batch.js) with the
// options chosen here. The module gives the result as data (the table's rows, the
// counts, the total row, the messages) beside the output's bytes, which are offered for
// download, byte for byte what ampelora-calc writes. A run goes on in a worker, with its
// progress and a way to stop it; opened from disk, where a page cannot start a worker,
// it runs on the page's thread a slice at a time. Nothing leaves the machine.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const shownRows = 1000;  // rows the table shows; the file holds them all
  // A paste of more lines than this is kept apart rather than put into the paste box,
  // whose text the browser lays out line by line (about 0.1 ms a line).
  const pasteBoxLines = 500;
  let worker = null;
  let controller = null;   // the AbortController of the run under way, until it is shown
  let lastInput = null;    // {blob, name} of the last list, to run again
  let pasted = null;       // the promise of a Blob: cells pasted too many for the paste box
  let download = null;     // the object URL of the last result

  // The options as the controls hold them; the module reads them.
  function options() {
    return {
      regime: byId('batch-regime').value,
      total: byId('batch-total').checked,
      ks: byId('batch-ks').value,
      target: byId('batch-target').value,
      step: byId('batch-step').value,
      rated: byId('batch-rated').value,
      frequency: byId('batch-frequency').value,
      units: byId('batch-units').value,
    };
  }

  // --- Running a list. ---

  // Rejects with the signal's reason (an AbortError) once it is aborted; handled here
  // too, for a race already settled by then.
  const aborted = (signal) => {
    const stopped = new Promise((resolve, reject) => {
      signal.addEventListener('abort', () => reject(signal.reason), {once: true});
    });
    stopped.catch(() => {});
    return stopped;
  };

  function runInWorker(job, signal, onProgress) {
    if (!worker) worker = new Worker('batch-worker.js');
    const running = worker;
    const done = new Promise((resolve, reject) => {
      running.onmessage = (event) => {
        if (event.data.type === 'progress') onProgress(event.data.done, event.data.total);
        else resolve(event.data.result);
      };
      running.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message || 'worker'));
      };
      running.postMessage(job);
    });
    // Stopped, the worker ends; a new one starts with the next run.
    signal.addEventListener('abort', () => {
      running.terminate();
      if (worker === running) worker = null;
    }, {once: true});
    return Promise.race([done, aborted(signal)]);
  }

  let batchModule = null;
  function loadAmpeloraBatch() {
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
  // The bank beside the window sizes with the same module.
  self.loadAmpeloraBatch = loadAmpeloraBatch;

  // A task's share of the page's thread, in ms: the rest of the frame is left to the
  // user's input and the page's drawing.
  const slice = 25;
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

  // On the page's thread: the module takes a few hundred records at a time, and the
  // page answers between slices.
  async function runHere(job, signal, onProgress) {
    const module = await Promise.race([loadAmpeloraBatch(), aborted(signal)]);
    const bytes = new Uint8Array(await Promise.race([job.input.arrayBuffer(), aborted(signal)]));
    let done = 0;
    const run = startAmpeloraBatch(module, {...job, bytes, onProgress: (n) => (done = n)});
    for (let more = true; more;) {
      const start = performance.now();
      while (more && performance.now() - start < slice) more = run.step(256);
      onProgress(done, bytes.length);
      if (more) await nextTask();
      if (signal.aborted) {
        run.end();
        throw signal.reason;
      }
    }
    const result = run.end();
    // The file to download, a few megabytes at a time.
    const parts = [];
    for (let start = 0; start < result.output.length; start += 1 << 22) {
      parts.push(new Blob([result.output.subarray(start, start + (1 << 22))]));
      await nextTask();
      if (signal.aborted) throw signal.reason;
    }
    delete result.output;
    result.file = new Blob(parts, {type: 'text/csv'});
    return result;
  }

  const canUseWorker = () => location.protocol !== 'file:' && typeof Worker === 'function';

  // The last result goes at once, before the list is even read: what is shown and
  // offered is always the run's under way.
  function begin(name) {
    stop(false);
    clearTable();
    byId('batch-download').hidden = true;
    const progress = byId('batch-progress');
    progress.value = 0;
    progress.hidden = false;
    status(`Lecture de « ${name} »…`);
  }

  async function run(input) {
    lastInput = input;
    begin(input.name);
    const own = new AbortController();
    controller = own;
    const {signal} = own;
    const progress = byId('batch-progress');
    progress.max = Math.max(1, input.blob.size);
    byId('batch-cancel').hidden = false;
    byId('batch-rerun').disabled = true;
    status(`Calcul de « ${input.name} »…`);
    const job = {
      input: input.blob,
      name: input.name,
      options: options(),
      separator: byId('separator').value,
      rows: shownRows,
    };
    const onProgress = (done, total) => {
      progress.max = Math.max(1, total);
      progress.value = done;
    };
    // Timings for the benchmarks: the batch itself, and until its result is shown.
    const started = performance.now();
    try {
      const result = canUseWorker() ? await runInWorker(job, signal, onProgress)
                                    : await runHere(job, signal, onProgress);
      performance.measure('batch-run', {start: started, end: performance.now()});
      if (result.milliseconds !== undefined) {
        performance.measure('batch-in-worker', {start: 0, duration: result.milliseconds});
      }
      await show(result, input.name, signal);
      performance.measure('batch-shown', {start: started, end: performance.now()});
    } catch (error) {
      if (error && error.name === 'AbortError') return;
      status('Le calcul de la liste a échoué : ' + (error && error.message ? error.message : error));
    } finally {
      if (controller === own) {
        controller = null;
        finish();
      }
    }
  }

  function finish() {
    byId('batch-progress').hidden = true;
    byId('batch-cancel').hidden = true;
    byId('batch-rerun').disabled = lastInput === null;
  }

  // Stops the run under way, until its result is shown: its promise rejects with an
  // AbortError.
  function stop(say) {
    if (!controller) return;
    const stopped = controller;
    controller = null;
    stopped.abort();
    clearTable();
    finish();
    if (say) status('Calcul arrêté.');
  }

  function status(text) {
    byId('batch-status').textContent = text;
  }

  // --- The result: the file, the summary and the table. ---

  async function show(result, name, signal) {
    if (download) URL.revokeObjectURL(download);
    download = null;
    const link = byId('batch-download');
    link.hidden = true;
    const messages = result.messages.trim();
    if (result.header.length === 0) {
      status(messages || 'Aucun résultat.');
      return;
    }
    await table.draw(result, signal);
    const names = name.replace(/(\.[^.]*)?$/, (extension) => '-resultat' + (extension || '.csv'));
    download = URL.createObjectURL(result.file);
    link.href = download;
    link.download = names;
    link.textContent = `Télécharger « ${names} »`;
    link.hidden = false;
    const shown = result.rows.length;
    status(`${result.ok} ligne(s) ok, ${result.notOk} ligne(s) en erreur` +
           (result.rowCount > shown ? ` ; le tableau montre les ${shown} premières, le fichier les contient toutes` : '') +
           (messages ? ' — ' + messages : '') + '.');
  }

  function clearTable() {
    table.clear();
  }

  // The table of a result. A small one is drawn whole. A larger one would take the
  // page's thread for seconds in the browser's layout (the whole table again for each
  // piece added): only the rows and columns in view are drawn, again as the frame
  // scrolls, beside spacers that keep the scroll's extent; the columns' widths are
  // measured from their texts beforehand, a slice at a time.
  const table = (function () {
    const element = byId('batch-table');
    const frame = element.parentElement;
    const wholeCells = 2000;  // at most this many cells are drawn whole
    const overscan = {rows: 6, width: 300};
    let view = null;          // the windowed table: its result, widths and row heights

    function clear() {
      view = null;
      element.replaceChildren();
      element.style.width = '';
      for (const name of ['aria-rowcount', 'aria-colcount']) element.removeAttribute(name);
    }

    const rowClass = (state) => (state === 'ok' ? '' : 'not-ok');

    function cell(tr, text, column, messageColumn, colIndex) {
      const td = tr.insertCell();
      td.textContent = text;
      if (column === messageColumn && text) td.className = 'message';
      if (colIndex) td.setAttribute('aria-colindex', column + 1);
      return td;
    }

    function headerCell(tr, text, column, colIndex) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      if (colIndex) th.setAttribute('aria-colindex', column + 1);
      tr.append(th);
    }

    function drawWhole(result) {
      const head = element.createTHead().insertRow();
      result.header.forEach((name, c) => headerCell(head, name, c, false));
      const body = element.createTBody();
      for (const row of result.rows) {
        const tr = body.insertRow();
        const className = rowClass(row.status);
        if (className) tr.className = className;
        row.cells.forEach((text, c) => cell(tr, text, c, result.messageColumn, false));
      }
      if (result.total) {
        const tr = element.createTFoot().insertRow();
        tr.className = 'total';
        result.total.forEach((text, c) => cell(tr, text, c, result.messageColumn, false));
      }
    }

    // Each column's width, from its texts in the cells' fonts, a slice at a time.
    async function measure(result, signal) {
      element.replaceChildren();
      const probe = element.createTBody().insertRow();
      const th = document.createElement('th');
      probe.append(th);
      const td = probe.insertCell();
      const style = getComputedStyle(td);
      const headStyle = getComputedStyle(th);
      const fonts = {cell: style.font, head: headStyle.font};
      const extra = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) + 2;
      const messageWidth = parseFloat(getComputedStyle(document.documentElement).fontSize) * 24;
      element.replaceChildren();
      const context = new OffscreenCanvas(1, 1).getContext('2d');
      const widths = new Float64Array(result.header.length);
      const texts = [{font: fonts.head, cells: result.header}];
      for (const row of result.rows) texts.push({font: fonts.cell, cells: row.cells});
      if (result.total) texts.push({font: `bold ${fonts.cell}`, cells: result.total});
      let start = performance.now();
      for (const {font, cells} of texts) {
        context.font = font;
        cells.forEach((text, c) => {
          if (text) widths[c] = Math.max(widths[c], context.measureText(text).width);
        });
        if (performance.now() - start > slice) {
          await nextTask();
          if (signal.aborted) throw signal.reason;
          start = performance.now();
        }
      }
      for (let c = 0; c < widths.length; ++c) {
        widths[c] = Math.ceil(c === result.messageColumn ? messageWidth + extra : widths[c] + extra);
      }
      return widths;
    }

    async function draw(result, signal) {
      clear();
      const columns = result.header.length;
      if (result.rows.length * columns <= wholeCells) {
        drawWhole(result);
        return;
      }
      const widths = await measure(result, signal);
      const starts = new Float64Array(columns + 1);
      for (let c = 0; c < columns; ++c) starts[c + 1] = starts[c] + widths[c];
      view = {result, widths, starts, heights: new Float64Array(result.rows.length), guess: 0};
      element.setAttribute('aria-rowcount', result.rows.length + 1 + (result.total ? 1 : 0));
      element.setAttribute('aria-colcount', columns);
      // The whole width, which the columns not drawn keep through the spacers: the
      // table would otherwise shrink them to fit the frame.
      element.style.width = starts[columns] + 'px';
      frame.scrollTop = 0;
      frame.scrollLeft = 0;
      await nextTask();
      if (signal.aborted) throw signal.reason;
      render();
    }

    // The first index whose start is beyond `position`, less one.
    function at(starts, position) {
      let low = 0;
      let high = starts.length - 1;
      while (low < high) {
        const middle = (low + high + 1) >> 1;
        if (starts[middle] <= position) low = middle;
        else high = middle - 1;
      }
      return low;
    }

    // Draws the rows and columns in view of the windowed table.
    function render() {
      if (!view) return;
      const {result, widths, starts, heights} = view;
      const columns = widths.length;
      const rows = result.rows.length;
      const guess = view.guess || 20;
      const height = (r) => heights[r] || guess;
      const tops = new Float64Array(rows + 1);
      for (let r = 0; r < rows; ++r) tops[r + 1] = tops[r] + height(r);
      const head = element.tHead ? element.tHead.offsetHeight : guess;
      const top = Math.max(0, frame.scrollTop - head);
      // The frame is as high as the table until the table fills it: its greatest
      // height bounds what can be in view.
      const bottom = top + Math.max(frame.clientHeight, parseFloat(getComputedStyle(frame).maxHeight) || innerHeight);
      const r0 = Math.max(0, at(tops, top) - overscan.rows);
      const r1 = Math.min(rows, at(tops, bottom) + 1 + overscan.rows);
      const c0 = at(starts, Math.max(0, frame.scrollLeft - overscan.width));
      const c1 = Math.min(columns, at(starts, frame.scrollLeft + frame.clientWidth + overscan.width) + 1);
      const left = starts[c0];
      const right = starts[columns] - starts[c1];

      const group = document.createElement('colgroup');
      const col = (width) => {
        const e = document.createElement('col');
        e.style.width = width + 'px';
        group.append(e);
      };
      if (left > 0) col(left);
      for (let c = c0; c < c1; ++c) col(widths[c]);
      if (right > 0) col(right);
      const spacer = (tr, tag) => {
        const e = document.createElement(tag);
        e.setAttribute('aria-hidden', 'true');
        e.style.padding = '0';
        e.style.border = '0';
        tr.append(e);
      };
      const line = (tr, cells, tag) => {
        if (left > 0) spacer(tr, tag);
        for (let c = c0; c < c1; ++c) {
          if (tag === 'th') headerCell(tr, cells[c], c, true);
          else cell(tr, cells[c] ?? '', c, result.messageColumn, true);
        }
        if (right > 0) spacer(tr, tag);
      };
      const span = c1 - c0 + (left > 0) + (right > 0);
      const gap = (body, size) => {
        if (size <= 0) return;
        const tr = body.insertRow();
        tr.setAttribute('aria-hidden', 'true');
        const td = tr.insertCell();
        td.colSpan = span;
        td.style.padding = '0';
        td.style.border = '0';
        td.style.height = size + 'px';
      };

      const thead = document.createElement('thead');
      const headRow = thead.insertRow();
      headRow.setAttribute('aria-rowindex', 1);
      line(headRow, result.header, 'th');
      const tbody = document.createElement('tbody');
      gap(tbody, tops[r0]);
      for (let r = r0; r < r1; ++r) {
        const tr = tbody.insertRow();
        const className = rowClass(result.rows[r].status);
        if (className) tr.className = className;
        tr.setAttribute('aria-rowindex', r + 2);
        line(tr, result.rows[r].cells, 'td');
      }
      gap(tbody, tops[rows] - tops[r1]);
      const parts = [group, thead, tbody];
      if (result.total) {
        const tfoot = document.createElement('tfoot');
        const tr = tfoot.insertRow();
        tr.className = 'total';
        tr.setAttribute('aria-rowindex', rows + 2);
        line(tr, result.total, 'td');
        parts.push(tfoot);
      }
      element.replaceChildren(...parts);

      // The heights of the rows drawn, for the spacers of the next drawing, read once
      // the browser has laid them out (read now, they would lay the table out here).
      const drawing = view;
      requestAnimationFrame(() => setTimeout(() => {
        if (view !== drawing || !tbody.isConnected) return;
        const drawn = tbody.rows;
        const first = tops[r0] > 0 ? 1 : 0;
        let sum = 0;
        for (let r = r0; r < r1; ++r) {
          const h = drawn[first + r - r0].getBoundingClientRect().height;
          heights[r] = h;
          sum += h;
        }
        // The first drawing guessed the rows' height: drawn again with theirs when the
        // guess was far off.
        if (!view.guess && r1 > r0) {
          view.guess = sum / (r1 - r0);
          if (Math.abs(view.guess - guess) > guess / 4) render();
        }
      }));
    }

    let pending = false;
    frame.addEventListener('scroll', () => {
      if (!view || pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        render();
      });
    });

    return {draw, clear};
  })();

  // --- The inputs: a file, a drop, pasted cells. ---

  function fromFile(file) {
    if (!file) return;
    run({blob: file, name: file.name});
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

  // A paste is read from the clipboard in a task of its own. Many lines are kept as they
  // came, in a Blob made a slice at a time (out of the page's script), and the paste box
  // left empty; a few go into the box as the browser pastes them. Typing into the box
  // afterwards forgets the kept cells.
  const pasteBox = byId('batch-paste');
  pasteBox.addEventListener('paste', (event) => {
    const items = event.clipboardData ? [...event.clipboardData.items] : [];
    const item = items.find((i) => i.kind === 'string' && i.type === 'text/plain');
    if (!item) return;
    event.preventDefault();
    const [from, to] = [pasteBox.selectionStart, pasteBox.selectionEnd];
    item.getAsString((text) => {
      let lines = 0;
      for (let at = text.indexOf('\n'); at >= 0 && lines <= pasteBoxLines; at = text.indexOf('\n', at + 1)) ++lines;
      if (lines <= pasteBoxLines) {
        pasteBox.setSelectionRange(from, to);
        if (!document.execCommand('insertText', false, text)) {
          pasteBox.setRangeText(text, from, to, 'end');
          pasteBox.dispatchEvent(new Event('input', {bubbles: true}));
        }
        return;
      }
      const size = text.length;
      pasted = keep(text);
      pasteBox.value = '';
      status(`Cellules collées : ${size} caractères, gardés hors de la zone de texte ; ` +
             '« Calculer les cellules collées » les calcule.');
    });
  });
  pasteBox.addEventListener('input', () => {
    if (pasteBox.value !== '') pasted = null;
  });

  // The text as a Blob, encoded a slice at a time: a Blob of a few megabytes made at
  // once takes the page's thread for tens of milliseconds.
  async function keep(text) {
    const parts = [];
    const piece = 1 << 18;
    for (let start = 0; start < text.length;) {
      let end = Math.min(text.length, start + piece);
      // A surrogate pair stays whole.
      if (end < text.length && (text.charCodeAt(end - 1) & 0xfc00) === 0xd800) --end;
      parts.push(new Blob([text.slice(start, end)]));
      start = end;
      if (start < text.length) await nextTask();
    }
    return new Blob(parts, {type: 'text/tab-separated-values'});
  }

  // The cells go to the run as a Blob, and the paste box is emptied: the page keeps no
  // copy of the text.
  byId('batch-paste-run').addEventListener('click', async () => {
    let blob = pasted;
    pasted = null;
    if (!blob) {
      const text = pasteBox.value;
      if (text.trim() === '') {
        status('Aucune cellule collée.');
        return;
      }
      blob = new Blob([text], {type: 'text/tab-separated-values'});
      pasteBox.value = '';
    }
    run({blob: await blob, name: 'cellules.tsv'});
  });
  byId('batch-rerun').addEventListener('click', () => lastInput && run(lastInput));
  byId('batch-cancel').addEventListener('click', () => stop(true));
  byId('batch-total').addEventListener('change', (event) => {
    byId('batch-ks').disabled = !event.target.checked;
  });
})();
