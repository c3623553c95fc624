// The page's scanner detector alone (web/scanner.js, run in node): which key sequences are
// one scan and which are typing, by the pace of their keys. No browser needed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.join(here, '..', '..', 'web', 'scanner.js'), 'utf8');

function detector() {
  const sandbox = { window: {}, setTimeout, clearTimeout };
  vm.runInNewContext(source, sandbox);
  const seen = [];
  const d = sandbox.window.NegozioScanner.create({
    onKey: (k) => seen.push(`key ${k}`),
    onScan: (code) => seen.push(`scan ${code}`),
  });
  return { d, seen };
}

// `keys`: [key, time in ms]; what the detector passed on, and whether it took the last key.
function feed(keys) {
  const { d, seen } = detector();
  let taken = true;
  for (const [k, at] of keys) {
    taken = d.key(k, at);
    if (!taken) seen.push(`own ${k}`);
  }
  d.release();
  return seen;
}

const burst = (code, start = 0, step = 2) => [...code].map((c, i) => [c, start + i * step]);

test('bursts ended by Enter are scans; typing stays typing, in order', () => {
  const ean = '8001234567895';
  const cases = [
    { name: 'wedge scan, 2 ms apart', keys: [...burst(ean), ['Enter', 26]],
      seen: [`scan ${ean}`] },
    { name: 'two scans back to back', keys: [...burst(ean), ['Enter', 26],
      ...burst('8009001000001', 30), ['Enter', 56]],
    seen: [`scan ${ean}`, 'scan 8009001000001'] },
    { name: 'a quantity typed by hand', keys: [['1', 0], ['2', 150], ['Enter', 300]],
      seen: ['key 1', 'key 2', 'own Enter'] },
    { name: 'three quick keys are not a scan', keys: [...burst('123'), ['Enter', 6]],
      seen: ['key 1', 'key 2', 'key 3', 'own Enter'] },
    { name: 'typing, then a scan', keys: [['5', 0], ...burst(ean, 200), ['Enter', 226]],
      seen: ['key 5', `scan ${ean}`] },
    { name: 'a burst without Enter is typing', keys: burst('ABCDEF'),
      seen: ['key A', 'key B', 'key C', 'key D', 'key E', 'key F'] },
    { name: 'Backspace ends a burst as typing', keys: [...burst('ABCD'), ['Backspace', 8]],
      seen: ['key A', 'key B', 'key C', 'key D', 'own Backspace'] },
    { name: 'too slow on average to be a scanner',
      keys: [...burst('12345', 0, 60), ['Enter', 300]],
      seen: ['key 1', 'key 2', 'key 3', 'key 4', 'key 5', 'own Enter'] },
  ];
  for (const c of cases) assert.deepEqual(feed(c.keys), c.seen, c.name);
});

test('held keys are released as typing after a pause', async () => {
  const { d, seen } = detector();
  d.key('7', performance.now());
  assert.deepEqual(seen, []);
  assert.equal(d.pending(), true);
  await new Promise((r) => setTimeout(r, 150));
  assert.deepEqual(seen, ['key 7']);
  assert.equal(d.pending(), false);
});
