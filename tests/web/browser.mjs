// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium for the page's tools and tests: Debian's browser, driven through
// puppeteer-core, in a profile of its own, the browser's language French (so the page
// starts with the decimal comma).
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

export const here = dirname(fileURLToPath(import.meta.url));
// The source tree's root, and the page as the web preset builds it.
export const root = resolve(here, '../..');
export const builtPage = join(root, 'build/web/page/index.html');
export const standInPage = join(here, 'standin/index.html');

// The page to test: an address as it is, a path as a file:// address.
export function pageAddress(page) {
  return /^[a-z]+:\/\//.test(page) ? page : pathToFileURL(resolve(page)).href;
}

export function launch({ language = 'fr-FR', args = [] } = {}) {
  // Without a profile folder given, puppeteer makes a fresh one and removes it on close.
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      // Headless Chromium is the whole browser: for each new window, which each fresh
      // context opens, it loads the address bar's drop-down (pages of its own, in a
      // hidden renderer). That takes more than a second of processor time, beside the
      // page under test and while it starts. Puppeteer merges this list with its own.
      '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup',
      `--lang=${language}`, `--accept-lang=${language},${language.split('-')[0]}`,
      ...args,
    ],
  });
}

// Whether the page is shown in full: the window ready (the module loaded and the window
// drawn), then the load-list panel, which the page shows once the script of its panels,
// loaded when the page is idle after the window's first frame, has run.
export const fullyShown = () =>
  document.documentElement.dataset.state === 'ready' && document.getElementById('batch')?.hidden !== true;

// A fresh page in a context of its own (no storage from an earlier page), loaded and
// shown in full, or until `shown()` holds in the page. `prepare(page)` runs before loading.
export async function openPage(browser, address,
                               { viewport, prepare, shown = fullyShown, timeout = 30000 } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport ?? { width: 1024, height: 768 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  if (prepare) await prepare(page);
  await page.goto(address, { waitUntil: 'load', timeout });
  try {
    await page.waitForFunction(shown, { timeout });
  } catch (error) {
    await context.close();
    throw new Error(`the page did not become ready${problems.length ? `: ${problems[0]}` : ''}`);
  }
  page.problems = problems;
  page.closeAll = () => context.close();
  return page;
}

// Resolves once the page has handled what came before: its tasks, and the animation
// frame callbacks it asked for (which run before ours in the next frame).
export function settle(page) {
  return page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))),
  );
}
