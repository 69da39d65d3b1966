// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank beside the window: after a successful calculation, the bank that
// brings the load to a target power factor, sized by the load lists' module (loaded on
// the first use, as for a list) from that calculation's values (ampelora-calc's own
// code and report lines): Qc, the capacitance, the power factor, S and I after
// correction, and the bank as bought in steps or rated for another voltage. The
// corrected triangle is drawn over the triangle.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const layout = self.ampeloraWindowTable;
  let known = null;  // the fields' texts of the calculation the bank is offered for
  let load = null;   // its values: P, Q, V, U (NaN when not known) and the regime

  document.addEventListener('ampelora-state', (event) => {
    const {state, calculated} = event.detail;
    if (calculated && state.boxes.length === 0 &&
        ['EditP', 'EditK'].every((f) => state.fields[f].text !== '')) {
      known = Object.fromEntries(layout.fields.map((name) => [name, state.fields[name].text]));
      const value = (name) => state.fields[name].value ?? NaN;
      load = [value('EditP'), value('EditQ'), value('EditV'), value('EditU'),
              state.items.monophas1 ? 1 : 0];
      byId('bank').hidden = false;
      byId('bank-result').textContent = '';
    } else if (known && layout.fields.some((name) => state.fields[name].text !== known[name])) {
      known = null;
      byId('bank').hidden = true;
    }
  });

  // Shows what the module gives: the report's lines, or the message that refuses an
  // option; the corrected triangle goes to the triangle.
  async function size() {
    if (!known) return;
    const result = byId('bank-result');
    result.textContent = '';
    const asked = load;
    const module = await self.loadAmpeloraBatch();
    const reply = JSON.parse(module.ccall(
        'ampelora_bank', 'string',
        ['number', 'number', 'number', 'number', 'number', 'number', 'string', 'string',
         'string', 'string'],
        [...asked, byId('separator').value.charCodeAt(0), byId('bank-target').value,
         byId('bank-frequency').value, byId('bank-step').value, byId('bank-rated').value]));
    if (asked !== load) return;  // another calculation since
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
    size().catch((error) => {
      byId('bank-result').textContent = 'Le calcul de la batterie a échoué : ' + error;
    });
  });
})();
