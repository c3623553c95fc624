// Scan latency in Chromium: from the Enter that ends a scan to the frame that shows the
// article's description, over 200 scans on the order screen, with and without 50 ms of
// emulated network latency. Not a test: it prints median and p95 and exits.
//
//   node bench/scan_latency.mjs [scans]      (NEGOZIO_BIN: default build-bench/negozio)
//
// With NEGOZIO_REF_BIN set to another build (the page as it was, say) both run side by side,
// each in its own browser on its own store, scan for scan in turn: the noise of a shared
// machine then falls on both alike, and the figures are printed for each.
//
// The scanner is simulated as a keyboard wedge (characters 1 ms apart, then Enter). The
// time of the Enter is the key event's own time stamp. The description counts as painted
// when the browser has rendered the frame that shows it: the moment the page writes it into
// its field an animation frame is asked for (the write itself asks for that same frame), and
// a message posted from that frame is handled once its style, layout, paint and hand-over to
// the compositor are done; its arrival is the time taken. No frame is asked for before the
// write, so the measure does not make the browser draw more often than the page alone would.
// After each scan "Annulla" clears the screen, so every scan starts from an empty code field.
//
// Besides median and p95 it prints where the time goes, as medians: the request leaving the
// page, its answer received (resource timing), the description written into its field.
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

// One scan on `term` and the time it took, as the page's watch reported it.
async function scanOnce(term, a) {
  await term.page.evaluate((desart) => {
    window.benchWatch(document.querySelector('[data-form="quova02"][data-control="descrw"]'));
    performance.clearResourceTimings();
    window.benchWant = desart;
    window.benchSeen = false;
    window.benchDone = null;
  }, a.desart);
  await wedgeScan(term, a.ean);
  const run = await term.page.waitForFunction(() => window.benchDone, null, { polling: 50 })
    .then((h) => h.jsonValue(), async (err) => {
      const screen = await term.page.evaluate(() => ({
        focus: document.activeElement && document.activeElement.dataset.control,
        text: document.activeElement && document.activeElement.value,
        description: document.querySelector('[data-control="descrw"]')?.value,
        dialog: document.getElementById('overlay').hidden ? null
          : document.getElementById('dialog-text').textContent,
      }));
      throw new Error(`${term.name}: no description for ${a.ean} (${a.desart}): ` +
        `${JSON.stringify(screen)}\n${err.message}`);
    });
  await term.settled();
  await term.page.evaluate(() => { window.benchWant = null; });
  await term.click('quova02', 'Command13');
  return run;
}

async function measure(builds, label) {
  const runs = builds.map(() => []);
  for (let i = 0; i < SCANS; i++) {
    for (const [b, { term, arts }] of builds.entries()) {
      runs[b].push(await scanOnce(term, arts[i % arts.length]));
    }
  }
  for (const [b, { name }] of builds.entries()) report(runs[b], `${name}${label}`);
}

function report(runs, label) {
  const pick = (k) => runs.map((r) => r[k]).sort((x, y) => x - y);
  const times = pick('painted');
  const median = percentile(times, 50);
  const p95 = percentile(times, 95);
  console.log(`${label}: scans ${SCANS}, median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms,` +
    ` max ${times[times.length - 1].toFixed(1)} ms`);
  const med = (k) => percentile(pick(k), 50).toFixed(1);
  console.log(`  medians after the Enter: request sent ${med('sent')} ms, answer received` +
    ` ${med('answered')} ms, description written ${med('written')} ms`);
}

// Watches the description field of the order screen: see the top of this file.
function watchScript() {
  window.benchWatch = (el) => {
    if (el.benchWatched) return;
    el.benchWatched = true;
    const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
    Object.defineProperty(el, 'value', {
      get() { return value.get.call(this); },
      set(v) {
        value.set.call(this, v);
        const want = window.benchWant;
        if (!want || window.benchSeen || String(v).trim() !== want) return;
        window.benchSeen = true;
        const enter = window.benchEnter;
        const written = performance.now() - enter;
        requestAnimationFrame(() => {
          const ch = new MessageChannel();
          ch.port1.onmessage = () => {
            const painted = performance.now() - enter;
            const ev = performance.getEntriesByType('resource')
              .find((r) => r.name.includes('/api/event') && r.startTime >= enter);
            window.benchDone = { painted, written, sent: ev ? ev.startTime - enter : NaN,
              answered: ev ? ev.responseEnd - enter : NaN };
          };
          ch.port2.postMessage(0);
        });
      },
    });
  };
  // The Enter's own time stamp, taken before the page handles it.
  window.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && window.benchWant && !window.benchSeen) {
      window.benchEnter = e.timeStamp;
    }
  }, true);
}

async function open(name, bin) {
  const term = await Terminal.start(`bench-scan-latency${name ? `-${name}` : ''}`, { bin });
  await term.page.addInitScript(watchScript);
  await openOrderScreen(term);
  return { name: name ? `${name}: ` : '', term, arts: articles(term.data, 50) };
}

const builds = [];
try {
  const ref = process.env.NEGOZIO_REF_BIN;
  builds.push(await open(ref ? 'this build' : '', process.env.NEGOZIO_BIN));
  if (ref) builds.push(await open('reference', ref));
  await measure(builds, 'no emulated latency');
  for (const { term } of builds) {
    const cdp = await term.context.newCDPSession(term.page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 50, downloadThroughput: -1, uploadThroughput: -1 });
  }
  await measure(builds, '50 ms emulated latency');
} finally {
  for (const { term } of builds) await term.close();
}
