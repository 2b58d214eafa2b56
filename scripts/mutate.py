#!/usr/bin/env python3
"""Mutation round: does the suite catch small, plausible faults?

Each row of scripts/mutants.tsv names a file, a text that occurs exactly once in it, and what to
put in its place. The tool copies the tracked tree into a scratch folder, builds it once, checks
that the whole suite passes there, then applies one mutant at a time, rebuilds, runs the whole
suite and puts the file back. A mutant is killed when the suite fails (or the build does: the
compiler caught it), survived when the suite passes. Rows whose note starts with "equivalent:"
change nothing observable; they are run too, and their survival is expected.

  scripts/mutate.py [--only ID,ID...] [--jobs N] [--keep DIR] [--list]

Not part of ./test: a round takes an hour or so. Exit status 1 when a mutant that is not marked
equivalent survives, or when a row no longer matches its file (the code moved on: mend the row).
"""

import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "scripts", "mutants.tsv")


def read_table(path):
    """Rows of the table: id, file, pattern, replacement, note. '\\n' and '\\t' in the pattern and
    replacement stand for a newline and a tab."""
    rows = []
    with open(path, newline="") as f:
        for number, fields in enumerate(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE), 1):
            if not fields or fields[0].startswith("#"):
                continue
            if len(fields) != 5:
                sys.exit(f"{path}:{number}: needs 5 fields (id, file, pattern, replacement, note), has {len(fields)}")
            mid, file, pattern, replacement, note = fields
            unescape = lambda s: s.replace("\\n", "\n").replace("\\t", "\t")
            rows.append({"id": mid, "file": file, "pattern": unescape(pattern),
                         "replacement": unescape(replacement), "note": note, "line": number})
    ids = [r["id"] for r in rows]
    dupes = {i for i in ids if ids.count(i) > 1}
    if dupes:
        sys.exit(f"{path}: ids used twice: {', '.join(sorted(dupes))}")
    return rows


def check_rows(rows, tree):
    """Every pattern must occur exactly once in its file; returns the rows that do not."""
    stale = []
    for r in rows:
        path = os.path.join(tree, r["file"])
        try:
            text = open(path, encoding="utf-8").read()
        except OSError:
            stale.append((r, "no such file"))
            continue
        count = text.count(r["pattern"])
        if count != 1:
            stale.append((r, f"pattern found {count} times"))
    return stale


def run(cmd, cwd, log, timeout=None):
    with open(log, "a") as out:
        out.write(f"\n$ {' '.join(cmd)}\n")
        out.flush()
        try:
            return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write("timed out\n")
            return 124


def copy_tree(dest):
    files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, check=True).stdout
    for rel in filter(None, files.decode().split("\0")):
        src = os.path.join(ROOT, rel)
        if not os.path.isfile(src):
            continue
        os.makedirs(os.path.dirname(os.path.join(dest, rel)), exist_ok=True)
        shutil.copy2(src, os.path.join(dest, rel))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", help="comma-separated ids to run")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--keep", help="scratch folder to use and keep (its build is reused next time)")
    ap.add_argument("--list", action="store_true", help="check the table against the tree and list it")
    ap.add_argument("--timeout", type=int, default=900, help="seconds a mutant's suite may take")
    args = ap.parse_args()

    rows = read_table(TABLE)
    stale = check_rows(rows, ROOT)
    for r, why in stale:
        print(f"stale row {r['id']} (mutants.tsv line {r['line']}): {r['file']}: {why}")
    if args.list:
        for r in rows:
            print(f"{r['id']:<24} {r['file']}  {r['note']}")
        print(f"{len(rows)} mutants, {sum(r['note'].startswith('equivalent:') for r in rows)} marked equivalent,"
              f" {len(stale)} stale")
        return 1 if stale else 0
    if stale:
        return 1
    if args.only:
        wanted = set(args.only.split(","))
        rows = [r for r in rows if r["id"] in wanted]

    scratch = args.keep or tempfile.mkdtemp(prefix="picquiz-mutants-")
    tree, build = os.path.join(scratch, "tree"), os.path.join(scratch, "build")
    log = os.path.join(scratch, "mutate.log")
    copy_tree(tree)
    env_note = f"scratch {scratch}, log {log}"
    print(env_note, flush=True)
    if run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DPICQUIZ_BENCH=OFF"], tree, log):
        sys.exit("configure failed; see " + log)
    ctest = ["ctest", "--test-dir", build, "-j", str(args.jobs), "--stop-on-failure", "--timeout", "300"]
    build_cmd = ["cmake", "--build", build, "-j", str(args.jobs)]
    if run(build_cmd, tree, log) or run(ctest, tree, log, args.timeout):
        sys.exit("the unmutated tree does not build and pass; see " + log)

    results = []
    for r in rows:
        path = os.path.join(tree, r["file"])
        original = open(path, encoding="utf-8").read()
        start = time.time()
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(r["pattern"], r["replacement"], 1))
            if run(build_cmd, tree, log):
                outcome = "killed (build)"
            elif run(ctest, tree, log, args.timeout):
                outcome = "killed"
            else:
                outcome = "survived"
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        equivalent = r["note"].startswith("equivalent:")
        results.append((r, outcome, equivalent))
        mark = "" if outcome.startswith("killed") or equivalent else "   <-- not caught"
        print(f"{r['id']:<24} {outcome:<15} {time.time() - start:6.0f} s  {r['note']}{mark}", flush=True)
    run(build_cmd, tree, log)  # leave the kept build as the tree is

    killed = sum(o.startswith("killed") for _, o, _ in results)
    survived = [(r, e) for r, o, e in results if o == "survived"]
    missed = [r for r, e in survived if not e]
    print(f"\n{len(results)} mutants: {killed} killed, {len(survived)} survived "
          f"({len(survived) - len(missed)} of them marked equivalent); {len(missed)} real faults not caught")
    for r in missed:
        print(f"  not caught: {r['id']} {r['file']}: {r['note']}")
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
