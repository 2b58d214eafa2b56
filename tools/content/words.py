"""The word tables the bank generator builds records from, read from content/words/NAME.tsv.

A table file holds one row a line, its cells separated by tabs; lines starting with '#' say what
the columns are, and blank lines are left out. The generator's random choices follow the rows'
order, so reordering a table changes the banks.
"""
import functools
import os

CONTENT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', 'content'))
WORDS = os.path.join(CONTENT, 'words')


@functools.lru_cache(maxsize=None)
def _rows(path):
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.strip() and not line.startswith('#'):
                rows.append(tuple(line.split('\t')))
    return tuple(rows)


def table(name, width):
    """The rows of a table, each padded with empty cells to width."""
    return [list(r) + [''] * (width - len(r)) for r in _rows(os.path.join(WORDS, name + '.tsv'))]


def column(name):
    """The first cell of every row: a table that is a plain list."""
    return [r[0] for r in _rows(os.path.join(WORDS, name + '.tsv'))]


def kinds():
    """The played bank's kinds of question, from content/kinds.tsv: [(kind, records, name, captions)]."""
    return [(r[0], int(r[1]), r[2], list(r[3:])) for r in _rows(os.path.join(CONTENT, 'kinds.tsv'))]


def caption_matches(caption, pattern):
    """Whether a caption is one that a kinds.tsv caption stands for ("*" standing for any text)."""
    parts = pattern.split('*')
    if len(parts) == 1:
        return caption == pattern
    if not caption.startswith(parts[0]) or not caption.endswith(parts[-1]) or len(caption) < len(pattern) - len(parts) + 1:
        return False
    at = len(parts[0])
    for part in parts[1:-1]:
        at = caption.find(part, at)
        if at < 0:
            return False
        at += len(part)
    return at <= len(caption) - len(parts[-1])
