#!/usr/bin/env python3
"""Checks every message the program can show against its two tables of texts.

The scanner (qel_msg_scan) reads clang's syntax tree of every source file under src/, as the test build
compiles it, and prints each call of a function of the program with its arguments, each value a function
returns and each value written to a field. This script follows message ids from where they are written
(literals, named constants, enum values, table entries, parameters, fields, returned values, sums of
them) to the calls of the message functions (MsgStr, MsgStrRaw, SessionMsgStr and every function that
hands one of their texts back), and follows each text to where it is used: shown as it is, filled as a
FormatMsg format with numbers and texts, or filled by a formatter of the program's own that the
declarations file names with the field letters it fills. It fails when

  - an id the program can show has no text in the built-in table (src/app/MsgStrTexts.cpp) or no row in
    the sample's message file (tools/sampledata/SampleMessages.cpp), or lies outside the table;
  - a text's fields do not fit the values a call fills them with (count and kind: %d and its kin take
    numbers, %s texts), a text holds a field its formatter does not fill, or a text shown as it is holds
    a field; a call whose values the scan cannot tell as numbers or texts fails too, unless its use is
    named;
  - a record whose id a text is shown by has that id set where the check cannot tell the values of the
    record's other fields;
  - a text reaches a printf format (a text from a data file must never decide what is read);
  - an id or a use the scan cannot follow is not named with its reason in the declarations file, or a
    line there names nothing the scan finds.

Usage: msg_check.py --scanner BIN --build BUILD_DIR [--root ROOT] [--declarations FILE] [--jobs N]
       msg_check.py --self-test --scanner BIN   (checks the check on a small program of its own)
"""
import argparse
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled module left in the source folder
from scan_files import program_sources, scan  # noqa: E402

TABLE_SIZE = 1548
BASE_SOURCES = ("MsgStr[int]", "MsgStrRaw[int]", "SessionMsgStr[int]")
MAX_VALUES = 5000
HERE = os.path.dirname(os.path.abspath(__file__))


def parse_args(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--scanner", required=True)
    ap.add_argument("--build", default=None)
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(HERE)))
    ap.add_argument("--declarations", default=os.path.join(HERE, "messages.txt"))
    ap.add_argument("--builtin", default=None)
    ap.add_argument("--sample", default=None)
    ap.add_argument("--resource-dir", default="")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--self-test", action="store_true")
    ap.add_argument("--dump", default=None, help="writes the merged facts to this file")
    ap.add_argument("--facts", default=None, help="reads the facts from this file instead of scanning")
    return ap.parse_args(argv)


# ---- expressions ----


def parse_sx(text):
    tokens = re.findall(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()]+', text)
    pos = 0

    def item():
        nonlocal pos
        tok = tokens[pos]
        pos += 1
        if tok == "(":
            out = []
            while tokens[pos] != ")":
                out.append(item())
            pos += 1
            return tuple(out)
        if tok.startswith('"'):
            return ("str", re.sub(r"\\(.)", r"\1", tok[1:-1]))
        try:
            return int(tok)
        except ValueError:
            return tok

    return item()


class Result:
    """The values an expression may take, and the parts the scan could not follow."""

    __slots__ = ("values", "unresolved")

    def __init__(self, values=None, unresolved=None):
        self.values = set(values or ())
        self.unresolved = list(unresolved or ())

    def add(self, other):
        if other.values is None or self.values is None:
            self.values = None
        else:
            self.values |= other.values
            if len(self.values) > MAX_VALUES:
                self.values = None
        for u in other.unresolved:
            if u not in self.unresolved:
                self.unresolved.append(u)
        return self


def too_many(where):
    r = Result()
    r.values = None
    r.unresolved = [where]
    return r


OPS = {
    "+": lambda a, b: a + b,
    "-": lambda a, b: a - b,
    "*": lambda a, b: a * b,
    "/": lambda a, b: int(a / b) if b else None,
    "%": lambda a, b: int(a - b * int(a / b)) if b else None,
    "&": lambda a, b: a & b,
    "|": lambda a, b: a | b,
    "<<": lambda a, b: a << b if 0 <= b < 64 else None,
    ">>": lambda a, b: a >> b if 0 <= b < 64 else None,
}

CMP = {
    "<": lambda v, n: v < n,
    ">": lambda v, n: v > n,
    "<=": lambda v, n: v <= n,
    ">=": lambda v, n: v >= n,
    "==": lambda v, n: v == n,
    "!=": lambda v, n: v != n,
}


def bounded_range(constraints):
    lo, hi = None, None
    for c in constraints:
        op, n = c.split(":")
        n = int(n)
        if op == "==":
            lo = n if lo is None else max(lo, n)
            hi = n if hi is None else min(hi, n)
        elif op in (">", ">="):
            v = n + 1 if op == ">" else n
            lo = v if lo is None else max(lo, v)
        elif op in ("<", "<="):
            v = n - 1 if op == "<" else n
            hi = v if hi is None else min(hi, v)
    if lo is None or hi is None or hi - lo > MAX_VALUES:
        return None
    return range(lo, hi + 1)


def substitute(sx, func, args):
    """The expression with parameter i of func replaced by args[i]."""
    if isinstance(sx, tuple):
        if len(sx) == 3 and sx[0] == "p" and sx[1] == func and isinstance(sx[2], int) and sx[2] < len(args):
            return args[sx[2]]
        return tuple(substitute(s, func, args) for s in sx)
    return sx


def reachable(start, edges):
    """The start and everything its edges lead to, step by step."""
    out, todo = set(), [start]
    while todo:
        f = todo.pop()
        if f not in out:
            out.add(f)
            todo.extend(edges.get(f, ()))
    return out


class Program:
    def __init__(self, facts):
        self.calls = collections.defaultdict(list)  # callee -> [call]
        self.calls_by_caller = collections.defaultdict(list)
        self.returns = collections.defaultdict(list)  # function -> [sx]
        self.writes = collections.defaultdict(list)  # key -> [(sx, site, function)]
        self.param_uses = collections.defaultdict(set)  # (function, index) -> {use}
        self.overrides = collections.defaultdict(set)  # method -> methods it overrides
        self.overridden_by = collections.defaultdict(set)
        self.fills = collections.defaultdict(list)  # (key, site) -> [(sx, kinds of the record's other fields)]
        for line in facts:
            parts = line.split("\t")
            kind = parts[0]
            if kind == "C":
                _, site, caller, callee, args, usage = parts
                call = Call(site, caller, callee, args, usage)
                self.calls[callee].append(call)
                self.calls_by_caller[caller].append(call)
            elif kind == "R":
                self.returns[parts[1]].append(parse_sx(parts[2]))
            elif kind == "W":
                self.writes[parts[1]].append((parse_sx(parts[2]), parts[3], parts[4]))
            elif kind == "K":
                self.fills[(parts[1], parts[3])].append((parse_sx(parts[2]), "" if parts[5] == "-" else parts[5]))
            elif kind == "P":
                self.param_uses[(parts[1], int(parts[2]))].update(parts[3].split("|"))
            elif kind == "O":
                self.overrides[parts[1]].add(parts[2])
                self.overridden_by[parts[2]].add(parts[1])
        self.memo = {}
        self.busy = set()
        self.cycle = False  # a result just computed met a computation still under way

    def bases(self, func):
        """The function and every method it overrides."""
        return reachable(func, self.overrides)

    def derived(self, func):
        """The function and every method that overrides it."""
        return reachable(func, self.overridden_by)

    def callers_of(self, func):
        """Every call that may reach the function: of it, or of a method it overrides."""
        out = []
        for f in self.bases(func):
            out.extend(self.calls.get(f, ()))
        return out

    def eval(self, sx, depth=0):
        if depth > 40:
            return too_many(("-", "-", "an expression nested too deep"))
        if isinstance(sx, int):
            return Result({sx})
        if not isinstance(sx, tuple) or not sx:
            return too_many(("-", "-", str(sx)))
        op = sx[0]
        if op == "u":
            r = Result()
            for s in sx[1:]:
                r.add(self.eval(s, depth + 1))
            return r
        if op == "v":
            a = self.eval(sx[1], depth + 1)
            b = self.eval(sx[2], depth + 1)
            r = Result(unresolved=a.unresolved + [u for u in b.unresolved if u not in a.unresolved])
            if not a.values or not b.values:
                r.values = None if a.values is None or b.values is None else set()
                return r
            lo, hi = min(a.values), max(b.values)
            if hi - lo > MAX_VALUES:
                return too_many(("-", "-", "a range of too many values"))
            r.values = set(range(lo, hi + 1))
            return r
        if op == "x":
            return Result(unresolved=[(sx[1], sx[2], sx[3][1] if isinstance(sx[3], tuple) else str(sx[3]))])
        if op == "c":
            inner = self.eval(sx[1], depth + 1)
            cons = list(sx[2:])
            if inner.values is not None:
                inner.values = {v for v in inner.values if all(CMP[c.split(":")[0]](v, int(c.split(":")[1])) for c in cons)}
            if inner.unresolved:
                bounded = bounded_range(cons)
                # A value from outside narrowed to a few cases is one of those cases; narrowed only to the
                # table's size it may be any message, and stays a value the check cannot follow.
                if bounded is not None and len(bounded) <= 256:
                    if inner.values is not None:
                        inner.values |= set(bounded)
                    inner.unresolved = []
            return inner
        if op in OPS:
            a = self.eval(sx[1], depth + 1)
            b = self.eval(sx[2], depth + 1)
            r = Result(unresolved=a.unresolved + [u for u in b.unresolved if u not in a.unresolved])
            if a.values is None or b.values is None or len(a.values) * len(b.values) > 100000:
                r.values = None
                if not r.unresolved:
                    r.unresolved = [("-", "-", "too many values")]
                return r
            for x in a.values:
                for y in b.values:
                    v = OPS[op](x, y)
                    if v is not None:
                        r.values.add(v)
            if len(r.values) > MAX_VALUES:
                r.values = None
            return r
        if op == "p":
            return self.param(sx[1], sx[2], depth)
        if op == "f":
            return self.field(sx[1], depth)
        if op == "r":
            r = self.returned(sx[1], list(sx[4:]), depth)
            if r.unresolved:
                # What a function returns that the check cannot follow is named where it is called.
                out = Result(r.values)
                out.values = r.values if r.values is None else set(r.values)
                out.unresolved = [(sx[2], sx[3], short(sx[1]))]
                return out
            return r
        return too_many(("-", "-", f"an expression the check does not know: {op}"))

    def once(self, key, compute):
        """compute()'s result for the key, computed once. A computation that meets itself still under way
        gives nothing there."""
        if key in self.memo:
            return self.memo[key]
        if key in self.busy:
            self.cycle = True
            return Result()
        outer_cycle, self.cycle = self.cycle, False
        self.busy.add(key)
        r = compute()
        self.busy.discard(key)
        # A result that met a computation still under way may lack that one's values: kept only when none.
        if not self.cycle:
            self.memo[key] = r
        self.cycle = self.cycle or outer_cycle
        return r

    def param(self, func, index, depth):
        def compute():
            r = Result()
            calls = self.callers_of(func)
            for call in calls:
                arg = call.arg(index)
                if arg is None:
                    continue
                kind, sx = arg
                if kind != "n":
                    r.add(Result(unresolved=[(call.file, call.caller, f"argument {index} of {short(func)} is not a number")]))
                    continue
                r.add(self.eval(sx, depth + 1))
            if not calls:
                r.unresolved.append((file_of(func), func, f"parameter {index} of {short(func)}: no call gives it a value"))
            return r

        return self.once(("p", func, index), compute)

    def field(self, key_name, depth):
        def compute():
            r = Result()
            writes = self.writes.get(key_name, ())
            for sx, _site, _func in writes:
                r.add(self.eval(sx, depth + 1))
            if not writes:
                r.unresolved.append(("-", "-", f"{key_name}: no write of it is seen"))
            return r

        return self.once(("f", key_name), compute)

    def returned(self, func, args, depth):
        def compute():
            r = Result()
            rets = []
            for f in self.derived(func):
                rets.extend(self.returns.get(f, ()))
            for sx in rets:
                r.add(self.eval(substitute(sx, func, args), depth + 1))
            if not rets:
                r.unresolved.append((file_of(func), func, "no value it returns is seen"))
            return r

        return self.once(("r", func, tuple(args)), compute)


class Call:
    __slots__ = ("site", "caller", "callee", "args", "usage", "file")

    def __init__(self, site, caller, callee, args, usage):
        self.site, self.caller, self.callee, self.usage = site, caller, callee, usage
        self.file = site.rsplit(":", 1)[0]
        self.args = []
        if args != "-":
            for a in args.split(" "):
                kind, _, sx = a.replace("\x1f", " ").partition(":")
                self.args.append((kind, parse_sx(sx) if kind == "n" else None))

    def arg(self, index):
        return self.args[index] if index < len(self.args) else None

    def uses(self):
        return set(self.usage.split("|")) if self.usage != "-" else set()


def short(func):
    """A function's name without its file and parameters."""
    name = func.split("[", 1)[0]
    if ":" in name and "/" in name.split(":", 1)[0]:
        name = name.split(":", 1)[1]
    return name


def file_of(func):
    head = func.split("[", 1)[0]
    if "/" in head.split(":", 1)[0]:
        return head.split(":", 1)[0]
    return "-"


def mentions_param(sx, func):
    if isinstance(sx, tuple):
        if len(sx) >= 3 and sx[0] == "p" and sx[1] == func:
            return True
        return any(mentions_param(s, func) for s in sx)
    return False


# ---- the tables ----


def read_table(path):
    """{id: text} of a table source file written as {id, "text" "text"...} rows."""
    with open(path, encoding="utf-8") as f:
        src = f.read()
    out = {}
    row = re.compile(r'\{\s*(\d+)\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}', re.S)
    for m in row.finditer(src):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2))
        text = "".join(parts)
        text = re.sub(r"\\(x[0-9a-fA-F]{2}|.)", lambda e: unescape(e.group(1)), text)
        out[int(m.group(1))] = text
    return out


def unescape(c):
    if c.startswith("x"):
        return chr(int(c[1:], 16))
    return {"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(c, c)


FIELD = re.compile(r"%([-+ #0]*)(\d{0,2})(?:\.(\d{0,2}))?([lh]*)(.?)", re.S)


def fields(text):
    """The kinds of the fields FormatMsg fills in a text: n a number, t a text."""
    out = []
    for m in FIELD.finditer(text):
        conv = m.group(5)
        if conv in "diuxXc" and conv:
            out.append("n")
        elif conv == "s":
            out.append("t")
    return "".join(out)


NUMBER_LETTERS = "diuxXc"


def fields_by_letters(text, letters):
    """The kinds of the fields a formatter that fills only the given conversion letters fills (n a number,
    t a text), and the fields it leaves as they stand ('%%' is always its '%')."""
    kinds, left = [], []
    for m in FIELD.finditer(text):
        conv = m.group(5)
        if conv == "%" or not conv:
            continue
        if conv not in letters:
            left.append(m.group(0))
        elif conv == "s":
            kinds.append("t")
        elif conv in NUMBER_LETTERS:
            kinds.append("n")
    return "".join(kinds), left


def has_percent_field(text):
    """Whether a text shown as it is holds something FormatMsg would read as a field or an escape."""
    return any(m.group(5) and m.group(5) in "diuxXcs%" for m in FIELD.finditer(text))


STRFTIME = set("aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyYzZ%")


# ---- declarations ----


USE_KINDS = ("server", "unfilled")


def valid_use(kind):
    return (kind in USE_KINDS or re.fullmatch(r"fmt:[nt]*", kind) is not None
            or re.fullmatch(r"(callargs|date|fill):[A-Za-z]+", kind) is not None)


class Declarations:
    """Lines of three forms, each with its reason after '#':
    unresolved FILE FUNCTION EXPRESSION   an id the scan cannot follow (FUNCTION is where the expression is)
    use FILE FUNCTION KIND                how the message calls of a function use their texts
    param FUNCTION INDEX KIND             how a function uses the text handed to it as parameter INDEX
    fewer ID                              the message's text may take fewer of the values its calls give
    KIND: fmt:KINDS (filled by FormatMsg with numbers n and texts t in order); callargs:LETTERS (a record
    holds the id; its text is filled with the other arguments of the call that made the record, or with
    the values the statements that set the id give the record's other fields, by a formatter that fills
    the conversion letters LETTERS only); date:LETTERS (a date pattern whose formatter fills these letters
    only); fill:LETTERS (the formatter puts values in place of these bare fields, in order, and of nothing
    else: the text holds exactly these fields); server (the server names the message and its values; the
    fields are counted when it comes); unfilled (the fields stay empty)."""

    def __init__(self, path):
        self.unresolved = {}  # (file, function, expression) -> line
        self.uses = {}  # (file, function) -> (kind, line)
        self.params = {}  # (function, index) -> (kind, line)
        self.fewer = {}  # message id -> line
        self.problems = []
        self.used = set()
        if not path or not os.path.exists(path):
            return
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                body, sep, why = line.partition("#")
                parts = body.split()
                where = f"{os.path.basename(path)}:{n}"
                if len(parts) == 2 and parts[0] == "fewer" and parts[1].isdigit() and sep and len(why.strip()) >= 3:
                    self.fewer[int(parts[1])] = where
                    continue
                if (not sep or len(why.strip()) < 3 or len(parts) < 4
                        or parts[0] not in ("unresolved", "use", "param")):
                    self.problems.append(f"{where}: expected 'unresolved FILE FUNCTION EXPRESSION # why', "
                                         f"'use FILE FUNCTION KIND # why' or 'param FUNCTION INDEX KIND # why', "
                                         f"got: {line}")
                    continue
                if parts[0] == "unresolved":
                    self.unresolved[(parts[1], parts[2], "".join(parts[3:]))] = where
                elif not valid_use(parts[3]) or (parts[0] == "param" and not parts[2].isdigit()):
                    self.problems.append(f"{where}: a use is fmt:KINDS, callargs:LETTERS, date:LETTERS, "
                                         f"fill:LETTERS, server or unfilled, not {parts[3]}")
                elif parts[0] == "use":
                    self.uses[(parts[1], parts[2])] = (parts[3], where)
                else:
                    self.params[(parts[1], int(parts[2]))] = (parts[3], where)

    def find_unresolved(self, file, func, text):
        key = (file, short(func), "".join(text.split()))
        if key in self.unresolved:
            self.used.add(("u",) + key)
            return True
        return False

    def find_use(self, file, func):
        key = (file, short(func))
        if key in self.uses:
            self.used.add(("s",) + key)
            return self.uses[key][0]
        return None

    def find_fewer(self, id_):
        if id_ in self.fewer:
            self.used.add(("f", id_))
            return True
        return False

    def find_param(self, func, index):
        key = (short(func), index)
        if key in self.params:
            self.used.add(("p",) + key)
            return self.params[key][0]
        return None

    def stale(self):
        out = []
        for key, where in self.unresolved.items():
            if ("u",) + key not in self.used:
                out.append(f"{where}: 'unresolved {' '.join(key)}' names nothing the scan finds (remove the line)")
        for key, (_kind, where) in self.uses.items():
            if ("s",) + key not in self.used:
                out.append(f"{where}: 'use {' '.join(key)}' names nothing the scan finds (remove the line)")
        for id_, where in self.fewer.items():
            if ("f", id_) not in self.used:
                out.append(f"{where}: 'fewer {id_}' names no message a call fills (remove the line)")
        for key, (_kind, where) in self.params.items():
            if ("p",) + key not in self.used:
                out.append(f"{where}: 'param {key[0]} {key[1]}' names nothing the scan finds (remove the line)")
        return out


# ---- the check ----


class Reference:
    """A call that shows a message: the ids it may show and how their text is used."""

    def __init__(self, site, caller, ids, uses):
        self.site, self.caller, self.ids, self.uses = site, caller, ids, uses


def collect_references(prog):
    """Every message reference: the calls of the message functions and of functions handing their texts
    back, each with its id expression and the uses of its text."""
    sources = {name: ("p", name, 0) for name in BASE_SOURCES}
    refs = []
    done = set()
    todo = list(BASE_SOURCES)
    while todo:
        source = todo.pop()
        if source in done:
            continue
        done.add(source)
        template = sources[source]
        for call in prog.callers_of(source) if source not in BASE_SOURCES else prog.calls.get(source, ()):
            args = [a[1] if a[0] == "n" else ("x", call.file, call.caller, ("str", "not a number")) for a in call.args]
            ids = substitute(template, source, args)
            uses = call.uses() or {"plain"}
            handed = "ret:" + call.caller
            if handed in uses and mentions_param(ids, call.caller):
                # The caller hands the text back and its id comes from the caller's parameters: each call of
                # the caller is a reference of its own.
                uses.discard(handed)
                existing = sources.get(call.caller)
                sources[call.caller] = ids if existing is None else ("u", existing, ids)
                done.discard(call.caller)
                todo.append(call.caller)
                if not uses:
                    continue
            refs.append(Reference(call.site, call.caller, ids, uses))
    return refs


def resolve_uses(prog, decl, uses, seen=None):
    seen = seen or set()
    out = set()
    for u in uses:
        if u in seen:
            continue
        seen = seen | {u}
        if u.startswith("arg:"):
            func, _, index = u[4:].rpartition(":")
            declared = decl.find_param(func, int(index))
            if declared:
                out.add(declared)
                continue
            found = set()
            for f in prog.derived(func):
                found |= prog.param_uses.get((f, int(index)), set())
            out |= resolve_uses(prog, decl, found, seen) if found else {"plain"}
        elif u.startswith("ret:"):
            func = u[4:]
            calls = prog.callers_of(func)
            found = set()
            for c in calls:
                found |= c.uses() or {"plain"}
            out |= resolve_uses(prog, decl, found, seen) if found else {"unused"}
        else:
            out.add(u)
    return out


def check(prog, builtin, sample, decl):
    problems = []
    shown = set()
    refs = collect_references(prog)

    def describe(ref):
        return f"{ref.site} ({short(ref.caller)})"

    for ref in refs:
        result = prog.eval(ref.ids)
        file = ref.site.rsplit(":", 1)[0]
        for ufile, ufunc, text in result.unresolved:
            if not decl.find_unresolved(ufile, ufunc, text):
                problems.append(f"{describe(ref)}: a message id the check cannot follow: {text} "
                                f"(in {ufile} {short(ufunc)}); name it in the declarations with its reason")
        ids = result.values or set()
        declared = decl.find_use(file, ref.caller)
        if declared:
            uses = {declared}
        else:
            uses = resolve_uses(prog, decl, ref.uses)
            if "walk" in uses:
                problems.append(f"{describe(ref)}: the text's fields are filled by hand; name how in the "
                                f"declarations ('use {file} {short(ref.caller)} KIND # why')")
                uses.discard("walk")
        for id_ in sorted(ids):
            if not 0 <= id_ < TABLE_SIZE:
                problems.append(f"{describe(ref)}: message {id_} lies outside the table (0 to {TABLE_SIZE - 1})")
                continue
            shown.add(id_)
            for name, table in (("built-in table", builtin), ("sample's message file", sample)):
                if id_ not in table:
                    problems.append(f"{describe(ref)}: message {id_} has no text in the {name}")
                    continue
                text = table[id_]
                for use in sorted(u for u in uses if not u.startswith("callargs:")):
                    problem = check_use(text, use, decl.find_fewer(id_))
                    if problem:
                        problems.append(f"{describe(ref)}: message {id_} of the {name} ({text!r}) {problem}")
        if declared and declared.startswith("callargs:"):
            problems += check_callargs(prog, ref, builtin, sample, declared.partition(":")[2], decl)

    for id_, text in sample.items():
        if "#" in text or "\n" in text or "\r" in text:
            problems.append(f"sample's message file: message {id_} holds '#' or a line break, which end its row")
    return problems, shown, refs


def check_use(text, use, fewer=False):
    if use in ("plain", "unused", "server", "unfilled"):
        if use == "plain" and has_percent_field(text):
            return "is shown as it is but holds a field"
        return None
    if use == "printf":
        return "reaches a printf format: a message text must only be filled by FormatMsg"
    if use == "strftime":
        bad = [m.group(0) for m in FIELD.finditer(text) if m.group(5) not in STRFTIME]
        return f"is a date format with fields that are no part of a date: {bad}" if bad else None
    if use.startswith("date:"):
        letters = use[5:]
        bad = [m.group(0) for m in FIELD.finditer(text) if m.group(5) and m.group(5) not in letters + "%"]
        return (f"is a date pattern with fields its formatter does not fill: {bad} (it fills "
                f"{', '.join('%' + c for c in letters)})") if bad else None
    if use.startswith("fill:"):
        want = ["%" + c for c in use[5:]]
        have = [m.group(0) for m in FIELD.finditer(text) if m.group(5)]
        if have != want:
            return (f"holds the fields {have or 'none'} but its formatter puts values in place of "
                    f"{' '.join(want)} only, each written so")
        return None
    if use.startswith("fmt:"):
        kinds = use[4:]
        if kinds == "-":
            kinds = ""
        if "?" in kinds or "*" in kinds:
            return unknown_kinds(kinds)
        return compare_kinds(fields(text), kinds, fewer)
    return f"is used in a way the check does not know: {use}"


def compare_kinds(have, kinds, fewer):
    if fewer and kinds.startswith(have):
        return None
    if have != kinds:
        return f"holds the fields {describe_kinds(have)} but the call fills {describe_kinds(kinds)}"
    return None


def unknown_kinds(kinds):
    """The problem of a call whose values for a text's fields the scan cannot tell apart."""
    if kinds == "*":
        what = "its values are no braced list"
    else:
        what = ", ".join(f"value {i + 1}" for i, k in enumerate(kinds) if k == "?") + " neither a number nor a text"
    return (f"is filled with values the check cannot tell as numbers or texts ({what}); give them as such, "
            f"or name the use in the declarations with its reason")


def describe_kinds(kinds):
    if not kinds:
        return "none"
    return ", ".join("a number" if k == "n" else "a text" for k in kinds)


def check_callargs(prog, ref, builtin, sample, letters, decl):
    """A record holds the id, and a formatter that fills the given conversion letters only fills its text
    with the record's other values. A record made by a function whose parameter gives the id is filled with
    the other arguments of that function's call: each call is checked with its own arguments. A record
    whose id is set by assignment is filled with what the statements around it give its other fields."""
    problems = []
    sx = ref.ids
    while isinstance(sx, tuple) and sx[0] == "c":
        sx = sx[1]
    if not (isinstance(sx, tuple) and sx[0] == "f"):
        return [f"{ref.site}: a 'callargs' use needs its id read from a field"]
    key = sx[1]

    def check_texts(site, caller, ids, kinds):
        for id_ in sorted(ids):
            for name, table in (("built-in table", builtin), ("sample's message file", sample)):
                text = table.get(id_)
                if text is None:
                    continue
                have, left = fields_by_letters(text, letters)
                if left:
                    problem = f"holds fields its formatter does not fill: {left}"
                elif "?" in kinds:
                    problem = unknown_kinds(kinds)
                else:
                    problem = compare_kinds(have, kinds, decl.find_fewer(id_))
                if problem:
                    problems.append(f"{site} ({short(caller)}): message {id_} of the {name} ({text!r}) {problem}")

    for value, site, func in prog.writes.get(key, ()):
        if func == "-":
            continue  # the field's own initial value
        if isinstance(value, tuple) and value[0] == "p":
            maker, index = value[1], value[2]
            for call in prog.callers_of(maker):
                kinds = ""
                for i, (kind, _) in enumerate(call.args):
                    if i == index:
                        continue
                    if kind == "t":
                        kinds += "t"
                    elif kind == "n":
                        kinds += "n"
                    elif kind.startswith("l"):
                        kinds += "n" * int(kind[1:])
                    else:
                        kinds += "?"
                arg = call.arg(index)
                if not arg or arg[0] != "n":
                    continue
                check_texts(call.site, call.caller, prog.eval(arg[1]).values or set(), kinds)
            continue
        fills = [kinds for fill_sx, kinds in prog.fills.get((key, site), ()) if fill_sx == value]
        if not fills:
            problems.append(f"{site} ({short(func)}): the message id of the record that {short(ref.caller)} fills "
                            f"is set where the check cannot tell the values of the record's other fields")
            continue
        check_texts(site, func, prog.eval(value).values or set(), fills[0])
    return problems


def run_check(args):
    root = os.path.realpath(args.root)
    builtin = read_table(args.builtin or os.path.join(root, "src", "app", "MsgStrTexts.cpp"))
    sample = read_table(args.sample or os.path.join(root, "tools", "sampledata", "SampleMessages.cpp"))
    files = program_sources(args.build, root)
    if not files:
        sys.exit("messages: no source file of src/ in the build's compile commands")
    if args.facts:
        with open(args.facts, encoding="utf-8") as f:
            facts = set(f.read().splitlines()) - {""}
    else:
        if not os.access(args.scanner, os.X_OK):
            sys.exit(f"messages: the scanner {args.scanner} is missing: the check cannot run")
        facts = scan(args, files, "messages")
    if args.dump:
        with open(args.dump, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(facts)) + "\n")
    prog = Program(facts)
    decl = Declarations(args.declarations)
    problems, shown, refs = check(prog, builtin, sample, decl)
    problems = decl.problems + problems + decl.stale()
    if problems:
        print("\n".join(dict.fromkeys(problems)))
        print(f"messages: {len(set(problems))} problems in {len(refs)} message calls")
        return 1
    print(f"messages: {len(shown)} message ids shown by {len(refs)} calls in {len(files)} files; every one has "
          f"its texts, and every text's fields fit its calls")
    return 0


# ---- the check's own test ----

SELF_TEST_HEADER = r"""
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>
const char* MsgStr(int id);
const char* MsgStrRaw(int id);
const char* SessionMsgStr(int id);
struct MsgArg {
  MsgArg(int value) : number(value) {}
  MsgArg(const char* value) : text(value), isText(true) {}
  MsgArg(const std::string& value) : text(value.c_str()), isText(true) {}
  long long number = 0;
  const char* text = nullptr;
  bool isText = false;
};
std::string FormatMsg(const char* format, std::initializer_list<MsgArg> args);
void Show(const char* text);
"""

SELF_TEST_GOOD = r"""
#include "app/Msg.h"
#include <cstdio>
#include <ctime>
namespace {
constexpr int kGreeting = 2;
enum Notice { kNoticeRank = 4 };
constexpr int kRefusals[] = {5, 6};
struct Row { int code; int msg; };
constexpr Row kRows[] = {{1, 7}, {2, 8}};
void Line(int msgId) { Show(MsgStr(msgId)); }
const char* Band(int n) { return n < 10 ? MsgStr(9) : MsgStr(10); }
const char* Text(int id) { return MsgStrRaw(id); }
int Pick(int i) { if (i < 2) return 11 + i; return 20; }
struct Record { int msg = -1; };
// A record of a message id and its values, and a formatter of its own that fills %s and %d only.
struct Entry { int msg = -1; std::string arg; std::vector<unsigned> numbers; };
Entry EntryNum(int id, std::vector<unsigned> numbers) { Entry l; l.msg = id; l.numbers = numbers; return l; }
Entry EntryText(int id, const char* arg) { Entry l; l.msg = id; l.arg = arg; return l; }
std::string Fill(const Entry& l) {
  if (l.msg < 0) return l.arg;
  std::string out;
  size_t n = 0;
  for (const char* p = MsgStr(l.msg); *p; ++p) {
    if (*p != '%') { out += *p; continue; }
    if (*++p == 's') out += l.arg;
    else if (*p == 'd' && n < l.numbers.size()) out += std::to_string(l.numbers[n++]);
    if (!*p) break;
  }
  return out;
}
// A date pattern's formatter of its own, and a box that puts a count in place of its text's "%d".
std::string DateOf(int id) { std::string out; for (const char* p = MsgStr(id); *p; ++p) out += *p == '%' ? '#' : *p; return out; }
void Countdown(const char* text) { Show(text); }
}  // namespace
void Good(int result, const char* name, int code) {
  Show(MsgStr(1));
  Show(MsgStr(kGreeting));
  Show(FormatMsg(MsgStr(3), {name, 7}).c_str());
  Show(FormatMsg(MsgStr(kNoticeRank), {result}).c_str());
  if (result >= 0 && result < 2) Show(MsgStr(kRefusals[result]));
  for (const Row& r : kRows)
    if (r.code == code) Show(MsgStr(r.msg));
  Line(result == 1 ? 1 : 2);
  Show(Band(result));
  Show(FormatMsg(Text(3), {name, result}).c_str());
  for (int i = 0; i < 3; ++i) Show(MsgStr(Pick(i)));
  Record rec;
  rec.msg = 13;
  if (rec.msg >= 0) Show(MsgStr(rec.msg));
  char date[64];
  std::tm t{};
  std::strftime(date, sizeof date, MsgStr(14), &t);
  Show(SessionMsgStr(1));
  Show(FormatMsg(MsgStr(2), {}).c_str());
  Show(Fill(EntryNum(21, {1, 2})).c_str());
  Show(Fill(EntryText(23, name)).c_str());
  Entry left;
  left.msg = 22;
  left.numbers = {3};
  Show(Fill(left).c_str());
  Entry by;
  switch (code) {
    case 1:
      by.msg = 23, by.arg = name;
      break;
    default:
      by.msg = 24;
      break;
  }
  Show(Fill(by).c_str());
  Show(DateOf(26).c_str());
  Countdown(MsgStr(28));
}
"""

# The uses the good program names, as the program's own declarations file does.
SELF_TEST_DECLARATIONS = """
use src/Good.cpp {anon}::Fill callargs:sd # fills %s with the record's text and %d with its numbers
use src/Good.cpp {anon}::DateOf date:md # fills the month and the day
param {anon}::Countdown 0 fill:d # puts the count in place of the first "%d"
"""

# Each bad program and a part of the problem it must show.
SELF_TEST_BAD = [
    ("Show(MsgStr(15));", "message 15 has no text in the built-in table"),
    ("Show(MsgStr(16));", "message 16 has no text in the sample's message file"),
    ("Show(FormatMsg(MsgStr(4), {name, result}).c_str());", "holds the fields a number but the call fills a text, a number"),
    ("Show(FormatMsg(MsgStr(3), {result, name}).c_str());", "holds the fields a text, a number but the call fills a number, a text"),
    ("Show(MsgStr(3));", "is shown as it is but holds a field"),
    ("char b[64]; std::snprintf(b, sizeof b, MsgStr(3), name, 1);", "reaches a printf format"),
    ("Show(MsgStr(2000));", "lies outside the table"),
    ("Show(MsgStr(code));", "a message id the check cannot follow"),
    ("Line(15);", "message 15 has no text in the built-in table"),
    ("for (int i = 0; i < 3; ++i) Show(MsgStr(17 + i));", "message 19 has no text"),
    ("Show(FormatMsg(Text(4), {name}).c_str());", "holds the fields a number but the call fills a text"),
    ("std::initializer_list<MsgArg> args = {result}; Show(FormatMsg(MsgStr(4), args).c_str());",
     "cannot tell as numbers or texts (its values are no braced list)"),
    ("MsgArg a(result); Show(FormatMsg(MsgStr(4), {a}).c_str());", "cannot tell as numbers or texts (value 1"),
    ("std::vector<unsigned> v{1, 2}; Show(Fill(EntryNum(21, v)).c_str());", "cannot tell as numbers or texts"),
    ("Entry l; l.msg = 22; Show(Fill(l).c_str());", "holds the fields a number but the call fills none"),
    ("Entry l; l.msg = 24; l.arg = name; Show(Fill(l).c_str());", "holds the fields none but the call fills a text"),
    ("Entry entries[1]; entries[0].msg = 22; Show(Fill(entries[0]).c_str());",
     "is set where the check cannot tell the values of the record's other fields"),
    ("Show(Fill(EntryNum(25, {1})).c_str());", "holds fields its formatter does not fill: ['%u']"),
    ("Show(DateOf(27).c_str());", "is a date pattern with fields its formatter does not fill: ['%H']"),
    ("Countdown(MsgStr(29));", "its formatter puts values in place of %d only"),
    ("Countdown(MsgStr(3));", "its formatter puts values in place of %d only"),
    # The declarations file's own faults.
    ("", "expected 'unresolved FILE", "use src/Good.cpp {anon}::Fill # no kind"),
    ("", "a use is fmt:KINDS", "use src/Good.cpp {anon}::Nowhere date # a date without its letters"),
    ("", "names nothing the scan finds", "use src/Good.cpp {anon}::Nowhere fmt:n # no such function"),
    ("", "names no message a call fills", "fewer 47 # no call fills it"),
]

SELF_TEST_BUILTIN = {1: "하나", 2: "둘", 3: "%s님 %d", 4: "순위 %d", 5: "다섯", 6: "여섯", 7: "일곱", 8: "여덟",
                     9: "적음", 10: "많음", 11: "열하나", 12: "열둘", 13: "열셋", 14: "%m월 %d일", 16: "열여섯",
                     17: "a", 18: "b", 20: "스물", 21: "%d / %d", 22: "%d 남음", 23: "%s님", 24: "없음",
                     25: "%u개", 26: "%m/%d", 27: "%m/%d %H시", 28: "%d초", 29: "%02d초"}
SELF_TEST_SAMPLE = {1: "one", 2: "two", 3: "%s has %d", 4: "rank %d", 5: "five", 6: "six", 7: "seven",
                    8: "eight", 9: "few", 10: "many", 11: "eleven", 12: "twelve", 13: "thirteen", 14: "%m/%d",
                    15: "fifteen", 17: "a", 18: "b", 19: "c", 20: "twenty", 21: "%d of %d", 22: "%d left",
                    23: "dear %s", 24: "none", 25: "%u pieces", 26: "%d.%m.", 27: "%d.%m. %H h", 28: "%d s",
                    29: "%02d s"}


def write_table(path, texts):
    rows = "".join(f'    {{{i}, "{t}"}},\n' for i, t in sorted(texts.items()))
    with open(path, "w", encoding="utf-8") as f:
        f.write("const Msg kTexts[] = {\n" + rows + "};\n")


def self_test(args):
    """Runs the check on a small program of its own: a good one passes, each fault fails with its line."""
    tmp = tempfile.mkdtemp(prefix="msgcheck")
    failures = []
    try:
        root = os.path.join(tmp, "root")
        os.makedirs(os.path.join(root, "src", "app"))
        with open(os.path.join(root, "src", "app", "Msg.h"), "w", encoding="utf-8") as f:
            f.write(SELF_TEST_HEADER)
        write_table(os.path.join(tmp, "builtin.cpp"), SELF_TEST_BUILTIN)
        write_table(os.path.join(tmp, "sample.cpp"), SELF_TEST_SAMPLE)
        cases = [(None, None)] + SELF_TEST_BAD
        declarations = os.path.join(tmp, "messages.txt")
        for n, (bad, expected, *extra) in enumerate(cases):
            with open(declarations, "w", encoding="utf-8") as f:
                f.write(SELF_TEST_DECLARATIONS + "".join(line + "\n" for line in extra))
            source = SELF_TEST_GOOD
            if bad is not None:
                source += "void Bad(int result, const char* name, int code) {\n  " + bad + "\n}\n"
            path = os.path.join(root, "src", "Good.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            build = os.path.join(tmp, "build")
            os.makedirs(build, exist_ok=True)
            compiler = shutil.which("clang++") or "c++"
            with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
                json.dump([{"directory": build, "file": path,
                            "command": f"{compiler} -std=c++20 -I{os.path.join(root, 'src')} -c {path}"}], f)
            check_args = parse_args(["--scanner", args.scanner, "--build", build, "--root", root,
                                     "--declarations", declarations, "--builtin", os.path.join(tmp, "builtin.cpp"),
                                     "--sample", os.path.join(tmp, "sample.cpp"), "--jobs", "1"]
                                    + (["--resource-dir", args.resource_dir] if args.resource_dir else []))
            out = subprocess.run([sys.executable, os.path.abspath(__file__)] + argv_of(check_args),
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
            text = out.stdout.decode("utf-8", "replace")
            if bad is None and out.returncode != 0:
                failures.append(f"the good program fails the check:\n{text}")
            elif bad is not None and (out.returncode == 0 or expected not in text):
                failures.append(f"'{bad or extra[0]}' should fail with '{expected}', got (code {out.returncode}):\n{text}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("\n\n".join(failures))
        print(f"messages self-test: {len(failures)} of {len(SELF_TEST_BAD) + 1} cases wrong")
        return 1
    print(f"messages self-test: the good program passes and all {len(SELF_TEST_BAD)} faults fail")
    return 0


def argv_of(a):
    out = ["--scanner", a.scanner, "--build", a.build, "--root", a.root, "--declarations", a.declarations,
           "--builtin", a.builtin, "--sample", a.sample, "--jobs", str(a.jobs)]
    if a.resource_dir:
        out += ["--resource-dir", a.resource_dir]
    return out


def main():
    args = parse_args()
    if args.self_test:
        if not os.access(args.scanner, os.X_OK):
            sys.exit(f"messages: the scanner {args.scanner} is missing: the check cannot run")
        return self_test(args)
    if not args.build:
        sys.exit("messages: --build is needed")
    return run_check(args)


if __name__ == "__main__":
    sys.exit(main())
