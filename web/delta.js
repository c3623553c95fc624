// Answers that carry only what changed. The page tells the server which answer it holds
// ("have": the "sent" number of the last answer it applied); the server answers with the
// JSON Patch operations from that answer to the new state, or with the whole state on the first
// load and whenever the two disagree (an answer was lost). take() turns either into the whole
// state the renderer draws.
//
// A patch copies what it changes instead of changing it in place: every object on the way to
// a changed value is a new one, every other object is the very one of the previous state. So
// the renderer tells the controls an answer changed by identity, and redraws only those.
'use strict';

window.negozioDelta = (() => {
  let held = null;  // the state as the server last sent it
  let sent = 0;     // its number

  // "/forms/0/controls/3/text" -> ["forms", "0", "controls", "3", "text"]
  const pointer = (path) => path.split('/').slice(1)
    .map((p) => p.replace(/~1/g, '/').replace(/~0/g, '~'));

  // `doc` with `op` applied. Objects on the path are copied once per patch (`copied` holds
  // the copies made so far), so the state of the previous answer is never changed.
  function applyOp(doc, op, copied) {
    const keys = pointer(op.path);
    if (keys.length === 0) {
      if (op.op === 'remove') throw new Error('remove of the whole state');
      return op.value;
    }
    const own = (o) => {
      if (copied.has(o)) return o;
      const c = Array.isArray(o) ? o.slice() : Object.assign({}, o);
      copied.add(c);
      return c;
    };
    const root = own(doc);
    const last = keys.pop();
    let parent = root;
    for (const k of keys) {
      const at = Array.isArray(parent) ? Number(k) : k;
      const child = parent[at];
      if (child === null || typeof child !== 'object') throw new Error(`no ${op.path}`);
      parent = parent[at] = own(child);
    }
    if (Array.isArray(parent)) {
      const i = last === '-' ? parent.length : Number(last);
      if (!(i >= 0 && i <= parent.length)) throw new Error(`bad index in ${op.path}`);
      if (op.op === 'add') parent.splice(i, 0, op.value);
      else if (op.op === 'remove') parent.splice(i, 1);
      else if (op.op === 'replace') parent[i] = op.value;
      else throw new Error(`unknown op ${op.op}`);
    } else if (op.op === 'add' || op.op === 'replace') {
      parent[last] = op.value;
    } else if (op.op === 'remove') {
      delete parent[last];
    } else {
      throw new Error(`unknown op ${op.op}`);
    }
    return root;
  }

  return {
    // The "sent" number of the state held (0: none).
    have: () => sent,
    // The whole state for an answer, or null when a patch does not fit what is held (the
    // caller asks for the whole state again). Other fields of the answer (error, duplicate)
    // are kept beside the state, not in it.
    take(data) {
      if (!data || (!data.patch && !data.forms)) return data;
      const extra = {};
      for (const k of ['error', 'duplicate']) if (k in data) extra[k] = data[k];
      if (data.patch) {
        if (!held || data.base !== sent) return null;
        try {
          const copied = new Set();
          let doc = held;
          for (const op of data.patch) doc = applyOp(doc, op, copied);
          held = doc;
        } catch (err) {
          console.warn(`stato non applicabile: ${err.message}`);
          held = null;
          sent = 0;
          return null;
        }
      } else {
        held = data;
        for (const k of Object.keys(extra)) delete held[k];
      }
      sent = data.sent || 0;
      delete held.sent;
      return Object.assign({}, held, extra);
    },
    forget() { held = null; sent = 0; },
  };
})();
