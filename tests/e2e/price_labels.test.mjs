// A price change and a label selection on a tablet: from the labels menu the operator scans an
// article whose pack barcode carries a price of its own, types a markup of 30 % on the keypad
// and confirms; the price list, every barcode of the article and the register of price changes
// are checked in the back office. After clearing the selection, the operator marks two other
// articles (one scanned, one by its code with 5 labels, looking at its price on the way) and
// sees the count of marked rows.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, sub, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', sub), query])
    .toString().trim();
}

// The price from a markup on a cost, both in cents: the product to 1/100 of a cent, the price
// to the cent (halves to even), then to 5 cents by its last digit.
function priceFromMarkup(costCents, markup) {
  const exact = costCents * 100 + costCents * markup;  // hundredths of a cent
  let cents = Math.floor(exact / 100);
  const rest = exact % 100;
  if (rest > 50 || (rest === 50 && cents % 2 === 1)) cents += 1;
  const d = cents % 10;
  if (d === 1 || d === 2) cents -= d;
  else if (d === 3 || d === 4) cents += 5 - d;
  else if (d === 6 || d === 7) cents -= d - 5;
  else if (d === 8 || d === 9) cents += 10 - d;
  return cents;
}

const euros = (cents) => `${Math.floor(cents / 100)},${String(cents % 100).padStart(2, '0')}`;

test('a price changed by markup, then two articles marked for labels', async (t) => {
  const term = await Terminal.start('price-labels');
  t.after(() => term.close());
  const backOffice = 'zoror/dati.sqlite';
  // An article without offer whose "A" barcode has a price of its own, scanned by that barcode.
  const [codart, ean] = sql(term.data, backOffice,
    "SELECT l.codart, rtrim(c.eanare) FROM listi01 l JOIN codean c ON c.codare = l.codart " +
    "WHERE c.aggi = 'A' AND l.przsal IS NULL AND CAST(l.ivart AS INTEGER) < 50 " +
    'AND length(rtrim(c.eanare)) = 13 ORDER BY l.codart LIMIT 1').split('|');
  const oldPrice = sql(term.data, backOffice, `SELECT przpub FROM listi01 WHERE codart = ${codart}`);
  // Two other articles of one 13-digit barcode each.
  const others = sql(term.data, backOffice,
    "SELECT c.codare, rtrim(c.eanare) FROM codean c JOIN listi01 l ON l.codart = c.codare " +
    `WHERE length(rtrim(c.eanare)) = 13 AND c.codare <> ${codart} AND c.codare IN ` +
    '(SELECT codare FROM codean GROUP BY codare HAVING count(*) = 1) ORDER BY c.codare LIMIT 2')
    .split('\n').map((r) => r.split('|'));
  assert.ok(codart && ean && others.length === 2, 'the demo store has the articles');

  await term.open();
  await term.click('quovam', 'Command3');  // ACCEDI
  await term.click('quovam', 'Command2');  // Frontalini
  assert.equal((await term.state()).active, 'quova07');

  // ---- the price change ----
  await term.click('quova07', 'Command4');  // Controllo/Modifica Prezzi
  assert.equal((await term.state()).active, 'quova08b');
  await term.control('quova08b', 'eanw').click();
  await term.scan(ean);
  assert.equal(await term.dialog(), null);
  assert.equal((await term.state()).focus, 'quova08b.ricaw');
  assert.notEqual(await term.read('quova08b', 'descrw'), '');
  const cost = await term.read('quova08b', 'costow');
  const costCents = Math.round(Number(cost.replace(/\./g, '').replace(',', '.')) * 100);
  const expected = priceFromMarkup(costCents, 30);

  await term.click('quova08b', 'ricaw');  // empties the markup, the keypad comes up
  assert.ok(await term.visible('quova08b', 'tastiera'));
  await term.click('quova08b', 'cifra3');
  await term.click('quova08b', 'cifra0');
  assert.equal(await term.read('quova08b', 'nuovopvw'), euros(expected));
  assert.equal(expected % 5, 0);
  await term.shot('markup-typed');
  await term.click('quova08b', 'Command5');  // Conferma
  assert.equal(await term.dialog(), null, 'saved without a message');
  assert.equal(await term.read('quova08b', 'descrw'), '');

  const price = (expected / 100).toString();
  assert.equal(sql(term.data, backOffice,
    `SELECT przpub, ricart FROM listi01 WHERE codart = ${codart}`), `${price}|30.0`);
  // Every barcode of the article is marked; the "A" one carries the new price for its pack.
  const rows = sql(term.data, backOffice,
    'SELECT flagean, aggi, prezzo, pezzix, prezzox FROM codean ' +
    `WHERE codare = ${codart} ORDER BY eanare`).split('\n').map((r) => r.split('|'));
  assert.ok(rows.length >= 2);
  for (const [flag, aggi, prezzo, pezzix, prezzox] of rows) {
    assert.equal(flag, 'S');
    if (aggi === 'A') {
      assert.equal(Number(prezzo), expected / 100);
      assert.equal(Math.round(Number(prezzox) * 100), Math.round(Number(pezzix) * expected));
    }
  }
  assert.equal(sql(term.data, backOffice,
    'SELECT codart, prezzoprec, prezzonuovo, modo, length(dataora) FROM variazioniprezzi'),
  `${codart}|${oldPrice}|${price}|R|19`);
  assert.match(sql(term.data, backOffice, 'SELECT terminale FROM variazioniprezzi'), /^TERM2/i);
  await term.click('quova08b', 'Command1');  // Uscita
  assert.equal((await term.state()).active, 'quova07');

  // ---- the label selection ----
  await term.click('quova07', 'Command5');  // Annullo selezione: the price change's marks go
  await term.click('quova07', 'Command2');  // Inserisco Articoli
  assert.equal((await term.state()).active, 'quova08');
  assert.equal(await term.read('quova08', 'totqw'), '0');

  const [[, firstEan], [secondCode]] = others;
  await term.control('quova08', 'eanw').click();
  await term.scan(firstEan);  // marked at once, one label
  assert.equal(await term.dialog(), null);
  assert.equal(await term.read('quova08', 'totqw'), '1');
  assert.equal(await term.read('quova08', 'eanw'), '');

  await term.click('quova08', 'codcasaw');
  await term.type(secondCode);
  await term.press('Enter');
  assert.equal((await term.state()).focus, 'quova08.quanw');
  const shownPrice = await term.read('quova08', 'Prezzow');
  assert.notEqual(shownPrice, '');
  await term.dblclick('quova08', 'Prezzow');  // the price change, on this article
  assert.equal((await term.state()).active, 'quova08b');
  assert.equal(await term.read('quova08b', 'Prezzow'), shownPrice);
  await term.click('quova08b', 'Command1');
  assert.equal((await term.state()).active, 'quova08');
  await term.click('quova08', 'quanw');
  await term.type('5');
  await term.press('Enter');
  assert.equal(await term.dialog(), null);
  assert.equal(await term.read('quova08', 'totqw'), '2');
  await term.shot('two-marked');
  assert.equal(sql(term.data, backOffice,
    "SELECT codare, neti FROM codean WHERE flagean = 'S' AND sta_eti = 'S' ORDER BY taglia"),
  `${others[0][0]}|1.0\n${secondCode}|5.0`);
  assert.deepEqual(term.pageErrors, []);
});
