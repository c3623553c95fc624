// Goods received and confirmed on a tablet: the supplier chosen after "ALTRI", operator 1,
// two barcodes received (the second with 0 packages), "Confermo carico", new document.
// Then the receiving document, its line, the stock counters of the article and of its
// barcode, and the numbering counter are checked in the back office's file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, sub, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', sub), query])
    .toString().trim();
}

test('goods received for a supplier become a receiving document and move stock', async (t) => {
  const term = await Terminal.start('receiving-confirm');
  t.after(() => term.close());
  const backOffice = 'zoror/dati.sqlite';
  const year = new Date().getFullYear();
  const articles = sql(term.data, backOffice,
    "SELECT rtrim(c.eanare), l.codart, l.imbart FROM codean c JOIN listi01 l ON l.codart = c.codare " +
    "WHERE length(rtrim(c.eanare)) = 13 AND l.imbart > 1 GROUP BY l.codart ORDER BY l.codart LIMIT 2")
    .split('\n').map((r) => r.split('|'))
    .map(([ean, codart, pack]) => ({ ean, codart, pack: Number(pack) }));
  assert.equal(articles.length, 2);
  // Stock of the article and of its barcode: bought, counted, returned, sold, on hand.
  const counters = (a) => sql(term.data, backOffice,
    'SELECT ifnull(qacq,0), ifnull(qinv,0), ifnull(qres,0), ifnull(qven,0), ifnull(qgia,0) ' +
    `FROM listi01 WHERE codart = ${a.codart}`) + '|' +
    sql(term.data, backOffice,
      'SELECT ifnull(eacq,0), ifnull(einv,0), ifnull(eres,0), ifnull(even,0), ifnull(egia,0) ' +
      `FROM codean WHERE rtrim(eanare) = '${a.ean}'`);
  const before = articles.map(counters);
  const ultnum = () => sql(term.data, backOffice,
    `SELECT ultnum FROM numeri WHERE tipo = 'CF' AND anno = ${year}`);
  const numberBefore = Number(ultnum());

  await term.open();
  await term.click('quovam', 'Command6');  // ALTRI
  await term.clickCell('quovam', 'Grid1', 1, 2);
  await term.click('quovam', 'Command8');
  await term.click('quovaf', 'Command2');  // goods receiving
  await term.click('quova01b', 'operw');
  await term.type('1');
  await term.click('quova01b', 'Command1');
  for (const [i, a] of articles.entries()) {
    await term.control('quova05b', 'eanw').click();
    await term.scan(a.ean);
    await term.type(String(i === 0 ? 2 : 0));  // the second line: 0 packages
    await term.press('Enter');
    if (i === 1) {
      // No packages: the pieces are typed instead.
      await term.click('quova05b', 'quanw');
      await term.type('5');
    }
    await term.press('Enter');
    assert.equal(await term.dialog(), null);
  }
  await term.click('quova05b', 'Command1');

  await term.click('quova01b', 'Command3');  // Confermo carico
  assert.equal((await term.state()).active, 'cnfordc');
  assert.equal(await term.read('cnfordc', 'numerow'), '1');
  await term.shot('confirmation');
  await term.click('cnfordc', 'Command1');
  assert.equal(await term.dialog(), null, 'no message on success');
  assert.equal((await term.state()).active, 'quova01b', 'the screen closed');
  await term.shot('confirmed');

  const supplier = sql(term.data, backOffice, 'SELECT codfor FROM testaof');
  assert.equal(sql(term.data, backOffice,
    'SELECT anno, numero, codutente, fl1ts, fl3ts, rtrim(tipodoc) FROM testaof'),
  `${year}|1|1|E|F|FATTACQIMM`);
  assert.notEqual(supplier, '0');
  // Only the line with packages: 2 packages of the first article.
  const [a] = articles;
  assert.equal(sql(term.data, backOffice,
    'SELECT bns, articoli, rtrim(eanrig), colli, quantita, collic, quanci FROM ordinif'),
  `1|${a.codart}|${a.ean}|2.0|${(2 * a.pack).toFixed(1)}|2.0|${(2 * a.pack).toFixed(1)}`);
  assert.equal(sql(term.data, backOffice, 'SELECT count(*) FROM carico'), '0');
  const after = articles.map(counters);
  const [qacq, qinv, qres, qven, , eacq, einv, eres, even] = before[0].split('|').map(Number);
  const moved = 2 * a.pack;
  assert.deepEqual(after[0].split('|').map(Number), [
    qacq + moved, qinv, qres, qven, qacq + moved + qinv - qres - qven,
    eacq + moved, einv, eres, even, eacq + moved + einv - eres - even]);
  assert.equal(after[1], before[1], 'the line without packages moves nothing');
  assert.equal(Number(ultnum()), 1, `the counter took the new number (was ${numberBefore})`);
  assert.deepEqual(term.pageErrors, []);
});
