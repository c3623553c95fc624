// A store order built on a tablet: the customer typed on the on-screen letter keyboard, an
// article scanned as a keyboard-wedge scanner sends it, the quantity typed on the keypad and
// confirmed, then an article found by part of its description and picked from the results.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

// An ordinary article of the demo store, read from the terminal's own files.
function anArticle(store) {
  const db = path.join(store, 'c', 'vovezavazud', 'dati.sqlite');
  const row = execFileSync('sqlite3', ['-separator', '|', db,
    "SELECT rtrim(c.eanare), a.desart FROM codean c JOIN articolo a ON a.codart = c.codare " +
    "WHERE c.eanare GLOB '8*' ORDER BY a.codart LIMIT 1"]).toString().trim();
  const [ean, desart] = row.split('|');
  return { ean, desart };
}

async function pressKeys(term, form, keys) {
  for (const k of keys) await term.click(form, k);
}

test('customer, scan, keypad quantity, confirm, description search', async (t) => {
  const term = await Terminal.start('order-entry');
  t.after(() => term.close());
  await term.open();
  await term.click('quovam', 'Command3');
  await term.click('quovam', 'Command12');

  // The customer on the letter keyboard of the order menu.
  await term.click('quova01', 'descliw');
  assert.equal(await term.visible('quova01', 'tastiera'), true, 'letter keyboard shown');
  await term.click('quova01', 'tastoCanc');  // an empty field stays empty
  await pressKeys(term, 'quova01', ['tastoR', 'tastoO', 'tastoS', 'tastoS', 'tastoI', 'tastoSpazio',
    'tastoM', 'tastoA', 'tastoR', 'tastoI', 'tastoO']);
  await term.shot('customer-typed');
  await term.click('quova01', 'tastoFatto');
  assert.equal(await term.read('quova01', 'descliw'), 'ROSSI MARIO');
  assert.equal(await term.visible('quova01', 'tastiera'), false, 'keyboard hidden');

  await term.click('quova01', 'Command2');
  assert.equal((await term.state()).active, 'quova02');
  await term.shot('order-screen');

  // A scanner types the code in a burst and ends it with Enter.
  const art = anArticle(term.data);
  await term.control('quova02', 'eanw').click();
  await term.scan(art.ean);
  assert.equal((await term.read('quova02', 'descrw')).trim(), art.desart.trim());
  assert.match(await term.read('quova02', 'Prezzow'), /^\d{1,3}(\.\d{3})*,\d{2}$/);
  assert.match(await term.read('quova02', 'margw'), /\d,\d{2}/);
  await term.shot('article-scanned');

  await term.click('quova02', 'quanw');
  assert.equal(await term.visible('quova02', 'tastiera'), true, 'keypad shown');
  await pressKeys(term, 'quova02', ['cifra3', 'cifraFatto']);
  assert.equal(await term.read('quova02', 'quanw'), '3');
  await term.click('quova02', 'Command5');
  assert.equal(await term.read('quova02', 'totqw'), '1');
  await term.shot('line-confirmed');

  // Part of a description on the letter keys, then a touch on a result.
  await term.click('quova02', 'descrw');
  await term.control('quova02', 'descrw').fill('');
  const part = art.desart.trim().split(/\s+/)[0].slice(0, 4);
  await pressKeys(term, 'quova02', [...part].map((ch) => `tasto${ch}`));
  await term.click('quova02', 'tastoCerca');
  assert.equal(await term.visible('quova02', 'Frame1'), true, 'results shown');
  await term.shot('search-results');
  const first = await term.control('quova02', 'ord')
    .locator('.cell[data-row="1"][data-col="2"]').innerText();
  assert.ok(first.includes(part), `${first} contains ${part}`);
  await term.clickCell('quova02', 'ord', 1, 2);
  assert.equal(await term.visible('quova02', 'Frame1'), false, 'results closed');
  assert.equal((await term.read('quova02', 'descrw')).trim(), first.trim());
  assert.notEqual((await term.read('quova02', 'eanw')).trim(), '');
  await term.shot('article-picked');
  assert.deepEqual(term.pageErrors, []);
});
