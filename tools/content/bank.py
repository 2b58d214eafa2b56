"""The pieces the bank generator builds records from: emoji names, items, options and records."""
import re

import pictures
from lookalike import RULE
from words import table  # noqa: F401  (the generators take it from here)

EMOJI_TEST = '/usr/share/unicode/emoji/emoji-test.txt'
NUMBERS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten']
SKIN = {'1F3FB', '1F3FC', '1F3FD', '1F3FE', '1F3FF'}
FIXED = 133  # length of a record with empty answer and options


def load_emoji():
    names = {}
    for line in open(EMOJI_TEST, encoding='utf-8'):
        if not line.strip() or line.startswith('#'):
            continue
        cps, rest = line.split(';', 1)
        status, comment = rest.split('#', 1)
        cps = cps.split()
        if status.strip() != 'fully-qualified' or SKIN & set(cps):
            continue
        name = re.match(r'\s*\S+\s+E\S+\s+(.*)', comment).group(1).strip()
        names.setdefault(name, '-'.join(cps))
    return names


EMOJI = load_emoji()


def emoji(name):
    if name not in EMOJI:
        raise SystemExit(f'unknown emoji name: {name}')
    return EMOJI[name]


def clash(answer, wrong):
    """True when the wordings are the same or the wrong one would also fairly answer."""
    return answer.strip() == wrong.strip() or RULE.alike(answer, wrong)


def clash_any(x, y):
    return clash(x, y) or clash(y, x)


def singular_of(plural):
    """'bunches of grapes' -> 'bunch of grapes', 'peanut shells' -> 'peanut shell'."""
    first, _, rest = plural.partition(' of ')
    head = first.split(' ')
    w = head[-1]
    if w.endswith('ves'):
        w = w[:-3] + ('fe' if w in ('knives',) else 'f')
    elif w.endswith('ies'):
        w = w[:-3] + 'y'
    elif w.endswith(('ches', 'shes', 'xes', 'oes')):
        w = w[:-2]
    elif w.endswith('s'):
        w = w[:-1]
    head[-1] = w
    return ' '.join(head) + (' of ' + rest if rest else '')


def gives_away(texts, answer):
    """True when the answer is the only option over 20 characters, or the only one of 20 or fewer."""
    longs = [t for t in texts if len(t) > 20]
    shorts = [t for t in texts if len(t) <= 20]
    return longs == [answer] or (shorts == [answer] and len(longs) == len(texts) - 1)


class Item:
    """One picture subject: how it is drawn and worded."""

    def __init__(self, name, cls, phrase, plural, short=None, long=None):
        self.emoji = emoji(name)
        self.name = name
        self.cls = cls
        self.phrase = phrase
        if plural == '-':
            plural = ''
        elif plural == '' and phrase.startswith('a pair of '):
            plural = 'pairs of ' + phrase[len('a pair of '):]
        elif plural == '' and phrase:
            noun = phrase.split(' ', 1)[1] if phrase.split(' ', 1)[0] in ('a', 'an', 'the') else phrase
            plural = noun + 's'
        self.plural = plural
        self.short = short or phrase
        self.long = long

    def counted(self, n):
        """'one cat', 'three cats'; a thing without an article counts by its plural's measure."""
        if n == 1:
            first, _, rest = self.phrase.partition(' ')
            if first in ('a', 'an'):
                return 'one ' + rest
            return 'one ' + singular_of(self.plural)
        return f'{NUMBERS[n]} {self.plural}'


class Option:
    """An option text, or for the food bank a choice between a short and a long wording."""

    def __init__(self, short, long=None):
        self.short = short
        self.long = long
        self.useLong = False

    @property
    def text(self):
        return self.long if self.useLong else self.short


class Record:
    def __init__(self, kind, caption, items, options, answerPos):
        self.kind = kind
        self.caption = caption
        self.items = items          # pictures.Placed, in drawing order
        self.options = options      # list of Option
        self.answerPos = answerPos
        self.pic = None

    def texts(self):
        return [o.text for o in self.options]

    def answer(self):
        return self.options[self.answerPos].text


class BankMaker:
    def __init__(self, key, items, limit, rng, scale=1):
        self.key = key
        self.items = items
        self.limit = limit
        self.rng = rng
        self.scale = scale
        self.records = []
        self.seen = set()
        self.positions = []

    def nextPos(self):
        if not self.positions:
            self.positions = [0, 1, 2, 3]
            self.rng.shuffle(self.positions)
        return self.positions.pop()

    def fits(self, text):
        return self.limit is None or len(text) <= self.limit

    def acceptable(self, texts, answer):
        if len(set(texts)) != 4 or not all(self.fits(t) for t in texts) or gives_away(texts, answer):
            return False
        if not 149 <= FIXED + len(answer) + sum(len(t) for t in texts) <= 350:
            return False
        return not any(clash(answer, t) for t in texts if t != answer)

    def add(self, kind, caption, items, answer, wrong, key, pos=None):
        """answer and wrong are Options, placed at pos (or the next position in turn); key names the
        question so that the same question is never asked twice. False when it cannot be made."""
        key = (kind, caption) + tuple(key)
        texts = [answer.short] + [w.short for w in wrong]
        if key in self.seen or not self.acceptable(texts, answer.short):
            return False
        self.seen.add(key)
        if pos is None:
            pos = self.nextPos()
        options = list(wrong)
        self.rng.shuffle(options)
        options.insert(pos, answer)
        self.records.append(Record(kind, caption, pictures.check(items), options, pos))
        return True

    def add_ordered(self, kind, caption, items, texts, answerPos, key):
        """Options in a fixed order (numbers from small to large, number 1 to number 4)."""
        key = (kind, caption) + tuple(key)
        if key in self.seen or not self.acceptable(texts, texts[answerPos]):
            return False
        self.seen.add(key)
        self.records.append(Record(kind, caption, pictures.check(items), [Option(t) for t in texts], answerPos))
        return True

    def option(self, item):
        return Option(item.short, item.long)

    def others(self, item, n, pool=None, exclude=()):
        """n items of item's class (others when too few) that no picture of item or exclude shows."""
        pool = pool or self.items
        usable = [i for i in pool if self.fits(i.short) and i.short != item.short
                  and not clash(item.short, i.short) and not any(clash_any(i.short, a) for a in exclude)]
        same = [i for i in usable if i.cls == item.cls]
        if len(same) < n:
            same += [i for i in usable if i.cls != item.cls]
        return self.rng.sample(same, n) if len(same) >= n else None
