// The store's Wi-Fi drops in the cold room and behind shelving. A request that cannot reach
// the server is sent again, unchanged (an event keeps its sequence number, so the server
// ignores one it has already applied), until it gets through; meanwhile the page says at
// once that it is offline and keeps what the operator does, in order. After a longer loss
// it says so plainly, with how much is waiting, and lets the operator retry at once or
// give up what waits; nothing is thrown away unless the operator chooses it.
'use strict';

window.NegozioOffline = (() => {
  // A loss longer than this is told plainly (the browser tests shorten it).
  const LONG_MS = window.negozioLongLossMs || 30000;
  const TIMEOUT_MS = 15000;  // a request without an answer by then is sent again
  let since = 0;             // start of the current loss (0: online)
  let wake = null;           // ends the current pause between attempts
  let waiting = () => 0;     // how many operator actions wait to be sent
  let onDiscard = null;
  let tick = 0;
  let drawn = '';            // what the banner shows: redrawn only when it changes

  const banner = () => document.getElementById('offline');

  function draw() {
    const el = banner();
    if (!el) return;
    if (!since) {
      el.hidden = true;
      drawn = '';
      return;
    }
    const long = performance.now() - since >= LONG_MS;
    const n = waiting();
    el.hidden = false;
    // Buttons are not replaced under the operator's finger while nothing changes.
    if (drawn === `${long}/${n}`) return;
    drawn = `${long}/${n}`;
    el.classList.toggle('long', long);
    el.replaceChildren();
    const p = document.createElement('p');
    p.textContent = long
      ? `Rete assente da più di 30 secondi. ${n ? `${n} operazioni sono conservate e ` +
        'verranno inviate appena la rete torna.' : 'Nessuna operazione in attesa.'}`
      : `Rete assente: nuovo tentativo in corso... ${n ? `(${n} in attesa)` : ''}`;
    el.append(p);
    if (!long) return;
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.textContent = 'Riprova ora';
    retry.addEventListener('click', () => { if (wake) wake(); });
    el.append(retry);
    if (n && onDiscard) {
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.textContent = `Annulla le ${n} operazioni in attesa`;
      drop.addEventListener('click', () => onDiscard());
      el.append(drop);
    }
  }

  function offline() {
    if (!since) since = performance.now();
    draw();
    if (!tick) tick = setInterval(draw, 1000);
  }

  function online() {
    since = 0;
    clearInterval(tick);
    tick = 0;
    draw();
  }

  const sleep = (ms) => new Promise((r) => {
    const timer = setTimeout(r, ms);
    wake = () => { clearTimeout(timer); r(); };
  });

  // `attempt(signal)` until it resolves; a rejection is a lost connection.
  async function retry(attempt) {
    for (let n = 1; ; n++) {
      const ctl = new AbortController();
      const timer = setTimeout(() => ctl.abort(), TIMEOUT_MS);
      try {
        const r = await attempt(ctl.signal);
        clearTimeout(timer);
        if (since) online();
        return r;
      } catch (_) {
        clearTimeout(timer);
        offline();
        await sleep(Math.min(2000, 250 * n));
      }
    }
  }

  window.addEventListener('offline', offline);
  window.addEventListener('online', () => { if (wake) wake(); });

  return {
    retry,
    // `count()`: actions waiting; `discard()`: drops them (the operator's choice).
    watch(count, discard) {
      waiting = count;
      onDiscard = () => {
        discard();
        draw();
      };
    },
    isOffline: () => since !== 0,
    changed: () => { if (since) draw(); },
  };
})();
