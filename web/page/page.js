// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window in the page. The module holds the window (its state, its
// handlers and "Calculer"); this script only takes over the window's controls (laid
// out from its control table when the page is built), hands the module the user's
// clicks and typing, and shows its state after each action, with the boxes it opened
// one after the other.
'use strict';

(function () {
  const root = document.documentElement;
  const byId = (id) => document.getElementById(id);

  // What the page offers beside the window (the triangle, the bank, load lists) has a
  // script of its own, ampelora-panels.js, loaded once the page is idle after the
  // window's first frame: the window is what the page is opened for, and the first layout
  // of the load-list panel's controls (a file chooser, lists, a text area) is slow. The
  // panels follow the window's states from then on; the last one shown before is handed
  // to them again.
  let lastState = null;  // the detail of the last 'ampelora-state'
  let panelsLoading = false;
  function loadPanels() {
    if (panelsLoading) return;
    panelsLoading = true;
    const script = document.createElement('script');
    script.src = 'ampelora-panels.js';
    script.onload = () => {
      if (lastState) document.dispatchEvent(new CustomEvent('ampelora-state', {detail: lastState}));
      byId('batch').hidden = false;
    };
    document.head.append(script);
  }

  function fail(message) {
    const failure = byId('failure');
    failure.textContent = message;
    failure.hidden = false;
    root.dataset.state = 'failed';
    loadPanels();
  }

  // The window's controls, written into the page from the control table when the page is
  // built (web/page_html.mjs), taken over by their names (window-table.js, the same
  // table) while the module's script is still loading: it comes after this one
  // (index.html). The page's scripts block its rendering, so nothing is drawn before the
  // module has shown the window's first state.
  const layout = self.ampeloraWindowTable;
  const elements = takeWindow(layout);
  let api = null;  // the module's window, once it has started
  const menus = takeMenus(layout, (item) => act(() => api.click(item)));
  const boxes = boxQueue();

  // Every action ends with the window's state shown and its boxes opened. What the page
  // shows beside the window listens to 'ampelora-state' (the state, and whether the
  // action was "Calculer").
  function act(action, calculated = false) {
    action();
    const state = JSON.parse(api.state());
    show(state, elements, menus);
    lastState = {state, calculated};
    document.dispatchEvent(new CustomEvent('ampelora-state', {detail: lastState}));
    boxes.open(state.boxes);
  }

  // Once every script of the page has run, in the same task: still before any frame.
  document.addEventListener('DOMContentLoaded', startModule);

  function startModule() {
    if (typeof createAmpelora !== 'function' || typeof WebAssembly !== 'object' ||
        !self.ampeloraBytes) {
      fail('Le calculateur ne peut pas démarrer : ce navigateur n’exécute pas WebAssembly.');
      return;
    }
    const failed = () =>
      fail('Le calculateur ne peut pas démarrer : le module WebAssembly n’a pas pu être chargé.');
    // The module is compiled and instantiated at once, so that the window's first state
    // is shown before this task ends; its functions compile as they are first called.
    // Browsers that refuse to compile a module of this size on the page's thread
    // (Chromium did above 4 KB until 2023) compile it in the background instead.
    let compiled = null;
    try {
      compiled = new WebAssembly.Module(self.ampeloraBytes);
    } catch {
      // Compiled in the background below.
    }
    const settings = {
      wasmBinary: self.ampeloraBytes,
      instantiateWasm(imports, receive) {
        if (compiled) {
          const instance = new WebAssembly.Instance(compiled, imports);
          receive(instance);
          return instance.exports;
        }
        WebAssembly.instantiate(self.ampeloraBytes, imports)
            .then((result) => receive(result.instance), failed);
        return {};
      },
      // Called within createAmpelora(), once the module's runtime is up.
      onRuntimeInitialized() {
        try {
          start(settings);
        } catch (error) {
          failed();
          throw error;
        }
      },
    };
    createAmpelora(settings).catch(failed);
  }

  function start(module) {
    api = {
      state: module.cwrap('ampelora_window_state', 'string', []),
      click: module.cwrap('ampelora_window_click', 'number', ['string']),
      type: module.cwrap('ampelora_window_type', 'number', ['string', 'string']),
      calculate: module.cwrap('ampelora_window_calculate', null, []),
      setSeparator: module.cwrap('ampelora_window_set_separator', null, ['number']),
    };
    for (const [name, element] of elements.fields) {
      element.addEventListener('input', () => api.type(name, element.value));
    }
    for (const [name, element] of elements.radios) {
      element.addEventListener('click', () => act(() => api.click(name)));
    }
    elements.button.addEventListener('click', () => act(() => api.calculate(), true));

    // The decimal separator: the browser's language gives it (French: the comma), as
    // the desktop takes it from the regional settings; the user may change it.
    const separator = byId('separator');
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    separator.value = /^fr\b/i.test(language) ? ',' : '.';
    const useSeparator = () => api.setSeparator(separator.value.charCodeAt(0));
    separator.addEventListener('change', useSeparator);
    useSeparator();

    act(() => {});
    requestAnimationFrame(() => {
      root.dataset.state = 'ready';
      // What follows the window waits until the page is idle after the window's first
      // frame: the first task after that frame is left to the user's input.
      whenIdle(() => {
        loadPanels();
        offerOffline();
      });
    });
  }

  const whenIdle = (task) =>
    self.requestIdleCallback ? requestIdleCallback(task, {timeout: 500}) : setTimeout(task, 50);

  // Served over HTTP, the page can be installed and keeps its files for offline use;
  // from file:// neither the manifest nor a service worker can be read. The service
  // worker's installation reads every file of the page: it waits for the window's first
  // frame rather than competing with it.
  function offerOffline() {
    if (location.protocol === 'file:') return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // --- The window's controls. ---

  function takeWindow(layout) {
    const fields = new Map();
    const radios = new Map();
    const groups = new Map();
    let button = null;
    for (const row of layout.controls) {
      const element = byId(row.name);
      if (row.kind === 'groupbox') groups.set(row.name, element);
      else if (row.kind === 'edit') fields.set(row.name, element);
      else if (row.kind === 'radio') radios.set(row.name, element);
      else if (row.kind === 'button') button = element;
    }
    return {fields, radios, groups, button};
  }

  function show(state, elements, menus) {
    for (const [name, element] of elements.fields) {
      const field = state.fields[name];
      if (element.value !== field.text) element.value = field.text;
      element.readOnly = field.readOnly;
      element.disabled = !field.enabled;
      element.hidden = !field.visible;
      element.style.backgroundColor = field.background;
      element.style.color = field.foreground;
    }
    for (const [name, element] of elements.groups) element.disabled = !state.groups[name];
    for (const [name, element] of elements.radios) {
      const radio = state.radios[name];
      element.checked = radio.checked;
      element.disabled = !radio.enabled;
      element.parentElement.hidden = !radio.visible;
    }
    menus.show(state.items);
  }

  // --- The menus: a menu bar as the ARIA menu pattern has it. ---

  function takeMenus(layout, activate) {
    const bar = byId(layout.menuBar);
    const buttons = [];
    const items = new Map();
    let open = null;  // the open menu's button
    let focusBefore = null;

    for (const menu of layout.menus) {
      const opener = byId(menu.name);
      for (const item of menu.items) {
        const entry = byId(item.name);
        entry.addEventListener('click', () => choose(opener, item.name));
        entry.addEventListener('pointermove', () => entry.focus());
        entry.addEventListener('keydown', (event) => itemKey(event, opener, entry));
        items.set(item.name, entry);
      }
      opener.addEventListener('click', () => {
        if (open === opener) close(true);
        else openMenu(opener, null);
      });
      opener.addEventListener('keydown', (event) => barKey(event, opener));
      opener.addEventListener('pointerenter', () => {
        if (open && open !== opener) openMenu(opener, null);
      });
      buttons.push(opener);
    }

    const popupOf = (opener) => byId(opener.getAttribute('aria-controls'));
    const entriesOf = (opener) => Array.from(popupOf(opener).children);

    function openMenu(opener, focusWhich) {
      if (open && open !== opener) close(false);
      if (!open) focusBefore = document.activeElement;
      open = opener;
      for (const b of buttons) b.tabIndex = b === opener ? 0 : -1;
      opener.setAttribute('aria-expanded', 'true');
      popupOf(opener).hidden = false;
      const entries = entriesOf(opener);
      if (focusWhich === 'first') entries[0].focus();
      else if (focusWhich === 'last') entries[entries.length - 1].focus();
      else opener.focus();
    }

    // Closes the open menu; the focus goes back to its title when asked.
    function close(focusTitle) {
      if (!open) return;
      const opener = open;
      open = null;
      opener.setAttribute('aria-expanded', 'false');
      popupOf(opener).hidden = true;
      if (focusTitle) opener.focus();
    }

    function choose(opener, name) {
      close(false);
      // The focus goes back where it was before the menu opened, as on the desktop.
      const back = focusBefore && focusBefore !== document.body && document.contains(focusBefore)
                       ? focusBefore : opener;
      activate(name);
      if (!back.disabled && !back.closest('fieldset:disabled')) back.focus();
      else opener.focus();
    }

    function step(opener, by) {
      const i = buttons.indexOf(opener);
      return buttons[(i + by + buttons.length) % buttons.length];
    }

    function barKey(event, opener) {
      switch (event.key) {
        case 'Enter':
        case ' ':
        case 'ArrowDown':
          openMenu(opener, 'first');
          break;
        case 'ArrowUp':
          openMenu(opener, 'last');
          break;
        case 'ArrowRight':
        case 'ArrowLeft': {
          const next = step(opener, event.key === 'ArrowRight' ? 1 : -1);
          if (open) openMenu(next, 'first');
          else {
            for (const b of buttons) b.tabIndex = b === next ? 0 : -1;
            next.focus();
          }
          break;
        }
        case 'Escape':
          close(true);
          break;
        default:
          return;
      }
      event.preventDefault();
    }

    function itemKey(event, opener, entry) {
      const entries = entriesOf(opener);
      const i = entries.indexOf(entry);
      switch (event.key) {
        case 'ArrowDown':
          entries[(i + 1) % entries.length].focus();
          break;
        case 'ArrowUp':
          entries[(i - 1 + entries.length) % entries.length].focus();
          break;
        case 'Home':
          entries[0].focus();
          break;
        case 'End':
          entries[entries.length - 1].focus();
          break;
        case 'Enter':
        case ' ':
          choose(opener, entry.id);
          break;
        case 'Escape':
          close(true);
          break;
        case 'ArrowRight':
        case 'ArrowLeft':
          openMenu(step(opener, event.key === 'ArrowRight' ? 1 : -1), 'first');
          break;
        case 'Tab':
          close(false);
          return;
        default:
          return;
      }
      event.preventDefault();
    }

    // A press outside the open menu closes it.
    document.addEventListener('pointerdown', (event) => {
      if (open && !bar.contains(event.target)) close(false);
    });

    return {
      show(checked) {
        for (const [name, entry] of items) entry.setAttribute('aria-checked', String(checked[name]));
      },
    };
  }

  // --- The boxes: modal, one at a time, in the order the window opened them. ---

  function boxQueue() {
    const dialog = byId('box');
    const text = byId('box-text');
    const ok = byId('box-ok');
    let waiting = [];

    function next() {
      const box = waiting.shift();
      if (!box) return;
      dialog.dataset.kind = box.kind;
      text.textContent = box.text;
      dialog.showModal();
      ok.focus();
    }
    ok.addEventListener('click', () => dialog.close());
    // Escape closes the box too (the dialog's cancel); the next one then opens.
    dialog.addEventListener('close', () => setTimeout(next));
    return {
      open(boxes) {
        waiting = boxes.slice();
        next();
      },
    };
  }
})();
