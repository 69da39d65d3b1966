// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures for scripts/bench (a tool, not a test):
//   node timing.mjs [--page PATH] [--bare PATH] [--runs N]
// Prints plain lines:
//   - start: the median over N runs (15) of the time from navigation to the first
//     usable frame (data-state "ready" and that frame painted), for the page and for
//     the bare page (an empty module of the same toolchain, loaded the same way); and
//     until the page is shown in full (its load-list panel follows the window);
//   - one "Calculer" with the page's update: the median over many clicks on ButtonOK,
//     dispatched in the page, from the dispatch to the end of the handler with the
//     page's style and layout brought up to date (the next animation frame would only
//     add the wait for the display's next beat);
//   - the bytes the page loads: the sum of the response bodies (uncompressed), data:
//     addresses left out;
//   - a load list of 10^5 rows in the page's worker (served on the loopback address),
//     median of 5: the batch itself, with the worker's start (a fresh page each time),
//     and until its table is shown, against ampelora-calc on the same file
//     (--native PATH), median of 5.
// Then the same figures as KEY=VALUE lines, for scripts/bench.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { builtPage, fullyShown, launch, openPage, pageAddress, root, settle } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const page = pageAddress(option('--page', builtPage));
const bare = pageAddress(option('--bare', join(root, 'build/web/tests/web/bare/index.html')));
const runs = Number(option('--runs', 15));
const native = option('--native', join(root, 'build/web/tests/web/native/cli/ampelora-calc'));
const pageFolder = option('--folder', join(root, 'build/web/page'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (x) => `${x.toFixed(x < 1 ? 3 : 1)} ms`;

// Before the page loads: the times, since navigation began, at which the frame that
// first shows data-state "ready" has been painted (the first usable frame), and the
// frame that first shows the page in full (the load-list panel too, which the page
// shows after the window). The page sets data-state in an animation frame callback: a
// task posted then runs once that frame is painted. Changed elsewhere, the frame that
// shows it is the next one. `shownInFull` is browser.mjs's fullyShown.
function watchReady(shownInFull) {
  let inFrame = false;
  const frames = () =>
    requestAnimationFrame(() => {
      inFrame = true;
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        inFrame = false;
      };
      after.port2.postMessage(0);
      frames();
    });
  frames();
  const watch = (shown, key) => {
    const afterPaint = () => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        window[key] = performance.now();
      };
      channel.port2.postMessage(0);
    };
    new MutationObserver((changes, observer) => {
      if (!shown()) return;
      observer.disconnect();
      if (inFrame) afterPaint();
      else requestAnimationFrame(afterPaint);
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state', 'hidden'] });
  };
  watch(() => document.documentElement.dataset.state === 'ready', '__ampeloraReadyFrame');
  watch(shownInFull, '__ampeloraShownFrame');
}

async function startTime(browser, address) {
  const tab = await openPage(browser, address, {
    prepare: (p) => p.evaluateOnNewDocument(`(${watchReady})(${fullyShown})`),
  });
  await tab.waitForFunction(() => window.__ampeloraShownFrame !== undefined);
  const times = await tab.evaluate(() => ({ ready: window.__ampeloraReadyFrame, shown: window.__ampeloraShownFrame }));
  await tab.closeAll();
  return times;
}

// The page and the bare page in turn, so that both meet the same load on the machine.
async function startTimes(browser) {
  const times = { page: [], shown: [], bare: [] };
  for (let i = 0; i < runs; ++i) {
    const pageTimes = await startTime(browser, page);
    times.page.push(pageTimes.ready);
    times.shown.push(pageTimes.shown);
    times.bare.push((await startTime(browser, bare)).ready);
  }
  return times;
}

async function batchTimes(browser) {
  const folder = mkdtempSync(join(tmpdir(), 'ampelora-timing-'));
  const rows = ['P;k;U;regime'];
  for (let i = 0; i < 100000; ++i) rows.push(`${1000 + i};0,${80 + (i % 19)};400;tri`);
  const file = join(folder, 'liste.csv');
  writeFileSync(file, rows.join('\r\n') + '\r\n');
  const server = spawn(process.execPath, [join(root, 'web/serve.mjs'), pageFolder, '0']);
  const address = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).trim())));
  const run = [];
  const started = [];
  const shown = [];
  const nativeRuns = [];
  try {
    for (let i = 0; i < 5; ++i) {
      const tab = await openPage(browser, address);
      const chooser = await tab.$('#batch-file');
      await chooser.uploadFile(file);
      await tab.waitForFunction(() => performance.getEntriesByName('batch-shown').length > 0, { timeout: 120000 });
      run.push(await tab.evaluate(() => performance.getEntriesByName('batch-in-worker')[0].duration));
      started.push(await tab.evaluate(() => performance.getEntriesByName('batch-run')[0].duration));
      shown.push(await tab.evaluate(() => performance.getEntriesByName('batch-shown')[0].duration));
      await tab.closeAll();
      const start = process.hrtime.bigint();
      spawnSync(native, ['--csv', file], { stdio: ['ignore', 'ignore', 'ignore'], env: { ...process.env, LC_ALL: 'C' } });
      nativeRuns.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
  } finally {
    server.kill();
    rmSync(folder, { recursive: true, force: true });
  }
  return { run: median(run), started: median(started), shown: median(shown), native: median(nativeRuns) };
}

// Bytes of every response the page loads, counted by the browser as they arrive.
async function loadedBytes(browser) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  const session = await tab.createCDPSession();
  await session.send('Network.enable');
  const urls = new Map();
  const bytes = new Map();
  session.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  session.on('Network.dataReceived', (e) => bytes.set(e.requestId, (bytes.get(e.requestId) ?? 0) + e.dataLength));
  await tab.goto(page, { waitUntil: 'load' });
  await tab.waitForFunction(fullyShown);
  await settle(tab);
  const files = [...bytes].filter(([id]) => !urls.get(id)?.startsWith('data:'));
  await context.close();
  return { total: files.reduce((sum, [, n]) => sum + n, 0), count: files.length };
}

async function calculateTimes(browser) {
  const tab = await openPage(browser, page);
  const input = new UserInput(tab);
  await input.clickMenuItem(await input.element('PQ1'));
  await input.type(await input.element('EditP'), '1000');
  await input.type(await input.element('EditQ'), '750');
  const result = await tab.evaluate(async () => {
    const button = document.getElementById('ButtonOK');
    const handled = [];
    const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
    for (let i = 0; i < 220; ++i) {
      await nextFrame();
      const start = performance.now();
      button.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, view: window }));
      void document.body.offsetHeight;
      if (i >= 20) handled.push(performance.now() - start);
    }
    return { handled, box: document.getElementById('box').open, s: document.getElementById('EditS').value };
  });
  await tab.closeAll();
  if (result.box || result.s === '') throw new Error('the timed calculation did not show its results');
  return result;
}

const browser = await launch();
try {
  const starts = await startTimes(browser);
  const pageStart = median(starts.page);
  const bareStart = median(starts.bare);
  console.log(`page start to first usable frame: ${ms(pageStart)} (median of ${runs})`);
  console.log(`bare page start (empty module): ${ms(bareStart)} (median of ${runs})`);
  const shownStart = median(starts.shown);
  console.log(`page shown in full, the load-list panel too: ${ms(shownStart)} (median of ${runs})`);
  const { handled } = await calculateTimes(browser);
  console.log(`one Calculer with the page's update: ${ms(median(handled))} (median of ${handled.length})`);
  const { total, count } = await loadedBytes(browser);
  console.log(`page bytes loaded: ${total} in ${count} files`);
  const batch = await batchTimes(browser);
  console.log(`10^5-row list in the page's worker: ${ms(batch.run)}; with the worker's start` +
              ` ${ms(batch.started)}, shown after ${ms(batch.shown)}; ampelora-calc: ${ms(batch.native)}` +
              ' (medians of 5)');
  const figures = {
    page_start_ms: pageStart, bare_start_ms: bareStart, start_ratio: pageStart / bareStart,
    page_shown_ms: shownStart,
    calculate_ms: median(handled), bytes: total, files: count, batch_worker_ms: batch.run,
    batch_started_ms: batch.started, batch_shown_ms: batch.shown, batch_native_ms: batch.native,
    batch_ratio: batch.run / batch.native,
    batch_shown_ratio: batch.shown / batch.native,
  };
  for (const [key, value] of Object.entries(figures)) {
    console.log(`${key}=${Number.isInteger(value) ? value : value.toFixed(key.endsWith('_ms') ? 1 : 4)}`);
  }
} finally {
  await browser.close();
}
