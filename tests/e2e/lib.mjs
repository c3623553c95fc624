// Harness of the browser tests: a fresh demo store, `negozio serve` on a free loopback port,
// Debian's chromium driven by playwright-core, and helpers that act as an operator does:
// touch a control, scan a code (characters typed very fast, then Enter), read a control,
// answer a message box, and screenshots of each step in tests/e2e/output/<test>/.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../..');
export const BIN = process.env.NEGOZIO_BIN || path.join(ROOT, 'build', 'negozio');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const OUTPUT = path.join(here, 'output');

export const LANDSCAPE = { width: 1280, height: 800 };  // 10-inch tablet
export const PORTRAIT = { width: 800, height: 1280 };

const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// `negozio serve` prints its address once it listens; port 0 lets it take a free one.
function waitForUrl(proc, log) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`serve did not start:\n${log.join('')}`)), 20000);
    proc.stdout.on('data', (d) => {
      log.push(String(d));
      const m = log.join('').match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) {
        clearTimeout(timer);
        resolve(m[0]);
      }
    });
    proc.stderr.on('data', (d) => log.push(String(d)));
    proc.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve exited with ${code}:\n${log.join('')}`));
    });
  });
}

export class Terminal {
  // A terminal on a fresh demo store. `name` names the screenshot folder. With `accounts`
  // ([[NAME, PIN], ...]) the store's tablets are registered and the server serves them all
  // (each page logs in with loginAs()); otherwise it serves the one open `terminal`. `bin`:
  // another build of the program (a benchmark compares two).
  static async start(name,
    { terminal = 'TERM2', viewport = LANDSCAPE, accounts = null, bin = BIN } = {}) {
    const t = new Terminal(name);
    t.dir = mkdtempSync(path.join(os.tmpdir(), 'negozio-e2e-'));
    t.data = path.join(t.dir, 'store');
    execFileSync(bin, ['init', '--demo', t.data], { stdio: 'pipe' });
    for (const [account, pin] of accounts || []) {
      execFileSync(bin, ['terminal', 'add', account, '--data', t.data, '--pin', pin],
        { stdio: 'pipe' });
    }
    t.server = spawn(bin, ['serve', '--data', t.data, '--listen', '127.0.0.1:0',
      ...(accounts ? [] : ['--terminal', terminal])], { stdio: ['ignore', 'pipe', 'pipe'] });
    t.url = await waitForUrl(t.server, t.serverLog);
    await t.launch(viewport);
    return t;
  }

  // Another tablet on the same server: its own browser, the same store.
  async another(name, { viewport = LANDSCAPE } = {}) {
    const t = new Terminal(name);
    t.url = this.url;
    t.data = this.data;
    t.dir = mkdtempSync(path.join(os.tmpdir(), 'negozio-e2e-tablet-'));
    await t.launch(viewport);
    return t;
  }

  async launch(viewport) {
    this.context = await chromium.launchPersistentContext(path.join(this.dir, 'chromium'), {
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport,
    });
    this.page = this.context.pages()[0] || await this.context.newPage();
    this.page.on('pageerror', (e) => this.pageErrors.push(String(e)));
  }

  // The tablet's login form: terminal name and PIN, then the first screen.
  async loginAs(account, pin) {
    await this.page.goto(this.url);
    await this.page.waitForSelector('#login-form', { state: 'visible' });
    await this.page.fill('#login-terminal', account);
    await this.page.fill('#login-pin', pin);
    await this.page.click('#login-submit');
    await this.page.waitForSelector('.form');
    await this.settled();
  }

  constructor(name) {
    this.name = name;
    this.step = 0;
    this.serverLog = [];
    this.pageErrors = [];
    this.shots = path.join(OUTPUT, name.replace(/[^A-Za-z0-9_-]+/g, '-'));
    mkdirSync(this.shots, { recursive: true });
  }

  async open() {
    await this.page.goto(this.url);
    await this.page.waitForSelector('.form');
    await this.settled();
  }

  // Waits until the page has sent everything the operator did and drawn the answer.
  async settled() {
    await this.page.waitForFunction(() => window.negozio && window.negozio.idle());
  }

  control(form, name) {
    return this.page.locator(`[data-form="${form}"][data-control="${name}"]`);
  }

  async click(form, name) {
    await this.control(form, name).click();
    await this.settled();
  }

  async dblclick(form, name) {
    await this.control(form, name).dblclick();
    await this.settled();
  }

  // Touches a grid cell (row 0 is the header).
  async clickCell(form, name, row, col) {
    await this.control(form, name).locator(`.cell[data-row="${row}"][data-col="${col}"]`).click();
    await this.settled();
  }

  // A keyboard-wedge scanner: the code typed without pauses into whatever has the focus,
  // then Enter. `settle: false` returns at once, to scan again while the first is handled.
  async scan(code, { settle = true } = {}) {
    await this.page.keyboard.type(code);
    await this.page.keyboard.press('Enter');
    if (settle) await this.settled();
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async press(key) {
    await this.page.keyboard.press(key);
    await this.settled();
  }

  // What the control shows: a field's text, otherwise its caption.
  async read(form, name) {
    const c = this.control(form, name);
    const tag = await c.evaluate((el) => el.tagName);
    return tag === 'INPUT' ? c.inputValue() : c.innerText();
  }

  async visible(form, name) {
    return this.control(form, name).isVisible();
  }

  async titleBar() {
    return this.page.locator('#titlebar').textContent();
  }

  // The message box on screen, or null.
  async dialog() {
    if (await this.page.locator('#overlay').isHidden()) return null;
    return {
      title: await this.page.locator('#dialog-title').textContent(),
      text: await this.page.locator('#dialog-text').textContent(),
      buttons: await this.page.locator('#dialog-buttons button').evaluateAll(
        (bs) => bs.map((b) => b.dataset.answer)),
    };
  }

  // Touches "ok", "yes" or "no" on the message box.
  async answer(button) {
    await this.page.locator(`#dialog-buttons [data-answer="${button}"]`).click();
    await this.settled();
  }

  // The session's state as the server holds it.
  async state() {
    return this.page.evaluate(() => fetch('/api/state').then((r) => r.json()));
  }

  async shot(label) {
    this.step += 1;
    const file = `${String(this.step).padStart(2, '0')}-${label.replace(/[^A-Za-z0-9_-]+/g, '-')}.png`;
    await this.page.screenshot({ path: path.join(this.shots, file) });
  }

  async close() {
    if (this.context) await this.context.close().catch(() => {});
    if (this.server && this.server.exitCode === null) {
      const exited = new Promise((r) => this.server.once('exit', r));
      this.server.kill('SIGTERM');
      await exited;
    }
    if (this.dir) rmSync(this.dir, { recursive: true, force: true });
  }
}
