// The road from the login to the menus on a demo store, as an operator walks it on a
// tablet: "ACCEDI", the main menu, a menu opened and left, then the back-office login
// "ALTRI" with its supplier selection leading to the supplier menu.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

test('ACCEDI, open and leave the order menu', async (t) => {
  const term = await Terminal.start('login-accedi');
  t.after(() => term.close());
  await term.open();
  await term.shot('login-panel');
  await term.click('quovam', 'Command3');
  await term.shot('main-menu');
  for (const [name, caption] of [['Command12', 'Ordini'], ['Command13', 'Inventario'],
    ['Command2', 'Frontalini'], ['Command7', 'Scontrini']]) {
    assert.equal((await term.read('quovam', name)).trim(), caption);
  }
  assert.equal((await term.read('quovam', 'Label1')).trim(), 'SUPERMERCATO DEMO VIA ROMA');

  await term.click('quovam', 'Command12');
  assert.equal((await term.state()).active, 'quova01');
  assert.equal(await term.visible('quova01', 'Command2'), true);
  await term.shot('order-menu');
  await term.click('quova01', 'Command7');
  const state = await term.state();
  assert.equal(state.active, 'quovam');
  assert.ok(!state.forms.some((f) => f.name === 'quova01'), 'the order menu is closed');
  await term.shot('back-on-main-menu');
  assert.deepEqual(term.pageErrors, []);
});

test('ALTRI leads through the supplier selection to the supplier menu', async (t) => {
  const term = await Terminal.start('login-altri');
  t.after(() => term.close());
  await term.open();
  await term.click('quovam', 'Command6');
  assert.equal(await term.visible('quovam', 'pippa'), true, 'supplier selection shown');
  await term.shot('supplier-selection');
  const supplier = await term.control('quovam', 'Grid1')
    .locator('.cell[data-row="1"][data-col="2"]').innerText();
  await term.clickCell('quovam', 'Grid1', 1, 2);
  await term.shot('supplier-touched');
  await term.click('quovam', 'Command8');
  const state = await term.state();
  assert.equal(state.active, 'quovaf');
  assert.equal((await term.read('quovaf', 'Label1')).trim(), supplier.trim());
  await term.shot('supplier-menu');
  assert.deepEqual(term.pageErrors, []);
});
