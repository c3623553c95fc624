// Draws whatever forms the terminal's session holds and sends what the operator does.
//
// The server owns every screen; this page only draws the state it answers and reports
// touches and keys as events. Operator input is handled strictly in order, one request at a
// time: while a request is in flight, keys are held in a type-ahead buffer and replayed into
// the field that has the focus once the answer is drawn, as the keyboard queue of a desktop
// program would. So a barcode scanned right after another one is neither lost nor split.
'use strict';

(() => {
  const screenEl = document.getElementById('screen');
  const titleEl = document.getElementById('titlebar');
  const overlayEl = document.getElementById('overlay');
  const endedEl = document.getElementById('ended');

  let state = null;  // last state drawn
  let scale = 1;     // CSS pixels per twip
  const formEls = new Map();     // form name -> element
  const ctlEls = new Map();      // "form.control" -> element
  const serverText = new Map();  // "form.control" -> text box content in the last state
  const formKeys = new Map();    // form -> the keys of its controls drawn last

  // Operator input not yet handled, oldest first: {ev} (an event to send) or {key}.
  const actions = [];
  let inFlight = false;
  let seq = 0;
  const client = Math.random().toString(36).slice(2) + Date.now().toString(36);
  let dialogMark = 0;     // actions.length when the message box appeared
  let placingFocus = false;
  let tabbing = false;
  let changeTimer = 0;
  // A scan's code shown in its field only if its answer takes longer than this.
  const ECHO_MS = 120;
  let echo = null;  // {ev, timer} of the scan in flight

  // ---- helpers ----------------------------------------------------------------------------

  const px = (twips) => `${Math.round(twips * scale * 100) / 100}px`;
  const keyOf = (form, control) => `${form}.${control}`;
  const busy = () => inFlight || actions.length > 0;
  const dialogOpen = () => !!(state && state.dialog);

  // Colours arrive as 0x00BBGGRR; a few system colours (high bit set) as the old forms had.
  const SYSTEM = { 0x05: 0xffffff, 0x08: 0x000000, 0x0f: 0xf0f0f0, 0x12: 0x000000 };
  function cssColour(c) {
    if (c === undefined || c === null) return '';
    if (c >>> 24 === 0x80) c = SYSTEM[c & 0xff] ?? 0xf0f0f0;
    return `rgb(${c & 0xff},${(c >>> 8) & 0xff},${(c >>> 16) & 0xff})`;
  }

  async function api(method, url, body, signal) {
    // Answers with the state carry only what changed since the one the page holds.
    if (url === '/api/event') body = { ...body, have: window.negozioDelta.have() };
    if (url === '/api/state') url = `/api/state?have=${window.negozioDelta.have()}`;
    const init = { method, cache: 'no-store', credentials: 'same-origin', headers: {}, signal };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    const r = await fetch(url, init);
    let data = null;
    try { data = await r.json(); } catch (_) { /* empty body */ }
    if (r.status >= 500) throw new Error(`HTTP ${r.status}`);
    // The server does not know this device: log in, then the same request goes again; after
    // another device used the terminal the screen may have changed: start from its state.
    if (r.status === 401 && data && data.login) {
      await window.negozioLogin.ask(data);
      if (data.replaced) return { status: 410, data: null };
      return api(method, url.split('?')[0], body, signal);
    }
    if (data && (data.patch || data.forms)) {
      const full = window.negozioDelta.take(data);
      if (!full) {  // it does not fit what the page holds: the whole state again
        window.negozioDelta.forget();
        const again = await api('GET', '/api/state');
        return { status: r.status, data: Object.assign(again.data || {}, data.error ? { error: data.error } : {}) };
      }
      data = full;
    }
    return { status: r.status, data };
  }

  // Retries until the server answers: a lost connection must not lose what was typed (see
  // offline.js; the operator may give up what waits after a long loss).
  async function apiRetry(method, url, body) {
    return NegozioOffline.retry((signal) => api(method, url, body, signal));
  }
  NegozioOffline.watch(() => actions.length + (inFlight ? 1 : 0), () => { actions.length = 0; });

  // ---- sending events ---------------------------------------------------------------------

  function queueEvent(ev) {
    scanner.release();  // keys typed before this touch go first
    actions.push({ ev });
    pump();
  }

  // Handles held input in order until a request goes out or a message box waits for its answer.
  function pump() {
    while (!inFlight && actions.length && !dialogOpen()) {
      placeFocusDue();  // typed-ahead keys go to the field the answer gave the focus
      const a = actions[0];
      if (a.scan !== undefined) {
        actions.shift();
        const ev = applyScan(a.scan);
        if (ev) actions.unshift({ ev });
        continue;
      }
      if (a.key !== undefined) {
        actions.shift();
        const ev = applyKey(a.key);
        if (ev) actions.unshift({ ev });  // Enter typed ahead: its event goes out in its place
        continue;
      }
      // The server's copy of every text box must be exact before another control's handler runs.
      const dirty = dirtyTextBox(a.ev);
      if (dirty) {
        send({ form: dirty.dataset.form, control: dirty.dataset.control, type: 'change' });
      } else {
        actions.shift();
        send(a.ev);
      }
    }
  }

  function dirtyTextBox(ev) {
    const own = keyOf(ev.form, ev.control);
    for (const [key, text] of serverText) {
      const el = ctlEls.get(key);
      if (key !== own && el && el.isConnected && el.value !== text) return el;
    }
    return null;
  }

  async function send(ev) {
    inFlight = true;
    const el = ctlEls.get(keyOf(ev.form, ev.control));
    // Every event about a text box carries its text as it is now (a scan carries its code).
    if (el && el.dataset.kind === 'TextBox' && ev.type !== 'answer' && ev.text === undefined) {
      ev.text = el.value;
    }
    ev.seq = ++seq;
    ev.client = client;
    const { status, data } = await apiRetry('POST', '/api/event', ev);
    inFlight = false;
    if (echo && echo.ev === ev) {
      clearTimeout(echo.timer);
      echo = null;
    }
    if (status === 410) return start();  // the server no longer knows this terminal
    if (data && data.error) console.warn(`evento ${ev.type} su ${ev.form}.${ev.control}: ${data.error}`);
    if (data && data.forms) render(data, true);
    pump();
  }

  function answer(text) {
    if (inFlight) return;
    send({ form: '', control: '', type: 'answer', text });
  }

  // ---- keys -------------------------------------------------------------------------------

  function keyName(e) {
    if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return null;
    if (e.key.length === 1) return e.key;
    return ['Enter', 'Backspace', 'Delete', 'ArrowDown', 'ArrowUp', 'Escape', 'Tab']
      .includes(e.key) ? e.key : null;
  }

  function focusedTextBox() {
    const a = document.activeElement;
    if (a && a.dataset && a.dataset.kind === 'TextBox') return a;
    const el = state && ctlEls.get(state.focus);
    return el && el.dataset.kind === 'TextBox' ? el : null;
  }

  // A key typed ahead (or typed while the page focus was elsewhere) applied to the field that
  // has the focus. Enter and the arrows become events, which the caller sends.
  function applyKey(k) {
    if (k === 'Enter' || k === 'ArrowDown' || k === 'ArrowUp') return keyEvent(k);
    const t = focusedTextBox();
    if (!t || t.readOnly || t.disabled || k.length !== 1 && k !== 'Backspace' && k !== 'Delete') {
      return null;
    }
    if (document.activeElement !== t) placeFocus(t);
    let a = t.selectionStart ?? t.value.length;
    let b = t.selectionEnd ?? a;
    if (k === 'Backspace') {
      if (a === b && a > 0) a--;
      t.setRangeText('', a, b, 'end');
    } else if (k === 'Delete') {
      if (a === b && b < t.value.length) b++;
      t.setRangeText('', a, b, 'end');
    } else {
      if (t.maxLength > 0 && t.value.length - (b - a) >= t.maxLength) return null;
      t.setRangeText(k, a, b, 'end');
    }
    return null;
  }

  // Enter on a field sends `enter` with its whole text; on a button it touches it. The arrows
  // reach the screen as keydown "down" / "up".
  function keyEvent(k) {
    let el = document.activeElement;
    if (!el || !el.dataset || !el.dataset.control) el = state && ctlEls.get(state.focus);
    if (!el || !el.dataset.control) return null;
    const base = { form: el.dataset.form, control: el.dataset.control };
    if (k === 'Enter') {
      if (el.dataset.kind === 'TextBox') return { ...base, type: 'enter' };
      if (['Button', 'PictureButton', 'CheckBox'].includes(el.dataset.kind)) {
        return { ...base, type: 'click' };
      }
      return { ...base, type: 'keydown', key: 'enter' };
    }
    return { ...base, type: 'keydown', key: k === 'ArrowDown' ? 'down' : 'up' };
  }

  // A scan replaces the whole text of the field that has the focus and is entered there; with
  // no field to take it, it is set aside. The code goes to the server before the page draws
  // anything: drawing it first would make the browser paint a frame while the answer comes,
  // and the answer, which brings the code back with its article, would wait for that frame.
  // Only an answer slower than the eye (a weak network) lets the field show the code meanwhile.
  function applyScan(code) {
    const t = focusedTextBox();
    if (!t || t.readOnly || t.disabled || (t.maxLength > 0 && code.length > t.maxLength)) {
      NegozioScanner.setAside('Lettura NON registrata: toccare il campo del codice e ripetere');
      return null;
    }
    const ev = { form: t.dataset.form, control: t.dataset.control, type: 'enter', text: code };
    const timer = setTimeout(() => {
      if (!t.isConnected) return;
      if (document.activeElement !== t) placeFocus(t);
      t.value = code;
    }, ECHO_MS);
    echo = { ev, timer };
    return ev;
  }

  function scanned(code) {
    if (dialogOpen()) {
      NegozioScanner.setAside();
      return;
    }
    actions.push({ scan: code });
    pump();
  }

  // A key released by the scanner detector as typing: as it would have been handled when typed.
  function typedKey(k) {
    placeFocusDue();
    if (dialogOpen() || busy()) {
      actions.push({ key: k });
      pump();
      return;
    }
    const t = focusedTextBox();
    if (!t) return;
    applyKey(k);
    scheduleChange(t);
  }

  const scanner = NegozioScanner.create({ onKey: typedKey, onScan: scanned });

  function onKeyDown(e) {
    placeFocusDue();
    const k = keyName(e);
    if (!k) return;
    if ((k.length === 1 || k === 'Enter') && scanner.key(k, e.timeStamp)) {
      e.preventDefault();
      return;
    }
    scanner.release();
    if (k === 'Tab') {
      tabbing = true;
      if (busy() || dialogOpen()) e.preventDefault();
      return;
    }
    if (dialogOpen()) {
      e.preventDefault();
      const buttons = state.dialog.buttons;
      // A lone Enter answers with the default button; the keys of a scan are kept for the
      // field that has the focus once the box is answered.
      if (k === 'Enter' && actions.length === dialogMark) answer(state.dialog.default);
      else if (k === 'Escape' && buttons.length === 1) answer(buttons[0]);
      else if (k !== 'Escape') actions.push({ key: k });
      return;
    }
    if (busy()) {
      e.preventDefault();
      actions.push({ key: k });
      pump();
      return;
    }
    if (k === 'Enter' || k === 'ArrowDown' || k === 'ArrowUp') {
      e.preventDefault();
      const ev = keyEvent(k);
      if (ev) queueEvent(ev);
      return;
    }
    const t = focusedTextBox();
    if (t && document.activeElement !== t && k !== 'Escape') {
      // The page focus strayed (a touch on the background): the field keeps the keys.
      e.preventDefault();
      applyKey(k);
      scheduleChange(t);
    }
  }

  // A pause in typing lets the screen's change handler see the text, as it would have seen
  // every keystroke. Scanners type far faster than the pause.
  function scheduleChange(el) {
    clearTimeout(changeTimer);
    changeTimer = setTimeout(() => {
      if (scanner.pending()) return scheduleChange(el);  // never in the middle of a scan
      const key = keyOf(el.dataset.form, el.dataset.control);
      if (!busy() && el.isConnected && el.value !== serverText.get(key)) {
        queueEvent({ form: el.dataset.form, control: el.dataset.control, type: 'change' });
      }
    }, 500);
  }

  // ---- touches ----------------------------------------------------------------------------

  // Buttons and tick boxes know no double touch: two quick touches are two clicks. On other
  // controls the second touch of a pair is the double click.
  const SINGLE_ONLY = ['Button', 'PictureButton', 'CheckBox'];

  function onTap(e, el, extra) {
    e.stopPropagation();
    e.preventDefault();
    if (el.dataset.disabled === '1') return;
    if (e.detail >= 2 && !SINGLE_ONLY.includes(el.dataset.kind)) return;
    queueEvent({ form: el.dataset.form, control: el.dataset.control, type: 'click', ...extra });
  }

  function onDoubleTap(e, el, extra) {
    e.stopPropagation();
    e.preventDefault();
    if (SINGLE_ONLY.includes(el.dataset.kind) || el.dataset.disabled === '1') return;
    queueEvent({ form: el.dataset.form, control: el.dataset.control, type: 'dblclick', ...extra });
  }

  // ---- drawing ----------------------------------------------------------------------------

  const GLYPHS = {
    su: '\u25B2', up: '\u25B2', giu: '\u25BC', 'giù': '\u25BC', down: '\u25BC',
    sinistra: '\u25C0', left: '\u25C0', indietro: '\u25C0', back: '\u25C0',
    destra: '\u25B6', right: '\u25B6', avanti: '\u25B6',
    ok: '\u2714', conferma: '\u2714', confirm: '\u2714',
    esci: '\u2716', exit: '\u2716', uscita: '\u2716', chiudi: '\u2716', close: '\u2716',
    canc: '\u232B', cancella: '\u232B', backspace: '\u232B', cerca: '\u2315', search: '\u2315',
    piu: '+', 'più': '+', plus: '+', meno: '\u2212', minus: '\u2212',
  };

  // ---- pictures the server sends whole (the preview of the labels of a supplier order) ---

  function isPictureData(picture) {
    return typeof picture === 'string' && picture.startsWith('data:image/');
  }

  // The picture is the label itself: drawn as sent, replaced only when it changes.
  function drawPictureData(el, picture, caption) {
    let img = el.firstChild;
    if (!img || img.tagName !== 'IMG' || !img.classList.contains('sent')) {
      el.replaceChildren();
      img = document.createElement('img');
      img.className = 'sent';
      el.append(img);
    }
    if (img.getAttribute('src') !== picture) img.setAttribute('src', picture);
    img.alt = caption || '';
    // Not a picture name: a later named picture is always drawn again.
    el.dataset.picture = '\u0000sent';
    el.dataset.caption = caption;
  }

  function drawPicture(el, picture, caption) {
    if (isPictureData(picture)) {
      drawPictureData(el, picture, caption);
      return;
    }
    const name = (picture || '').trim();
    if (el.dataset.picture === name && el.dataset.caption === caption) return;
    el.dataset.picture = name;
    el.dataset.caption = caption;
    el.replaceChildren();
    if (/\.(png|svg|jpe?g|gif)$/i.test(name)) {
      const img = document.createElement('img');
      img.src = `/img/${encodeURIComponent(name)}`;
      img.alt = caption || name;
      el.append(img);
    } else if (name.toLowerCase() === 'logo') {
      el.append(defaultLogo());
    } else if (GLYPHS[name.toLowerCase()]) {
      const g = document.createElement('span');
      g.className = 'glyph';
      g.textContent = GLYPHS[name.toLowerCase()];
      el.append(g);
    } else {
      el.textContent = caption || name;
    }
  }

  // The store's sign drawn when the data folder holds no logo of its own.
  function defaultLogo() {
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 200 120');
    svg.setAttribute('class', 'logo');
    svg.setAttribute('role', 'img');
    svg.innerHTML = '<rect x="20" y="30" width="160" height="80" rx="6" fill="#0b3d91"/>' +
      '<path d="M10 30 L30 8 H170 L190 30 Z" fill="#c00000"/>' +
      '<path d="M30 30 q10 12 20 0 q10 12 20 0 q10 12 20 0 q10 12 20 0 q10 12 20 0 ' +
      'q10 12 20 0 q10 12 20 0" fill="#fff"/>' +
      '<rect x="85" y="62" width="30" height="48" fill="#f0f0f0"/>' +
      '<rect x="35" y="55" width="38" height="28" fill="#9cc3ff"/>' +
      '<rect x="127" y="55" width="38" height="28" fill="#9cc3ff"/>';
    return svg;
  }

  function create(form, c) {
    let el;
    const tag = { Button: 'button', PictureButton: 'button', TextBox: 'input' }[c.kind] || 'div';
    el = document.createElement(tag);
    el.className = `ctl ${c.kind}`;
    el.dataset.form = form;
    el.dataset.control = c.name;
    el.dataset.kind = c.kind;
    if (tag === 'button') el.type = 'button';
    if (c.kind === 'TextBox') {
      el.type = 'text';
      el.autocomplete = 'off';
      el.spellcheck = false;
      // The tablets type on keyboards drawn by the screens and on the scanner: no system keyboard.
      el.inputMode = 'none';
      el.addEventListener('input', () => scheduleChange(el));
    } else if (c.kind === 'CheckBox') {
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.tabIndex = -1;
      el.append(box, document.createElement('span'));
    } else if (c.kind === 'Frame') {
      const cap = document.createElement('span');
      cap.className = 'caption';
      el.append(cap);
    } else if (c.kind === 'ProgressBar') {
      const bar = document.createElement('div');
      bar.className = 'bar';
      el.append(bar);
    } else if (c.kind === 'Grid') {
      el.tabIndex = -1;
      const head = document.createElement('div');
      head.className = 'head';
      const body = document.createElement('div');
      body.className = 'body';
      body.addEventListener('scroll', () => gridScrolled(el));
      el.append(head, body);
    }
    if (c.kind === 'Grid') {
      const cellOf = (e) => e.target.closest('.cell');
      el.addEventListener('click', (e) => {
        const cell = cellOf(e);
        if (cell) onTap(e, el, { row: +cell.dataset.row, col: +cell.dataset.col });
      });
      el.addEventListener('dblclick', (e) => {
        const cell = cellOf(e);
        if (cell) onDoubleTap(e, el, { row: +cell.dataset.row, col: +cell.dataset.col });
      });
    } else {
      el.addEventListener('click', (e) => onTap(e, el));
      el.addEventListener('dblclick', (e) => onDoubleTap(e, el));
    }
    el.addEventListener('focus', () => {
      // Focus moved by Tab: the screen's focus handlers run as under the old keyboard.
      if (!placingFocus && tabbing && !busy()) {
        queueEvent({ form, control: c.name, type: 'focus' });
      }
      tabbing = false;
    });
    return el;
  }

  function font(el, f) {
    if (!f) return;
    const heavy = /black/i.test(f.name || '');
    el.style.fontFamily = heavy ? 'var(--heavy)' : 'var(--plain)';
    el.style.fontWeight = heavy ? '900' : f.bold ? 'bold' : 'normal';
    el.style.fontSize = px((f.size || 8) * 20);  // points -> twips
  }

  // Draws control `c`. `prev` is the same control as last drawn at this scale (null: draw it
  // whole): only what differs from it is written, since every write makes the browser style
  // the control again.
  function update(el, c, fresh, prev) {
    const s = el.style;
    const changed = (...keys) => !prev || keys.some((k) => prev[k] !== c[k]);
    if (changed('left', 'top', 'width', 'height')) {
      s.left = px(c.left);
      s.top = px(c.top);
      s.width = px(c.width);
      s.height = px(c.height);
    }
    if (changed('visible')) s.display = c.visible ? '' : 'none';
    if (changed('back')) s.backgroundColor = cssColour(c.back);
    if (changed('fore')) s.color = cssColour(c.fore);
    if (changed('font')) font(el, c.font);
    if (changed('enabled')) {
      el.dataset.disabled = c.enabled ? '0' : '1';
      if ('disabled' in el) el.disabled = !c.enabled;
    }
    if ('touchable' in c && changed('touchable')) el.dataset.touchable = c.touchable ? '1' : '0';
    switch (c.kind) {
      case 'Button':
      case 'Label':
        if (changed('caption') && el.textContent !== c.caption) el.textContent = c.caption;
        break;
      case 'PictureButton':
      case 'Picture':
        if (changed('picture', 'caption')) drawPicture(el, c.picture, c.caption);
        break;
      case 'TextBox':
        // Only a fresh state from the server rewrites the text: drawing again for a new size
        // must not undo what the operator has typed since.
        if (fresh && el.value !== c.text) el.value = c.text;
        if (changed('locked')) el.readOnly = !!c.locked;
        if (changed('hint') && (c.hint || '') !== el.placeholder) el.placeholder = c.hint || '';
        if (changed('maxLength')) {
          if (c.maxLength > 0) el.maxLength = c.maxLength;
          else el.removeAttribute('maxlength');
        }
        break;
      case 'CheckBox':
        if (changed('checked')) el.firstChild.checked = !!c.checked;
        if (changed('caption')) el.lastChild.textContent = c.caption;
        break;
      case 'Frame':
        if (changed('caption')) {
          el.firstChild.textContent = c.caption;
          el.firstChild.style.display = c.caption ? '' : 'none';
        }
        break;
      case 'ProgressBar':
        if (changed('min', 'max', 'value')) {
          const span = Math.max(1, c.max - c.min);
          el.firstChild.style.width = `${(100 * (c.value - c.min)) / span}%`;
        }
        break;
      case 'Grid':
        if (changed('grid')) drawGrid(el, c);
        break;
      default:
        break;
    }
  }

  function drawForm(f, z, fresh) {
    let el = formEls.get(f.name);
    if (!el) {
      el = document.createElement('div');
      el.className = 'form';
      el.dataset.form = f.name;
      // Touching the background leaves the focus where it is, as on the old forms.
      el.addEventListener('mousedown', (e) => {
        if (e.target === el || !e.target.closest('input,button')) e.preventDefault();
      });
      formEls.set(f.name, el);
    }
    if (el.parentNode !== screenEl || el !== screenEl.children[z]) {
      screenEl.insertBefore(el, screenEl.children[z] || null);
    }
    // Screens stretch their layouts to a taller screen beyond the height they were drawn
    // with: the form grows to hold them, as a window fills the screen.
    const bottom = Math.max(f.height, ...f.controls.filter((c) => !c.parent && c.visible)
      .map((c) => c.top + c.height));
    // Likewise a form shows the boxes it keeps to the right of its client area when the
    // screen is wide enough (price details of the order screen on a landscape tablet).
    // Never wider than the screen, though: a portrait tablet must not scroll sideways.
    const room = screenWidth / scale;
    const right = Math.min(room, Math.max(f.width, ...f.controls
      .filter((c) => !c.parent && c.visible).map((c) => c.left + c.width)));
    setStyle(el, 'width', px(right));
    setStyle(el, 'height', px(bottom));
    setStyle(el, 'zIndex', String(z + 1));
    el.classList.toggle('active', state.active === f.name);
    // Panels exist before the controls inside them; every control is then placed in the
    // order the screen declares it, which is also the order it is drawn in (a panel
    // declared after a picture lies over it, as on the old forms).
    for (const c of framesFirst(f)) {
      const key = keyOf(f.name, c.name);
      if (!ctlEls.has(key)) ctlEls.set(key, create(f.name, c));
    }
    const seen = new Set();
    for (const c of f.controls) {
      const key = keyOf(f.name, c.name);
      seen.add(key);
      let cel = ctlEls.get(key);
      if (!cel) {
        cel = create(f.name, c);
        ctlEls.set(key, cel);
      }
      const parent = c.parent ? ctlEls.get(keyOf(f.name, c.parent)) : el;
      if (cel.parentNode !== (parent || el)) (parent || el).append(cel);
      // An answer carries new objects only for the controls it changed (see delta.js): the
      // others are left as drawn, so the browser has nothing to style, lay out or paint again.
      if (cel.drawn !== c || cel.drawnScale !== scale) {
        update(cel, c, fresh, cel.drawnScale === scale ? cel.drawn : null);
        cel.drawn = c;
        cel.drawnScale = scale;
      } else if (fresh && c.kind === 'TextBox' && cel.value !== c.text) {
        cel.value = c.text;  // the server's text over what was shown meanwhile
      }
      if (c.kind === 'TextBox' && fresh) serverText.set(key, c.text);
    }
    for (const key of formKeys.get(f.name) || []) {
      if (!seen.has(key)) dropControl(key, ctlEls.get(key));
    }
    formKeys.set(f.name, seen);
  }

  function dropControl(key, el) {
    if (el) el.remove();
    ctlEls.delete(key);
    serverText.delete(key);
  }

  // Panels, outer ones first.
  function framesFirst(f) {
    const frames = f.controls.filter((c) => c.kind === 'Frame');
    const depth = (c) => {
      let d = 0;
      for (let p = c.parent; p; d++) p = (f.controls.find((x) => x.name === p) || {}).parent;
      return d;
    };
    return frames.sort((a, b) => depth(a) - depth(b));
  }

  // The size of the drawing area, kept up to date by the browser after each layout (a resize,
  // a scroll bar coming or going) instead of read while an answer is drawn: a read after the
  // first write would make the browser lay the page out there and then.
  let areaWidth = 0;
  let areaHeight = 0;
  new ResizeObserver(() => {
    areaWidth = screenEl.clientWidth;
    areaHeight = screenEl.clientHeight;
  }).observe(screenEl);
  let screenWidth = 0;  // the width the forms were last drawn for

  function computeScale(screen) {
    if (!areaWidth || !areaHeight) {
      areaWidth = screenEl.clientWidth;
      areaHeight = screenEl.clientHeight;
    }
    const w = areaWidth || window.innerWidth;
    screenWidth = w;
    const h = areaHeight || window.innerHeight;
    return Math.min(w / screen.width, h / screen.height);
  }

  // Writes a style property only when it changes.
  function setStyle(el, prop, value) {
    if (el.style[prop] !== value) el.style[prop] = value;
  }

  function render(s, fresh) {
    state = s;
    if (document.title !== s.title) document.title = s.title;
    if (titleEl.textContent !== s.title) titleEl.textContent = s.title;
    if (endedEl.hidden !== !s.ended) endedEl.hidden = !s.ended;
    scale = computeScale(s.screen);
    const visible = s.forms.filter((f) => f.visible);
    visible.forEach((f, z) => drawForm(f, z, fresh));
    const names = new Set(visible.map((f) => f.name));
    for (const [name, el] of formEls) {
      if (names.has(name)) continue;
      el.remove();
      formEls.delete(name);
      for (const key of formKeys.get(name) || []) dropControl(key, ctlEls.get(key));
      formKeys.delete(name);
    }
    if (fresh) {
      drawDialog(s.dialog);
      focusDue = true;
      afterPaint(placeFocusDue);
    }
  }

  // The server's focus is placed once the answer is painted, not while it is drawn: moving
  // the focus costs the browser a style and layout pass of its own (and more when it comes
  // after the writes), which would hold the answer back by a millisecond or two. Whatever
  // the operator does next (a key, a touch) places it first, so nothing goes to the field
  // that had the focus before.
  let focusDue = false;

  function placeFocusDue() {
    if (!focusDue) return;
    focusDue = false;
    placeServerFocus();
  }

  // Runs `fn` after the next frame has been rendered.
  function afterPaint(fn) {
    requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = fn;
      ch.port2.postMessage(null);
    });
  }

  function placeFocus(el) {
    placingFocus = true;
    try { el.focus({ preventScroll: true }); } finally { placingFocus = false; }
  }

  function placeServerFocus() {
    if (state.dialog) return;
    const el = ctlEls.get(state.focus);
    if (!el) {
      if (document.activeElement && document.activeElement !== document.body) {
        document.activeElement.blur();
      }
      return;
    }
    if (document.activeElement !== el) placeFocus(el);
    if (el.dataset.kind === 'TextBox') {
      const c = findControl(state.focus);
      if (c) {
        const start = Math.min(c.selStart || 0, el.value.length);
        const end = Math.min(el.value.length, start + (c.selLength || 0));
        if (el.selectionStart !== start || el.selectionEnd !== end) {
          el.setSelectionRange(start, end);
        }
      }
    }
  }

  function findControl(path) {
    const dot = path.indexOf('.');
    const f = state.forms.find((x) => x.name === path.slice(0, dot));
    return f && f.controls.find((c) => c.name === path.slice(dot + 1));
  }

  // ---- grids ------------------------------------------------------------------------------

  function gridCell(text, row, col, width, fixed) {
    const d = document.createElement('div');
    d.className = fixed ? 'cell fixed' : 'cell';
    d.dataset.row = String(row);
    d.dataset.col = String(col);
    d.style.width = `${width}px`;
    d.textContent = text;
    return d;
  }

  function gridRow(g, cells, row, rowPx) {
    const r = document.createElement('div');
    r.className = row === g.row && row > 0 ? 'row current' : 'row';
    r.dataset.row = String(row);
    r.style.height = `${rowPx}px`;
    r.style.lineHeight = `${rowPx}px`;
    cells.forEach((text, col) => {
      const w = g.colWidths[col] || 0;
      if (w > 0) r.append(gridCell(text, row, col, w * scale, row === 0 || col < 1));
    });
    return r;
  }

  function drawGrid(el, c) {
    const g = c.grid;
    const [head, body] = el.children;
    const rowPx = Math.max(12, g.rowHeight * scale);
    const prev = el.gridInfo;
    const keep = prev && prev.first === g.first && prev.rows === g.rows ? body.scrollTop : 0;
    const wanted = prev && prev.first === g.first ? prev.next : 0;
    head.replaceChildren(gridRow(g, g.header, 0, rowPx));
    body.replaceChildren(...g.cells.map((cells, i) => gridRow(g, cells, g.first + i, rowPx)));
    el.gridInfo = { g, rowPx, first: g.first, next: g.first + g.cells.length, rows: g.rows,
      version: state.version, loading: false };
    body.scrollTop = keep;
    // Rows fetched beyond the window before this state: fetch them again, keep the position.
    if (wanted > el.gridInfo.next) fetchRows(el, wanted - el.gridInfo.next).then(() => {
      body.scrollTop = keep;
    });
  }

  function gridScrolled(el) {
    const info = el.gridInfo;
    const body = el.children[1];
    if (!info || info.loading) return;
    if (body.scrollTop + body.clientHeight > body.scrollHeight - 4 * info.rowPx) fetchRows(el, 60);
    else if (body.scrollTop < 2 * info.rowPx && info.first > 1) fetchRows(el, 60, true);
  }

  // More rows of the grid: after the window, or before it (`before`).
  async function fetchRows(el, count, before) {
    const info = el.gridInfo;
    if (!info || info.loading) return;
    const from = before ? Math.max(1, info.first - count) : info.next;
    const n = before ? info.first - from : Math.min(count, info.rows - info.next);
    if (n <= 0) return;
    info.loading = true;
    const q = new URLSearchParams({ form: el.dataset.form, control: el.dataset.control,
      from: String(from), count: String(n) });
    let r;
    try {
      r = await api('GET', `/api/grid?${q}`);
    } catch (_) {
      info.loading = false;
      return;
    }
    info.loading = false;
    // A newer state has redrawn the grid meanwhile: these rows may be stale.
    if (el.gridInfo !== info || !r.data || r.status !== 200) return;
    const body = el.children[1];
    const rows = r.data.cells.map((cells, i) => gridRow(info.g, cells, r.data.first + i, info.rowPx));
    if (before) {
      body.prepend(...rows);
      body.scrollTop += rows.length * info.rowPx;
      info.first = r.data.first;
    } else {
      body.append(...rows);
      info.next = r.data.first + rows.length;
    }
  }

  // ---- message boxes ----------------------------------------------------------------------

  const ICONS = { critical: '\u2716', question: '?', exclamation: '\u26A0', information: 'i' };
  const LABELS = { ok: 'OK', yes: 'S\u00EC', no: 'No' };

  // Drawn from every fresh state: while a box is up nothing is sent, so a fresh state that
  // still has one carries the next box in the queue.
  function drawDialog(d) {
    if (overlayEl.hidden !== !d) overlayEl.hidden = !d;
    if (!d) return;
    // Touches made while the screen was busy went to a window that the box now blocks; keys
    // stay held for the field that has the focus once the box is answered.
    let setAside = false;
    for (let i = actions.length - 1; i >= 0; i--) {
      if (actions[i].scan !== undefined) setAside = true;
      if (actions[i].ev || actions[i].scan !== undefined) actions.splice(i, 1);
    }
    if (setAside) NegozioScanner.setAside();
    dialogMark = actions.length;
    document.getElementById('dialog-title').textContent = d.title;
    document.getElementById('dialog-text').textContent = d.text;
    const icon = document.getElementById('dialog-icon');
    icon.className = d.icon;
    icon.textContent = ICONS[d.icon] || '';
    const buttons = document.getElementById('dialog-buttons');
    buttons.replaceChildren(...d.buttons.map((b) => {
      const el = document.createElement('button');
      el.type = 'button';
      el.dataset.answer = b;
      el.textContent = LABELS[b] || b;
      el.className = b === d.default ? 'default' : '';
      el.addEventListener('click', (e) => {
        e.preventDefault();
        answer(b);
      });
      return el;
    }));
    const def = buttons.querySelector('.default');
    if (def) placeFocus(def);
  }

  // ---- start ------------------------------------------------------------------------------

  // The server sizes the screen (in twips) from the drawing area, so the screens that stretch
  // their layouts to the screen height fill it.
  async function postViewport() {
    const r = await apiRetry('POST', '/api/viewport', {
      width: screenEl.clientWidth || window.innerWidth,
      height: screenEl.clientHeight || window.innerHeight,
    });
    return r.data && r.data.screen;
  }

  async function start() {
    actions.length = 0;
    inFlight = true;  // keys typed meanwhile wait for the first state
    await postViewport();
    const r = await apiRetry('GET', '/api/state');
    if (r.status === 410) return start();  // taken back from another device meanwhile
    inFlight = false;
    if (r.data && r.data.forms) render(r.data, true);
    pump();
  }

  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(async () => {
      const screen = await postViewport();
      if (state && screen) {
        state.screen = screen;
        render(state, false);
      }
    }, 200);
  });

  document.getElementById('restart').addEventListener('click', async () => {
    await apiRetry('POST', '/api/restart', {});
    start();
  });
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('pointerdown', placeFocusDue, true);
  // For the browser tests: true once everything the operator did has been sent and drawn
  // (or waits for the answer to a message box).
  window.negozio = {
    idle: () => !inFlight && !scanner.pending() && !focusDue &&
      (actions.length === 0 || dialogOpen()),
  };
  start();
})();
