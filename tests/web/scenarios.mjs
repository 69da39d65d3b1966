// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario runner for the page:
//   node scenarios.mjs [--parser PATH] [--page PATH|ADDRESS] PATH...
// PATH: scenario files, or folders (every .scn file below them, in sorted order).
// --parser: the scenario-lines program (scenario_lines.cpp), which reads the files with
// the desktop runner's parser (default: the web build's). --page: the page (default
// build/web/page/index.html).
// Each file runs on a freshly loaded page in headless Chromium, by mouse clicks and
// typing; every box an action shows is recorded and closed with its OK button. Prints
// what the desktop runner prints: a "FILE:LINE: ..." line for every failure, then
// "N passed, N failed" (files); exits with 0 when none failed, 2 on a usage error.
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, normalize } from 'node:path';
import { builtPage, launch, openPage, pageAddress, root } from './browser.mjs';
import { Boxes, UserInput } from './user_input.mjs';

// --- command line ---
const usage = 'usage: node scenarios.mjs [--parser PATH] [--page PATH] PATH...';
let parser = join(root, 'build/web/tests/web/native/tests/web/web_scenario_lines');
let page = builtPage;
const paths = [];
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if ((a === '--parser' || a === '--page') && i + 1 < process.argv.length) {
    if (a === '--parser') parser = process.argv[++i];
    else page = process.argv[++i];
  } else {
    paths.push(a);
  }
}
if (paths.length === 0) {
  console.error(usage);
  process.exit(2);
}

// --- what the desktop runner writes ---

// A text as a scenario writes it: quotes and escapes, so that blanks stay visible.
const quoted = (text) =>
  '"' + text.replace(/["\\\t\n]/g, (c) => ({ '"': '\\"', '\\': '\\\\', '\t': '\\t', '\n': '\\n' })[c]) + '"';
const yesNo = (b) => (b ? 'yes' : 'no');
const kindName = (kind) =>
  kind === 'message' ? 'message box' : kind === 'error' ? 'error box' : `box of kind ${quoted(kind)}`;
const describe = (box) => `${kindName(box.kind)} ${quoted(box.text)}`;

// The decimal separator of a locale name such as fr_FR or en_US.c; null for no locale
// the runtime knows.
function separatorOf(name) {
  if (name === 'C' || name === 'POSIX') return '.';
  const tag = name.replace(/[.@].*$/, '').replace(/_/g, '-');
  try {
    if (Intl.NumberFormat.supportedLocalesOf([tag]).length === 0) return null;
    return new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === 'decimal').value;
  } catch {
    return null;
  }
}

// --- reading what the page shows (run in the page) ---

// What a control is for the scenario's verbs, and the state an expectation reads.
function inspect(name, property) {
  const e = document.getElementById(name);
  if (e === null || !(e.closest('#Form1') || e.closest('[role=menu]'))) return { missing: true };
  const role = e.getAttribute('role');
  const isField = e instanceof HTMLInputElement && e.type === 'text';
  const isItem = /^menuitem(radio|checkbox)?$/.test(role ?? '') && e.closest('[role=menu]') !== null;
  const isMenu = e.getAttribute('aria-haspopup') === 'menu' || e.getAttribute('aria-haspopup') === 'true';
  const isButton =
    e instanceof HTMLButtonElement ||
    (e instanceof HTMLInputElement && ['radio', 'checkbox', 'button', 'submit'].includes(e.type));
  const kind = isField ? 'field' : isItem ? 'item' : isMenu ? 'menu' : isButton ? 'button' : 'other';
  if (property === undefined) return { kind, text: isField ? e.value : null };

  // The colour that shows behind an element: its own, or its nearest ancestor's.
  const rgb = (css) => {
    const m = css.match(/[\d.]+/g)?.map(Number) ?? [];
    if (m.length < 3 || m[3] === 0) return null;
    return '#' + m.slice(0, 3).map((v) => Math.round(v).toString(16).padStart(2, '0')).join('').toUpperCase();
  };
  const style = getComputedStyle(e);
  let background = null;
  for (let n = e; n instanceof Element && background === null; n = n.parentElement) {
    background = rgb(getComputedStyle(n).backgroundColor);
  }
  const disabled = ('disabled' in e && e.disabled === true) || e.getAttribute('aria-disabled') === 'true';
  let checked = null;
  if (e instanceof HTMLInputElement && (e.type === 'radio' || e.type === 'checkbox')) checked = e.checked;
  else if (isItem) checked = e.getAttribute('aria-checked') === 'true';
  else if (e instanceof HTMLButtonElement || isMenu) checked = e.getAttribute('aria-pressed') === 'true';
  // A control's caption is its own: its caption element (a legend, a label, a title), or
  // else the text it shows when it holds no other control. A group box without a legend
  // (the client area) has an empty caption, not the text of the controls inside it.
  const captionElement =
    document.getElementById(name + '-caption') ??
    (e instanceof HTMLFieldSetElement ? e.querySelector(':scope > legend') : null);
  // Fields and lists show a value, the menu bar its menus: none has a caption of its own.
  const showsValue =
    e instanceof HTMLInputElement || e instanceof HTMLSelectElement ||
    e instanceof HTMLTextAreaElement || role === 'menubar';
  let caption = null;
  if (captionElement !== null) caption = captionElement.textContent;
  else if (!showsValue) caption = e.querySelector('[id]') === null ? e.textContent : '';
  return {
    kind,
    readonly: isField ? e.readOnly : null,
    enabled: !disabled,
    checked,
    // Rendered: neither it nor what holds it hidden; a menu item answers for itself, as
    // its closed menu hides it.
    visible: isItem ? !e.hidden && style.display !== 'none' : e.checkVisibility(),
    // A menu item is an entry of its menu, without colours of its own.
    background: isItem ? null : (background ?? '#FFFFFF'),
    foreground: isItem ? null : (rgb(style.color) ?? '#000000'),
    caption,
  };
}

// --- one file ---

class Run {
  constructor(path, browser) {
    this.path = path;
    this.browser = browser;
    this.passed = true;
    this.line = 0;
    this.boxes = [];
  }

  fail(message) {
    process.stdout.write(`${this.path}:${this.line}: ${message}\n`);
    this.passed = false;
  }

  async run(lines) {
    this.page = await openPage(this.browser, pageAddress(page), { prepare: Boxes.watch });
    try {
      this.input = new UserInput(this.page);
      this.boxTaker = new Boxes(this.page, this.input);
      // Every file starts with the decimal comma.
      if (!(await this.input.choose(await this.page.$('#separator'), ','))) {
        throw new Error('the decimal separator cannot be set to ","');
      }
      for (const line of lines) {
        this.line = line.line;
        if (line.error !== undefined) this.fail(line.error);
        else await this.perform(line);
      }
      this.reportUncheckedBoxes();
    } finally {
      await this.page.closeAll();
    }
    return this.passed;
  }

  // A box nobody checked fails at the line of the action that opened it.
  reportUncheckedBoxes() {
    const current = this.line;
    while (this.boxes.length > 0) {
      const box = this.boxes.shift();
      this.line = box.line;
      this.fail(`expected no box, found unexpected ${describe(box)}`);
    }
    this.line = current;
  }

  async find(name) {
    const found = await this.page.evaluate(inspect, name);
    if (found.missing) {
      this.fail(`unknown control ${name}`);
      return null;
    }
    return found;
  }

  async perform(s) {
    switch (s.verb) {
      case 'locale':
      case 'click':
      case 'type': {
        this.reportUncheckedBoxes();
        await this.act(s);
        const { boxes, problem } = await this.boxTaker.takeAll();
        for (const box of boxes) this.boxes.push({ ...box, line: s.line });
        if (problem) this.fail(problem);
        // An exception the page's script did not catch fails the action that raised it.
        for (const error of this.page.problems.splice(0)) this.fail(`the page raised an error: ${error}`);
        return;
      }
      case 'expect-message':
      case 'expect-error':
        this.expectBox(s);
        return;
      default: {
        const control = await this.find(s.name);
        if (control === null) return;
        if (s.verb === 'expect-text') await this.expectText(s, control);
        else await this.expectProperty(s);
      }
    }
  }

  async act(s) {
    if (s.verb === 'locale') {
      const separator = separatorOf(s.name);
      if (separator === null) {
        this.fail(`unknown locale ${s.name}`);
      } else if (!(await this.input.choose(await this.page.$('#separator'), separator))) {
        this.fail(`the page's decimal separator cannot be set to ${quoted(separator)} for locale ${s.name}`);
      }
      return;
    }
    const control = await this.find(s.name);
    if (control === null) return;
    const element = await this.input.element(s.name);
    if (s.verb === 'type') {
      if (control.kind === 'field') await this.input.type(element, s.text);
      else this.fail(`${s.name} is not an edit field`);
      return;
    }
    if (control.kind === 'menu') {
      this.fail(`${s.name} is a menu: click one of its items`);
    } else if (control.kind === 'item') {
      if (!(await this.input.clickMenuItem(element))) this.fail(`${s.name} is not in the window's menus`);
    } else if (control.kind === 'button') {
      await this.input.click(element);
    } else {
      this.fail(`${s.name} cannot be clicked: it is neither a button nor a menu item`);
    }
  }

  expectBox(s) {
    const error = s.verb === 'expect-error';
    const expected = `${error ? 'error box' : 'message box'} ${quoted(s.text)}`;
    const box = this.boxes.shift();
    if (box === undefined) {
      this.fail(`expected ${expected}, found no box`);
    } else if (box.kind !== (error ? 'error' : 'message') || box.text !== s.text) {
      this.fail(`expected ${expected}, found ${describe(box)}`);
    }
  }

  expectText(s, control) {
    if (control.kind !== 'field') {
      this.fail(`${s.name} is not an edit field`);
    } else if (control.text !== s.text) {
      this.fail(`expected ${s.name} ${quoted(s.text)}, found ${quoted(control.text)}`);
    }
  }

  async expectProperty(s) {
    const state = await this.page.evaluate(inspect, s.name, s.property);
    const flag = ['readonly', 'enabled', 'checked', 'visible'].includes(s.property);
    const colour = ['colours', 'background', 'foreground'].includes(s.property);
    let expected = s.value;
    let found;
    if (flag && state[s.property] === null) {
      this.fail(`${s.name} has no ${s.property} state`);
    } else if (colour && state.background === null) {
      this.fail(`${s.name} has no colours`);
    } else if (s.property === 'caption' && state.caption === null) {
      this.fail(`${s.name} has no caption`);
    } else {
      if (flag) {
        found = yesNo(state[s.property]);
      } else if (s.property === 'colours') {
        found = colourSet(state, s.value);
      } else if (colour) {
        found = state[s.property];
      } else {
        expected = quoted(s.text);
        found = quoted(state.caption);
      }
      if (expected !== found) this.fail(`expected ${s.name} ${s.property} ${expected}, found ${found}`);
    }
  }
}

// The colour set a field shows, as an expectation of `expected` (input or output) reads
// it: the expected set's name when it holds, else the set it shows with its colours.
function colourSet({ background, foreground }, expected) {
  const input = background === '#FFFF00' && foreground === '#0000FF';
  const output = background === '#FFFFFF' && foreground === '#FF0000';
  if ((expected === 'input' && input) || (expected === 'output' && output)) return expected;
  const colours = `background ${background}, text ${foreground}`;
  if (input) return `input (${colours})`;
  if (output) return `output (${colours})`;
  return colours;
}

// --- files ---

// The files a path stands for, and a problem when it is neither a file nor a folder
// with .scn files.
function scenarioFiles(path) {
  let stat;
  try {
    stat = statSync(path);
  } catch {
    return { files: [], problem: `${path}: no such file or folder` };
  }
  if (stat.isFile()) return { files: [path] };
  if (!stat.isDirectory()) return { files: [], problem: `${path}: no such file or folder` };
  const files = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const full = join(folder, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.name.endsWith('.scn') && statSync(full, { throwIfNoEntry: false })?.isFile()) {
        files.push(normalize(full));
      }
    }
  };
  walk(path);
  files.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return files.length > 0 ? { files } : { files, problem: `${path}: no .scn file in this folder` };
}

function parse(content) {
  const result = spawnSync(parser, { input: content, maxBuffer: 1 << 28 });
  if (result.error || result.status !== 0) {
    throw new Error(`${parser} failed: ${result.error?.message ?? result.stderr}`);
  }
  return result.stdout
    .toString('utf8')
    .split('\n')
    .filter((l) => l !== '')
    .map((l) => JSON.parse(l));
}

let passed = 0;
let failed = 0;
const browser = await launch();
try {
  for (const path of paths) {
    const { files, problem } = scenarioFiles(path);
    for (const file of files) {
      let content;
      try {
        content = readFileSync(file);
      } catch {
        process.stdout.write(`${file}: cannot read the file\n`);
        ++failed;
        continue;
      }
      const run = new Run(file, browser);
      let ok;
      try {
        ok = await run.run(parse(content));
      } catch (error) {
        process.stdout.write(`${file}:${run.line}: the run stopped: ${error.message}\n`);
        ok = false;
      }
      if (ok) ++passed;
      else ++failed;
    }
    if (problem) {
      process.stdout.write(`${problem}\n`);
      ++failed;
    }
  }
} finally {
  await browser.close();
}
process.stdout.write(`${passed} passed, ${failed} failed\n`);
process.exitCode = failed === 0 ? 0 : 1;
