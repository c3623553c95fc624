// Helpers of the scanner tests: a keyboard-wedge scanner (a code typed 1 ms apart, then
// Enter), a person at the keyboard (keys 90 ms apart), the articles of the demo store and the
// order lines the terminal wrote, compared with what was sent.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const terminalDb = (store) => path.join(store, 'c', 'vovezavazud', 'dati.sqlite');

function sql(store, statement) {
  return execFileSync('sqlite3', ['-separator', '|', terminalDb(store), statement])
    .toString().trim().split('\n').filter((l) => l)
    .map((l) => l.split('|'));
}

// `n` articles with a 13-digit barcode: {ean, codart, desart}.
export function articles(store, n) {
  return sql(store,
    "SELECT rtrim(c.eanare), a.codart, rtrim(a.desart) FROM codean c JOIN articolo a " +
    "ON a.codart = c.codare WHERE c.eanare GLOB '8[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]" +
    "[0-9][0-9][0-9][0-9]*' GROUP BY a.codart ORDER BY a.codart LIMIT " + n)
    .map(([ean, codart, desart]) => ({ ean, codart: Number(codart), desart }));
}

// The order lines of terminal TERM2, in the order they were written.
export function orderLines(store) {
  return sql(store, 'SELECT rtrim(eanrig), codcasa, colli, rtrim(descrizione) FROM ordine2 ' +
    'ORDER BY nseq')
    .map(([ean, codart, colli, desart]) => ({ ean, codart: Number(codart), colli: Number(colli),
      desart }));
}

// The wedge scanner: 1 ms between keys, as hand scanners type.
export async function wedgeScan(term, code) {
  await term.page.keyboard.type(code, { delay: 1 });
  await term.page.keyboard.press('Enter');
}

// A person typing on a keyboard.
export async function typeByHand(term, text) {
  await term.page.keyboard.type(text, { delay: 90 });
}

// Compares what was sent with what was written, line by line: {ean, quantity, article}.
// Reports the faults by kind so a failure says what went wrong.
export function assertLines(store, sent) {
  const written = orderLines(store);
  const faults = { lost: 0, extra: 0, mismatched: [] };
  if (written.length < sent.length) faults.lost = sent.length - written.length;
  if (written.length > sent.length) faults.extra = written.length - sent.length;
  sent.forEach((s, i) => {
    const w = written[i];
    if (!w) return;
    if (w.ean !== s.ean || w.colli !== s.quantity || w.codart !== s.codart ||
        w.desart !== s.desart) {
      faults.mismatched.push({ line: i + 1, sent: s, written: w });
    }
  });
  assert.deepEqual(faults, { lost: 0, extra: 0, mismatched: [] });
}

// From the main menu to an empty store order on the order screen.
export async function openOrderScreen(term) {
  await term.open();
  await term.click('quovam', 'Command3');
  await term.click('quovam', 'Command12');
  // The order needs its customer, typed on the letter keyboard of the order menu.
  await term.click('quova01', 'descliw');
  for (const k of ['tastoB', 'tastoA', 'tastoR', 'tastoFatto']) await term.click('quova01', k);
  await term.click('quova01', 'Command2');
  assert.equal((await term.state()).active, 'quova02');
}
