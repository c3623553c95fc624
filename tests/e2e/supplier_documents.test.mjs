// A supplier order and a return on a tablet, each from the first scan to its document in
// the back office: the supplier chosen after "ALTRI", two articles scanned on the entry
// screen (a scan records the line with 1 package), the list checked in its grid, then the
// confirmation; the headers, the lines, the stock of the returned goods and the working
// tables are checked in the back office's file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

const backOffice = 'zoror/dati.sqlite';

function sql(store, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', backOffice), query])
    .toString().trim();
}

function twoArticles(store) {
  return sql(store,
    "SELECT rtrim(c.eanare), l.codart, l.imbart FROM codean c JOIN listi01 l ON l.codart = c.codare " +
    "WHERE length(rtrim(c.eanare)) = 13 AND l.imbart > 1 GROUP BY l.codart ORDER BY l.codart LIMIT 2")
    .split('\n').map((r) => r.split('|'))
    .map(([ean, codart, pack]) => ({ ean, codart, pack: Number(pack) }));
}

// ALTRI, the first supplier of the list, the supplier menu.
async function supplierMenu(term) {
  await term.open();
  await term.click('quovam', 'Command6');
  await term.clickCell('quovam', 'Grid1', 1, 2);
  await term.click('quovam', 'Command8');
  assert.equal((await term.state()).active, 'quovaf');
}

async function scanAll(term, form, articles) {
  for (const a of articles) {
    await term.control(form, 'eanw').click();
    await term.scan(a.ean);
    assert.equal(await term.dialog(), null, `${a.ean} recorded`);
  }
  assert.equal(await term.read(form, 'totqw'), String(articles.length));
}

test('a supplier order from the scans to its open order', async (t) => {
  const term = await Terminal.start('supplier-order');
  t.after(() => term.close());
  const articles = twoArticles(term.data);
  const year = new Date().getFullYear();
  // The demo store already has supplier orders of the year: ours follows the last one.
  const number = Number(sql(term.data, `SELECT ifnull(max(numero), 0) + 1 FROM testao WHERE anno = ${year}`));
  await supplierMenu(term);
  await term.click('quovaf', 'Command1');  // Ordini Fornitori
  await term.click('mirt07', 'Command1');
  await term.click('quova01f', 'Command1');  // Inserisco Articoli
  await scanAll(term, 'quova02f', articles);
  await term.click('quova02f', 'Command1');
  await term.click('quova01f', 'Command2');  // the order in its grid
  assert.equal(await term.read('quova03f', 'totqw'), '2');
  await term.click('quova03f', 'Command1');

  await term.click('quova01f', 'Command3');  // Confermo Ordine
  assert.equal((await term.state()).active, 'cnfordf');
  assert.equal(await term.read('cnfordf', 'numerow'), String(number));
  await term.click('cnfordf', 'Command1');
  assert.equal((await term.dialog()).text, 'Ordine Fornitore creato con successo ');
  await term.answer('ok');
  await term.shot('ordered');
  assert.equal(sql(term.data, 'SELECT anno, fl1ts, fl2ts, fl3ts, rtrim(tipodoc) FROM testao ' +
    `WHERE numero = ${number}`), `${year}| |O|N|ORDFOR`);
  assert.equal(sql(term.data,
    'SELECT group_concat(bns || ":" || articoli || ":" || quantita || ":" || quanci, " ") ' +
    `FROM (SELECT * FROM ordini WHERE bnumer = ${number} ORDER BY bns)`),
  articles.map((a, i) => `${i + 1}:${a.codart}:${a.pack.toFixed(1)}:0.0`).join(' '));
  assert.equal(sql(term.data, 'SELECT count(*) FROM ordine'), '0');
  assert.deepEqual(term.pageErrors, []);
});

test('a return from the scans to its delivery note, with the goods out of stock', async (t) => {
  const term = await Terminal.start('supplier-return');
  t.after(() => term.close());
  const articles = twoArticles(term.data);
  const year = new Date().getFullYear();
  const qres = (a) => Number(sql(term.data,
    `SELECT ifnull(qres, 0) FROM listi01 WHERE codart = ${a.codart}`));
  const before = articles.map(qres);
  await supplierMenu(term);
  await term.click('quovaf', 'Command3');  // Resi
  await term.click('quova01r', 'Command1');
  await scanAll(term, 'quova02r', articles);
  await term.click('quova02r', 'Command1');

  await term.click('quova01r', 'Command3');  // Confermo Resi
  assert.equal((await term.state()).active, 'cnfordr');
  await term.click('cnfordr', 'Command1');
  assert.equal((await term.dialog()).text, 'DDT - Reso Fornitore creato con successo ');
  await term.answer('ok');
  await term.shot('returned');
  assert.equal(sql(term.data, 'SELECT anno, numero, regis, rtrim(tipodoc) FROM reste'),
    `${year}|1|P|DDTRESFOR`);
  assert.equal(sql(term.data, 'SELECT count(*) FROM resmo'), '2');
  assert.deepEqual(articles.map(qres), articles.map((a, i) => before[i] + a.pack));
  assert.equal(sql(term.data, 'SELECT count(*) FROM resi'), '0');

  // The supplier's note is open: the next return can only be added to it.
  await term.click('quova01r', 'Command1');
  await scanAll(term, 'quova02r', articles.slice(0, 1));
  await term.click('quova02r', 'Command1');
  await term.click('quova01r', 'Command3');
  assert.equal(await term.visible('cnfordr', 'Command1'), false);
  assert.equal(await term.read('cnfordr', 'numulw'), '1');
  await term.click('cnfordr', 'Command2');
  assert.equal((await term.dialog()).text, ' Attenzione !! DDT Reso Fornitore creato con successo ');
  await term.answer('ok');
  assert.equal(sql(term.data, 'SELECT count(*) FROM reste'), '1');
  assert.equal(sql(term.data, `SELECT colli FROM resmo WHERE articoli = ${articles[0].codart}`),
    '2.0', 'the same barcode grows its line');
  assert.deepEqual(term.pageErrors, []);
});
