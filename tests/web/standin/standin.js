// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in page's behaviour. The outside is the calculator page's: menus by mouse
// and keyboard, group boxes that open with the configuration, input and output
// colours, boxes one after the other, the decimal separator. The calculation is a toy:
// P and Q give S, the angle and k; P and S give Q; P and k (or the angle) give Q and S.
// A negative P shows two boxes in one action, so that the runner's box queue is
// exercised.
'use strict';

const $ = (id) => document.getElementById(id);

// Which quantities each configuration takes as known, and the group boxes they open.
const configurations = {
  PQ1: ['P', 'Q'],
  PS1: ['P', 'S'],
  Pk1: ['P', 'PHI'],
  PQV1: ['P', 'Q', 'V'],
};
const groupOf = { P: 'GroupBoxP', Q: 'GroupBoxQ', S: 'GroupBoxS', PHI: 'GroupBoxPHI', V: 'GroupBoxV' };
const fields = ['P', 'Q', 'S', 'PHI', 'K', 'V', 'U'];

let configuration = 'PQ1';
let singlePhase = false;

// --- boxes: shown one after the other, each closed by OK, Enter or Escape ---
const pending = [];
function showBoxes(boxes) {
  pending.push(...boxes);
  if (!$('box').open) showNext();
}
function showNext() {
  const next = pending.shift();
  if (!next) return;
  $('box').dataset.kind = next.kind;
  $('box-text').textContent = next.text;
  $('box').showModal();
  $('box-ok').focus();
}
$('box-ok').addEventListener('click', () => $('box').close());
$('box').addEventListener('close', showNext);

// --- the window's state ---
function typedField(quantity) {
  if (quantity === 'PHI') return $('RadioButtonCOS').checked ? 'K' : 'PHI';
  if (quantity === 'V') return $('RadioButtonU').checked ? 'U' : 'V';
  return quantity;
}

function arrange() {
  const known = configurations[configuration];
  for (const [quantity, group] of Object.entries(groupOf)) {
    $(group).disabled = !known.includes(quantity);
  }
  const typed = known.map(typedField);
  for (const f of fields) {
    const input = typed.includes(f);
    $('Edit' + f).readOnly = !input;
    $('Edit' + f).classList.toggle('input', input);
  }
  for (const id of ['RadioButtonU', 'RadioButtonU-caption', 'EditU']) $(id).hidden = singlePhase;
}

function check(item) {
  for (const other of item.parentElement.children) {
    other.setAttribute('aria-checked', String(other === item));
  }
}

function choose(item) {
  check(item);
  if (item.id in configurations) {
    configuration = item.id;
    for (const f of fields) $('Edit' + f).value = '';
  } else {
    singlePhase = item.id === 'monophas1';
    if (singlePhase && $('RadioButtonU').checked) $('RadioButtonV').checked = true;
  }
  arrange();
}

for (const radio of document.querySelectorAll('input[type=radio]')) {
  radio.addEventListener('change', arrange);
}

// --- numbers ---
const separator = () => $('separator').value;
function read(text) {
  const other = separator() === ',' ? '.' : ',';
  const plain = text.replace(separator(), '.');
  if (text.includes(other) || !/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(plain)) {
    throw { kind: 'error', text: `'${text}' n'est pas une valeur en virgule flottante correcte.` };
  }
  return Number(plain);
}
const write = (x) => String(Number(x.toPrecision(8))).replace('.', separator());

function calculate() {
  const known = configurations[configuration];
  const values = {};
  try {
    for (const q of known) values[q] = read($('Edit' + typedField(q)).value);
  } catch (box) {
    return [box];
  }
  if (values.P === 0) return [{ kind: 'message', text: 'P doit être différente de 0 W !' }];
  if (values.P < 0) {
    return [
      { kind: 'message', text: 'P est négative.' },
      { kind: 'error', text: 'Calcul impossible.' },
    ];
  }
  const degrees = Math.PI / 180;
  let { P, Q, S } = values;
  if (known.includes('PHI')) {
    const k = typedField('PHI') === 'K' ? values.PHI : Math.cos(values.PHI * degrees);
    S = P / k;
    Q = Math.sqrt(S * S - P * P);
  } else if (S !== undefined) {
    Q = Math.sqrt(S * S - P * P);
  } else {
    S = Math.hypot(P, Q);
  }
  const results = { P, Q, S, PHI: Math.atan2(Q, P) / degrees, K: P / S };
  for (const [f, x] of Object.entries(results)) {
    if (!known.map(typedField).includes(f)) $('Edit' + f).value = write(x);
  }
  return [];
}
$('ButtonOK').addEventListener('click', () => showBoxes(calculate()));

// --- menus: the menu bar pattern, by mouse and keyboard ---
const menuButtons = [$('sdfgf1'), $('Rgime1')];
const popupOf = (button) => $(button.id + '-menu');
const itemsOf = (button) => [...popupOf(button).querySelectorAll('[role=menuitemradio]')];

function closeMenus() {
  for (const b of menuButtons) {
    popupOf(b).hidden = true;
    b.setAttribute('aria-expanded', 'false');
  }
}
function openMenu(button, focusLast = false) {
  closeMenus();
  popupOf(button).hidden = false;
  button.setAttribute('aria-expanded', 'true');
  const items = itemsOf(button);
  (focusLast ? items[items.length - 1] : items[0]).focus();
}
function focusButton(button) {
  for (const b of menuButtons) b.tabIndex = b === button ? 0 : -1;
  button.focus();
}
function activate(item, button) {
  closeMenus();
  focusButton(button);
  choose(item);
}

for (const [i, button] of menuButtons.entries()) {
  const neighbour = (step) => menuButtons[(i + step + menuButtons.length) % menuButtons.length];
  button.addEventListener('click', () => {
    if (popupOf(button).hidden) openMenu(button);
    else closeMenus();
  });
  button.addEventListener('keydown', (e) => {
    const keys = {
      Enter: () => openMenu(button),
      ' ': () => openMenu(button),
      ArrowDown: () => openMenu(button),
      ArrowUp: () => openMenu(button, true),
      ArrowRight: () => focusButton(neighbour(1)),
      ArrowLeft: () => focusButton(neighbour(-1)),
    };
    if (keys[e.key]) {
      e.preventDefault();
      keys[e.key]();
    }
  });
  for (const item of itemsOf(button)) {
    item.addEventListener('click', () => activate(item, button));
    item.addEventListener('keydown', (e) => {
      const items = itemsOf(button);
      const at = items.indexOf(item);
      const keys = {
        ArrowDown: () => items[(at + 1) % items.length].focus(),
        ArrowUp: () => items[(at - 1 + items.length) % items.length].focus(),
        Home: () => items[0].focus(),
        End: () => items[items.length - 1].focus(),
        Enter: () => activate(item, button),
        ' ': () => activate(item, button),
        Escape: () => {
          closeMenus();
          focusButton(button);
        },
        ArrowRight: () => openMenu(neighbour(1)),
        ArrowLeft: () => openMenu(neighbour(-1)),
        Tab: () => closeMenus(),
      };
      if (keys[e.key]) {
        if (e.key !== 'Tab') e.preventDefault();
        keys[e.key]();
      }
    });
  }
}
// A press anywhere outside the menu bar closes an open menu.
document.addEventListener('pointerdown', (e) => {
  if (!$('MainMenu1').contains(e.target)) closeMenus();
});

// --- the decimal separator: from the browser's language, then the user's choice ---
$('separator').value = navigator.language.toLowerCase().startsWith('fr') ? ',' : '.';

arrange();
requestAnimationFrame(() => {
  document.documentElement.dataset.state = 'ready';
});
