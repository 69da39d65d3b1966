// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank beside the window: after a successful calculation, the bank that
// brings the load to a target power factor, sized by ampelora-calc's own code (in
// ampelora-batch.js) from the values the user typed into the window: Qc, the
// capacitance, the power factor, S and I after correction, and the bank as bought in
// steps or rated for another voltage. The corrected triangle is drawn over the triangle.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const layout = self.ampeloraWindowTable;
  let known = null;  // the command line's arguments for the window's last calculation

  document.addEventListener('ampelora-state', (event) => {
    const {state, calculated} = event.detail;
    if (calculated && state.boxes.length === 0 &&
        ['EditP', 'EditK'].every((f) => state.fields[f].text !== '')) {
      // The inputs are the fields in the input colours.
      known = {
        inputs: layout.fields
            .map((name, index) => ({index, field: state.fields[name]}))
            .filter(({field}) => field.background === '#FFFF00' && field.text !== ''),
        singlePhase: state.items.monophas1,
        texts: Object.fromEntries(layout.fields.map((name) => [name, state.fields[name].text])),
      };
      byId('bank').hidden = false;
      byId('bank-result').textContent = '';
    } else if (known && layout.fields.some((name) => state.fields[name].text !== known.texts[name])) {
      known = null;
      byId('bank').hidden = true;
    }
  });

  async function size() {
    if (!known) return;
    const result = byId('bank-result');
    const target = byId('bank-target').value.trim();
    if (!target) {
      result.textContent = 'Indiquer le facteur de puissance visé.';
      return;
    }
    const module = await self.loadAmpeloraBatch();
    const names = module.ccall('ampelora_quantity_names', 'string', [], []).split('\n');
    const args = known.inputs.map(({index, field}) => `${names[index]}=${field.text}`);
    if (known.singlePhase) args.push('--mono');
    args.push('--target-k', target);
    for (const [id, option] of [['bank-frequency', '--f'], ['bank-step', '--step'],
                                ['bank-rated', '--rated-voltage']]) {
      const value = byId(id).value.trim();
      if (value) args.push(option, value);
    }
    const separator = byId('separator').value.charCodeAt(0);
    const run = (extra) => JSON.parse(module.ccall('ampelora_single', 'string', ['string', 'number'],
                                                   [[...args, ...extra].join('\n'), separator]));
    const text = run([]);
    if (text.status !== 0) {
      result.textContent = text.error || text.output;
      return;
    }
    // The bank's lines of the report, from the line that states the target.
    const lines = text.output.split('\n');
    const from = lines.findIndex((line) => line.startsWith('Compensation'));
    result.textContent = (from >= 0 ? lines.slice(from) : lines).join('\n').trim();
    // The corrected triangle: the same P, S after correction; Q after correction is the
    // third side, on the side of Q.
    const values = JSON.parse(run(['--json']).output);
    const after = lines.find((line) => /^S après\s*=/.test(line));
    if (Number.isFinite(values.S_c)) {
      document.dispatchEvent(new CustomEvent('ampelora-correction', {
        detail: {
          qAfter: Math.sign(values.Q) * Math.sqrt(Math.max(0, values.S_c ** 2 - values.P ** 2)),
          sText: after ? after.replace(/^S après\s*=\s*/, '') : '',
        },
      }));
    }
  }

  byId('bank-size').addEventListener('click', () => {
    size().catch((error) => {
      byId('bank-result').textContent = 'Le calcul de la batterie a échoué : ' + error;
    });
  });
})();
