// The tablet's login: asked once, when the server does not know this device (first use, a
// revoked token, or another device took the terminal over). The server answers 401 with
// {error, login, open, replaced}; ask() shows the form and resolves once the device holds a
// token again, so the request that was refused can go again and nothing typed is lost.
'use strict';

(() => {
  let pending = null;  // the login under way: every refused request waits for the same one

  function form() {
    let el = document.getElementById('login');
    if (el) return el;
    el = document.createElement('div');
    el.id = 'login';
    el.hidden = true;
    el.innerHTML = `
      <form id="login-form" autocomplete="on">
        <div id="login-title">GESTIONE WI-FI</div>
        <label>Terminale <input id="login-terminal" name="terminal" autocomplete="username"
          autocapitalize="characters" spellcheck="false"></label>
        <label>PIN <input id="login-pin" name="pin" type="password" inputmode="numeric"
          autocomplete="current-password"></label>
        <p id="login-message" role="alert"></p>
        <button type="submit" id="login-submit">ACCEDI</button>
      </form>`;
    document.body.appendChild(el);
    return el;
  }

  async function post(body) {
    for (let attempt = 1; ; attempt++) {
      try {
        const r = await fetch('/api/login', {
          method: 'POST', cache: 'no-store', credentials: 'same-origin',
          headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
        });
        let data = null;
        try { data = await r.json(); } catch (_) { /* empty body */ }
        return { status: r.status, data };
      } catch (_) {
        await new Promise((res) => setTimeout(res, Math.min(5000, 400 * attempt)));
      }
    }
  }

  // Shows the form until a login succeeds.
  function askOperator(data) {
    const el = form();
    const msg = el.querySelector('#login-message');
    const name = el.querySelector('#login-terminal');
    const pin = el.querySelector('#login-pin');
    const submit = el.querySelector('#login-submit');
    el.classList.toggle('open-terminal', !!data.open);
    msg.textContent = data.replaced ? `${data.error}: accedere di nuovo per riprenderlo.`
      : (data.error || '');
    pin.value = '';
    el.hidden = false;
    (data.open ? submit : name.value ? pin : name).focus();
    return new Promise((resolve) => {
      el.querySelector('#login-form').onsubmit = async (e) => {
        e.preventDefault();
        submit.disabled = true;
        const r = await post({ terminal: name.value.trim(), pin: pin.value });
        submit.disabled = false;
        if (r.status === 200) {
          el.hidden = true;
          msg.textContent = '';
          pin.value = '';
          resolve();
          return;
        }
        msg.textContent = (r.data && r.data.error) || `Accesso non riuscito (${r.status})`;
        pin.value = '';
        pin.focus();
      };
    });
  }

  async function login(data) {
    // The one terminal of this computer logs in by itself, unless another page took it over:
    // then the operator chooses to take it back.
    if (data.open && !data.replaced) {
      const r = await post({});
      if (r.status === 200) return;
    }
    await askOperator(data);
  }

  // The screens' keys must not reach the terminal's keyboard handling while the form is up.
  window.addEventListener('keydown', (e) => {
    const el = document.getElementById('login');
    if (el && !el.hidden) e.stopImmediatePropagation();
  }, true);

  window.negozioLogin = {
    ask(data) {
      if (!pending) pending = login(data || {}).finally(() => { pending = null; });
      return pending;
    },
    visible: () => { const el = document.getElementById('login'); return !!el && !el.hidden; },
  };
})();
