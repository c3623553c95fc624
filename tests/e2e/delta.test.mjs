// The page's answers-that-carry-only-what-changed (web/delta.js, run in node): a patch gives
// the new state without touching the one drawn before, and every control it did not change
// is the very object of the previous state, which is how the page knows what to redraw.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = readFileSync(path.join(here, '..', '..', 'web', 'delta.js'), 'utf8');

function delta() {
  const sandbox = { window: {}, console: { warn() {} } };
  vm.runInNewContext(source, sandbox);
  return sandbox.window.negozioDelta;
}

const whole = () => ({
  sent: 1,
  focus: 'f.ean',
  forms: [
    { name: 'm', controls: [{ name: 'logo', text: '' }] },
    { name: 'f', controls: [{ name: 'ean', text: '' }, { name: 'desc', text: '' },
      { name: 'qty', text: '', font: { size: 10 } }] },
  ],
});

test('a patch changes copies: the previous state stays as drawn, untouched parts are shared', () => {
  const d = delta();
  const first = d.take(whole());
  const before = JSON.stringify(first);
  const next = d.take({ base: 1, sent: 2, patch: [
    { op: 'replace', path: '/focus', value: 'f.qty' },
    { op: 'replace', path: '/forms/1/controls/0/text', value: '8001234567895' },
    { op: 'replace', path: '/forms/1/controls/1/text', value: 'PASTA 500G' },
    { op: 'replace', path: '/forms/1/controls/2/font/size', value: 12 },
  ] });
  assert.equal(JSON.stringify(first), before);
  assert.equal(next.focus, 'f.qty');
  assert.equal(next.forms[1].controls[1].text, 'PASTA 500G');
  assert.equal(next.forms[1].controls[2].font.size, 12);
  assert.equal(d.have(), 2);
  assert.equal(next.forms[0], first.forms[0], 'an untouched form is the same object');
  for (const i of [0, 1, 2]) {
    assert.notEqual(next.forms[1].controls[i], first.forms[1].controls[i], `control ${i} changed`);
  }
  // Several operations on one control copy it once; the next patch starts from the new state.
  const third = d.take({ base: 2, sent: 3, patch: [
    { op: 'replace', path: '/forms/1/controls/0/text', value: '' },
  ] });
  assert.equal(third.forms[1].controls[1], next.forms[1].controls[1]);
  assert.equal(third.forms[1].controls[0].text, '');
  assert.equal(next.forms[1].controls[0].text, '8001234567895');
});

test('a patch that does not fit what is held asks for the whole state', () => {
  const cases = [
    ['another base', { base: 7, sent: 8, patch: [] }],
    ['a path that is not there', { base: 1, sent: 2,
      patch: [{ op: 'replace', path: '/forms/5/controls/0/text', value: 'x' }] }],
    ['an index past the end', { base: 1, sent: 2,
      patch: [{ op: 'add', path: '/forms/1/controls/9', value: {} }] }],
    ['an unknown operation', { base: 1, sent: 2,
      patch: [{ op: 'move', path: '/focus', value: 'x' }] }],
  ];
  for (const [what, answer] of cases) {
    const d = delta();
    const first = d.take(whole());
    const before = JSON.stringify(first);
    assert.equal(d.take(answer), null, what);
    assert.equal(JSON.stringify(first), before, `${what}: the state drawn is untouched`);
  }
});
