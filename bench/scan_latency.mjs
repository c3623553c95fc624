// Scan latency in Chromium: from the Enter that ends a scan to the frame that shows the
// article's description, over 200 scans on the order screen, with and without 50 ms of
// emulated network latency. Not a test: it prints median and p95 and exits.
//
//   node bench/scan_latency.mjs [scans]      (NEGOZIO_BIN: default build-bench/negozio)
//
// The scanner is simulated as a keyboard wedge (characters 1 ms apart, then Enter). The
// time of the Enter is the key event's own time stamp; the paint is the first animation
// frame in which the description field holds the article's text. After each scan "Annulla"
// clears the screen, so every scan starts from an empty code field.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
process.env.NEGOZIO_BIN ||= path.join(here, '..', 'build-bench', 'negozio');
const { Terminal } = await import('../tests/e2e/lib.mjs');
const { articles, openOrderScreen, wedgeScan } = await import('../tests/e2e/scanner_lib.mjs');

const SCANS = Number(process.argv[2] || 200);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function measure(term, arts, label) {
  const times = [];
  for (let i = 0; i < SCANS; i++) {
    const a = arts[i % arts.length];
    await term.page.evaluate((desart) => {
      window.benchWant = desart;
      window.benchDone = null;
    }, a.desart);
    await wedgeScan(term, a.ean);
    const ms = await term.page.waitForFunction(() => window.benchDone, null, { polling: 'raf' })
      .then((h) => h.jsonValue());
    times.push(ms);
    await term.settled();
    await term.click('quova02', 'Command13');
  }
  times.sort((x, y) => x - y);
  const median = percentile(times, 50);
  const p95 = percentile(times, 95);
  console.log(`${label}: scans ${SCANS}, median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms,` +
    ` max ${times[times.length - 1].toFixed(1)} ms`);
}

const term = await Terminal.start('bench-scan-latency');
try {
  await term.page.addInitScript(() => {
    // The Enter's time stamp, taken before the page handles it.
    window.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') window.benchEnter = e.timeStamp;
    }, true);
    const frame = (t) => {
      const el = document.querySelector('[data-form="quova02"][data-control="descrw"]');
      if (window.benchWant && !window.benchDone && el && el.value.trim() === window.benchWant) {
        window.benchDone = t - window.benchEnter;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await openOrderScreen(term);
  const arts = articles(term.data, 50);
  await measure(term, arts, 'no emulated latency');
  const cdp = await term.context.newCDPSession(term.page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 50, downloadThroughput: -1, uploadThroughput: -1 });
  await measure(term, arts, '50 ms emulated latency');
} finally {
  await term.close();
}
