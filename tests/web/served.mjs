// SPDX-License-Identifier: GPL-3.0-or-later
// A page folder served on the loopback address (web/serve.mjs), headless Chromium and a
// work folder for the tests of one file: started before them, stopped and removed after.
// The object returned has `browser` and `address` once started, and `work` at once.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { launch, root } from './browser.mjs';

export function servedPage(folder, prefix) {
  const served = { browser: null, address: null, work: mkdtempSync(join(tmpdir(), prefix)) };
  let server;
  before(async () => {
    server = spawn(process.execPath, [join(root, 'web/serve.mjs'), folder, '0']);
    served.address = await new Promise((resolve, reject) => {
      server.stdout.once('data', (data) => resolve(String(data).trim()));
      server.once('error', reject);
    });
    served.browser = await launch();
  });
  after(async () => {
    await served.browser?.close();
    server?.kill();
    rmSync(served.work, { recursive: true, force: true });
  });
  return served;
}
