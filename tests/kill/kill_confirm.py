#!/usr/bin/env python3
"""Confirmations killed with SIGKILL on the real server, and confirmations of two servers at once.

Kill test: on a small demo store, a confirmation screen confirms a large working table through
the HTTP API of `negozio serve`; the server is killed with SIGKILL at a random instant of the
confirmation, started again, a session is opened (its start finishes what the killed run left),
and the screen's invariant is checked: the document and everything that goes with it exist
together, complete, or none of it does, and no temporary file is left. The next round goes on
from whatever the kill left.

Two servers: two `negozio serve` processes of two terminals on one store confirm at the same
instant; no number is given twice, and the terminal that came second confirms under the next.

Each confirmation screen is a Case: how to fill its working table, how to reach it after
the login, which button confirms, the database it commits to, and the invariant. Add a screen
by adding a Case to CASES.

A third of the kills fall anywhere in the confirmation, a third in the stretch from the moment
its file shows on disk until it has its final name, a third right after the commit (seen in
the database's shared-memory index), where a file is still to take its name.

    kill_confirm.py --binary build/negozio [--kills 50] [--lines 2000]
                    [--screen cnford|cnfordc|cnfordf|cnfordr|inventario|scontrini]
                    [--concurrent 3] [--seed N] [--keep]
"""

import argparse
import http.client
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

TEMPORARY = re.compile(r"^\..+\.tmp-[0-9a-f]{12}$")


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


# ---- the server and its HTTP API ------------------------------------------------------------


class Server:
    """`negozio serve` on a free loopback port, for one terminal."""

    def __init__(self, binary, data, terminal, log_dir):
        self.binary, self.data, self.terminal = binary, data, terminal
        self.log_path = os.path.join(log_dir, f"serve-{terminal}.log")
        self.proc = None
        self.port = None

    def start(self):
        log = open(self.log_path, "ab")
        self.proc = subprocess.Popen(
            [self.binary, "serve", "--data", self.data, "--listen", "127.0.0.1:0",
             "--terminal", self.terminal],
            stdout=subprocess.PIPE, stderr=log)
        log.close()
        line = self.proc.stdout.readline().decode(errors="replace")
        m = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not m:
            self.proc.kill()
            self.proc.wait()
            raise Failure(f"serve did not start: {line!r} (log {self.log_path})")
        self.port = int(m.group(1))

    def kill(self):
        os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait()
        self.proc.stdout.close()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc:
            self.proc.stdout.close()


class Client:
    """One browser session: its cookie, the state it was last answered."""

    def __init__(self, port):
        self.port = port
        self.cookie = None
        self.state = None

    def _request(self, method, path, body=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        headers = {"Content-Type": "application/json"}
        if self.cookie:
            headers["Cookie"] = self.cookie
        conn.request(method, path, json.dumps(body) if body is not None else None, headers)
        res = conn.getresponse()
        data = res.read()
        cookie = res.getheader("Set-Cookie")
        if cookie:
            self.cookie = cookie.split(";", 1)[0]
        conn.close()
        return res.status, json.loads(data) if data else None

    def open(self):
        # The one open terminal of `--terminal` logs in without a PIN, as its page does; the
        # terminal keeps its screens for the next device, so each client starts them again.
        status, _ = self._request("POST", "/api/login", {})
        expect(status == 200, f"POST /api/login answered {status}")
        status, _ = self._request("POST", "/api/restart", {})
        expect(status == 200, f"POST /api/restart answered {status}")
        status, self.state = self._request("GET", "/api/state")
        expect(status == 200, f"GET /api/state answered {status}")
        return self.state

    def event(self, form, control, kind="click", **extra):
        status, state = self._request("POST", "/api/event",
                                      {"form": form, "control": control, "type": kind, **extra})
        expect(status == 200, f"{kind} on {form}.{control} answered {status}: "
                              f"{(state or {}).get('error')}")
        self.state = state
        return state

    def click(self, form, control):
        return self.event(form, control)

    def ok(self):
        return self.event("", "", "answer", text="ok")

    def send_click(self, form, control):
        """Sends a touch without waiting for its answer (the server is about to be killed)."""
        return self.send_event(form, control, "click")

    def send_event(self, form, control, kind, **extra):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        conn.request("POST", "/api/event",
                     json.dumps({"form": form, "control": control, "type": kind, **extra}),
                     {"Content-Type": "application/json", "Cookie": self.cookie})
        return conn

    def text(self, form, control):
        for f in self.state["forms"]:
            if f["name"] == form:
                for c in f["controls"]:
                    if c["name"] == control:
                        return c.get("text", "")
        raise Failure(f"{form}.{control} not on screen (active {self.state.get('active')})")

    def dialog(self):
        return self.state.get("dialog")


# ---- the store -----------------------------------------------------------------------------


class Store:
    def __init__(self, binary, root, articles):
        os.makedirs(root, exist_ok=True)
        self.dir = os.path.join(root, "store")
        subprocess.run([binary, "init", "--demo", self.dir, "--articles", str(articles)],
                       check=True, stdout=subprocess.DEVNULL)
        self.terminal_db = os.path.join(self.dir, "c", "vovezavazud", "dati.sqlite")
        self.back_office_db = os.path.join(self.dir, "c", "zoror", "dati.sqlite")

    def sql(self, query, args=(), many=None, db=None):
        con = sqlite3.connect(db or self.terminal_db, timeout=30)
        try:
            if many is not None:
                con.executemany(query, many)
                con.commit()
                return None
            rows = con.execute(query, args).fetchall()
            con.commit()
            return rows
        finally:
            con.close()

    def folder(self, *windows_parts):
        return os.path.join(self.dir, "c", *windows_parts)


def colli_text(colli):
    """A quantity as the order file writes it: "##0.00" with a decimal comma."""
    return f"{colli:.2f}".replace(".", ",")


# ---- confirmation screens ------------------------------------------------------------------


class Cnford:
    """The store-order confirmation "Conferma Ordine " of this terminal.

    One outcome: a header in `testa`, its order file with every line that has a quantity, those
    lines gone from the order table and the terminal's weight list emptied; or none of it.
    """

    name = "cnford"
    button = ("cnford", "Command1")  # "Confermi Nuovo Ordine"
    order_table = {"TERM2": "ordine2", "TERM5": "ordine5"}

    def __init__(self, store, terminal="TERM2"):
        self.store = store
        self.terminal = terminal
        self.table = self.order_table[terminal]
        self.folder = store.folder("vovezavazud", "ordinivovezavazud")
        self.database = store.terminal_db  # where the confirmation commits
        self.eans = [r[0] for r in store.sql("SELECT eanare FROM codean ORDER BY rowid LIMIT 50")]
        self.batch = 0

    # The working lines: a new batch whenever the last one was confirmed. Every 250th line has
    # no quantity: it stays in the table whatever happens.
    def setup(self, lines):
        pending = self.store.sql(f"SELECT count(*) FROM {self.table} WHERE colli <> 0")[0][0]
        if pending == 0:
            self.batch += 1
            rows = [(i + 1, 0, self.eans[i % len(self.eans)],
                     f"{self.terminal}-{self.batch:04d}-{i:04d}", 0 if i % 250 == 249 else i % 7 + 1)
                    for i in range(lines)]
            self.store.sql(f"INSERT INTO {self.table} (nseq, codcasa, eanrig, codafo, colli) "
                           "VALUES (?, ?, ?, ?, ?)", many=rows)
        self.store.sql("INSERT INTO pesoprodotti (codart, operatore, pesoprodotto) "
                       "VALUES (1, ?, 1.5)", (self.terminal,))
        self.lines = self.store.sql(f"SELECT codafo, colli FROM {self.table} ORDER BY rowid")

    # quovam "ACCEDI", "Ordini", quova01 "Confermo Ordine".
    def open(self, client):
        client.click("quovam", "Command3")
        client.click("quovam", "Command12")
        client.click("quova01", "Command4")
        expect(client.state["active"] == "cnford", f"cnford not shown: {client.state['active']}")
        self.year = int(client.text("cnford", "annow"))
        self.file_name = client.text("cnford", "numerow")
        m = re.match(rf"{self.terminal}_ORD_NUOVO_(\d+)_", self.file_name)
        expect(m, f"unexpected order file name {self.file_name!r}")
        self.number = int(m.group(1))

    def _header(self):
        return self.store.sql("SELECT count(*) FROM testa WHERE anno = ? AND numero = ?",
                              (self.year, self.number))[0][0]

    def _pending_record(self):
        try:
            return self.store.sql("SELECT count(*) FROM pubblicazioni")[0][0]
        except sqlite3.OperationalError:
            return 0

    def _temporaries(self):
        if not os.path.isdir(self.folder):
            return []
        return [n for n in os.listdir(self.folder) if TEMPORARY.match(n)]

    def file_phase(self):
        """The instant the confirmation's file shows on disk (temporary or final), if it has."""
        try:
            names = os.listdir(self.folder)
        except FileNotFoundError:
            return None
        if self.file_name in names:
            return "final"
        if any(TEMPORARY.match(n) and n.startswith("." + self.file_name) for n in names):
            return "temporary"
        return None

    def outcome_after_kill(self):
        """Where the kill fell, read from disk before the restart (for the figures)."""
        final = os.path.exists(os.path.join(self.folder, self.file_name))
        if not self._header():
            return "before the commit, temporary file left" if self._temporaries() \
                else "before the commit"
        if self._pending_record():
            return "after the commit, file still recorded" if not final \
                else "after the rename, record still there"
        return "confirmed and published"

    def check(self):
        """The invariant, after the restart and the start of a session."""
        expect(not self._temporaries(), f"temporary files left: {self._temporaries()}")
        expect(self._pending_record() == 0, "a publication is still recorded")
        if self._header():
            path = os.path.join(self.folder, self.file_name)
            left = self.store.sql(f"SELECT codafo, colli FROM {self.table} ORDER BY rowid")
            weights = self.store.sql("SELECT count(*) FROM pesoprodotti WHERE operatore = ?",
                                     (self.terminal,))[0][0]
            expect(os.path.exists(path), f"header {self.number} without its file {self.file_name}")
            with open(path, "rb") as f:
                content = f.read().decode("cp1252")
            sent = [(c, q) for c, q in self.lines if q != 0]
            expected = "".join(f"{c};{colli_text(q)}\r\n" for c, q in sent)
            expect(content == expected,
                   f"{self.file_name}: {content.count(chr(10))} lines, {len(sent)} expected")
            expect(left == [(c, q) for c, q in self.lines if q == 0],
                   f"{len(left)} lines left in {self.table} with the header written")
            expect(weights == 0, "weights left with the header written")
            return "confirmed"
        self.check_untouched()
        return "not confirmed"

    def check_untouched(self):
        """Nothing of this terminal's confirmation happened (another may have taken the number)."""
        path = os.path.join(self.folder, self.file_name)
        left = self.store.sql(f"SELECT codafo, colli FROM {self.table} ORDER BY rowid")
        weights = self.store.sql("SELECT count(*) FROM pesoprodotti WHERE operatore = ?",
                                 (self.terminal,))[0][0]
        expect(not os.path.exists(path), f"file {self.file_name} without its header")
        expect(left == self.lines, f"lines of {self.table} changed without a header")
        expect(weights > 0, "weights gone without a header")

    def check_store(self):
        """Across rounds: one file per header of this terminal, nothing else in the folder."""
        numbers = [r[0] for r in self.store.sql("SELECT numero FROM testa WHERE anno = ?",
                                                (self.year,))]
        expect(len(numbers) == len(set(numbers)), "a number given twice")
        files = sorted(os.listdir(self.folder)) if os.path.isdir(self.folder) else []
        for name in files:
            m = re.match(r"^(TERM\d)_ORD_NUOVO_(\d+)_.*\.txt$", name)
            expect(m, f"unexpected file in the order folder: {name}")
            expect(int(m.group(2)) in numbers, f"{name} has no header")


class Documento:
    """A confirmation into a document of the back office: goods received, a supplier order,
    a return, an inventory. Everything is in the back office's file and commits at once.

    One outcome: the header, its lines (one per working line with a quantity), the counter
    `numeri` at the document's number, the stock counters moved by the lines, and the working
    lines gone (the inventory keeps its counted lines); or none of it.
    """

    terminal = "TERM2"
    has_file = False
    success = ()           # the message a confirmation ends with, if any
    stock = None           # (listi01 counter, SQL of the quantity the lines move) or None
    keeps_lines = False    # the inventory's counted lines stay

    def __init__(self, store):
        self.store = store
        self.database = store.back_office_db
        self.articles = self.sql(
            "SELECT l.codart, (SELECT eanare FROM codean c WHERE c.codare = l.codart "
            "ORDER BY rowid LIMIT 1), l.imbart FROM listi01 l WHERE EXISTS "
            "(SELECT 1 FROM codean c WHERE c.codare = l.codart) ORDER BY l.codart LIMIT 50")

    def sql(self, query, args=(), many=None):
        return self.store.sql(query, args, many, db=self.database)

    def send(self, client):
        return client.send_click(*self.button)

    def file_phase(self):
        return None

    # Every fifth line has no packages: it leaves no trace in the document.
    def fill(self, lines):
        raise NotImplementedError

    def setup(self, lines):
        if not self.keeps_lines:
            # A return note is registered once confirmed, so that every round makes a new one.
            self.sql("UPDATE reste SET regis = 'R'")
        if self.sql(f"SELECT count(*) FROM {self.working}")[0][0] == 0:
            self.fill(lines)
        self.lines = self.sql(f"SELECT * FROM {self.working} ORDER BY rowid")
        self.counted = self.sql(f"SELECT count(*) FROM {self.working} WHERE {self.quantity} <> 0")[0][0]
        if self.stock:
            self.stock_before = self.sql(f"SELECT total({self.stock[0]}) FROM listi01")[0][0]
            self.moved = self.sql(self.stock[1])[0][0]

    def ultnum(self):
        rows = self.sql("SELECT ultnum FROM numeri WHERE rtrim(tipo) = ? AND anno = ?",
                        (self.tipo, self.year))
        return rows[0][0] if rows else None

    def open(self, client):
        self.navigate(client)
        expect(client.state["active"] == self.form, f"{self.form} not shown: {client.state['active']}")
        self.year = int(client.text(self.form, "annow"))
        self.number = int(client.text(self.form, "numerow"))
        self.ultnum_before = self.ultnum()

    def supplier(self, client):
        client.click("quovam", "Command6")  # ALTRI
        # Pending supplier work goes straight to the supplier menu; otherwise one is chosen.
        if client.state["active"] != "quovaf":
            client.event("quovam", "Grid1", "click", row=1, col=2)
            client.click("quovam", "Command8")

    def _header(self):
        return self.sql(f"SELECT count(*) FROM {self.headers} WHERE anno = ? AND numero = ?",
                        (self.year, self.number))[0][0]

    def _doc_lines(self):
        return self.sql(f"SELECT count(*) FROM {self.doc} WHERE bannoc = ? AND bnumer = ?",
                        (self.year, self.number))[0][0]

    def outcome_after_kill(self):
        return "confirmed" if self._header() else "before the commit"

    def check(self):
        if self._header():
            expect(self._doc_lines() == self.counted,
                   f"{self._doc_lines()} lines in the document, {self.counted} expected")
            left = self.sql(f"SELECT * FROM {self.working} ORDER BY rowid")
            expect(left == (self.lines if self.keeps_lines else []),
                   f"{len(left)} working lines left with the document written")
            if self.ultnum_before is not None:
                expect(self.ultnum() == self.number, f"counter at {self.ultnum()}, not {self.number}")
            if self.stock:
                now = self.sql(f"SELECT total({self.stock[0]}) FROM listi01")[0][0]
                expect(abs(now - self.stock_before - self.moved) < 1e-6,
                       f"{self.stock[0]} moved by {now - self.stock_before}, not {self.moved}")
            return "confirmed"
        self.check_untouched()
        return "not confirmed"

    def check_untouched(self):
        expect(self._doc_lines() == 0, "document lines without their header")
        left = self.sql(f"SELECT * FROM {self.working} ORDER BY rowid")
        expect(left == self.lines, "working lines changed without a header")
        expect(self.ultnum() == self.ultnum_before, "counter moved without a header")
        if self.stock:
            now = self.sql(f"SELECT total({self.stock[0]}) FROM listi01")[0][0]
            expect(abs(now - self.stock_before) < 1e-6, "stock moved without a header")

    def check_store(self):
        numbers = [r[0] for r in self.sql(f"SELECT numero FROM {self.headers} WHERE anno = ?",
                                          (self.year,))]
        expect(len(numbers) == len(set(numbers)), "a number given twice")
        orphans = self.sql(f"SELECT count(*) FROM {self.doc} d WHERE NOT EXISTS (SELECT 1 FROM "
                           f"{self.headers} h WHERE h.anno = d.bannoc AND h.numero = d.bnumer)")[0][0]
        expect(orphans == 0, f"{orphans} document lines without a header")


class Cnfordc(Documento):
    name = form = "cnfordc"
    button = ("cnfordc", "Command1")
    working, quantity, headers, doc, tipo = "carico", "colli", "testaof", "ordinif", "CF"
    stock = ("qacq", "SELECT total(quantita) FROM carico WHERE colli <> 0")

    def fill(self, lines):
        rows = [(1, a[0], a[1], (i % 5), (i % 5) * (a[2] or 1), "FORNITORE", 1)
                for i, a in ((i, self.articles[i % len(self.articles)]) for i in range(lines))]
        self.sql("INSERT INTO carico (oper, codcasa, eanrig, colli, quantita, desfor, codfor) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)", many=rows)

    def navigate(self, client):
        self.supplier(client)
        client.click("quovaf", "Command2")
        client.click("quova01b", "Command3")


class Cnfordf(Documento):
    name = form = "cnfordf"
    button = ("cnfordf", "Command1")
    success = ("Ordine Fornitore creato con successo ",)
    working, quantity, headers, doc, tipo = "ordine", "colli", "testao", "ordini", "OF"

    def fill(self, lines):
        rows = [(i + 1, a[0], a[1], (i % 5), "FORNITORE", 1)
                for i, a in ((i, self.articles[i % len(self.articles)]) for i in range(lines))]
        self.sql("INSERT INTO ordine (nseq, codcasa, eanrig, colli, desfor, codfor) "
                 "VALUES (?, ?, ?, ?, ?, ?)", many=rows)

    def navigate(self, client):
        self.supplier(client)
        client.click("quovaf", "Command1")
        client.click("mirt07", "Command1")
        client.click("quova01f", "Command3")


class Cnfordr(Documento):
    name = form = "cnfordr"
    button = ("cnfordr", "Command1")
    success = ("DDT - Reso Fornitore creato con successo ",)
    working, quantity, headers, doc, tipo = "resi", "colli", "reste", "resmo", "RF"
    stock = ("qres", "SELECT total(r.colli * l.imbart) FROM resi r JOIN listi01 l "
                     "ON l.codart = r.codcasa WHERE r.colli <> 0")

    def __init__(self, store):
        super().__init__(store)
        rows = self.sql("SELECT rtrim(numeratore) FROM tipodoc WHERE rtrim(coddoc) = 'DDTRESFOR'")
        self.tipo = rows[0][0] if rows else self.tipo

    def fill(self, lines):
        rows = [(a[0], a[1], (i % 5), "FORNITORE", 1)
                for i, a in ((i, self.articles[i % len(self.articles)]) for i in range(lines))]
        self.sql("INSERT INTO resi (codcasa, eanrig, colli, desfor, codfor) VALUES (?, ?, ?, ?, ?)",
                 many=rows)

    def navigate(self, client):
        self.supplier(client)
        client.click("quovaf", "Command3")
        client.click("quova01r", "Command3")


class Inventario(Documento):
    """The inventory of operator 2: confirmed from the inventory menu after its question."""

    name = "inventario"
    form = "quova04"
    button = ("quova04", "Command2")
    success = ()
    working, quantity, headers, doc = "inventario", "quantita", "invte", "invmo"
    keeps_lines = True

    def __init__(self, store):
        super().__init__(store)
        rows = self.sql("SELECT rtrim(numeratore) FROM tipodoc WHERE rtrim(coddoc) = 'INVENTARIO'")
        self.tipo = rows[0][0]

    def fill(self, lines):
        rows = [(2, a[0], a[1], (i % 5), (i % 5))
                for i, a in ((i, self.articles[i % len(self.articles)]) for i in range(lines))]
        self.sql("INSERT INTO inventario (oper, codcasa, eanrig, colli, quantita) "
                 "VALUES (?, ?, ?, ?, ?)", many=rows)

    def navigate(self, client):
        client.click("quovam", "Command3")   # ACCEDI
        client.click("quovam", "Command13")  # Inventario
        client.click("quova04", "Command6")  # operator 2

    def open(self, client):
        self.navigate(client)
        expect(client.state["active"] == self.form, f"{self.form} not shown")
        self.year = int(time.strftime("%Y"))
        self.ultnum_before = self.ultnum()
        self.number = self.ultnum_before + 1

    # The question first; the answer is what confirms.
    def send(self, client):
        client.click(*self.button)
        expect(client.dialog() and "Confermare" in client.dialog()["text"], "no question")
        return client.send_event("", "", "answer", text="yes")

    def confirmed_message(self, text):
        return text.startswith("Numero Inventario creato =  ")


class Scontrini:
    """A pre-receipt handed to register 2 from its receipt view (sco04, button "2").

    One outcome: register 2 holds every record of the receipt once (header, lines, the items
    of its scale ticket) with the receipt's key, the pre-receipt is marked "T" and its ticket
    file is gone; or the register holds nothing of it, the pre-receipt is open and its ticket
    file is there. No booking is left once the receipts menu has opened after the restart.
    """

    name = "scontrini"
    terminal = "TERM2"
    has_file = False
    button = ("sco04", "Command4")

    def __init__(self, store):
        self.store = store
        self.back_office = store.back_office_db
        self.register_db = os.path.join(store.dir, "c", "casse", "cassa2.sqlite")
        # The kills "right after the commit" follow the booking's commit in the back office
        # (the server holds that file open, so its shared-memory index is there to watch):
        # they fall between the booking and the register's commit.
        self.database = store.back_office_db
        self.tickets = store.folder("program files", "zoror", "bilance")
        self.sql("DELETE FROM scontrini")
        for name in os.listdir(self.tickets):
            os.remove(os.path.join(self.tickets, name))
        self.eans = [r[0] for r in self.sql(
            "SELECT rtrim(eanare) FROM codean WHERE length(rtrim(eanare)) = 13 AND "
            "eanare NOT LIKE '2%' AND eanare NOT LIKE '99%' ORDER BY rowid LIMIT 50")]
        self.scale = [r[0] for r in self.sql(
            "SELECT DISTINCT codbil FROM codean WHERE codbil IS NOT NULL AND rtrim(codbil) <> '' "
            "ORDER BY codbil LIMIT 3")]
        self.oper = 0

    def sql(self, query, args=(), many=None, db=None):
        return self.store.sql(query, args, many, db=db or self.back_office)

    def register(self, query, args=()):
        return self.sql(query, args, db=self.register_db)

    def ticket_path(self):
        return os.path.join(self.tickets, f"sco1{self.oper % 10000:04d}.dat")

    # A new pre-receipt whenever the last one went to the register: a header, `lines` article
    # lines and one scale ticket of three items on disk.
    def setup(self, lines):
        if self.oper and self._marked() == 0:
            return
        self.oper += 1
        n = self.oper
        rows = [(n, 13, "P", str(n), "CLIENTE KILL", 0, None, 0)]
        rows += [(n, 2, "P", self.eans[i % len(self.eans)] + f"{i:07d}", "ARTICOLO", i % 5 + 1,
                  i % 5 + 1, 1.25) for i in range(lines)]
        ticket = f"990{n % 10000:04d}{n % 100000:05d}0"
        rows.append((n, 2, "P", ticket, "BILANCIA", 1, 1, n % 100000 / 100))
        self.sql("INSERT INTO scontrini (oper, codope, trx, eanrig, descrizione, quantita, colli, "
                 "prezzo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", many=rows)
        with open(self.ticket_path(), "wb") as f:
            for i, code in enumerate(self.scale or ["000000"] * 3):
                line = f"0112122610000{n % 10000:04d}{i + 1:01d}{code:<6.6s}{(i + 1) * 100:08d}" \
                       f"{100:05d}{0:08d}{'':8s}  {(i + 1) * 100:08d}\r\n"
                f.write(line.encode("cp1252"))
        self.expected = 1 + lines + 3

    def after_start(self, client):
        """The receipts menu settles what a stopped transfer left."""
        client.click("quovam", "Command3")  # ACCEDI
        client.click("quovam", "Command7")  # Scontrini
        expect(client.state["active"] == "sco01", f"sco01 not shown: {client.state['active']}")

    # Vedo Scontrini, the open pre-receipt, CONFERMA SCONTRINO.
    def open(self, client):
        client.click("sco01", "Command13")
        client.event("sco03", "ord", "click", row=1, col=1)
        expect(client.state["active"] == "sco04", f"sco04 not shown: {client.state['active']}")
        expect(client.text("sco04", "operw") == str(self.oper), "another receipt shown")
        client.click("sco04", "Command2")

    def _records(self):
        return self.register("SELECT count(*) FROM movimentiT WHERE bnumer = ?", (self.oper,))[0][0]

    def _marked(self):
        return self.sql("SELECT count(*) FROM scontrini WHERE oper = ? AND trx = 'T'",
                        (self.oper,))[0][0]

    def _bookings(self):
        try:
            return self.sql("SELECT count(*) FROM scontriniincassa")[0][0]
        except sqlite3.OperationalError:
            return 0

    def outcome_after_kill(self):
        if self._records() == 0:
            return "before the register's commit"
        return "marked" if self._marked() else "in the register, not yet marked"

    def check(self):
        records, marked = self._records(), self._marked()
        total = self.sql("SELECT count(*) FROM scontrini WHERE oper = ?", (self.oper,))[0][0]
        expect(self._bookings() == 0, "a booking is left after the receipts menu opened")
        if records:
            expect(records == self.expected, f"{records} records in the register, "
                                             f"{self.expected} expected")
            expect(marked == total, f"{marked} of {total} rows marked with the register written")
            expect(not os.path.exists(self.ticket_path()), "the ticket file is still there")
            headers = self.register("SELECT count(*) FROM movimentiT WHERE bnumer = ? AND "
                                    "tiporecord = 13", (self.oper,))[0][0]
            expect(headers == 1, f"{headers} headers in the register")
            return "confirmed"
        expect(marked == 0, f"{marked} rows marked with nothing in the register")
        expect(os.path.exists(self.ticket_path()), "the ticket file went without a transfer")
        return "untouched"

    def check_store(self):
        # Every receipt ever sent is in the register exactly once.
        dup = self.register("SELECT bnumer, count(*) FROM movimentiT WHERE tiporecord = 13 "
                            "GROUP BY bnumer HAVING count(*) > 1")
        expect(not dup, f"receipts rung twice: {dup}")


CASES = {"cnford": Cnford, "cnfordc": Cnfordc, "cnfordf": Cnfordf, "cnfordr": Cnfordr,
         "inventario": Inventario, "scontrini": Scontrini}


# ---- the kill test -------------------------------------------------------------------------


def start_session(server, case):
    """Starts the server and a session; the start finishes what a killed run left."""
    server.start()
    client = Client(server.port)
    client.open()
    while client.dialog():
        print(f"  message at start: {client.dialog().get('text')!r}")
        client.ok()
    if hasattr(case, "after_start"):
        case.after_start(client)
    return client


def wait_for_phase(case, phases, deadline):
    """Polls the folder until the file reaches one of `phases`; the instant, or None."""
    while time.perf_counter() < deadline:
        if case.file_phase() in phases:
            return time.perf_counter()
    return None


class CommitWatch:
    """Sees a transaction commit on the database the server writes: SQLite counts the
    transactions of a WAL database in the header of its shared-memory index (-shm)."""

    def __init__(self, database):
        self.fd = os.open(database + "-shm", os.O_RDONLY)
        self.start = self.count()

    def count(self):
        return os.pread(self.fd, 4, 8)

    def wait(self, deadline):
        while time.perf_counter() < deadline:
            if self.count() != self.start:
                return time.perf_counter()
        return None

    def close(self):
        os.close(self.fd)


def succeeded(client, case):
    """No message, or the message the screen ends a confirmation with."""
    d = client.dialog()
    if d is None:
        return True
    text = d.get("text", "")
    return text in getattr(case, "success", ()) or \
        (hasattr(case, "confirmed_message") and case.confirmed_message(text))


def confirm_and_watch(client, case):
    """A confirmation without a kill: how long it takes, and how long its file stays
    temporary (from the file written, through the commit, to its final name)."""
    started = time.perf_counter()
    conn = case.send(client) if hasattr(case, "send") else client.send_click(*case.button)
    seen = final = None
    if getattr(case, "has_file", True):
        seen = wait_for_phase(case, ("temporary", "final"), started + 30)
        final = wait_for_phase(case, ("final",), started + 30)
    res = conn.getresponse()
    client.state = json.loads(res.read())
    conn.close()
    took = time.perf_counter() - started
    expect(res.status == 200 and succeeded(client, case),
           f"confirming answered {res.status}, message {client.dialog()}")
    window = final - seen if seen and final else 0.0
    return took, window


def kill_test(args, binary, work):
    store = Store(binary, work, args.articles)
    rng = random.Random(args.seed)
    results = {}
    for name in args.screen:
        case = CASES[name](store)
        server = Server(binary, store.dir, case.terminal, work)
        where, outcomes = {}, {}
        try:
            # One confirmation without a kill: it must succeed, and it gives the duration
            # the kills are spread over.
            case.setup(args.lines)
            client = start_session(server, case)
            case.open(client)
            duration, window = confirm_and_watch(client, case)
            expect(case.check() == "confirmed", "the confirmation without a kill did not confirm")
            server.stop()
            started = time.monotonic()
            for k in range(args.kills):
                case.setup(args.lines)
                client = start_session(server, case)
                case.open(client)
                commits = CommitWatch(case.database)
                conn = case.send(client) if hasattr(case, "send") else client.send_click(*case.button)
                sent = time.perf_counter()
                # Every other kill anywhere in the confirmation; the others fall in the short
                # stretch from the moment its file shows on disk until it has its final name,
                # where the commit and the rename are.
                if k % 3 == 0 or (k % 3 == 1 and not getattr(case, "has_file", True)):
                    at = sent + rng.uniform(0, duration * 1.2)
                elif k % 3 == 1:
                    seen = wait_for_phase(case, ("temporary", "final"), sent + duration * 3)
                    at = (seen or sent) + rng.uniform(0, window * 1.5 + 0.0005)
                else:
                    # Right after the commit, where the file is still to take its name.
                    committed = commits.wait(sent + duration * 3)
                    at = (committed or sent) + rng.uniform(0, 0.00006)
                while time.perf_counter() < at:
                    pass
                server.kill()
                commits.close()
                conn.close()
                w = case.outcome_after_kill()
                where[w] = where.get(w, 0) + 1
                client = start_session(server, case)
                try:
                    o = case.check()
                    case.check_store()
                except Failure as e:
                    raise Failure(f"{name}, kill {k + 1} ({w}): {e}") from None
                outcomes[o] = outcomes.get(o, 0) + 1
                server.stop()
            elapsed = time.monotonic() - started
        finally:
            if server.proc and server.proc.poll() is None:
                server.stop()
        results[name] = (duration, where, outcomes, elapsed)
        print(f"{name}: {args.kills} kills in {elapsed:.1f} s, invariant held every time "
              f"(a confirmation of {args.lines} lines takes {duration * 1000:.0f} ms, its file "
              f"{window * 1000:.2f} ms from written to named)")
        for w, n in sorted(where.items()):
            print(f"  killed {w}: {n}")
        for o, n in sorted(outcomes.items()):
            print(f"  after the restart, {o}: {n}")
    return results


# ---- two servers at once -------------------------------------------------------------------


def concurrent_test(args, binary, work):
    """Two terminals, two server processes, one store: both confirm at the same instant."""
    store = Store(binary, work, args.articles)
    cases = [Cnford(store, "TERM2"), Cnford(store, "TERM5")]
    servers = [Server(binary, store.dir, c.terminal, work) for c in cases]
    try:
        for s in servers:
            s.start()
        for round_ in range(args.concurrent):
            clients = []
            for case, server in zip(cases, servers):
                case.setup(args.lines // 4)
                client = Client(server.port)
                client.open()
                case.open(client)
                clients.append(client)
            expect(cases[0].number == cases[1].number, "the two screens proposed different numbers")
            barrier = threading.Barrier(2)
            errors = []

            def confirm(client, case):
                try:
                    barrier.wait()
                    client.click(*case.button)
                except Exception as e:  # reported below
                    errors.append(e)

            threads = [threading.Thread(target=confirm, args=(c, k)) for c, k in zip(clients, cases)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            expect(not errors, f"round {round_ + 1}: {errors}")
            told = [i for i, c in enumerate(clients) if c.dialog()]
            expect(len(told) == 1, f"round {round_ + 1}: {len(told)} terminals told, one expected")
            loser, winner = cases[told[0]], cases[1 - told[0]]
            text = clients[told[0]].dialog()["text"]
            expect(f"numero {winner.number} " in text and f"proposto: {winner.number + 1}" in text,
                   f"unexpected message {text!r}")
            expect(winner.check() == "confirmed", "the first terminal did not confirm")
            loser.check_untouched()
            # The one told confirms under the number proposed.
            client = clients[told[0]]
            client.ok()
            loser.file_name = client.text("cnford", "numerow")
            loser.number += 1
            expect(f"_NUOVO_{loser.number}_" in loser.file_name, loser.file_name)
            client.click(*loser.button)
            expect(loser.check() == "confirmed", "the second terminal could not confirm after")
            for c in cases:
                c.check_store()
        print(f"two servers, simultaneous confirmations in {args.concurrent} round(s): "
              "one number each, the later terminal told every time")
    finally:
        for s in servers:
            s.stop()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--binary", default=os.environ.get("NEGOZIO_BIN", "build/negozio"))
    p.add_argument("--kills", type=int, default=50)
    p.add_argument("--lines", type=int, default=2000)
    p.add_argument("--articles", type=int, default=60)
    p.add_argument("--screen", action="append", choices=sorted(CASES))
    p.add_argument("--concurrent", type=int, default=3, help="rounds with two servers (0: none)")
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--keep", action="store_true", help="keep the store and the server logs")
    args = p.parse_args()
    args.screen = args.screen or sorted(CASES)
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    binary = os.path.abspath(args.binary)
    work = tempfile.mkdtemp(prefix="negozio-kill-")
    print(f"kill test: seed {args.seed}, store in {work}")
    ok = False
    try:
        if args.kills > 0:
            kill_test(args, binary, os.path.join(work, "kill"))
        if args.concurrent > 0:
            concurrent_test(args, binary, os.path.join(work, "concurrent"))
        ok = True
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
    finally:
        if ok and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"store and server logs kept in {work}", file=sys.stderr if not ok else sys.stdout)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
