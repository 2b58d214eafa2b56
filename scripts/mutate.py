#!/usr/bin/env python3
"""Mutation round: does the suite catch small, plausible faults?

Each row of scripts/mutants.tsv names a file, a text that occurs exactly once in it, and what to
put in its place. The tool copies the tracked tree into scratch folders (one per worker), builds
each once, checks that the whole suite passes there, then applies one mutant at a time in each,
rebuilds, runs the whole suite and puts the file back. A mutant is killed when the suite fails
(or times out) and the failed tests fail again when run once more, survived when it passes; one
that does not build is reported apart ("no build": the compiler refused it, which says nothing of
the tests; mend the row), as is one whose failed test passed when run again ("failed only
once"). Rows whose note starts with "equivalent:" change nothing observable; they are run too,
and their survival is expected.

  scripts/mutate.py [--only ID,ID...] [--from FILE] [--workers W] [--jobs J] [--keep DIR] [--list]

W workers run at once, each building and testing with J jobs (the machine is shared: W*J is what
the round takes; 3 x 2 by default). --keep reuses and keeps the scratch folders, so a second
round rebuilds only what changed. --from FILE runs the ids listed in a former round's output
(its "not caught" lines), to check a fix.

Not part of ./test: a whole round takes about 80 minutes. Exit status 1 when a
mutant that is not marked equivalent survives, when one does not build or failed only once, or
when a row no longer matches its file (the code moved on: mend the row).
"""

import argparse
import csv
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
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
    """Every pattern must occur exactly once in its file and differ from its replacement; returns
    the rows that do not."""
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
        elif r["pattern"] == r["replacement"]:
            stale.append((r, "the replacement is the pattern"))
    return stale


def run(cmd, cwd, log, timeout=None, env=None):
    with open(log, "a") as out:
        out.write(f"\n$ {' '.join(cmd)}\n")
        out.flush()
        try:
            return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout,
                                  env=env).returncode
        except subprocess.TimeoutExpired:
            out.write("timed out\n")
            return 124


def copy_tree(dest):
    """The tracked files as they are in the working tree. A file whose bytes are already there is
    left alone (its build stays valid); any other is written afresh, with a new time, so that a
    kept build sees it changed even when the working tree's copy is older than the build."""
    files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, check=True).stdout
    for rel in filter(None, files.decode().split("\0")):
        src = os.path.join(ROOT, rel)
        if not os.path.isfile(src):
            continue
        to = os.path.join(dest, rel)
        data = open(src, "rb").read()
        try:
            if open(to, "rb").read() == data:
                continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(to), exist_ok=True)
        with open(to, "wb") as f:
            f.write(data)
        shutil.copymode(src, to)


class Worker:
    """One scratch tree and its build."""

    def __init__(self, scratch, index, jobs, timeout):
        self.dir = os.path.join(scratch, f"w{index}")
        self.tree = os.path.join(self.dir, "tree")
        self.build = os.path.join(self.dir, "build")
        self.log = os.path.join(self.dir, "mutate.log")
        self.timeout = timeout
        # The workers' trees and builds sit at the same places in their folders: their objects are
        # one another's in ccache (as ./test shares them between build folders).
        self.env = dict(os.environ, CCACHE_BASEDIR=self.dir, CCACHE_NOHASHDIR="1")
        self.build_cmd = ["cmake", "--build", self.build, "-j", str(jobs)]
        self.ctest = ["ctest", "--test-dir", self.build, "-j", str(jobs), "--stop-on-failure", "--timeout", "300",
                      "--output-on-failure"]
        self.rerun = ["ctest", "--test-dir", self.build, "--rerun-failed", "--timeout", "300", "--output-on-failure"]

    def prepare(self):
        """Copies, configures and builds the tree and runs the suite on it; a reason when that fails."""
        os.makedirs(self.dir, exist_ok=True)
        copy_tree(self.tree)
        if run(["cmake", "-S", self.tree, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                "-DPICQUIZ_BENCH=OFF"], self.tree, self.log, env=self.env):
            return "configure failed; see " + self.log
        if run(self.build_cmd, self.tree, self.log, env=self.env):
            return "the unmutated tree does not build; see " + self.log
        if run(self.ctest, self.tree, self.log, self.timeout, env=self.env) and \
                run(self.rerun, self.tree, self.log, self.timeout, env=self.env):
            return "the unmutated tree does not pass its suite; see " + self.log
        return None

    def try_mutant(self, r):
        path = os.path.join(self.tree, r["file"])
        original = open(path, encoding="utf-8").read()
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(r["pattern"], r["replacement"], 1))
            with open(self.log, "a") as out:
                out.write(f"\n===== mutant {r['id']} ({r['file']})\n")
            if run(self.build_cmd, self.tree, self.log, env=self.env):
                return "no build"
            status = run(self.ctest, self.tree, self.log, self.timeout, env=self.env)
            if status == 124:
                return "killed (timeout)"
            if not status:
                return "survived"
            # A test that fails once on a loaded machine and passes again says nothing of the
            # mutant: the failure must hold when the failed tests run again.
            again = run(self.rerun, self.tree, self.log, self.timeout, env=self.env)
            return "killed" if again else "flaky"
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)

    def finish(self):
        run(self.build_cmd, self.tree, self.log, env=self.env)  # leave a kept build as its tree is


def ids_from(path):
    """The ids a former round's output lists as not caught, not built or failed only once."""
    text = open(path, encoding="utf-8").read()
    ids = re.findall(r"^\s*(?:not caught|no build|failed only once): (\S+)", text, re.M)
    return set(ids)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", help="comma-separated ids to run, in this order")
    ap.add_argument("--from", dest="from_file", help="run the ids a former round's output did not see caught")
    ap.add_argument("--workers", type=int, default=3, help="mutants tried at once, each in a tree of its own")
    ap.add_argument("--jobs", type=int, default=2, help="build and test jobs of each worker")
    ap.add_argument("--keep", help="scratch folder to use and keep (its builds are reused next time)")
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
    wanted = set()
    if args.only:
        wanted |= set(args.only.split(","))
    if args.from_file:
        wanted |= ids_from(args.from_file)
    if args.only or args.from_file:
        unknown = wanted - {r["id"] for r in rows}
        if unknown:
            sys.exit("no such ids: " + ", ".join(sorted(unknown)))
        rows = [r for r in rows if r["id"] in wanted]
        if args.only:  # in the order given, the ids of --from after them
            order = {mid: n for n, mid in enumerate(args.only.split(","))}
            rows.sort(key=lambda r: order.get(r["id"], len(order)))

    scratch = args.keep or tempfile.mkdtemp(prefix="picquiz-mutants-")
    workers = [Worker(scratch, i, args.jobs, args.timeout) for i in range(max(1, min(args.workers, len(rows))))]
    print(f"scratch {scratch}; {len(rows)} mutants, {len(workers)} workers of {args.jobs} jobs; logs {scratch}/w*/mutate.log",
          flush=True)
    began = time.time()
    problems = [None] * len(workers)

    def prepare(i):
        problems[i] = workers[i].prepare()

    threads = [threading.Thread(target=prepare, args=(i,)) for i in range(len(workers))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for problem in problems:
        if problem:
            sys.exit(problem)
    print(f"scratch trees built and passing in {time.time() - began:.0f} s", flush=True)

    todo = queue.Queue()
    for r in rows:
        todo.put(r)
    results = []
    lock = threading.Lock()

    def work(worker):
        while True:
            try:
                r = todo.get_nowait()
            except queue.Empty:
                return
            start = time.time()
            outcome = worker.try_mutant(r)
            equivalent = r["note"].startswith("equivalent:")
            mark = ""
            if outcome == "survived" and not equivalent:
                mark = "   <-- not caught"
            elif outcome == "flaky":
                mark = "   <-- a test failed once and passed again: run this row again"
            elif outcome == "no build":
                mark = "   <-- mend the row"
            with lock:
                results.append((r, outcome, equivalent))
                print(f"{r['id']:<24} {outcome:<16} {time.time() - start:5.0f} s  {r['note']}{mark}", flush=True)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for w in workers:
        w.finish()

    killed = [r for r, o, _ in results if o.startswith("killed")]
    unbuilt = [r for r, o, _ in results if o == "no build"]
    flaky = [r for r, o, _ in results if o == "flaky"]
    survived = [(r, e) for r, o, e in results if o == "survived"]
    missed = [r for r, e in survived if not e]
    caught_equivalent = [r for r, o, e in results if e and o.startswith("killed")]
    print(f"\n{len(results)} mutants in {(time.time() - began) / 60:.0f} min: {len(killed)} killed, "
          f"{len(survived)} survived ({len(survived) - len(missed)} of them marked equivalent), "
          f"{len(unbuilt)} did not build, {len(flaky)} failed only once; {len(missed)} real faults not caught")
    for r in caught_equivalent:
        print(f"  marked equivalent but killed: {r['id']} (is the mark right?)")
    for r in unbuilt:
        print(f"  no build: {r['id']} {r['file']}")
    for r in flaky:
        print(f"  failed only once: {r['id']} {r['file']}")
    for r in missed:
        print(f"  not caught: {r['id']} {r['file']}: {r['note']}")
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if missed or unbuilt or flaky else 0


if __name__ == "__main__":
    sys.exit(main())
