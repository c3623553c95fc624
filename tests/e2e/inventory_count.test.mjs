// A stock count on a tablet: operator 2 counts three articles (one of them under two of its
// barcodes, whose quantities add up on one line), lists them in the inventory grid and
// writes the inventory file; the file's bytes are checked against the counted lines.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, sub, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', sub), query])
    .toString().trim();
}

test('a stock count from the first scan to the inventory file', async (t) => {
  const term = await Terminal.start('inventory-count');
  t.after(() => term.close());
  const backOffice = 'zoror/dati.sqlite';
  // An article with two 13-digit barcodes, and two articles with one.
  const [twoA, twoB] = sql(term.data, backOffice,
    "SELECT rtrim(eanare) FROM codean WHERE length(rtrim(eanare)) = 13 AND codare IN " +
    "(SELECT codare FROM codean WHERE length(rtrim(eanare)) = 13 GROUP BY codare " +
    "HAVING count(*) > 1 ORDER BY codare LIMIT 1) ORDER BY rowid LIMIT 2").split('\n');
  const others = sql(term.data, backOffice,
    "SELECT rtrim(c.eanare) FROM codean c JOIN listi01 l ON l.codart = c.codare " +
    "WHERE length(rtrim(c.eanare)) = 13 AND c.codare IN (SELECT codare FROM codean " +
    "GROUP BY codare HAVING count(*) = 1) ORDER BY c.codare LIMIT 2").split('\n');
  assert.ok(twoA && twoB && others.length === 2, 'the demo store has the articles');

  await term.open();
  await term.click('quovam', 'Command3');  // ACCEDI: each scan moves to the quantity
  await term.click('quovam', 'Command13');  // Inventario
  assert.equal((await term.state()).active, 'quova04');
  await term.click('quova04', 'Command6');  // operator 2
  await term.click('quova04', 'Command12');  // Inserisco Articoli
  assert.equal((await term.state()).active, 'quova05');
  assert.equal(await term.read('quova05', 'operw'), '2');

  const count = async (ean, quantity) => {
    await term.control('quova05', 'eanw').click();
    await term.scan(ean);
    assert.notEqual(await term.read('quova05', 'descrw'), '', `${ean} shown`);
    await term.click('quova05', 'quanw');  // a touch empties the quantity
    await term.type(quantity);
    await term.press('Enter');
    assert.equal(await term.dialog(), null, `${ean} counted without a message`);
  };
  await count(twoA, '3');
  await count(others[0], '4');
  await count(twoB, '2');
  await count(others[1], '1');
  assert.equal(await term.read('quova05', 'totqw'), '10');
  await term.shot('counted');
  await term.click('quova05', 'Command1');

  // The count in its grid: three lines, the article of two barcodes once with 5.
  await term.click('quova04', 'Command13');
  assert.equal((await term.state()).active, 'quova06');
  assert.equal(await term.read('quova06', 'totqw'), '10');
  const grid = term.control('quova06', 'ord');
  const cell = (r, c) => grid.locator(`.cell[data-row="${r}"][data-col="${c}"]`).innerText();
  const rows = [];
  for (let r = 1; r <= 3; r++) rows.push([(await cell(r, 1)).trim(), (await cell(r, 3)).trim()]);
  assert.deepEqual(rows, [[twoA, '5'], [others[0], '4'], [others[1], '1']]);
  assert.equal(await grid.locator('.cell[data-row="4"]').count(), 0, 'three lines only');
  await term.shot('inventory-grid');

  // The inventory file: 13 characters of EAN, 4 of quantity, CR LF; then the grid closes.
  await term.click('quova06', 'Command2');
  assert.equal(await term.dialog(), null, 'no message on success');
  assert.equal((await term.state()).active, 'quova04');
  const bytes = readFileSync(path.join(term.data, 'c', 'veltro', 'inve1.dat'), 'latin1');
  assert.equal(bytes, `${twoA}0005\r\n${others[0]}0004\r\n${others[1]}0001\r\n`);
  assert.equal(sql(term.data, backOffice,
    'SELECT oper, count(*), sum(quantita) FROM inventario GROUP BY oper'), '2|3|10.0');
  await term.shot('exported');

  // The count confirmed into an inventory document of the back office.
  await term.click('quova04', 'Command2');
  assert.match((await term.dialog()).text, /Confermare questo inventario/);
  await term.answer('yes');
  const done = await term.dialog();
  assert.ok(done && done.text.startsWith('Numero Inventario creato =  '), JSON.stringify(done));
  const number = done.text.slice('Numero Inventario creato =  '.length).trim();
  await term.answer('ok');
  assert.equal(await term.visible('quova04', 'Command2'), false, 'confirmed once');
  const year = new Date().getFullYear();
  assert.equal(sql(term.data, backOffice, 'SELECT anno, numero, rtrim(tipodoc) FROM invte'),
    `${year}|${number}|INVENTARIO`);
  assert.equal(sql(term.data, backOffice,
    'SELECT group_concat(rtrim(eanrig) || ":" || quantita, " ") FROM ' +
    '(SELECT eanrig, quantita FROM invmo ORDER BY bns)'),
  `${twoA}:5.0 ${others[0]}:4.0 ${others[1]}:1.0`);
  assert.equal(sql(term.data, backOffice,
    `SELECT ultnum FROM numeri WHERE rtrim(tipo) = (SELECT rtrim(numeratore) FROM tipodoc ` +
    `WHERE rtrim(coddoc) = 'INVENTARIO') AND anno = ${year}`), number);
  await term.shot('confirmed');
  assert.deepEqual(term.pageErrors, []);
});
