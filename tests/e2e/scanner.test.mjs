// The order screen under a keyboard-wedge scanner: every scan handled whole, in order, and
// every line written with the code, quantity and article that belong together.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';
import { articles, assertLines, openOrderScreen, orderLines, typeByHand, wedgeScan }
  from './scanner_lib.mjs';

const LINES = 100;

test('scans each followed by a quantity typed on the keyboard', async (t) => {
  const term = await Terminal.start('scan-keyboard-quantity');
  t.after(() => term.close());
  await openOrderScreen(term);
  const arts = articles(term.data, 20);
  const sent = [];
  for (let i = 0; i < LINES; i++) {
    const a = arts[i % arts.length];
    const quantity = 1 + (i % 9);
    // No waiting for the screen: the quantity follows the scan as a quick operator types it.
    await wedgeScan(term, a.ean);
    await typeByHand(term, String(quantity));
    await term.page.keyboard.press('Enter');
    sent.push({ ean: a.ean, quantity, codart: a.codart, desart: a.desart });
  }
  await term.settled();
  await term.shot('after-100-lines');
  assertLines(term.data, sent);
  assert.equal(await term.dialog(), null);
  assert.deepEqual(term.pageErrors, []);
});

test('scans each followed by the keypad', async (t) => {
  const term = await Terminal.start('scan-keypad-quantity');
  t.after(() => term.close());
  await openOrderScreen(term);
  const arts = articles(term.data, 20);
  const sent = [];
  for (let i = 0; i < LINES; i++) {
    const a = arts[(i * 7) % arts.length];
    const quantity = 1 + (i % 9);
    await wedgeScan(term, a.ean);
    await term.settled();
    await term.click('quova02', 'quanw');  // empties the field, brings the keypad
    await term.click('quova02', `cifra${quantity}`);
    await term.click('quova02', 'cifraFatto');
    await term.click('quova02', 'Command5');
    sent.push({ ean: a.ean, quantity, codart: a.codart, desart: a.desart });
  }
  await term.shot('after-100-lines');
  assertLines(term.data, sent);
  assert.deepEqual(term.pageErrors, []);
});

// Article A on screen, a quantity the screen refuses, then B scanned while the message box is
// up: B is set aside with a tone and a sign (its Enter does not answer the box), A's line is
// written with A's code once the quantity is right, and B scanned again is B's line.
test('a scan during a message box is set aside, never mixed with the article on screen',
  async (t) => {
    const term = await Terminal.start('scan-wrong-article');
    t.after(() => term.close());
    await term.page.addInitScript(() => {
      // Counts the tones played: the sound the operator hears when a scan is set aside.
      window.tones = 0;
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        createOscillator() {
          window.tones += 1;
          return super.createOscillator();
        }
      };
    });
    await openOrderScreen(term);
    const [a, b] = articles(term.data, 2);
    await wedgeScan(term, a.ean);
    await term.settled();
    assert.equal(await term.read('quova02', 'descrw'), a.desart);
    await term.click('quova02', 'quanw');
    await term.click('quova02', 'cifraVirgola');
    await term.click('quova02', 'cifraFatto');
    await term.click('quova02', 'Command5');
    const box = await term.dialog();
    assert.ok(box, 'the quantity is refused');

    await wedgeScan(term, b.ean);
    await term.settled();
    assert.deepEqual(await term.dialog(), box, 'the scan did not answer the box');
    assert.equal(await term.page.locator('#scan-set-aside').isVisible(), true);
    await term.shot('scan-set-aside');
    assert.equal(await term.page.evaluate(() => window.tones), 1);
    await term.answer('ok');
    assert.equal(await term.read('quova02', 'eanw'), a.ean);
    assert.equal(await term.read('quova02', 'descrw'), a.desart);

    await term.click('quova02', 'quanw');
    await term.click('quova02', 'cifra2');
    await term.click('quova02', 'cifraFatto');
    await term.click('quova02', 'Command5');
    await wedgeScan(term, b.ean);
    await typeByHand(term, '4');
    await term.page.keyboard.press('Enter');
    await term.settled();
    assertLines(term.data, [
      { ean: a.ean, quantity: 2, codart: a.codart, desart: a.desart },
      { ean: b.ean, quantity: 4, codart: b.codart, desart: b.desart },
    ]);
    assert.deepEqual(term.pageErrors, []);
  });

// Scans in a row without a quantity: the second lands in the quantity field. It is refused
// whole with the quantity message, nothing is appended anywhere, and after OK the next scan
// replaces the code field's selected text.
test('a scan in the quantity field gets the quantity message and nothing grows', async (t) => {
  const term = await Terminal.start('scan-into-quantity');
  t.after(() => term.close());
  await openOrderScreen(term);
  const [a, b, c] = articles(term.data, 3);
  await wedgeScan(term, a.ean);
  await wedgeScan(term, b.ean);
  await term.settled();
  const box = await term.dialog();
  assert.equal(box && box.text, 'ATTENZIONE ! Inserire la Q.tà corretta');
  await term.answer('ok');
  assert.equal(await term.read('quova02', 'eanw'), a.ean);
  const selected = await term.control('quova02', 'eanw').evaluate(
    (el) => el.value.slice(el.selectionStart, el.selectionEnd));
  assert.equal(selected, a.ean, 'the code field holds its text selected');
  await wedgeScan(term, c.ean);
  await term.settled();
  assert.equal(await term.read('quova02', 'eanw'), c.ean);
  assert.equal(await term.read('quova02', 'descrw'), c.desart);
  await typeByHand(term, '5');
  await term.page.keyboard.press('Enter');
  await term.settled();
  assertLines(term.data, [{ ean: c.ean, quantity: 5, codart: c.codart, desart: c.desart }]);
  assert.equal(orderLines(term.data).length, 1);
  assert.deepEqual(term.pageErrors, []);
});


// A scan is sent before the page draws it, so the answer paints the code and its article in
// one frame. On a weak network the operator still sees the code in the field while waiting,
// and the answer then puts the server's text and the article there.
test('a scan with a slow answer shows its code meanwhile, then the article', async (t) => {
  const term = await Terminal.start('scan-slow-answer');
  t.after(() => term.close());
  await openOrderScreen(term);
  const [a] = articles(term.data, 1);
  let release;
  const held = new Promise((r) => { release = r; });
  await term.page.route('**/api/event', async (route) => {
    if (route.request().postDataJSON().text === a.ean) await held;
    await route.continue();
  });
  await wedgeScan(term, a.ean);
  await term.page.waitForFunction((ean) =>
    document.querySelector('[data-form="quova02"][data-control="eanw"]').value === ean, a.ean,
  { timeout: 5000 });
  assert.equal(await term.read('quova02', 'descrw'), '', 'no article before the answer');
  release();
  await term.settled();
  assert.equal(await term.read('quova02', 'eanw'), a.ean);
  assert.equal(await term.read('quova02', 'descrw'), a.desart);
  assert.deepEqual(term.pageErrors, []);
});
