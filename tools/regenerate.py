#!/usr/bin/env python3
"""Runs every generator whose output is committed, in the order they depend on each other:

  tools/layout/make_layout.py   assets/layout.json, assets/palette.json, assets/art/*.svg,
                                src/shell/ElementNames.h
  tools/content/make_banks.py   content/<bank>.jsonl, content/pictures.tsv (reads the layout)

  tools/regenerate.py            writes them into the source tree (the build target `regenerate`)
  tools/regenerate.py --check    writes them into a temporary folder and compares them with the
                                 committed files; exits 1 and names every file that differs, is
                                 missing or is left over (the test generated_files_up_to_date)
"""
import argparse
import difflib
import filecmp
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
GENERATORS = ['tools/layout/make_layout.py', 'tools/content/make_banks.py']
# What the generators write, as (folder, file name ending) or single files. A folder is compared
# whole, so a file one generator no longer writes shows up as left over.
OUTPUTS = ['assets/layout.json', 'assets/palette.json', ('assets/art', '.svg'), 'src/shell/ElementNames.h',
           'content/food.jsonl', 'content/life.jsonl', 'content/Tavimo.jsonl', 'content/pictures.tsv']


def run_generators(out):
    for g in GENERATORS:
        done = subprocess.run([sys.executable, os.path.join(ROOT, g), '--out', out],
                              stdout=subprocess.DEVNULL)
        if done.returncode != 0:
            raise SystemExit(f'{g} failed')


def files(base):
    found = set()
    for o in OUTPUTS:
        if isinstance(o, tuple):
            folder, ending = o
            if os.path.isdir(os.path.join(base, folder)):
                found |= {f'{folder}/{n}' for n in os.listdir(os.path.join(base, folder)) if n.endswith(ending)}
        elif os.path.exists(os.path.join(base, o)):
            found.add(o)
    return found


def first_difference(committed, fresh):
    a = open(committed, encoding='utf-8', errors='replace').read().splitlines()
    b = open(fresh, encoding='utf-8', errors='replace').read().splitlines()
    diff = list(difflib.unified_diff(a, b, 'committed', 'generated', n=0, lineterm=''))
    return '\n'.join('      ' + line[:160] for line in diff[2:8])


def check():
    with tempfile.TemporaryDirectory(prefix='picquiz-regenerate-') as out:
        run_generators(out)
        committed, fresh = files(ROOT), files(out)
        problems = []
        for f in sorted(committed | fresh):
            if f not in fresh:
                problems.append(f'{f}: committed, but no generator writes it')
            elif f not in committed:
                problems.append(f'{f}: written by a generator, but not committed')
            elif not filecmp.cmp(os.path.join(ROOT, f), os.path.join(out, f), shallow=False):
                problems.append(f'{f}: differs from what its generator writes\n'
                                + first_difference(os.path.join(ROOT, f), os.path.join(out, f)))
        if not fresh:
            problems.append('the generators wrote nothing')
        for p in problems:
            print(p)
        print(f'{len(fresh)} generated files compared, {len(problems)} out of date')
        return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--check', action='store_true', help='compare with the committed files, write nothing')
    if ap.parse_args().check:
        return check()
    run_generators(ROOT)
    print(f'regenerated {len(files(ROOT))} files; commit them with the change that made them')
    return 0


if __name__ == '__main__':
    sys.exit(main())
