// SPDX-License-Identifier: GPL-3.0-or-later
// What a person does with the page, as input events: mouse clicks at the centre of an
// element's box on the screen (so that whatever is drawn there takes the click: a
// hidden control is not hit, a disabled one ignores it) and keys typed to whatever has
// the keyboard focus. Nothing here calls the page's functions or sets a control.
import { settle } from './browser.mjs';

// The printable characters of a US keyboard, typed as key presses; any other character
// (a tab, a line feed, a letter with an accent) is inserted as text, as an input
// method would.
const typeable = /^[\x20-\x7e]$/;
// Texts longer than this are pasted: inserted at once, as one input event, as a person
// pastes a long text rather than typing it (the scenario format allows either). Each
// key typed is an input event the page handles in full; tens of thousands of them take
// minutes.
const longestTyped = 200;

// The centre of an element's box in the viewport, scrolled into view first; null when
// it has no box (not rendered).
async function centre(element) {
  return element.evaluate((e) => {
    if (e.getClientRects().length === 0) return null;
    e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = e.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return null;
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
}

export class UserInput {
  constructor(page) {
    this.page = page;
  }

  element(id) {
    return this.page.$(`[id="${id.replace(/["\\]/g, '\\$&')}"]`);
  }

  // A left click at the centre of the element's box; nothing when it has no box.
  // Returns whether a click was made.
  async click(element) {
    const point = await centre(element);
    if (point === null) return false;
    await this.page.mouse.click(point.x, point.y);
    await settle(this.page);
    return true;
  }

  async clickId(id) {
    const element = await this.element(id);
    return element !== null && this.click(element);
  }

  // The menu buttons that lead to a menu item, from the menu bar down, by id; null
  // when the item is in no menu of a menu bar.
  async menuPath(item) {
    return item.evaluate((e) => {
      const path = [];
      for (let node = e; ; ) {
        const menu = node.closest('[role=menu]');
        if (menu === null) return null;
        const button =
          document.getElementById(menu.id.replace(/-menu$/, '')) ??
          document.querySelector(`[aria-controls="${menu.id}"]`);
        if (button === null || button === menu) return null;
        path.unshift(button.id);
        if (button.closest('[role=menubar]') !== null && button.closest('[role=menu]') === null) {
          return path;
        }
        node = button;
      }
    });
  }

  // Opens the menus that lead to the item, starting in the menu bar, and clicks the
  // item; a menu that does not open or an item without a box is not clicked, and menus
  // left open are closed with Escape. Returns false when the item is in no menu.
  async clickMenuItem(item) {
    const path = await this.menuPath(item);
    if (path === null) return false;
    let reached = true;
    for (const id of path) {
      const button = await this.element(id);
      if (!(await this.click(button))) {
        reached = false;
        break;
      }
    }
    if (reached) await this.click(item);
    await this.closeMenus();
    return true;
  }

  // Escape, while a menu is open.
  async closeMenus() {
    const open = () =>
      this.page.evaluate(() =>
        [...document.querySelectorAll('[role=menu]')].some((m) => m.getClientRects().length > 0),
      );
    for (let i = 0; i < 8 && (await open()); ++i) {
      await this.page.keyboard.press('Escape');
      await settle(this.page);
    }
  }

  // Clicks into the field and, if it then has the keyboard focus, selects all with the
  // keyboard and types the text, or pastes it when it is long (an empty text deletes the
  // selection). Either way the browser edits the field, so that a read-only one keeps
  // its text.
  async type(field, text) {
    if (!(await this.click(field))) return;
    if (!(await field.evaluate((e) => e === document.activeElement))) return;
    const keyboard = this.page.keyboard;
    await keyboard.down('Control');
    await keyboard.press('KeyA');
    await keyboard.up('Control');
    if (text === '') {
      await keyboard.press('Delete');
    } else if (text.length > longestTyped) {
      // The text as an input method or a paste inserts it: one edit, one input event.
      await keyboard.sendCharacter(text);
    } else {
      for (const c of text) {
        if (typeable.test(c)) await keyboard.type(c);
        else await keyboard.sendCharacter(c);
      }
    }
    await settle(this.page);
  }

  // Chooses an option of a drop-down list: a click opens it, arrow keys move to the
  // option, Enter takes it. Returns whether the list then shows that option.
  async choose(select, value) {
    const steps = await select.evaluate((s, v) => {
      const target = [...s.options].findIndex((o) => o.value === v);
      return target < 0 ? null : target - s.selectedIndex;
    }, value);
    if (steps === null) return false;
    if (steps === 0) return true;
    if (!(await this.click(select))) return false;
    for (let i = 0; i < Math.abs(steps); ++i) {
      await this.page.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
    }
    await this.page.keyboard.press('Enter');
    await settle(this.page);
    return select.evaluate((s, v) => s.value === v, value);
  }

  // A three-phase load known by (P, k, U) calculated in the window: the configuration,
  // the cos and U forms, the three texts, "Calculer".
  async calculatePkU(p, k, u) {
    await this.clickMenuItem(await this.element('PkV1'));
    await this.clickId('RadioButtonCOS');
    await this.clickId('RadioButtonU');
    await this.type(await this.element('EditP'), p);
    await this.type(await this.element('EditK'), k);
    await this.type(await this.element('EditU'), u);
    await this.clickId('ButtonOK');
  }

  // "Dimensionner" beside the window, until the bank's result is shown (it empties the
  // result at once, and shows the new one once the load lists' module has sized it).
  async sizeBank() {
    await this.clickId('bank-size');
    await this.page.waitForFunction(() => document.getElementById('bank-result').textContent !== '');
  }

  // Cells typed into the load lists' paste box and run with a total, until the result
  // can be downloaded.
  async runPastedCellsWithTotal(cells) {
    await this.clickId('batch-paste');
    await this.page.keyboard.sendCharacter(cells);
    await this.clickId('batch-total');
    await this.clickId('batch-paste-run');
    await this.page.waitForFunction(() => !document.getElementById('batch-download').hidden, { timeout: 30000 });
  }
}

// The box the page shows (#box, a modal dialog), read and closed. Counts the dialog's
// close events, so that a box closed and the next one opened at once are told apart.
export class Boxes {
  constructor(page, input) {
    this.page = page;
    this.input = input;
  }

  // Before the page loads: a count of the box's close events.
  static async watch(page) {
    await page.evaluateOnNewDocument(() => {
      window.__ampeloraBoxCloses = 0;
      window.addEventListener(
        'close',
        (e) => {
          if (e.target instanceof Element && e.target.id === 'box') ++window.__ampeloraBoxCloses;
        },
        true,
      );
    });
  }

  // The open box's kind and text, or null.
  shown() {
    return this.page.evaluate(() => {
      const box = document.getElementById('box');
      if (box === null || !box.open) return null;
      return {
        kind: box.dataset.kind ?? '',
        title: document.getElementById('box-title')?.textContent ?? null,
        text: document.getElementById('box-text')?.textContent ?? '',
        modal: box.matches(':modal'),
      };
    });
  }

  closes() {
    return this.page.evaluate(() => window.__ampeloraBoxCloses);
  }

  // Reads every box shown in turn and closes each with its OK button, once the page has
  // settled after an action. Returns the boxes, and a problem when a box does not close.
  async takeAll(limit = 100) {
    const boxes = [];
    for (let i = 0; i < limit; ++i) {
      const box = await this.shown();
      if (box === null) return { boxes };
      boxes.push(box);
      const before = await this.closes();
      const ok = await this.page.$('#box-ok');
      if (ok === null || !(await this.input.click(ok)) || (await this.closes()) === before) {
        return { boxes, problem: 'the box did not close when its OK button was clicked' };
      }
    }
    return { boxes, problem: `more than ${limit} boxes in a row` };
  }
}
