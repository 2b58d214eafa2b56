#!/usr/bin/env python3
"""Generator of the question banks and their picture list.

Reads emoji names from Debian's unicode-data (emoji-test.txt), the hand-written word tables in
content/words/, the look-alike wordings in content/lookalikes.txt and the friend figure's place in
assets/layout.json, and writes content/<bank>.jsonl (line i = record index i) and
content/pictures.tsv (what each picture shows and where). The build only reads the written files;
run this again (or build the target `regenerate`) only to change the content, and commit what it
writes:  python3 tools/content/make_banks.py [--out DIR]
With --out the files go to DIR/content/ instead of the source tree's (the test that the committed
files are up to date).
"""
import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pictures as P  # noqa: E402
from bank import BankMaker, Item, Option, clash, clash_any, emoji, gives_away  # noqa: E402
from tavimo import Tavimo  # noqa: E402
from words import column, table  # noqa: E402

ROOT = P.ROOT
BACKGROUNDS = column('backgrounds')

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


class Classic(BankMaker):
    """The food and life banks: name it, who / when, how many, what can you see, odd one out."""

    def what(self, item, caption):
        wrong = self.others(item, 3)
        return wrong and self.add('what', caption, P.single(item.emoji), self.option(item),
                                  [self.option(w) for w in wrong], key=(item.name,))

    def count(self, item, n):
        pos = self.nextPos()
        start = max(1, n - pos)
        nums = list(range(start, start + 4))
        texts = [item.counted(k) for k in nums]
        if not self.add_ordered('count', 'How many can you see?', P.grid([item.emoji] * n), texts, nums.index(n),
                                key=(item.name, n)):
            self.positions.append(pos)

    def pair(self, a, b):
        def words(x, y):
            t = f'{x.phrase} and {y.phrase}'
            return t[0].upper() + t[1:] if self.key == 'food' else t
        if clash_any(a.short, b.short):
            return
        rest = [i for i in self.items if not clash_any(i.short, a.short) and not clash_any(i.short, b.short)
                and (self.limit is None or len(i.phrase) <= (self.limit - 5) // 2)]
        c, d, e = self.rng.sample(rest, 3)
        wrong = [Option(words(a, c)), Option(words(d, b)), Option(words(e, c))]
        items = [P.Placed(a.emoji, 108, 140, 96), P.Placed(b.emoji, 216, 97, 90)]
        self.add('pair', 'What can you see?', items, Option(words(a, b)), wrong, key=tuple(sorted((a.name, b.name))))

    def odd(self, a, b):
        extra = self.others(b, 2, exclude=(a.short,))
        if not extra:
            return
        codes = [a.emoji] * 4
        codes[self.rng.randrange(4)] = b.emoji
        self.add('odd', 'Which one is different?', P.row(codes, y=112, max_h=60), self.option(b),
                 [self.option(a)] + [self.option(w) for w in extra], key=(a.name, b.name))

    def choice(self, kind, caption, codes, answer, pool, avoid=()):
        usable = [p for p in pool if p != answer and not clash(answer, p) and p not in avoid]
        wrong = self.rng.sample(usable, 3)
        return self.add(kind, caption, P.single(codes), Option(answer), [Option(w) for w in wrong], key=(codes,))

    def fill(self, count, mix):
        """Adds count / pair / odd questions in the proportions of mix until there are count records."""
        counted_items = [i for i in self.items if i.plural and self.fits(i.counted(7))]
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
                self.pair(*self.rng.sample(short, 2))
            else:
                a = self.rng.choice(self.items)
                same = [i for i in self.items if i.cls == a.cls and not clash_any(i.short, a.short)]
                if same:
                    self.odd(a, self.rng.choice(same))


def make_life(rng):
    items = [Item(n, c, p, pl) for n, c, p, pl in table('life_items', 4)]
    m = Classic('life', items, 18, rng)
    for item in items:
        m.what(item, 'What is this?')
    jobs = table('jobs', 2)
    jobNames = [j[1] for j in jobs]
    for base, job in jobs:
        for who in ('', 'woman ', 'man '):
            m.choice('job', 'Who is this?', emoji(who + base), job, jobNames)
    for name, job, fair in table('tool_jobs', 3):
        m.choice('tool', 'Who uses this?', emoji(name), job, jobNames, avoid=fair.split(','))
    clocks = table('clocks', 2)
    for name, answer in clocks:
        m.choice('clock', 'What time is it?', emoji(name), answer, [c[1] for c in clocks])
    m.fill(496, [('count', 4), ('pair', 3), ('odd', 3)])
    return m


FOOD_CAPTIONS = dict(table('food_captions', 2))


def make_food(rng):
    items = []
    for name, cls, short, phrase, plural, desc in table('food_items', 6):
        long = f'{short}（{desc}）'
        if len(short) > 20 or len(long) <= 20:
            raise SystemExit(f'food wording lengths: {short!r} / {long!r}')
        items.append(Item(name, cls, phrase or 'a ' + short.lower(), plural, short, long))
    m = Classic('food', items, None, rng)
    for item in items:
        m.what(item, FOOD_CAPTIONS.get(item.cls, 'What food is this?'))
    m.fill(297, [('count', 3), ('pair', 3), ('odd', 4)])
    return m


# Irregular records and the food bank's long wordings -------------------------------------------

def flexible(rec):
    return any(o.long for o in rec.options)


def make_doubles(m, fig, rng):
    # A wrong option given twice: copy one wrong option over another.
    plain = [r for r in m.records if not flexible(r) and r.kind in ('count', 'pair', 'what', 'name', 'colour')]
    rng.shuffle(plain)
    done = 0
    for rec in plain:
        if done == fig['dupWrong']:
            break
        wrong = [i for i in range(4) if i != rec.answerPos]
        src, dst = rng.sample(wrong, 2)
        texts = rec.texts()
        texts[dst] = texts[src]
        if gives_away(texts, rec.answer()):
            continue  # the copy would leave the answer alone in its length
        rec.options[dst] = Option(rec.options[src].short)
        rec.irregular = True
        done += 1
    # The answer given twice.
    whats = [r for r in m.records if r.kind == 'what' and not getattr(r, 'irregular', False)]
    for rec in rng.sample(whats, fig['dupAnswer']):
        dst = rng.choice([i for i in range(4) if i != rec.answerPos])
        rec.options[dst] = Option(rec.options[rec.answerPos].short)
        rec.irregular = True


def choose_long_wordings(m, fig, rng):
    """Decides which food options use their long wording so that the figures come out exact and no
    record's answer stands out as the only long or the only short option."""
    fixed = [r for r in m.records if not flexible(r)]
    flex = [r for r in m.records if flexible(r)]
    for r in fixed:
        if gives_away(r.texts(), r.answer()):
            raise SystemExit(f'food: the length gives the answer away: {r.texts()}')
    fixedLong = sum(len(t) > 20 for r in fixed for t in r.texts())
    fixedRecs = sum(any(len(t) > 20 for t in r.texts()) for r in fixed)
    wantRecs = fig['over20recs'] - fixedRecs
    wantLong = fig['over20'] - fixedLong
    if not (0 <= wantRecs <= len(flex) and wantRecs <= wantLong <= 4 * wantRecs):
        raise SystemExit(f'food: cannot reach the long-option figures ({wantRecs}, {wantLong}, {len(flex)})')
    name, longest = table('food_longest', 2)[0]
    target = next(r for r in flex if r.kind == 'what' and r.items[0].codes == emoji(name))
    accent = next(r for r in flex if r.kind == 'what' and r.items[0].codes == emoji('hot beverage'))
    chosen = [target, accent] + rng.sample([r for r in flex if r not in (target, accent)], wantRecs - 2)
    # The two records whose answer must be long hold a long wrong option too.
    k = {id(r): 2 if r in (target, accent) else 1 for r in chosen}
    extra = wantLong - sum(k.values())
    while extra:
        r = rng.choice(chosen)
        if r is not target and k[id(r)] < 4:
            k[id(r)] += 1
            extra -= 1
    for r in chosen:
        slots = [i for i in range(4) if r.options[i].long]
        # A lone long option is a wrong one, three long ones hold the answer: the length tells nothing.
        while True:
            picks = rng.sample(slots, k[id(r)])
            if r in (target, accent) and r.answerPos not in picks:
                continue
            texts = [o.long if i in picks else o.short for i, o in enumerate(r.options)]
            if not gives_away(texts, r.options[r.answerPos].long if r.answerPos in picks else r.answer()):
                break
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


# Records the game's tests look at by index: kept there whatever else changes.
PINNED = {
    'food': [
        # options over 20 characters but the last, of exactly 20 (the option font's boundary)
        (85, lambda r: [len(t) > 20 for t in r.texts()] == [True, True, True, False] and len(r.texts()[3]) == 20),
        # the longest option, as the answer and first option, at an index the draw leaves out
        (271, lambda r: len(r.answer()) == FIGURES['food']['longest']),
    ],
    'life': [(233, lambda r: r.texts().count(r.answer()) == 2)],  # the answer on two buttons
}


def pin(m):
    for index, wanted in PINNED.get(m.key, []):
        at = next(i for i, r in enumerate(m.records) if wanted(r))
        m.records[index], m.records[at] = m.records[at], m.records[index]
    for index, wanted in PINNED.get(m.key, []):
        assert wanted(m.records[index]), (m.key, index)
    if m.key == 'food':
        r = m.records[271]
        r.options[0], r.options[r.answerPos] = r.options[r.answerPos], r.options[0]
        r.answerPos = 0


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
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=ROOT, help='folder to write content/ into (the source tree)')
    out = os.path.join(ap.parse_args().out, 'content')
    os.makedirs(out, exist_ok=True)
    # Each bank draws from a generator of its own, so a change to one bank's tables or kinds leaves
    # the other banks as they are.
    rngs = {key: random.Random(f'20261224-{key}') for key in FIGURES}
    makers = [make_food(rngs['food']), Tavimo(rngs['Tavimo']).make(), make_life(rngs['life'])]
    drawn = set()  # (caption, background, items): no two pictures of any bank may look alike
    pictures = ['# picture\tbank\tcaption\tbackground\titems (E emoji or T text code points @ centre x,y, '
                'height in design units of the 320 x 232 band [,f mirrored | ,b on a badge])\tscale (2: drawn at '
                'twice the band)',
                '# The card is cut away from here to its lower right corner, where the friend figure stands.',
                f'@notch {P.NOTCH[0]} {P.NOTCH[1]} {P.NOTCH_RADIUS}',
                '# Nothing is drawn in these boxes either: the game\'s buttons over the picture.']
    pictures += ['@clear ' + ' '.join(str(v) for v in box) for box in P.KEEP_OUT]
    for m in makers:
        fig = FIGURES[m.key]
        rng = rngs[m.key]
        rng.shuffle(m.records)
        make_doubles(m, fig, rng)
        if m.key == 'food':
            choose_long_wordings(m, fig, rng)
        add_blanks(m, fig, rng)
        pin(m)
        nums = sorted(rng.sample(range(fig['lo'] + 1, fig['hi']), fig['count'] - 2) + [fig['lo'], fig['hi']])
        lines = []
        for i, rec in enumerate(m.records):
            rec.pic = f'pic{nums[i]:04d}.jpg'
            text = record_text(rec)
            assert 149 <= len(text) <= 350, (len(text), text)
            assert all(ord(c) < 0x10000 for c in text)
            assert m.key == 'food' or text.isascii(), text
            for t in rec.texts():
                if t != rec.answer() and clash(rec.answer(), t):
                    raise SystemExit(f'{m.key}: a fair second answer: {text}')
            lines.append(text)
            spec = ' '.join(it.spec() for it in rec.items)
            shade = i * 7 + rng.randrange(3)
            while (rec.caption, BACKGROUNDS[shade % len(BACKGROUNDS)], spec) in drawn:
                shade += 1
            bg = BACKGROUNDS[shade % len(BACKGROUNDS)]
            drawn.add((rec.caption, bg, spec))
            pictures.append('\t'.join([rec.pic, m.key, rec.caption, bg, spec, str(m.scale)]))
        got = figures(m)
        if got != fig:
            raise SystemExit(f'{m.key}: figures differ\n want {fig}\n got  {got}')
        assert {r.answerPos for r in m.records} == {0, 1, 2, 3}
        with open(os.path.join(out, f'{m.key}.jsonl'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
        kinds = {}
        for r in m.records:
            kinds[r.kind] = kinds.get(r.kind, 0) + 1
        print(m.key, kinds)
    with open(os.path.join(out, 'pictures.tsv'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(pictures) + '\n')


if __name__ == '__main__':
    main()
