#!/usr/bin/env python3
"""One-off generator of the question banks and their picture list.

Reads emoji names from Debian's unicode-data (emoji-test.txt) and the hand-written wording in
wording.py, and writes content/<bank>.jsonl (line i = record index i) and content/pictures.tsv
(picture name, bank, caption, background, emoji to draw). The build only reads the written files;
run this again only to change the content:  python3 tools/content/make_banks.py
"""
import json
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import wording  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
EMOJI_TEST = '/usr/share/unicode/emoji/emoji-test.txt'
NUMBERS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten']
SKIN = {'1F3FB', '1F3FC', '1F3FD', '1F3FE', '1F3FF'}
BACKGROUNDS = ['FDE2E4', 'E2ECE9', 'DFE7FD', 'FFF1C1', 'E8DFF5', 'D7F2E3', 'FCE1C8', 'D4EEF7',
               'F6E0F0', 'E9F5C9', 'FFE5D9', 'DDE5B6', 'CDE7F0', 'F9DEC9', 'E4D9FF', 'FFEFD5']

FIXED = 133  # length of a record with empty answer and options
FIGURES = {
    # key: count, first pic, last pic, longest option, options > 20, records with those,
    #      trailing blanks, of them answers, doubled wrong option, doubled answer
    'food': dict(count=297, lo=1288, hi=4882, longest=68, over20=507, over20recs=226,
                 blanks=12, blankAnswers=1, dupWrong=5, dupAnswer=0),
    'Tavimo': dict(count=369, lo=5140, hi=5842, longest=20, over20=0, over20recs=0,
                   blanks=5, blankAnswers=1, dupWrong=1, dupAnswer=0),
    'life': dict(count=496, lo=5845, hi=7790, longest=18, over20=0, over20recs=0,
                 blanks=3, blankAnswers=1, dupWrong=0, dupAnswer=1),
}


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
CONFLICTS = {frozenset(line.split('|')) for line in wording.CONFLICTS.strip().splitlines()}


def clash(x, y):
    """True when the wordings are the same or one would also fairly answer the other's picture."""
    return x == y or frozenset((x, y)) in CONFLICTS


def emoji(name):
    if name not in EMOJI:
        raise SystemExit(f'unknown emoji name: {name}')
    return EMOJI[name]


def table(text, width):
    rows = []
    for line in text.strip().splitlines():
        cells = line.split('|')
        cells += [''] * (width - len(cells))
        rows.append(cells)
    return rows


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


def counted(item, n):
    if n == 1:
        words = item.phrase.split(' ', 1)
        return 'one ' + (words[1] if words[0] in ('a', 'an') else item.phrase)
    return f'{NUMBERS[n]} {item.plural}'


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
    def __init__(self, kind, caption, draw, options, answerPos):
        self.kind = kind
        self.caption = caption
        self.draw = draw            # emoji sequences to draw, in order
        self.options = options      # list of Option
        self.answerPos = answerPos
        self.blank = False
        self.pic = None

    def texts(self):
        return [o.text for o in self.options]

    def answer(self):
        return self.options[self.answerPos].text


class BankMaker:
    def __init__(self, key, items, limit, rng):
        self.key = key
        self.items = items
        self.limit = limit
        self.rng = rng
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

    def add(self, kind, caption, draw, answer, wrong, pos=None):
        """answer and wrong are Options; returns False when the record cannot be made."""
        key = (caption, tuple(sorted(draw)) if kind == 'pair' else tuple(draw))
        texts = [answer.short] + [w.short for w in wrong]
        if key in self.seen or len(set(texts)) != 4 or not all(self.fits(t) for t in texts):
            return False
        self.seen.add(key)
        if pos is None:
            pos = self.nextPos()
        options = list(wrong)
        self.rng.shuffle(options)
        options.insert(pos, answer)
        self.records.append(Record(kind, caption, draw, options, pos))
        return True

    def option(self, item):
        return Option(item.short, item.long)

    def others(self, item, n, pool=None, exclude=()):
        """n items of item's class (others when too few) that no picture of item or exclude shows."""
        pool = pool or self.items
        avoid = (item.short,) + tuple(exclude)
        usable = [i for i in pool if self.fits(i.short) and not any(clash(i.short, a) for a in avoid)]
        same = [i for i in usable if i.cls == item.cls]
        if len(same) < n:
            same += [i for i in usable if i.cls != item.cls]
        picks = self.rng.sample(same[:max(n, len(same))], n) if len(same) >= n else None
        return picks

    # Question kinds --------------------------------------------------------------------------

    def what(self, item, caption):
        wrong = self.others(item, 3)
        return self.add('what', caption, [item.emoji], self.option(item), [self.option(w) for w in wrong])

    def count(self, item, n):
        pos = self.nextPos()
        start = max(1, n - pos)
        nums = list(range(start, start + 4))
        texts = [counted(item, k) for k in nums]
        answer = Option(texts[nums.index(n)])
        wrong = [Option(t) for k, t in zip(nums, texts) if k != n]
        ok = self.add('count', 'How many can you see?', [item.emoji] * n, answer, wrong, pos=0)
        if ok:  # keep the numbers in order: put the answer back among them
            rec = self.records[-1]
            rec.options = [Option(t) for t in texts]
            rec.answerPos = nums.index(n)
        else:
            self.positions.append(pos)
        return ok

    def pair(self, a, b):
        def words(x, y):
            t = f'{x.phrase} and {y.phrase}'
            return t[0].upper() + t[1:] if self.key == 'food' else t
        rest = [i for i in self.items if not clash(i.short, a.short) and not clash(i.short, b.short)
                and (self.limit is None or len(i.phrase) <= (self.limit - 5) // 2)]
        c, d, e = self.rng.sample(rest, 3)
        wrong = [Option(words(a, c)), Option(words(d, b)), Option(words(e, c))]
        draw = [a.emoji, b.emoji]
        return self.add('pair', 'What can you see?', draw, Option(words(a, b)), wrong)

    def odd(self, a, b):
        wrong = [self.option(a)] + [self.option(w) for w in self.others(b, 2, exclude=(a.short,))]
        at = self.rng.randrange(4)
        draw = [a.emoji] * 4
        draw[at] = b.emoji
        return self.add('odd', 'Which one is different?', draw, self.option(b), wrong)

    def choice(self, kind, caption, draw, answer, pool, avoid=()):
        wrong = self.rng.sample([p for p in pool if not clash(p, answer) and p not in avoid], 3)
        return self.add(kind, caption, draw, Option(answer), [Option(w) for w in wrong])

    def fill(self, count, mix):
        """Adds count / pair / odd questions in the proportions of mix until there are count records."""
        counted_items = [i for i in self.items if i.plural]
        kinds = [k for k, n in mix for _ in range(n)]
        tries = 0
        while len(self.records) < count:
            tries += 1
            if tries > 200000:
                raise SystemExit(f'{self.key}: cannot fill')
            kind = self.rng.choice(kinds)
            if kind == 'count':
                self.count(self.rng.choice(counted_items), self.rng.randint(2, 7))
            elif kind == 'pair':
                short = [i for i in self.items if self.limit is None or len(i.phrase) <= (self.limit - 5) // 2]
                a, b = self.rng.sample(short, 2)
                self.pair(a, b)
            else:
                a = self.rng.choice(self.items)
                same = [i for i in self.items if i.cls == a.cls and not clash(i.short, a.short)]
                self.odd(a, self.rng.choice(same))


ANIMALS = {'mammal', 'bird', 'reptile', 'sea', 'bug'}


def make_tavimo(rng):
    items = [Item(n, c, p, pl) for n, c, p, pl in table(wording.TAVIMO, 4)]
    m = BankMaker('Tavimo', items, 20, rng)
    for item in items:
        m.what(item, 'Which animal is this?' if item.cls in ANIMALS else 'What is this?')
    weather = table(wording.WEATHER, 2)
    for name, answer in weather:
        m.choice('weather', 'What is the weather?', [emoji(name)], answer, [w[1] for w in weather])
    colours = table(wording.COLOURS, 3)
    palette = sorted({c[1] for c in colours})
    for name, colour, _shape in colours:
        m.choice('colour', 'What colour is it?', [emoji(name)], colour, palette)
    m.fill(369, [('count', 4), ('pair', 3), ('odd', 3)])
    return m


def make_life(rng):
    items = [Item(n, c, p, pl) for n, c, p, pl in table(wording.LIFE, 4)]
    m = BankMaker('life', items, 18, rng)
    for item in items:
        m.what(item, 'What is this?')
    jobs = table(wording.JOBS, 2)
    jobNames = [j[1] for j in jobs]
    for base, job in jobs:
        for who in ('', 'woman ', 'man '):
            m.choice('job', 'Who is this?', [emoji(who + base)], job, jobNames)
    for name, job, fair in table(wording.TOOL_JOBS, 3):
        m.choice('tool', 'Who uses this?', [emoji(name)], job, jobNames, avoid=fair.split(','))
    clocks = table(wording.CLOCKS, 2)
    for name, answer in clocks:
        m.choice('clock', 'What time is it?', [emoji(name)], answer, [c[1] for c in clocks])
    m.fill(496, [('count', 4), ('pair', 3), ('odd', 3)])
    return m


FOOD_CAPTIONS = {'drink': 'What drink is this?', 'dish-ware': 'What is this?'}


def make_food(rng):
    items = []
    for name, cls, short, phrase, plural, desc in table(wording.FOOD, 6):
        long = f'{short}（{desc}）'
        if len(short) > 20 or len(long) <= 20:
            raise SystemExit(f'food wording lengths: {short!r} / {long!r}')
        items.append(Item(name, cls, phrase or 'a ' + short.lower(), plural, short, long))
    m = BankMaker('food', items, None, rng)
    for item in items:
        m.what(item, FOOD_CAPTIONS.get(item.cls, 'What food is this?'))
    m.fill(297, [('count', 3), ('pair', 3), ('odd', 4)])
    return m


# Irregular records and the food bank's long wordings -------------------------------------------

def flexible(rec):
    return any(o.long for o in rec.options)


def make_doubles(m, fig, rng):
    # A wrong option given twice: copy one wrong option over another.
    plain = [r for r in m.records if not flexible(r) and r.kind in ('count', 'pair', 'what', 'colour')]
    for rec in rng.sample(plain, fig['dupWrong']):
        wrong = [i for i in range(4) if i != rec.answerPos]
        src, dst = rng.sample(wrong, 2)
        rec.options[dst] = Option(rec.options[src].short)
        rec.irregular = True
    # The answer given twice.
    whats = [r for r in m.records if r.kind == 'what' and not getattr(r, 'irregular', False)]
    for rec in rng.sample(whats, fig['dupAnswer']):
        dst = rng.choice([i for i in range(4) if i != rec.answerPos])
        rec.options[dst] = Option(rec.options[rec.answerPos].short)
        rec.irregular = True


def choose_long_wordings(m, fig, rng):
    """Decides which food options use their long wording so that the figures come out exact."""
    fixed = [r for r in m.records if not flexible(r)]
    flex = [r for r in m.records if flexible(r)]
    fixedLong = sum(len(t) > 20 for r in fixed for t in r.texts())
    fixedRecs = sum(any(len(t) > 20 for t in r.texts()) for r in fixed)
    wantRecs = fig['over20recs'] - fixedRecs
    wantLong = fig['over20'] - fixedLong
    if not (0 <= wantRecs <= len(flex) and wantRecs <= wantLong <= 4 * wantRecs):
        raise SystemExit(f'food: cannot reach the long-option figures ({wantRecs}, {wantLong}, {len(flex)})')
    name, longest = wording.FOOD_LONGEST
    target = next(r for r in flex if r.kind == 'what' and r.draw == [emoji(name)])
    chosen = [target] + rng.sample([r for r in flex if r is not target], wantRecs - 1)
    k = {id(r): 1 for r in chosen}
    extra = wantLong - wantRecs
    while extra:
        r = rng.choice(chosen)
        if k[id(r)] < 4:
            k[id(r)] += 1
            extra -= 1
    for r in chosen:
        slots = [i for i in range(4) if r.options[i].long]
        picks = rng.sample(slots, k[id(r)])
        if r is target and r.answerPos not in picks:
            picks[0] = r.answerPos
        for i in picks:
            r.options[i].useLong = True
    target.options[target.answerPos].long = longest


def add_blanks(m, fig, rng):
    def keeps_side(t):
        if m.limit is not None:
            return len(t) + 1 <= m.limit
        return len(t) + 1 <= 20 or 21 <= len(t) <= 66
    free = [r for r in m.records if not getattr(r, 'irregular', False)]
    picked = rng.sample(free, fig['blanks'])
    for n, rec in enumerate(picked):
        slots = [i for i in range(4) if (i == rec.answerPos) == (n < fig['blankAnswers'])
                 and keeps_side(rec.options[i].text)]
        i = rng.choice(slots)
        o = rec.options[i]
        rec.options[i] = Option(o.text + ' ')
        rec.irregular = True


# Output and figures ----------------------------------------------------------------------------

def record_text(rec):
    obj = {'Category': 'all', 'isLogined': 'false', 'answer': rec.answer(), 'pic': rec.pic,
           'Locale': 'zh_CN', 'TotalQuestionNo': '1', 'options': rec.texts()}
    text = json.dumps(obj, ensure_ascii=False, separators=(',', ':'))
    assert '\\' not in text, text
    return text


def figures(m):
    recs = m.records
    opts = [t for r in recs for t in r.texts()]
    return dict(
        count=len(recs),
        lo=min(int(r.pic[3:7]) for r in recs), hi=max(int(r.pic[3:7]) for r in recs),
        longest=max(len(t) for t in opts),
        over20=sum(len(t) > 20 for t in opts),
        over20recs=sum(any(len(t) > 20 for t in r.texts()) for r in recs),
        blanks=sum(t.endswith(' ') for t in opts),
        blankAnswers=sum(r.answer().endswith(' ') for r in recs),
        dupWrong=sum(any(r.texts().count(t) == 2 for t in r.texts() if t != r.answer()) for r in recs),
        dupAnswer=sum(r.texts().count(r.answer()) == 2 for r in recs),
    )


def main():
    rng = random.Random(20240611)
    makers = [make_food(rng), make_tavimo(rng), make_life(rng)]
    drawn = set()  # (caption, background, emoji): no two pictures of any bank may look alike
    pictures = ['# picture\tbank\tcaption\tbackground\temoji (code points joined by -, in drawing order)']
    for m in makers:
        fig = FIGURES[m.key]
        rng.shuffle(m.records)
        make_doubles(m, fig, rng)
        if m.key == 'food':
            choose_long_wordings(m, fig, rng)
        add_blanks(m, fig, rng)
        nums = sorted(rng.sample(range(fig['lo'] + 1, fig['hi']), fig['count'] - 2) + [fig['lo'], fig['hi']])
        lines = []
        for i, rec in enumerate(m.records):
            rec.pic = f'pic{nums[i]:04d}.jpg'
            text = record_text(rec)
            assert 149 <= len(text) <= 350, (len(text), text)
            assert all(ord(c) < 0x10000 for c in text)
            assert m.key == 'food' or text.isascii(), text
            lines.append(text)
            shade = i * 7 + rng.randrange(3)
            while (rec.caption, BACKGROUNDS[shade % len(BACKGROUNDS)], tuple(rec.draw)) in drawn:
                shade += 1
            bg = BACKGROUNDS[shade % len(BACKGROUNDS)]
            drawn.add((rec.caption, bg, tuple(rec.draw)))
            pictures.append('\t'.join([rec.pic, m.key, rec.caption, bg, ' '.join(rec.draw)]))
        got = figures(m)
        if got != fig:
            raise SystemExit(f'{m.key}: figures differ\n want {fig}\n got  {got}')
        positions = {r.answerPos for r in m.records}
        assert positions == {0, 1, 2, 3}
        with open(os.path.join(ROOT, 'content', f'{m.key}.jsonl'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
        kinds = {}
        for r in m.records:
            kinds[r.kind] = kinds.get(r.kind, 0) + 1
        print(m.key, got, kinds)
    with open(os.path.join(ROOT, 'content', 'pictures.tsv'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(pictures) + '\n')


if __name__ == '__main__':
    main()
