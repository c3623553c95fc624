// Goods received from a supplier on a tablet: the supplier chosen after "ALTRI", operator 1,
// two barcodes received by packages (the pieces worked out from the pack size), then the
// receiving grid lists the two lines; the lines carry the supplier.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, sub, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', sub), query])
    .toString().trim();
}

test('two lines received for a supplier and listed in the receiving grid', async (t) => {
  const term = await Terminal.start('receiving');
  t.after(() => term.close());
  const backOffice = 'zoror/dati.sqlite';
  const articles = sql(term.data, backOffice,
    "SELECT rtrim(c.eanare), l.imbart FROM codean c JOIN listi01 l ON l.codart = c.codare " +
    "WHERE length(rtrim(c.eanare)) = 13 AND l.imbart > 1 ORDER BY c.codare LIMIT 2")
    .split('\n').map((r) => r.split('|')).map(([ean, pack]) => ({ ean, pack: Number(pack) }));
  assert.equal(articles.length, 2);

  await term.open();
  await term.click('quovam', 'Command6');  // ALTRI
  await term.clickCell('quovam', 'Grid1', 1, 2);
  await term.click('quovam', 'Command8');
  assert.equal((await term.state()).active, 'quovaf');
  await term.click('quovaf', 'Command2');  // goods receiving
  await term.click('quova01b', 'operw');
  await term.type('1');
  await term.click('quova01b', 'Command1');  // Inserisco Articoli
  assert.equal((await term.state()).active, 'quova05b');

  const packages = [2, 3];
  for (const [i, a] of articles.entries()) {
    await term.control('quova05b', 'eanw').click();
    await term.scan(a.ean);
    assert.equal((await term.state()).focus, 'quova05b.Colliw', 'a scan moves to the packages');
    await term.type(String(packages[i]));
    await term.press('Enter');
    assert.equal(await term.read('quova05b', 'quanw'), String(a.pack * packages[i]));
    await term.press('Enter');
    assert.equal(await term.dialog(), null);
  }
  assert.equal(await term.read('quova05b', 'totqw'), '5');
  await term.shot('received');
  await term.click('quova05b', 'Command1');

  await term.click('quova01b', 'Command2');  // Vedo carico
  assert.equal((await term.state()).active, 'quova06b');
  assert.equal(await term.read('quova06b', 'totqw'), '5');
  const grid = term.control('quova06b', 'ord');
  const cell = (r, c) => grid.locator(`.cell[data-row="${r}"][data-col="${c}"]`).innerText();
  for (const [i, a] of articles.entries()) {
    assert.equal((await cell(i + 1, 1)).trim(), a.ean);
    assert.equal((await cell(i + 1, 3)).trim(), String(packages[i]));
  }
  await term.shot('receiving-grid');

  const supplier = sql(term.data, backOffice,
    'SELECT DISTINCT codfor FROM carico WHERE oper = 1');
  assert.match(supplier, /^\d+$/, 'one supplier on both lines');
  assert.notEqual(supplier, '0');
  assert.equal(sql(term.data, backOffice,
    'SELECT group_concat(quantita) FROM carico WHERE oper = 1 ORDER BY rowid'),
  articles.map((a, i) => `${(a.pack * packages[i]).toFixed(1)}`).join(','));
  assert.deepEqual(term.pageErrors, []);
});
