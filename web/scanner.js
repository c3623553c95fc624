// Tells a barcode scanner from a person at the keyboard. A keyboard-wedge scanner types a
// whole code in a few milliseconds and ends it with Enter; a person types far slower. Keys
// are held for a moment: a burst of printable keys ended by Enter is one scan, handled whole
// (never split across fields, never appended to earlier text, its Enter never answering a
// message box); anything else is released as ordinary typing, in order.
//
// A scan that cannot be taken (a message box is up, no field to take it) is set aside whole:
// a short tone and a sign on screen tell the operator to scan again.
'use strict';

window.NegozioScanner = (() => {
  // Longest pause between two keys of one burst; typing is released after it.
  const HOLD_MS = 80;
  // A scan: at least this many characters, at this average pace or faster.
  const MIN_LENGTH = 4;
  const PACE_MS = 35;

  // `onKey(k)`: a held key released as typing; `onScan(code)`: a whole scan.
  function create({ onKey, onScan }) {
    let held = [];
    let first = 0;
    let last = 0;
    let timer = 0;

    function release() {
      clearTimeout(timer);
      timer = 0;
      const keys = held;
      held = [];
      for (const k of keys) onKey(k);
    }

    // Offers a key (`at`: the time it was pressed). True when the key was taken, held or as
    // the end of a scan; false when the caller handles it itself (held keys went first).
    function key(k, at) {
      if (k.length === 1) {
        if (held.length && at - last >= HOLD_MS) release();
        if (!held.length) first = at;
        held.push(k);
        last = at;
        clearTimeout(timer);
        timer = setTimeout(release, HOLD_MS);
        return true;
      }
      if (k === 'Enter' && held.length >= MIN_LENGTH && at - last < HOLD_MS &&
          (at - first) / held.length < PACE_MS) {
        clearTimeout(timer);
        timer = 0;
        const code = held.join('');
        held = [];
        onScan(code);
        return true;
      }
      release();
      return false;
    }

    return { key, release, pending: () => held.length > 0 };
  }

  // ---- a scan set aside: tone and sign ----------------------------------------------------

  let audio = null;
  let signTimer = 0;
  let setAsideCount = 0;

  function tone() {
    try {
      audio = audio || new AudioContext();
      if (audio.state === 'suspended') audio.resume();
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      osc.type = 'square';
      osc.frequency.value = 440;
      gain.gain.value = 0.2;
      osc.connect(gain).connect(audio.destination);
      const t = audio.currentTime;
      osc.start(t);
      osc.stop(t + 0.18);
    } catch (_) {
      // No audio on this device: the sign on screen remains.
    }
  }

  function sign(text) {
    let el = document.getElementById('scan-set-aside');
    if (!el) {
      el = document.createElement('div');
      el.id = 'scan-set-aside';
      el.setAttribute('role', 'status');
      document.body.append(el);
    }
    el.textContent = text;
    el.hidden = false;
    el.dataset.count = String(setAsideCount);
    clearTimeout(signTimer);
    signTimer = setTimeout(() => { el.hidden = true; }, 4000);
  }

  function setAside(text = 'Lettura NON registrata: rispondere al messaggio, poi ripetere la lettura') {
    setAsideCount += 1;
    tone();
    sign(text);
  }

  return { create, setAside, setAsideCount: () => setAsideCount };
})();
