// Two tablets of one store on one server, each logged in with its own terminal account: each
// builds its order in its own table, and a third tablet logging in as one of them takes that
// terminal over, where it was left, while the first is told so on its login form.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', 'vovezavazud', 'dati.sqlite'),
    query]).toString().trim();
}

// Two ordinary articles of the demo store.
function twoArticles(store) {
  return sql(store, "SELECT rtrim(c.eanare), rtrim(a.codafo) FROM codean c JOIN articolo a " +
    "ON a.codart = c.codare WHERE c.eanare GLOB '8*' ORDER BY a.codart LIMIT 2")
    .split('\n').map((r) => { const [ean, codafo] = r.split('|'); return { ean, codafo }; });
}

async function orderLine(term, customer, ean, colli) {
  await term.click('quovam', 'Command3');
  await term.click('quovam', 'Command12');
  await term.control('quova01', 'descliw').fill(customer);
  await term.click('quova01', 'Command2');
  assert.equal((await term.state()).active, 'quova02');
  await term.control('quova02', 'eanw').click();
  await term.scan(ean);
  await term.click('quova02', 'quanw');
  await term.click('quova02', `cifra${colli}`);
  await term.click('quova02', 'cifraFatto');
  await term.click('quova02', 'Command5');
  assert.equal(await term.read('quova02', 'totqw'), '1');
}

test('two tablets, two accounts, two order tables; a third device takes one over', async (t) => {
  const a = await Terminal.start('tablets-term2', { accounts: [['TERM2', '2222'], ['TERM3', '3333']] });
  t.after(() => a.close());
  const b = await a.another('tablets-term3');
  t.after(() => b.close());

  // A wrong PIN first: the form says so and stays.
  await a.page.goto(a.url);
  await a.page.waitForSelector('#login-form', { state: 'visible' });
  await a.page.fill('#login-terminal', 'term2');
  await a.page.fill('#login-pin', '9999');
  await a.page.click('#login-submit');
  await a.page.waitForFunction(
    () => document.getElementById('login-message').textContent === 'Terminale o PIN errato');
  await a.shot('wrong-pin');

  await a.loginAs('term2', '2222');
  await b.loginAs('TERM3', '3333');
  assert.match(await a.titleBar(), /OP\. TERM2$/);
  assert.match(await b.titleBar(), /OP\. TERM3$/);

  const [x, y] = twoArticles(a.data);
  await orderLine(a, 'PRIMO', x.ean, 2);
  await orderLine(b, 'SECONDO', y.ean, 5);
  await a.shot('term2-line');
  await b.shot('term3-line');
  assert.equal(sql(a.data, 'SELECT rtrim(eanrig), colli FROM ordine2'), `${x.ean}|2.0`);
  assert.equal(sql(a.data, 'SELECT rtrim(eanrig), colli FROM ordine3'), `${y.ean}|5.0`);

  // A reload finds the screen as it was.
  await a.page.reload();
  await a.page.waitForSelector('.form');
  await a.settled();
  assert.equal((await a.state()).active, 'quova02');
  assert.equal(await a.read('quova02', 'totqw'), '1');

  // Another device logs in as TERM3: it finds TERM3's order screen; the first tablet is told.
  const c = await a.another('tablets-term3-again');
  t.after(() => c.close());
  await c.loginAs('TERM3', '3333');
  assert.equal((await c.state()).active, 'quova02');
  assert.equal(await c.read('quova02', 'totqw'), '1');
  await b.page.keyboard.type('8');  // the next touch of the first TERM3 tablet
  await b.control('quova02', 'Command1').click();
  await b.page.waitForSelector('#login-form', { state: 'visible' });
  assert.match(await b.page.textContent('#login-message'),
    /Il terminale TERM3 è stato aperto su un altro dispositivo/);
  await b.shot('taken-over');
  // Taken back: the screen as the other device left it, the touch refused meanwhile dropped.
  await b.page.fill('#login-pin', '3333');
  await b.page.click('#login-submit');
  await b.page.waitForSelector('#login', { state: 'hidden' });
  await b.settled();
  assert.equal((await b.state()).active, 'quova02');
  assert.equal(await b.read('quova02', 'totqw'), '1');
  assert.deepEqual([...a.pageErrors, ...b.pageErrors, ...c.pageErrors], []);
});
