// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the page (a tool, not a test):
//   node screenshot.mjs [--page PATH|ADDRESS] [--out FOLDER]
// Writes into FOLDER (default build/web/screenshots): light.png, dark.png (the
// browser's dark scheme), zoom-200.png (a 1280 x 800 screen at 200 %: 640 x 400 CSS
// pixels, two device pixels each, scrolled to the top), box.png (the error box after
// "abc" in P), menu.png (the "Configuration" menu open), result.png (after a
// calculation) and panels.png (the bank sized and a pasted list run, with a refused row
// and the total); each of the whole page, 1024 x 768 CSS pixels unless said.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { builtPage, launch, openPage, pageAddress, root } from './browser.mjs';
import { UserInput } from './user_input.mjs';

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const address = pageAddress(option('--page', builtPage));
const out = option('--out', join(root, 'build/web/screenshots'));
mkdirSync(out, { recursive: true });

const shots = {
  light: {},
  dark: { scheme: 'dark' },
  'zoom-200': { viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  box: {
    act: async (input) => {
      await input.type(await input.element('EditP'), 'abc');
      await input.clickId('ButtonOK');
    },
  },
  menu: { act: (input) => input.clickId('sdfgf1') },
  result: {
    act: async (input) => {
      await input.clickMenuItem(await input.element('Pk1'));
      await input.type(await input.element('EditP'), '1000');
      await input.type(await input.element('EditPHI'), '30');
      await input.clickId('ButtonOK');
    },
  },
  panels: {
    act: async (input) => {
      await input.calculatePkU('100000', '0,8', '400');
      await input.type(await input.element('bank-step'), '5kvar');
      await input.sizeBank();
      await input.runPastedCellsWithTotal('Repère\tP\tk\tU\nM1\t15000\t0,85\t400\nM2\tabc\t0,8\t400\n');
    },
  },
};

const browser = await launch();
try {
  for (const [name, { scheme, viewport, act }] of Object.entries(shots)) {
    const page = await openPage(browser, address, {
      viewport,
      prepare: scheme
        ? (p) => p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }])
        : undefined,
    });
    if (act) await act(new UserInput(page));
    const path = join(out, `${name}.png`);
    await page.screenshot({ path, fullPage: viewport === undefined });
    console.log(path);
    await page.closeAll();
  }
} finally {
  await browser.close();
}
