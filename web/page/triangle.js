// SPDX-License-Identifier: GPL-3.0-or-later
// The power triangle beside the window, drawn to scale after each successful
// "Calculer": P along the horizontal axis (to the left when negative), Q vertical (up
// for an inductive load, down for a capacitive one), S the hypotenuse, φ at the vertex
// where P and S meet. Each side is labelled with the window's own text and unit. A side
// too short to see next to the other is drawn at a minimum length, dashed, and marked.
'use strict';

(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const panel = document.getElementById('triangle');
  const picture = document.getElementById('triangle-picture');
  const note = document.getElementById('triangle-note');
  const width = 520;
  const height = 300;
  const marginX = 150;       // room for the labels beside the sides
  const marginY = 44;        // and above and below them
  const shortest = 8;        // the minimum drawn length of a side, in drawing units
  const quantities = ['P', 'Q', 'S', 'PHI'];
  const units = {};
  let drawnTexts = null;     // the field texts of the triangle drawn
  let geometry = null;       // where it was drawn, for the corrected triangle

  // The units, as the window's table gives them.
  const layout = self.ampeloraWindowTable;
  for (const q of quantities) units[q] = layout.fieldUnits['Edit' + q];

  document.addEventListener('ampelora-state', (event) => {
    const {state, calculated} = event.detail;
    const texts = Object.fromEntries(quantities.map((q) => [q, state.fields['Edit' + q].text]));
    const values = Object.fromEntries(quantities.map((q) => [q, state.fields['Edit' + q].value]));
    const complete = ['P', 'Q', 'S'].every((q) => Number.isFinite(values[q]));
    if (calculated && state.boxes.length === 0 && complete) {
      draw(values, texts);
    } else if (drawnTexts && quantities.some((q) => texts[q] !== drawnTexts[q])) {
      // The fields no longer show the triangle drawn.
      panel.hidden = true;
      drawnTexts = null;
    }
  });

  function element(name, attributes, text) {
    const e = document.createElementNS(SVG, name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, String(v));
    if (text !== undefined) e.textContent = text;
    return e;
  }

  const label = (q, texts) => `${q === 'PHI' ? 'φ' : q} = ${texts[q]}${units[q] ? ' ' + units[q] : ''}`;

  function draw(values, texts) {
    const p = values.P;
    const q = values.Q;
    const a = Math.abs(p);
    const b = Math.abs(q);
    picture.replaceChildren();
    if (a === 0 && b === 0) {
      note.textContent = 'P et Q sont nuls : le triangle se réduit à un point.';
      picture.append(element('title', {}, 'Triangle des puissances nul'));
      geometry = null;
      show(texts);
      return;
    }
    // One scale for both sides; a side below the minimum length is drawn at it.
    const room = {x: width - 2 * marginX, y: height - 2 * marginY};
    const scale = Math.min(a > 0 ? room.x / a : Infinity, b > 0 ? room.y / b : Infinity);
    const drawn = (length) => (length === 0 ? 0 : Math.max(length * scale, shortest));
    const lengthP = drawn(a);
    const lengthQ = drawn(b);
    const enlargedP = a > 0 && a * scale < shortest;
    const enlargedQ = b > 0 && b * scale < shortest;

    const x0 = p < 0 ? width - marginX : marginX;
    const y0 = q < 0 ? marginY : height - marginY;
    const x1 = x0 + Math.sign(p) * lengthP;
    const y1 = y0 - Math.sign(q) * lengthQ;
    const round = (v) => Math.round(v * 100) / 100;
    geometry = {x0, y0, x1, scale, round};

    const side = (id, xa, ya, xb, yb, enlarged) =>
      element('line', {
        id, class: 'side side-' + id.slice(-1), x1: round(xa), y1: round(ya), x2: round(xb),
        y2: round(yb), 'data-enlarged': enlarged ? 'yes' : 'no',
        ...(enlarged ? {'stroke-dasharray': '3 2'} : {}),
      });

    const title = element('title', {id: 'triangle-title'}, 'Triangle des puissances');
    const direction = (p < 0 ? 'vers la gauche' : 'vers la droite');
    const kind = q > 0 ? 'vers le haut, charge inductive'
                       : q < 0 ? 'vers le bas, charge capacitive' : 'nulle';
    const desc = element('desc', {id: 'triangle-desc'},
                         `${label('P', texts)}, ${direction} ; ${label('Q', texts)}, ${kind} ; ` +
                         `${label('S', texts)}, l’hypoténuse ; ${label('PHI', texts)}.`);
    picture.append(title, desc);

    // φ: an arc at the vertex, from the P side to the S side.
    const radius = Math.min(28, Math.max(lengthP, shortest) * 0.6, Math.hypot(lengthP, lengthQ) * 0.6);
    const angle = Math.atan2(y1 - y0, x1 - x0);
    const start = p < 0 ? Math.PI : 0;
    if (b > 0 && a > 0) {
      const end = {x: x0 + radius * Math.cos(angle), y: y0 + radius * Math.sin(angle)};
      const sweep = (p < 0) === (q < 0) ? 1 : 0;
      picture.append(element('path', {
        class: 'angle',
        d: `M ${round(x0 + radius * Math.cos(start))} ${round(y0)} A ${round(radius)} ${round(radius)} 0 0 ${sweep} ${round(end.x)} ${round(end.y)}`,
      }));
    }
    picture.append(side('triangle-P', x0, y0, x1, y0, enlargedP),
                   side('triangle-Q', x1, y0, x1, y1, enlargedQ),
                   side('triangle-S', x0, y0, x1, y1, false));

    // Labels: P on the far side from Q, Q outside the vertical side, S beyond the
    // hypotenuse's middle, φ outside the vertex, on the line of P.
    const mark = (enlarged) => (enlarged ? ' *' : '');
    const anchorOutside = p < 0 ? 'end' : 'start';
    const text = (x, y, anchor, content, id) =>
      element('text', {id, x: round(x), y: round(y), 'text-anchor': anchor}, content);
    picture.append(
        text((x0 + x1) / 2, y0 + (q < 0 ? -10 : 20), 'middle', label('P', texts) + mark(enlargedP), 'triangle-label-P'),
        text(x1 + (p < 0 ? -8 : 8), (y0 + y1) / 2 + 4, anchorOutside === 'start' ? 'start' : 'end', label('Q', texts) + mark(enlargedQ), 'triangle-label-Q'),
        text((x0 + x1) / 2 - Math.sign(p || 1) * 8, (y0 + y1) / 2 - Math.sign(q || 1) * 10,
             p < 0 ? 'start' : 'end', label('S', texts), 'triangle-label-S'),
        text(x0 + (p < 0 ? 10 : -10), y0 + 4, p < 0 ? 'start' : 'end', label('PHI', texts),
             'triangle-label-PHI'));
    note.textContent = enlargedP || enlargedQ
        ? '* côté trop court à cette échelle : dessiné à une longueur minimale, en pointillé.'
        : '';
    show(texts);
  }

  // After a correction: the corrected Q side and S over the triangle, dashed, at the
  // same scale.
  document.addEventListener('ampelora-correction', (event) => {
    if (!geometry || panel.hidden) return;
    const {qAfter, sText} = event.detail;
    const {x0, y0, x1, scale, round} = geometry;
    for (const old of picture.querySelectorAll('.corrected')) old.remove();
    const length = qAfter === 0 ? 0 : Math.max(Math.abs(qAfter) * scale, shortest);
    const y = y0 - Math.sign(qAfter) * length;
    const line = (id, xa, ya, xb, yb) => element('line', {
      id, class: 'corrected', x1: round(xa), y1: round(ya), x2: round(xb), y2: round(yb),
      'stroke-dasharray': '6 3',
    });
    const label = element('text', {
      id: 'triangle-label-S-after', class: 'corrected', x: round((x0 + x1) / 2),
      y: round(y0 + (y <= y0 ? 38 : -28)), 'text-anchor': 'middle',
    }, `- - S après correction = ${sText}`);
    picture.append(line('triangle-Q-after', x1, y0, x1, y), line('triangle-S-after', x0, y0, x1, y), label);
    const desc = picture.querySelector('desc');
    if (desc) desc.textContent = desc.textContent.replace(/ Après correction.*$/, '') +
                                 ` Après correction : S = ${sText}, en pointillé.`;
  });

  function show(texts) {
    drawnTexts = texts;
    panel.hidden = false;
  }
})();
