// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls as window/control_table.h lists them, read from the header:
// kind, name and parent of each row, in the table's order, which is the tab order.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { root } from './browser.mjs';

export function readControlTable(path = join(root, 'window/control_table.h')) {
  const source = readFileSync(path, 'utf8');
  const table = source.slice(source.indexOf('kControls[] = {'));
  const rows = [...table.matchAll(/\{Kind::(\w+),\s*"(\w+)",\s*"(\w+)"/g)].map((m) => ({
    kind: m[1],
    name: m[2],
    parent: m[3],
  }));
  if (rows.length === 0) throw new Error(`no control rows in ${path}`);
  return rows;
}
