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
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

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


def program_sources(build, root):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    src = os.path.join(root, "src") + os.sep
    files = sorted({os.path.realpath(e["file"]) for e in entries if os.path.realpath(e["file"]).startswith(src)})
    return files


def scan(args, files):
    """Runs the scanner on shards of the files side by side; returns the union of their facts."""
    # Larger files first, dealt round-robin, so the shards end at about the same time.
    files = sorted(files, key=lambda p: -os.path.getsize(p))
    shards = [files[i :: args.jobs * 3] for i in range(min(len(files), args.jobs * 3))]

    def run(shard):
        cmd = [args.scanner, "-p", args.build, "--root", args.root]
        if args.resource_dir:
            cmd.append("--resource-dir-override=" + args.resource_dir)
        cmd += shard
        with tempfile.TemporaryFile() as err:
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=err, check=False)
            err.seek(0)
            return out.returncode, out.stdout.decode("utf-8", "replace"), err.read().decode("utf-8", "replace")

    facts = set()
    failed = False
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for rc, out, err in pool.map(run, shards):
            if rc != 0:
                failed = True
                sys.stderr.write(err[-4000:])
            facts.update(line for line in out.splitlines() if line)
    if failed:
        sys.exit("wiring: the scanner could not read every source file (above)")
    return facts


def dead_ends(facts):
    decl = {}
    uses = collections.defaultdict(lambda: collections.defaultdict(set))
    for line in facts:
        parts = line.split("\t")
        kind, key = parts[0], parts[1].replace("(anonymous namespace)::", "")
        extra = parts[2] if len(parts) > 2 else ""
        if kind == "D":
            decl[key] = extra
        else:
            uses[key][kind].add(extra)
    found = {}
    for key, where in decl.items():
        u = uses.get(key, {})
        initial = u.get("I") or {"0"}
        read = "R" in u or "E" in u
        written = (
            len(initial) > 1  # constructors that start it at different values choose it
            or "W" in u
            or "E" in u
            or any(v not in initial for v in u.get("C", ()))
            or ("Z" in u and "0" not in initial)
        )
        if not read:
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


def main():
    args = parse_args()
    files = program_sources(args.build, args.root)
    if not files:
        sys.exit("wiring: no source file of src/ in the build's compile commands")
    found = dead_ends(scan(args, files))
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
