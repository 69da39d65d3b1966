// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank beside the window: after a successful calculation, the bank that
// brings the load to a target power factor, sized by the window's module from that
// calculation (ampeloraWindowBank, ampelora-calc's own code and report lines): Qc, the
// capacitance, the power factor, S and I after correction, and the bank as bought in
// steps or rated for another voltage. The corrected triangle is drawn over the triangle.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const layout = self.ampeloraWindowTable;
  let known = null;  // the fields' texts of the calculation the bank is offered for

  document.addEventListener('ampelora-state', (event) => {
    const {state, calculated} = event.detail;
    if (calculated && state.boxes.length === 0 &&
        ['EditP', 'EditK'].every((f) => state.fields[f].text !== '')) {
      known = Object.fromEntries(layout.fields.map((name) => [name, state.fields[name].text]));
      byId('bank').hidden = false;
      byId('bank-result').textContent = '';
    } else if (known && layout.fields.some((name) => state.fields[name].text !== known[name])) {
      known = null;
      byId('bank').hidden = true;
    }
  });

  // Shows what the module gives: the report's lines, or the message that refuses an
  // option; the corrected triangle goes to the triangle.
  function size() {
    if (!known) return;
    const reply = JSON.parse(self.ampeloraWindowBank(
        byId('bank-target').value, byId('bank-frequency').value, byId('bank-step').value,
        byId('bank-rated').value));
    const result = byId('bank-result');
    if (reply.status !== 'ok') {
      result.textContent = reply.message;
      return;
    }
    result.textContent = reply.lines.join('\n');
    if (reply.corrected) {
      document.dispatchEvent(new CustomEvent('ampelora-correction', {
        detail: {qAfter: reply.corrected.Q, sText: reply.corrected.S, bank: reply.bank},
      }));
    }
  }

  byId('bank-size').addEventListener('click', () => {
    try {
      size();
    } catch (error) {
      byId('bank-result').textContent = 'Le calcul de la batterie a échoué : ' + error;
    }
  });
})();
