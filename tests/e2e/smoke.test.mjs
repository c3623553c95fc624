// The page comes up on the main screen: title bar with the terminal's name, login, menu.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PORTRAIT, Terminal } from './lib.mjs';

test('the page draws the title bar with the terminal name and the first screen', async (t) => {
  const term = await Terminal.start('smoke-title', { terminal: 'term2' });
  t.after(() => term.close());
  await term.open();
  await term.shot('start');
  assert.equal(await term.titleBar(), 'GESTIONE WI-FI  R.2.2  OP. TERM2');
  // The browser collapses the blanks of a window title; the title bar keeps them.
  assert.equal(await term.page.title(), 'GESTIONE WI-FI R.2.2 OP. TERM2');
  const state = await term.state();
  assert.ok(state.forms.some((f) => f.visible), 'a screen is shown');
  assert.equal(await term.page.locator('.form').count(),
    state.forms.filter((f) => f.visible).length);
  assert.deepEqual(term.pageErrors, []);
});

test('ACCEDI shows the four menu buttons and the store description', async (t) => {
  const term = await Terminal.start('smoke-login');
  t.after(() => term.close());
  await term.open();
  for (const [name] of [['Command12'], ['Command13'], ['Command2'], ['Command7']]) {
    assert.equal(await term.visible('quovam', name), false, `${name} hidden before login`);
  }
  await term.click('quovam', 'Command3');
  await term.shot('after-accedi');
  for (const [name, caption] of [['Command12', 'Ordini'], ['Command13', 'Inventario'],
    ['Command2', 'Frontalini'], ['Command7', 'Scontrini']]) {
    assert.equal(await term.visible('quovam', name), true, `${name} visible after login`);
    assert.equal((await term.read('quovam', name)).trim(), caption);
  }
  assert.equal((await term.read('quovam', 'Label1')).trim(), 'SUPERMERCATO DEMO VIA ROMA');
  assert.equal(await term.visible('quovam', 'Command3'), false, 'login panel hidden');
  assert.deepEqual(term.pageErrors, []);
});

// A portrait tablet: the screen is taller than the layouts were drawn for, and the server
// measures it so that the screens stretch to fill it.
test('in portrait the screen height in twips follows the drawing area', async (t) => {
  const term = await Terminal.start('smoke-portrait', { viewport: PORTRAIT });
  t.after(() => term.close());
  await term.open();
  await term.shot('portrait');
  const area = await term.page.locator('#screen').evaluate((el) => [el.clientWidth, el.clientHeight]);
  const state = await term.state();
  assert.equal(state.screen.width, 9135);
  assert.equal(state.screen.height, Math.round((area[1] * 9135) / area[0]));
  // Every shown button of the first screen fits the width of the tablet.
  for (const box of await term.page.locator('.form button:visible').evaluateAll(
    (bs) => bs.map((b) => b.getBoundingClientRect().right))) {
    assert.ok(box <= area[0] + 1, `button within the width (${box} <= ${area[0]})`);
  }
});
