// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's HTML with its style sheet inside it, and the sheet's SHA-256 in the
// Content-Security-Policy, which allows that one style element and nothing else inline:
//   node page_html.mjs INDEX.html PAGE.css OUTPUT.html
// The page then loads one file fewer before its first frame (a style sheet blocks the
// page's scripts and its rendering until it has arrived).
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [index, sheet, output] = process.argv.slice(2);
const html = readFileSync(index, 'utf8');
const css = readFileSync(sheet, 'utf8');
const link = '<link rel="stylesheet" href="page.css">';
const policy = "style-src 'self'";
for (const [what, text] of [['link', link], ['policy', policy]]) {
  if (html.split(text).length !== 2) throw new Error(`${index}: expected one ${what} "${text}"`);
}
if (css.includes('</style')) throw new Error(`${sheet}: "</style" would end the style element`);
const hash = createHash('sha256').update(css, 'utf8').digest('base64');
writeFileSync(output, html
    .replace(policy, `${policy} 'sha256-${hash}'`)
    .replace(link, `<style>${css}</style>`));
