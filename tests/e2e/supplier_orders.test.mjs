// A supplier order followed up on a tablet: the order found in the list by its supplier's
// name, the goods of one line scanned and received with 3 packages of 6, the labels looked at in the preview and
// printed on a label printer that listens on loopback (raw TCP, as on port 9100), which
// must get three identical labels carrying the 34-character barcode data.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';
import { Terminal } from './lib.mjs';

function sql(store, query) {
  return execFileSync('sqlite3', ['-separator', '|', path.join(store, 'c', 'zoror/dati.sqlite'), query])
    .toString().trim();
}

// Records the bytes of every connection, one job each.
async function labelPrinter() {
  const jobs = [];
  const server = net.createServer((socket) => {
    const parts = [];
    socket.on('data', (d) => parts.push(d));
    socket.on('end', () => jobs.push(Buffer.concat(parts).toString('latin1')));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { jobs, port: server.address().port, close: () => server.close() };
}

// The grid row whose column 1 reads `value` (the first window of rows is enough here).
async function rowOf(term, form, value) {
  const grid = (await term.state()).forms.find((f) => f.name === form)
    .controls.find((c) => c.name === 'ord').grid;
  const i = grid.cells.findIndex((r) => r[1] === value);
  assert.ok(i >= 0, `${form}: ${value} in ${JSON.stringify(grid.cells)}`);
  return i + grid.first;
}

async function until(check, what) {
  for (let i = 0; i < 100; i += 1) {
    if (check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`timed out waiting for ${what}`);
}

test('a supplier order received line by line and labelled on the label printer', async (t) => {
  const term = await Terminal.start('supplier-orders');
  const printer = await labelPrinter();
  t.after(async () => {
    await term.close();
    printer.close();
  });
  // Order 1 of the demo store, its first line packed by 6.
  sql(term.data, 'UPDATE ordini SET imballo = 6 WHERE bnumer = 1 AND bns = 1');
  const supplier = sql(term.data, 'SELECT rtrim(dscfornitore) FROM testao WHERE numero = 1');
  const [ean, codart] = sql(term.data,
    'SELECT rtrim(eanrig), articoli FROM ordini WHERE bnumer = 1 AND bns = 1').split('|');
  writeFileSync(path.join(term.data, 'negozio.ini'),
    `etichette.stampante = tcp 127.0.0.1:${printer.port}\n`);

  await term.open();
  await term.click('quovam', 'Command6');  // ALTRI
  await term.clickCell('quovam', 'Grid1', 1, 2);
  await term.click('quovam', 'Command8');
  await term.click('quovaf', 'Command1');  // Ordini Fornitori
  await term.click('mirt07', 'Command2');  // Ordini in corso
  assert.equal((await term.state()).active, 'mirt08');

  // Every supplier's open orders from the name typed on.
  await term.control('mirt08', 'ricw').click();
  await term.type(supplier.slice(0, 6));
  await new Promise((r) => setTimeout(r, 800));  // the page sends the text after a pause
  await term.settled();
  await term.clickCell('mirt08', 'ord', await rowOf(term, 'mirt08', '1'), 1);
  await term.click('mirt08', 'Command5');
  assert.equal((await term.state()).active, 'mirt10');
  assert.equal(await term.read('mirt10', 'numerow'), '1');
  await term.shot('order');

  // The goods of line 1 scanned on the order open their line: 3 packages of 6 are 18 units.
  assert.equal((await term.state()).focus, 'mirt10.eanw');
  await term.scan(ean);
  assert.equal((await term.state()).active, 'mirt09');
  assert.equal(await term.read('mirt09', 'codicew'), codart);
  await term.control('mirt09', 'collicw').click();
  await term.type('3');
  await term.press('Enter');
  assert.equal(await term.read('mirt09', 'quanciw'), '18');
  await term.shot('received');
  await term.press('Enter');
  assert.equal((await term.state()).active, 'mirt10');
  assert.equal(sql(term.data, 'SELECT bflag1, collic, quanci FROM ordini WHERE bnumer = 1 AND bns = 1'),
    'C|3.0|18.0');

  // The preview: a picture of the label from the job text, then the printer.
  await term.click('mirt10', 'Command3');
  assert.ok(await term.visible('mirt10', 'anteprima'));
  const src = await term.control('mirt10', 'Image1').locator('img').getAttribute('src');
  assert.match(src, /^data:image\/svg\+xml;base64,/);
  const svg = Buffer.from(src.split(',')[1], 'base64').toString();
  assert.match(svg, /MIRTO SRL/);
  assert.ok(await term.control('mirt10', 'Image1').locator('img')
    .evaluate((img) => img.complete && img.naturalWidth > 0), 'the picture is drawn');
  assert.match(await term.read('mirt10', 'Label5'), /^Etichetta 1 di \d+/);
  await term.shot('preview');
  await term.click('mirt10', 'Command6');  // Stampa
  assert.equal((await term.dialog()).text, 'Le etichette sono state stampate ....');
  await term.answer('ok');
  assert.equal(await term.visible('mirt10', 'anteprima'), false);

  const lines = Number(sql(term.data, 'SELECT count(*) FROM ordini WHERE bnumer = 1'));
  await until(() => printer.jobs.length === lines, `${lines} jobs`);
  const data = `${ean.padEnd(20)}0001001${'0000000'}`;
  assert.equal(data.length, 34);
  const job = printer.jobs.find((j) => j.includes(`"${data}"`));
  assert.ok(job, 'the received line has its job');
  const labels = job.split('P1\r\n').filter((l) => l);
  assert.equal(labels.length, 3);
  assert.ok(labels.every((l) => l === labels[0]), 'three identical labels');
  assert.ok(labels[0].includes(`\r\nB100,10,0,1,3,3,300,B,"${data}"\r\n`));
  assert.ok(labels[0].includes(`\r\nA350,410,0,2,1,1,N,"${codart}"\r\n`));
  assert.equal(labels[0].split('\r\n').length, 27);
  assert.deepEqual(term.pageErrors, []);
});
