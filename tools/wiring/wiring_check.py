#!/usr/bin/env python3
"""Checks that every data member and global of the program is wired both ways.

A value that the program reads but never gives a value of its own (beyond its initial or reset value), or
that it writes but never reads, is a dead end: often one half of a pair of twins, where one part of the
program sets a value under one name and another part reads a second value under another. The scanner
(qel_wiring_scan) reads clang's syntax tree of every source file under src/, as the test build compiles it,
and prints each use of each value; this script merges the files' facts and compares the dead ends with
the exceptions folder (a file per part of the program), where each one that stays has a line saying why.

Usage: wiring_check.py --scanner BIN --build BUILD_DIR [--root ROOT] [--exceptions FOLDER] [--jobs N]
       [--list]   (prints every dead end in the exceptions file's form, and passes)

Fails on a dead end no exceptions file names, and on a line of a file that names no dead end.
"""
import argparse
import collections
import json
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no compiled module left in the source folder
from scan_files import program_sources, scan  # noqa: E402

KINDS = ("never-written", "never-read")


def parse_args():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scanner", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--exceptions", default=None)
    ap.add_argument("--resource-dir", default="")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--list", action="store_true")
    return ap.parse_args()


def scan_program(args, files):
    """The facts of the files; every file declares a value or defines a function."""
    facts = scan(args, files, "wiring", expect=("D\t", "F\t"))
    if not any(line.startswith("D\t") for line in facts):
        sys.exit("wiring: the scan found no value at all")
    return facts


def reached_functions(funcs, roots, refs, overrides):
    """The functions the program may run: the roots, what reached code names, and the overrides of
    reached virtual functions. Code outside any function (initialisers) counts as reached ("")."""
    reached = set(roots) | refs.get("", set())
    todo = list(reached)
    while todo:
        fn = todo.pop()
        for nxt in refs.get(fn, set()) | overrides.get(fn, set()):
            if nxt not in reached:
                reached.add(nxt)
                todo.append(nxt)
    reached.add("")
    return reached


def parameter_uses(param_uses, flows, bodies, overrides):
    """What each non-const reference or pointer parameter of the program's functions does with what it is
    given, through the functions it hands it on to and the overrides of a virtual function. A parameter of
    a function whose body no file showed may do anything (read, written, escaped)."""
    succ = {}
    todo = list(set(param_uses) | set(flows) | {q for targets in flows.values() for q in targets})
    while todo:
        p = todo.pop()
        if p in succ:
            continue
        fn, _, index = p.rpartition("#")
        succ[p] = set(flows.get(p, ())) | {f"{ov}#{index}" for ov in overrides.get(fn, ())}
        todo.extend(succ[p])
    params = set(succ)
    result = {}
    for p in params:
        fn = p.rpartition("#")[0]
        own = set(param_uses.get(p, ()))
        if fn not in bodies:
            own |= {("R", ""), ("W", ""), ("E", "")}
        result[p] = own
    changed = True
    while changed:
        changed = False
        for p in params:
            before = len(result[p])
            for q in succ.get(p, ()):
                result[p] |= result.get(q, set())
            changed |= len(result[p]) != before
    return result


def dead_ends(facts):
    decl = {}
    initial = collections.defaultdict(set)
    uses = []  # (kind, key, extra, ctx)
    funcs, roots, bodies = set(), set(), set()
    refs = collections.defaultdict(set)
    overrides = collections.defaultdict(set)  # base -> the functions that override it
    for line in facts:
        parts = line.split("\t")
        kind, key = parts[0], parts[1].replace("(anonymous namespace)::", "")
        extra = parts[2] if len(parts) > 2 else ""
        ctx = parts[3] if len(parts) > 3 else ""
        if kind == "D":
            decl[key] = extra
        elif kind == "I":
            initial[key].add(extra)
        elif kind == "F":
            funcs.add(key)
            if extra == "root":
                roots.add(key)
        elif kind == "B":
            bodies.add(key)
        elif kind == "V":
            overrides[extra].add(key)
        elif kind == "U":
            refs[ctx].add(key)
        else:
            uses.append((kind, key, extra, ctx))
    reached = reached_functions(funcs, roots, refs, overrides)
    # A read inside a function that nothing in the program calls (only tests or tools, or nothing at all) is
    # no read; what such a function writes still counts, so a value only a test sets stays a test's seam.
    own = collections.defaultdict(set)
    flows = collections.defaultdict(set)
    for kind, key, extra, ctx in uses:
        live = ctx in reached
        if kind == "A":
            flows[key].add((extra, live))
        elif live:
            own[key].add((kind, extra))
        elif kind in ("W", "C", "Z"):
            own[key].add((kind, extra))
        elif kind == "E":
            own[key].add(("W", ""))
        elif kind == "S":
            own[key].add(("W", ""))
    param_uses = {k: v for k, v in own.items() if k not in decl}
    param_flows = {k: {p for p, _ in v} for k, v in flows.items() if k not in decl}
    through = parameter_uses(param_uses, param_flows, bodies, overrides)
    found = {}
    usage = {}
    for key in decl:
        u = collections.defaultdict(set)
        for kind, extra in own.get(key, ()):
            u[kind].add(extra)
        for param, live in flows.get(key, ()):
            for kind, extra in through.get(param, ()):
                if not live and kind in ("R", "E", "S"):
                    kind, extra = ("W", "") if kind == "E" else (None, None)
                if kind:
                    u[kind].add(extra)
        usage[key] = u
    # A value swapped with another is read when that one is (what it held goes on there).
    read = {key for key, u in usage.items() if "R" in u or "E" in u}
    changed = True
    while changed:
        changed = False
        for key, u in usage.items():
            if key not in read and any(p in read or p not in decl for p in u.get("S", ())):
                read.add(key)
                changed = True
    for key, where in decl.items():
        u = usage[key]
        init = initial.get(key) or {"0"}
        written = (
            len(init) > 1  # constructors that start it at different values choose it
            or "W" in u
            or "E" in u
            or any(v not in init for v in u.get("C", ()))
            or ("Z" in u and "0" not in init)
        )
        if key not in read:
            found[(key, "never-read")] = where
        elif not written:
            found[(key, "never-written")] = where
    return found


def read_exceptions(folder):
    """Reads every .txt file of the folder: 'never-read|never-written KEY # why' a line."""
    listed = {}
    problems = []
    if not folder or not os.path.isdir(folder):
        return listed, problems
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt"):
            read_exception_file(os.path.join(folder, name), listed, problems)
    return listed, problems


def read_exception_file(path, listed, problems):
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 2)
            if len(parts) < 3 or parts[0] not in KINDS or not parts[2].startswith("#") or len(parts[2]) < 3:
                problems.append(f"{path}:{n}: expected 'never-read|never-written KEY # why', got: {line}")
                continue
            listed[(parts[1], parts[0])] = f"{path}:{n}"


def self_test(args):
    """Scans the small program in selftest/, whose dead ends are known (selftest/expected.txt): a scanner that
    misses one of them, or finds another, fails before the program's own scan starts."""
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "selftest")
    sources = sorted(os.path.join(fixture, "src", f) for f in os.listdir(os.path.join(fixture, "src")))
    with open(os.path.join(args.build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    compiler = entries[0].get("command", "").split()[0] if entries and "command" in entries[0] else "clang++"
    if entries and "arguments" in entries[0]:
        compiler = entries[0]["arguments"][0]
    with tempfile.TemporaryDirectory() as build:
        db = [
            {"directory": build, "file": path, "command": f"{compiler} -std=c++20 -c {path} -o {build}/{n}.o"}
            for n, path in enumerate(sources)
            if path.endswith(".cpp")
        ]
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(db, f)
        test = argparse.Namespace(**vars(args))
        test.build, test.root, test.jobs = build, fixture, 2
        found = dead_ends(scan_program(test, [e["file"] for e in db]))
    expected, problems = {}, []
    read_exception_file(os.path.join(fixture, "expected.txt"), expected, problems)
    missed = sorted(set(expected) - set(found))
    extra = sorted(set(found) - set(expected))
    if problems or missed or extra:
        for key, kind in missed:
            print(f"wiring self-test: the scan missed {kind} {key}")
        for key, kind in extra:
            print(f"wiring self-test: the scan found {kind} {key}, which is wired both ways")
        print("\n".join(problems))
        sys.exit("wiring: the scanner fails its self-test (tools/wiring/selftest)")


def main():
    args = parse_args()
    if not (os.path.isfile(args.scanner) and os.access(args.scanner, os.X_OK)):
        sys.exit(f"wiring: no scanner at {args.scanner}: build the target qel_wiring_scan")
    self_test(args)
    files = program_sources(args.build, args.root)
    if not files:
        sys.exit("wiring: no source file of src/ in the build's compile commands")
    found = dead_ends(scan_program(args, files))
    if args.list:
        for (key, kind), where in sorted(found.items(), key=lambda kv: (kv[1], kv[0])):
            print(f"{kind} {key} # {where}")
        print(f"wiring: {len(found)} dead ends in {len(files)} files", file=sys.stderr)
        return 0
    listed, problems = read_exceptions(args.exceptions)
    unlisted = sorted((where, key, kind) for (key, kind), where in found.items() if (key, kind) not in listed)
    stale = sorted((where, key, kind) for (key, kind), where in listed.items() if (key, kind) not in found)
    for where, key, kind in unlisted:
        problems.append(f"{where}: {key} is {'read' if kind == 'never-written' else 'written'} but {kind.replace('-', ' ')}")
    for where, key, kind in stale:
        problems.append(f"{where}: '{kind} {key}' no longer matches a value (remove the line)")
    if problems:
        print("\n".join(problems))
        print(f"wiring: {len(unlisted)} values wired one way only, {len(stale)} stale exception lines")
        return 1
    print(f"wiring: every value of {len(files)} files is read and written, or listed with its reason")
    return 0


if __name__ == "__main__":
    sys.exit(main())
