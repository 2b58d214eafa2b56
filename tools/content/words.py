"""The word tables the bank generator builds records from, read from content/words/NAME.tsv.

A table file holds one row a line, its cells separated by tabs; lines starting with '#' say what
the columns are, and blank lines are left out. The generator's random choices follow the rows'
order, so reordering a table changes the banks.
"""
import functools
import os

WORDS = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'words'))


@functools.lru_cache(maxsize=None)
def _rows(name):
    rows = []
    with open(os.path.join(WORDS, name + '.tsv'), encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.strip() and not line.startswith('#'):
                rows.append(tuple(line.split('\t')))
    return tuple(rows)


def table(name, width):
    """The rows of a table, each padded with empty cells to width."""
    return [list(r) + [''] * (width - len(r)) for r in _rows(name)]


def column(name):
    """The first cell of every row: a table that is a plain list."""
    return [r[0] for r in _rows(name)]
