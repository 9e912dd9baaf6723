"""What the checks on clang's syntax tree share: the program's source files as the build compiles them, and a
scanner's run over them, side by side, merged into one set of facts."""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def program_sources(build, root):
    """The files under the root's src/ that the build's compile commands name, by their real paths."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    src = os.path.join(os.path.realpath(root), "src") + os.sep
    return sorted({os.path.realpath(e["file"]) for e in entries if os.path.realpath(e["file"]).startswith(src)})


def scan(args, files, check, expect=()):
    """Runs args.scanner on shards of the files side by side; returns the union of their facts. Exits, named
    by the check, when a shard fails, or prints no line that starts with one of `expect` (when given)."""
    # Larger files first, dealt round-robin, so the shards end at about the same time.
    files = sorted(files, key=lambda p: -os.path.getsize(p))
    count = min(len(files), args.jobs * 3)
    shards = [files[i::count] for i in range(count)]

    def run(shard):
        cmd = [args.scanner, "-p", args.build, "--root", os.path.realpath(args.root)]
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
        for shard, (rc, out, err) in zip(shards, pool.map(run, shards)):
            lines = [line for line in out.splitlines() if line]
            if rc != 0:
                failed = True
                sys.stderr.write(err[-4000:])
            elif expect and not any(line.startswith(expect) for line in lines):
                # Every source file defines something the scan reports: a scan that sees none read nothing.
                failed = True
                sys.stderr.write(f"{check}: the scanner found nothing in {', '.join(shard)}\n{err[-4000:]}")
            facts.update(lines)
    if failed:
        sys.exit(f"{check}: the scanner could not read every source file (above)")
    return facts
