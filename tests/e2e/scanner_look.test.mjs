// Controls look like what they do, on a portrait tablet: no sideways scrolling, no label on
// its field, plus and minus drawn as glyphs at button size, touchable prompt answers that
// look touchable, and the store's sign on the main screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PORTRAIT, Terminal } from './lib.mjs';
import { openOrderScreen, wedgeScan } from './scanner_lib.mjs';

const box = (term, form, name) => term.control(form, name).boundingBox();

test('the order screen on a portrait tablet', async (t) => {
  const term = await Terminal.start('look-portrait', { viewport: PORTRAIT });
  t.after(() => term.close());
  await term.open();
  // The main screen's picture: the drawn sign, never the word "logo".
  const picture = term.control('quovam', 'Image1');
  if (await picture.isVisible()) {
    assert.notEqual((await picture.innerText()).trim(), 'logo');
    assert.equal(await picture.locator('svg.logo').count(), 1);
  }
  await openOrderScreen(term);
  await term.shot('order-portrait');

  const sideways = await term.page.evaluate(() => {
    const s = document.getElementById('screen');
    return { scroll: s.scrollWidth - s.clientWidth, page: document.documentElement.scrollWidth };
  });
  assert.ok(sideways.scroll <= 0, `screen scrolls sideways by ${sideways.scroll}px`);
  assert.ok(sideways.page <= PORTRAIT.width, `page is ${sideways.page}px wide`);

  for (const [label, field] of [['Label1', 'eanw'], ['Label3', 'quanw'], ['Label6', 'pesoprodottow']]) {
    const l = await box(term, 'quova02', label);
    const f = await box(term, 'quova02', field);
    assert.ok(l.y + l.height <= f.y + 1, `${label} sits on ${field}`);
  }

  for (const [name, glyph] of [['Command2', '+'], ['Command3', '\u2212']]) {
    const b = await box(term, 'quova02', name);
    const g = await term.control('quova02', name).locator('.glyph');
    assert.equal(await g.innerText(), glyph);
    const gb = await g.boundingBox();
    assert.ok(gb.height >= 0.4 * Math.min(b.width, b.height), `${name} glyph too small`);
  }

  // A code not in the archive: the prompt's SI and NO look like buttons.
  await wedgeScan(term, '8000000000001');
  await term.settled();
  assert.equal((await term.state()).active, 'quova02er');
  for (const name of ['Label16', 'Label17']) {
    const el = term.control('quova02er', name);
    assert.equal(await el.getAttribute('data-touchable'), '1');
    assert.equal(await el.evaluate((e) => getComputedStyle(e).borderTopStyle), 'outset');
  }
  assert.equal(await term.control('quova02er', 'Label15').getAttribute('data-touchable'), '0');
  await term.shot('prompt');
  assert.deepEqual(term.pageErrors, []);
});
