// The whole road of a store order on a tablet: log in, name the customer, scan three
// articles with their quantities, look at the order in its grid and sort it, confirm it as
// a new order; then the order file, the order header and the emptied tables are checked in
// the store's own files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, sub, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', sub), query])
    .toString().trim();
}

test('a store order from the first scan to its order file', async (t) => {
  const term = await Terminal.start('store-order');
  t.after(() => term.close());
  const articles = sql(term.data, 'vovezavazud/dati.sqlite',
    "SELECT rtrim(c.eanare), a.codafo FROM codean c JOIN articolo a ON a.codart = c.codare " +
    "WHERE c.eanare GLOB '8*' ORDER BY a.codart LIMIT 3")
    .split('\n').map((r) => r.split('|')).map(([ean, codafo], i) => ({ ean, codafo, colli: i + 2 }));
  assert.equal(articles.length, 3);

  await term.open();
  await term.click('quovam', 'Command3');
  await term.click('quovam', 'Command12');
  await term.click('quova01', 'descliw');
  for (const k of ['tastoB', 'tastoA', 'tastoR']) await term.click('quova01', k);
  await term.click('quova01', 'tastoFatto');
  await term.click('quova01', 'Command2');

  for (const a of articles) {
    await term.control('quova02', 'eanw').click();
    await term.scan(a.ean);
    await term.click('quova02', 'quanw');
    await term.click('quova02', `cifra${a.colli}`);
    await term.click('quova02', 'cifraFatto');
    await term.click('quova02', 'Command5');
  }
  assert.equal(await term.read('quova02', 'totqw'), '3');
  await term.shot('three-lines');
  await term.click('quova02', 'Command1');

  // The order in its grid, sorted on a touch of the description header.
  await term.click('quova01', 'Command3');
  const grid = term.control('quova03', 'ord');
  const descriptions = async () => {
    const out = [];
    for (let r = 1; r <= 3; r++) {
      out.push(await grid.locator(`.cell[data-row="${r}"][data-col="2"]`).innerText());
    }
    return out;
  };
  assert.equal(await term.read('quova03', 'totqw'), '9');  // 2 + 3 + 4 packs
  await term.clickCell('quova03', 'ord', 0, 2);
  const first = await descriptions();
  await term.shot('grid-sorted');
  await term.clickCell('quova03', 'ord', 0, 2);
  const second = await descriptions();
  assert.deepEqual([...first].sort((a, b) => a.localeCompare(b)).reverse(), first, 'descending');
  assert.deepEqual([...second].reverse(), first, 'the next touch sorts the other way');
  await term.click('quova03', 'Command1');

  // Confirmation of a new order.
  await term.click('quova01', 'Command4');
  assert.equal((await term.state()).active, 'cnford');
  const fileName = await term.read('cnford', 'numerow');
  assert.equal(fileName, 'TERM2_ORD_NUOVO_1_BAR.txt');
  await term.shot('confirmation');
  await term.click('cnford', 'Command1');
  assert.equal(await term.dialog(), null, 'no message on success');
  await term.shot('confirmed');

  const folder = path.join(term.data, 'c', 'vovezavazud', 'ordinivovezavazud');
  assert.deepEqual(readdirSync(folder), [fileName]);
  const bytes = readFileSync(path.join(folder, fileName), 'latin1');
  assert.equal(bytes, articles.map((a) => `${a.codafo};${a.colli},00\r\n`).join(''));
  const year = new Date().getFullYear();
  assert.equal(sql(term.data, 'vovezavazud/dati.sqlite',
    'SELECT anno, numero, rtrim(dsccliente), cliente, codlis, fl3ts FROM testa'),
  `${year}|1|BAR|1|01|I`);
  assert.equal(sql(term.data, 'vovezavazud/dati.sqlite', 'SELECT count(*) FROM ordine2'), '0');
  assert.equal(sql(term.data, 'vovezavazud/dati.sqlite',
    "SELECT count(*) FROM pesoprodotti WHERE substr(operatore, 1, 5) = 'TERM2'"), '0');
  assert.deepEqual(term.pageErrors, []);
});
