// The store's Wi-Fi drops: what the operator scans and types meanwhile is kept in order and
// sent when the network returns; an answer lost on the way back makes the page send the
// same event again, which the server recognises and does not apply twice.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';
import { articles, assertLines, openOrderScreen, typeByHand, wedgeScan }
  from './scanner_lib.mjs';

test('offline for 10 s in the middle of 20 scans with quantities: 20 lines, in order, once',
  async (t) => {
    const term = await Terminal.start('offline-scans');
    t.after(() => term.close());
    await openOrderScreen(term);
    const arts = articles(term.data, 20);
    const sent = [];
    const line = async (i) => {
      const a = arts[i];
      const quantity = 1 + (i % 5);
      await wedgeScan(term, a.ean);
      await typeByHand(term, String(quantity));
      await term.page.keyboard.press('Enter');
      sent.push({ ean: a.ean, quantity, codart: a.codart, desart: a.desart });
    };

    for (let i = 0; i < 6; i++) await line(i);
    await term.settled();

    // The confirmation of line 7 reaches the server but its answer is lost: the page sends
    // it again with the same number.
    let lost = 0;
    await term.page.route('**/api/event', async (route) => {
      const body = route.request().postDataJSON();
      if (lost === 0 && body.type === 'enter' && body.control === 'quanw') {
        lost += 1;
        await route.fetch();
        await route.abort('connectionreset');
        return;
      }
      await route.continue();
    });
    await line(6);
    await term.settled();
    assert.equal(lost, 1);
    await term.page.unroute('**/api/event');

    await term.context.setOffline(true);
    const off = Date.now();
    await line(7);
    await term.page.waitForSelector('#offline:not([hidden])', { timeout: 2000 });
    await term.shot('offline');
    for (let i = 8; i < 13; i++) await line(i);
    await term.page.waitForTimeout(Math.max(0, 10000 - (Date.now() - off)));
    assert.equal(await term.page.locator('#offline').isVisible(), true);
    await term.context.setOffline(false);
    for (let i = 13; i < 20; i++) await line(i);
    await term.settled();
    await term.page.waitForSelector('#offline', { state: 'hidden', timeout: 5000 });
    assertLines(term.data, sent);
    assert.deepEqual(term.pageErrors, []);
  });

// A longer loss is told plainly, with what waits; nothing is dropped until the operator
// chooses, and "Riprova ora" sends it all once the network is back.
test('a long loss says so and keeps the queue until the operator chooses', async (t) => {
  const term = await Terminal.start('offline-long');
  t.after(() => term.close());
  await term.page.addInitScript(() => { window.negozioLongLossMs = 1500; });
  await openOrderScreen(term);
  const arts = articles(term.data, 3);
  await term.context.setOffline(true);
  const sent = [];
  for (const [i, a] of arts.entries()) {
    await wedgeScan(term, a.ean);
    await typeByHand(term, String(i + 2));
    await term.page.keyboard.press('Enter');
    sent.push({ ean: a.ean, quantity: i + 2, codart: a.codart, desart: a.desart });
  }
  await term.page.waitForSelector('#offline.long button', { timeout: 5000 });
  const banner = await term.page.locator('#offline').innerText();
  assert.match(banner, /Rete assente da più di 30 secondi/);
  assert.match(banner, /operazioni sono conservate/);
  assert.equal(await term.page.getByText('Riprova ora').count(), 1);
  assert.equal(await term.page.getByText(/Annulla le \d+ operazioni in attesa/).count(), 1);
  await term.shot('long-loss');
  await term.page.waitForTimeout(1000);
  assertLines(term.data, []);
  // Retrying while the network is still away loses nothing either.
  await term.page.getByText('Riprova ora').click();
  await term.page.waitForTimeout(300);
  assert.equal(await term.page.locator('#offline').isVisible(), true);
  await term.context.setOffline(false);
  await term.settled();
  await term.page.waitForSelector('#offline', { state: 'hidden', timeout: 5000 });
  assertLines(term.data, sent);
  assert.deepEqual(term.pageErrors, []);
});
