// A pre-receipt composed on a tablet and handed to register 2: an article by its EAN, a
// counter article by its "2" price barcode and the demo's scale ticket of three items (the
// last voided on the scale). Then register 2's records, the pre-receipt's mark and the
// ticket file are checked on disk.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(file, query) {
  return execFileSync('sqlite3', ['-separator', '|', file, query]).toString().trim();
}

test('a pre-receipt with an EAN, a price barcode and a scale ticket goes to register 2', async (t) => {
  const term = await Terminal.start('pre-receipts');
  t.after(() => term.close());
  const backOffice = path.join(term.data, 'c', 'zoror', 'dati.sqlite');
  const register = path.join(term.data, 'c', 'casse', 'cassa2.sqlite');
  const ticketFile = path.join(term.data, 'c', 'program files', 'zoror', 'bilance', 'sco10001.dat');
  // An article sold by its barcode and one priced at the counter ("2" + 6 digits).
  const [ean, eanDesc, eanPrice] = sql(backOffice,
    "SELECT rtrim(c.eanare), l.desart, l.przpub FROM codean c " +
    'JOIN listi01 l ON l.codart = c.codare WHERE length(rtrim(c.eanare)) = 13 AND ' +
    "c.eanare NOT LIKE '2%' AND c.eanare NOT LIKE '99%' ORDER BY c.rowid LIMIT 1").split('|');
  const counter = sql(backOffice,
    "SELECT substr(eanare, 1, 7) FROM codean WHERE eanare LIKE '2%' ORDER BY rowid LIMIT 1");
  const priceCode = `${counter}012349`;  // 12,34
  const ticket = sql(backOffice,
    "SELECT rtrim(eanrig) FROM scontrini WHERE eanrig LIKE '99%'");  // the demo's ticket
  assert.ok(existsSync(ticketFile));

  await term.open();
  await term.click('quovam', 'Command3');  // ACCEDI
  await term.click('quovam', 'Command7');  // Scontrini
  assert.equal((await term.state()).active, 'sco01');
  assert.equal(await term.read('sco01', 'operw'), '2', 'the demo holds pre-receipt 1');
  await term.click('sco01', 'descliw');
  await term.type('SIG. VERDI');
  await term.click('sco01', 'Command12');  // Inserisco Articoli
  assert.equal((await term.state()).active, 'sco02');

  // The EAN, two pieces typed on the keypad and "Conferma".
  await term.control('sco02', 'eanw').click();
  await term.scan(ean);
  assert.equal(await term.read('sco02', 'descrw'), eanDesc);
  await term.click('sco02', 'cifraCanc');
  await term.click('sco02', 'cifra2');
  await term.click('sco02', 'Command5');
  // The price barcode and the scale ticket: one piece each, Enter on the quantity.
  await term.scan(priceCode);
  assert.equal(await term.read('sco02', 'Prezzow'), '12,34');
  await term.press('Enter');
  await term.scan(ticket);
  assert.equal(await term.read('sco02', 'Prezzow'), '7,97');
  await term.press('Enter');
  assert.equal(await term.dialog(), null);
  assert.equal(await term.read('sco02', 'totqw'), '4');
  await term.shot('receipt-entry');
  await term.click('sco02', 'Command1');  // Uscita

  // The open pre-receipts, this one, the register panel, register 2.
  await term.click('sco01', 'Command13');
  await term.clickCell('sco03', 'ord', 2, 1);
  assert.equal((await term.state()).active, 'sco04');
  assert.equal(await term.read('sco04', 'operw'), '2');
  assert.equal(await term.read('sco04', 'totqw'), '4');
  await term.click('sco04', 'Command2');
  assert.ok(await term.visible('sco04', 'Frame1'));
  await term.click('sco04', 'Command4');
  assert.equal(await term.dialog(), null, 'no message on success');
  assert.ok(await term.visible('sco04', 'Command9'), '"Scontrino Confermato" shown');
  await term.shot('transferred');

  const price = (v) => Number(v).toString();
  const rows = sql(register,
    'SELECT tiporecord, numcassa, bnumer, bns, rtrim(eanrig), prezzo, quantita, totrig, iva, ' +
    'tipobattuta, bflag2, progressivo FROM movimentiT ORDER BY rowid').split('\n');
  const total = Math.fround(Math.fround(Math.fround(0 + Number(eanPrice) * 2) + 12.34) + 7.97);
  assert.equal(rows.length, 6, rows.join('\n'));
  const fields = rows.map((r) => r.split('|'));
  assert.deepEqual(fields.map((f) => f[3]), ['1', '2', '3', '4', '4', '4'], 'bns');
  assert.deepEqual(fields.map((f) => f[0]), ['13', '2', '2', '2', '2', '2'], 'tiporecord');
  for (const f of fields) {
    assert.deepEqual([f[1], f[2], f[8], f[9], f[10], f[11]], ['2', '2', '10', 'A', 'S', '2']);
  }
  assert.equal(Number(fields[0][5]).toFixed(2), total.toFixed(2), 'header total');
  assert.equal(fields[0][5], fields[0][7], 'header prezzo = totrig');
  assert.deepEqual(fields[1].slice(4, 8), [ean, price(eanPrice), '2.0', price(eanPrice * 2)]);
  assert.deepEqual(fields[2].slice(4, 6), [priceCode, '12.34']);
  // The ticket's items under their own barcodes; the voided one taken off.
  const items = sql(backOffice,
    "SELECT rtrim(eanare) FROM codean WHERE codbil IN ('000100', '000101', '000102') " +
    'ORDER BY codbil').split('\n');
  assert.deepEqual(fields.slice(3).map((f) => f[4]), items);
  assert.deepEqual(fields.slice(3).map((f) => f[5]), ['5.43', '2.54', '-2.89']);
  assert.equal(existsSync(ticketFile), false, 'the ticket file is gone');
  assert.equal(sql(backOffice, "SELECT count(*) FROM scontrini WHERE oper = 2 AND trx <> 'T'"), '0');
  assert.equal(sql(backOffice, "SELECT count(*) FROM scontrini WHERE oper = 1 AND trx = 'P'"), '3');

  // The panel's exit: the open list without this pre-receipt.
  await term.click('sco04', 'Command8');
  assert.equal((await term.state()).active, 'sco03');
  assert.equal(await term.read('sco01', 'operw'), '');
  assert.deepEqual(term.pageErrors, []);
});
