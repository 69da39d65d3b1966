// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures for scripts/bench (a tool, not a test):
//   node timing.mjs [--page PATH] [--bare PATH] [--runs N]
// Prints plain lines:
//   - start: the median over N runs (15) of the time from navigation to the first
//     usable frame (data-state "ready" and that frame painted), for the page and for
//     the bare page (an empty module of the same toolchain, loaded the same way);
//   - one "Calculer" with the page's update: the median over many clicks on ButtonOK,
//     dispatched in the page, from the dispatch to the end of the handler with the
//     page's style and layout brought up to date (the next animation frame would only
//     add the wait for the display's next beat);
//   - the bytes the page loads: the sum of the response bodies (uncompressed), data:
//     addresses left out.
import { join } from 'node:path';
import { builtPage, launch, openPage, pageAddress, root, settle } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const page = pageAddress(option('--page', builtPage));
const bare = pageAddress(option('--bare', join(root, 'build/web/tests/web/bare/index.html')));
const runs = Number(option('--runs', 15));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (x) => `${x.toFixed(x < 1 ? 3 : 1)} ms`;

// Before the page loads: the time, since navigation began, at which the frame that
// first shows data-state "ready" has been painted. The page sets it in an animation
// frame callback: a task posted then runs once that frame is painted. Set elsewhere,
// the frame that shows it is the next one.
function watchReady() {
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
  const afterPaint = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      window.__ampeloraReadyFrame = performance.now();
    };
    channel.port2.postMessage(0);
  };
  new MutationObserver((changes, observer) => {
    if (document.documentElement.dataset.state !== 'ready') return;
    observer.disconnect();
    if (inFrame) afterPaint();
    else requestAnimationFrame(afterPaint);
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-state'] });
}

async function startTimes(browser, address) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const tab = await openPage(browser, address, { prepare: (p) => p.evaluateOnNewDocument(watchReady) });
    await tab.waitForFunction(() => window.__ampeloraReadyFrame !== undefined);
    times.push(await tab.evaluate(() => window.__ampeloraReadyFrame));
    await tab.closeAll();
  }
  return times;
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
  await tab.waitForFunction(() => document.documentElement.dataset.state === 'ready');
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
  const pageStart = median(await startTimes(browser, page));
  const bareStart = median(await startTimes(browser, bare));
  console.log(`page start to first usable frame: ${ms(pageStart)} (median of ${runs})`);
  console.log(`bare page start (empty module): ${ms(bareStart)} (median of ${runs})`);
  const { handled } = await calculateTimes(browser);
  console.log(`one Calculer with the page's update: ${ms(median(handled))} (median of ${handled.length})`);
  const { total, count } = await loadedBytes(browser);
  console.log(`page bytes loaded: ${total} in ${count} files`);
} finally {
  await browser.close();
}
