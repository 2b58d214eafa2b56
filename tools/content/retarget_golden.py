#!/usr/bin/env python3
"""After the played bank's records change, re-points the answer taps of a recorded game script
(tests/golden/NAME.script) so that each answer keeps its outcome: a right answer stays right, a
wrong one stays wrong; a tap that answered nothing (something covered the option) stays as it is.
Then record the expected lines again (PICQUIZ_REGENERATE_GOLDEN=1) and check that only record
texts changed.

  python3 tools/content/retarget_golden.py OLD_Tavimo.jsonl BUILD_DIR NAME...
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))


def printing(line):
    return line.split(' ')[0] in ('state', 'element')


def run(exe, lines, opts):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, 's.script')
        open(path, 'w').write('\n'.join(lines) + '\n')
        cmd = f"'{exe}' --headless --script '{path}' --data-dir '{d}/data' {opts}"
        return subprocess.run(cmd, shell=True, capture_output=True, text=True).stdout.splitlines()


def retarget(name, old, new, exe):
    path = os.path.join(ROOT, 'tests', 'golden', f'{name}.script')
    script = open(path).read().splitlines()
    opts = next(l[len('# options:'):] for l in script if l.startswith('# options:'))
    changed = 0
    for j, line in enumerate(script):
        if not re.fullmatch(r'tap ans[1-4]_btn', line):
            continue
        out = run(exe, script[:j] + ['state', line, 'state'] + script[j + 1:], opts)
        k = sum(printing(l) for l in script[:j])
        before, after = json.loads(out[k]), json.loads(out[k + 1])
        if before['screen'] != 'game' or after['screen'] not in ('success', 'failure'):
            continue
        n, q = int(line[7]), before['getQu']
        right = old[q]['options'][n - 1] == old[q]['answer']
        keeps = lambda m: (new[q]['options'][m - 1] == new[q]['answer']) == right
        m = n if keeps(n) else next(m for m in range(1, 5) if keeps(m))
        if m != n:
            script[j] = f'tap ans{m}_btn'
            changed += 1
    open(path, 'w').write('\n'.join(script) + '\n')
    print(f'{name}: {changed} taps re-pointed')


def main():
    old = [json.loads(l) for l in open(sys.argv[1], encoding='utf-8')]
    new = [json.loads(l) for l in open(os.path.join(ROOT, 'content', 'Tavimo.jsonl'), encoding='utf-8')]
    exe = os.path.join(sys.argv[2], 'bin', 'picquiz')
    for name in sys.argv[3:]:
        retarget(name, old, new, exe)


if __name__ == '__main__':
    main()
