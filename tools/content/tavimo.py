"""The played bank ("Tavimo"): sixteen kinds of question for pupils of 4 to 8, each with easy and
harder questions, built into one BankMaker."""
import pictures as P
from bank import NUMBERS, BankMaker, Item, Option, clash, clash_any, emoji
from words import column, table

# How many questions of each kind the bank holds (369 in all).
QUOTA = [('name', 40), ('pair', 16), ('count', 31), ('more', 24), ('size', 20), ('shape', 20),
         ('letter', 24), ('rhyme', 24), ('opposite', 20), ('feeling', 20), ('home', 24),
         ('pattern', 24), ('sum', 24), ('odd', 40), ('colour', 12), ('weather', 6)]

ANIMALS = {'mammal', 'bird', 'reptile', 'sea', 'bug'}
CROSS = emoji('cross mark')


def pairs(text):
    """'emoji:option' cells -> [(codes, option)]."""
    out = []
    for cell in text:
        name, word = cell.split(':', 1)
        out.append((emoji(name), word))
    return out


class Tavimo:
    def __init__(self, rng):
        self.rng = rng
        self.items = [Item(n, c, p, pl) for n, c, p, pl in table('tavimo_items', 4)]
        self.m = BankMaker('Tavimo', self.items, 20, rng, scale=2)

    def make(self):
        for kind, n in QUOTA:
            before = len(self.m.records)
            maker = getattr(self, kind)
            tries = 0
            while len(self.m.records) - before < n:
                tries += 1
                if tries > 20000:
                    raise SystemExit(f'Tavimo: cannot make {n} questions of kind {kind}')
                maker(len(self.m.records) - before, n)
        return self.m

    # --- Naming things ---------------------------------------------------------------------------

    def name(self, done, n):
        # The longest option of the bank (20 characters) is one of these names.
        item = next(i for i in self.items if i.name == 'sauropod') if done == 0 else self.rng.choice(self.items)
        wrong = self.m.others(item, 3)
        if not wrong:
            return
        caption = 'Which animal is this?' if item.cls in ANIMALS else 'What is this?'
        self.m.add('name', caption, P.single(item.emoji), self.m.option(item), [self.m.option(w) for w in wrong],
                   key=(item.name,))

    def pair(self, done, n):
        short = [i for i in self.items if len(i.phrase) <= 7]
        a, b = self.rng.sample(short, 2)
        if clash_any(a.short, b.short):
            return
        rest = [i for i in short if not any(clash_any(i.short, x.short) for x in (a, b))]
        c, d, e = self.rng.sample(rest, 3)
        words = lambda x, y: f'{x.phrase} and {y.phrase}'
        items = [P.Placed(a.emoji, 108, 140, 96), P.Placed(b.emoji, 216, 97, 90)]
        self.m.add('pair', 'What can you see?', items, Option(words(a, b)),
                   [Option(words(a, c)), Option(words(d, b)), Option(words(e, c))], key=tuple(sorted((a.name, b.name))))

    # --- Numbers ----------------------------------------------------------------------------------

    def number_options(self, n, low=1, high=10):
        """Four numbers from low to high holding n, not always in a row; n's place comes in turn."""
        pos = self.m.nextPos()
        below = list(range(max(low, n - 4), n))
        above = list(range(n + 1, min(high, n + 4) + 1))
        if len(below) < pos or len(above) < 3 - pos:
            self.m.positions.append(pos)
            return None, None
        if self.rng.random() < 0.4:  # four in a row for the youngest
            nums = list(range(n - pos, n - pos + 4))
        else:
            nums = sorted(self.rng.sample(below, pos) + [n] + self.rng.sample(above, 3 - pos))
        return nums, pos

    def count(self, done, n):
        counted = [i for i in self.items if i.plural and len(i.counted(10)) <= 20 and i.cls != 'sky']
        item = self.rng.choice(counted)
        k = self.rng.choice([2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10])
        nums, pos = self.number_options(k)
        if nums is None:
            return
        scene = self.rng.random() < 0.45
        items = P.scatter([item.emoji] * k, self.rng, h=44) if scene else P.grid([item.emoji] * k)
        self.m.add_ordered('count', 'How many can you see?', items, [item.counted(x) for x in nums], pos,
                           key=(item.name, k))

    def more(self, done, n):
        pool = [i for i in self.items if i.plural and len(i.plural) <= 13 and i.cls in ANIMALS | {'thing', 'flower'}]
        things = self.rng.sample(pool, 4)
        if any(clash_any(x.plural, y.plural) for x in things for y in things if x is not y):
            return
        counts = self.rng.sample(range(1, 7), 4)
        more = done % 2 == 0
        answer = things[counts.index(max(counts) if more else min(counts))]
        caption = 'Which are there more of?' if more else 'Which are there fewer of?'
        if self.rng.random() < 0.5:
            # One row a kind, lined up on the left clear of the read-aloud button; the two lower rows
            # stop short of the friend, so rows of five or six go in the upper two.
            big = [r for r in range(4) if counts[r] >= 5]
            small = [r for r in range(4) if counts[r] < 5]
            self.rng.shuffle(small)
            upper = big + small[:2 - len(big)]
            self.rng.shuffle(upper)
            order = upper + small[2 - len(big):]
            items, h = [], 30
            for r, idx in enumerate(order):
                y = 76 + r * 38
                items += [P.Placed(things[idx].emoji, 76 + c * (h * P.ASPECT + 3), y, h) for c in range(counts[idx])]
        else:
            codes = [t.emoji for t, c in zip(things, counts) for _ in range(c)]
            self.rng.shuffle(codes)
            items = P.scatter(codes, self.rng, h=34)
        wrong = [Option(t.plural) for t in things if t is not answer]
        self.m.add('more', caption, items, Option(answer.plural), wrong,
                   key=tuple(sorted(zip((t.name for t in things), counts))) + (more,))

    def sum(self, done, n):
        name, one, many = self.rng.choice(table('sum_things', 3))
        codes = emoji(name)
        counted = lambda k: f'{NUMBERS[k]} {one if k == 1 else many}'  # spoken, a number alone is too short
        if done % 3 == 2:
            total = self.rng.randint(3, 9)
            gone = self.rng.randint(1, total - 1)
            left = total - gone
            nums, pos = self.number_options(left, 1, 9)
            if nums is None:
                return
            items = P.grid([codes] * total, max_h=60)
            crosses = [P.Placed(CROSS, it.x, it.y, it.h * 0.8) for it in items[total - gone:]]
            self.m.add_ordered('sum', 'How many are left?', items + crosses, [counted(x) for x in nums], pos,
                               key=(name, total, gone))
            return
        a, b = self.rng.randint(1, 5), self.rng.randint(1, 5)
        if a + b > 10:
            return
        nums, pos = self.number_options(a + b, 1, 10)
        if nums is None:
            return
        items = self.group([codes] * a, 82) + [P.text('+', 159, 106, 40)] + self.group([codes] * b, 236)
        self.m.add_ordered('sum', 'How many in all?', items, [counted(x) for x in nums], pos, key=(name, a + b))

    def group(self, codes, cx, h=34):
        """Up to five things in a small block of rows of three, centred at cx above the friend."""
        rows = [codes[:3], codes[3:]] if len(codes) > 3 else [codes]
        out = []
        w = h * P.ASPECT
        top = 106 - (len(rows) * h + (len(rows) - 1) * 6) / 2 + h / 2
        for r, row in enumerate(rows):
            x0 = cx - (len(row) * w + (len(row) - 1) * 6) / 2 + w / 2
            out += [P.Placed(c, x0 + i * (w + 6), top + r * (h + 6), h) for i, c in enumerate(row)]
        return out

    # --- Size and shape ----------------------------------------------------------------------------

    def size(self, done, n):
        line = self.rng.choice(table('size_sets', 8))
        shape, cells = line[0], [c for c in line[1:] if c]
        picks = [c.split(':') for c in self.rng.sample(cells, 4)]
        hard = self.rng.random() < 0.4
        sizes = [44, 52, 61, 72] if hard else [30, 46, 62, 82]
        order = self.rng.sample(range(4), 4)
        biggest = done % 2 == 0
        caption = 'Which is the biggest?' if biggest else 'Which is the smallest?'
        items, x, gap = [], 159 - (sum(sizes) * P.ASPECT + 3 * 10) / 2, 10
        for k in order:
            h = sizes[k]
            items.append(P.Placed(emoji(picks[k][1]), x + h * P.ASPECT / 2, 142 - h / 2, h))
            x += h * P.ASPECT + gap
        target = 3 if biggest else 0
        answer = Option(f'the {picks[target][0]} {shape}')
        wrong = [Option(f'the {picks[k][0]} {shape}') for k in range(4) if k != target]
        self.m.add('size', caption, items, answer, wrong, key=(shape, tuple(sorted(p[0] for p in picks)), picks[target][0], hard))

    def shape(self, done, n):
        shapes = [(row[0], [c for c in row[1:] if c]) for row in table('shapes', 9)]
        names = [s for s, _ in shapes]
        if done % 5 < 3:
            word, emojis = self.rng.choice(shapes)
            name = self.rng.choice(emojis)
            wrong = [w for w in names if w != word and not clash_any(w, word)]
            self.m.add('shape', 'What shape is this?', P.single(emoji(name), 120), Option(word),
                       [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))
            return
        # How many of one shape among others: the shapes that look alike are never mixed.
        word, emojis = self.rng.choice([s for s in shapes if s[0] != 'a diamond'])
        k = self.rng.randint(1, 6)
        nums, pos = self.number_options(k, 1, 9)
        if nums is None:
            return
        others = [e for s, es in shapes if s != word and s != 'a diamond' for e in es]
        codes = [emoji(self.rng.choice(emojis)) for _ in range(k)]
        codes += [emoji(e) for e in self.rng.sample(others, self.rng.randint(3, 6))]
        self.rng.shuffle(codes)
        plural = word[2:] + 's'
        counted = lambda x: f'{NUMBERS[x]} {word[2:] if x == 1 else plural}'
        self.m.add_ordered('shape', f'How many {plural}?', P.scatter(codes, self.rng, h=36),
                           [counted(x) for x in nums], pos, key=tuple(sorted(codes)))

    # --- Words and sounds --------------------------------------------------------------------------

    def letter(self, done, n):
        words = [(emoji(a), b) for a, b in table('letter_words', 2)]
        answer = self.rng.choice(words)
        first = self.first(answer[1])
        alike = next((s for s in [set(r) for r in table('same_sound', 2)] if first in s), {first})
        rest = [w for w in words if self.first(w[1]) not in alike]
        picks = []
        for w in self.rng.sample(rest, len(rest)):
            if self.first(w[1]) not in {self.first(p[1]) for p in picks}:
                picks.append(w)
            if len(picks) == 3:
                break
        four = [answer] + picks
        self.rng.shuffle(four)
        items = [P.text(first, 58, 120, 60, badge=True)]
        for i, (codes, _) in enumerate(four):
            items.append(P.Placed(codes, 136 + (i % 2) * 60, 100 + (i // 2) * 64, 52))
        self.m.add('letter', f'Which one starts with {first}?', items, Option(answer[1]),
                   [Option(p[1]) for p in picks], key=(answer[1],))

    @staticmethod
    def first(word):
        return word.split(' ')[-1][0] if word.split(' ')[0] in ('a', 'an', 'the') else word[0]

    def rhyme(self, done, n):
        groups = [(r[1], pairs([c for c in r[2:] if c])) for r in table('rhymes', 6)]
        vowel, words = self.rng.choice(groups)
        key, answer = self.rng.sample(words, 2)
        others = [w for v, ws in groups if v != vowel for w in ws]
        wrong = self.rng.sample(others, 3)
        keyword = key[1].split(' ')[-1]
        self.m.add('rhyme', f'What rhymes with {keyword}?', P.single(key[0], 130), Option(answer[1]),
                   [Option(w[1]) for w in wrong], key=(keyword, answer[1]))

    def opposite(self, done, n):
        rows = table('opposites', 4)
        word, name, answer, avoid = self.rng.choice(rows)
        avoid = set(avoid.split(',')) - {''}
        pool = [r[0] for r in rows if r[0] not in (word, answer) and r[0] not in avoid
                and r[2] != word]  # never a word whose opposite is this word's opposite too
        wrong = self.rng.sample(pool, 3)
        if self.rng.random() < 0.3:
            wrong[0] = word  # the word itself: a trap for a hasty reader
        items = [P.Placed(emoji(name), 98, 112, 88), P.Placed(emoji('left-right arrow'), 168, 112, 40),
                 P.text('?', 222, 112, 40, badge=True)]
        self.m.add('opposite', f'What is the opposite of {word}?', items, Option(answer),
                   [Option(w) for w in wrong], key=(word,))

    def feeling(self, done, n):
        faces = table('feelings', 2)
        feelings = sorted({f for _, f in faces})
        if done % 10 < 7:
            name, feeling = self.rng.choice(faces)
            wrong = [f for f in feelings if f != feeling and not clash(feeling, f)]
            self.m.add('feeling', 'How does this face feel?', P.single(emoji(name), 130), Option(feeling),
                       [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))
            return
        # Four faces, one of them showing the feeling asked for; the others could not be read so.
        name, feeling = self.rng.choice(faces)
        others = [f for f in faces if f[1] != feeling and not clash_any(feeling, f[1])]
        picks = self.rng.sample(others, 3)
        if len({f for _, f in picks}) < 3:
            return
        pos = self.m.nextPos()
        four = picks[:pos] + [(name, feeling)] + picks[pos:]
        items = P.numbered(P.row([emoji(f[0]) for f in four], y=90, max_h=52), h=18)
        self.m.add_ordered('feeling', f'Which face is {feeling}?', items, [f'number {i}' for i in range(1, 5)], pos,
                           key=tuple(f[0] for f in four))

    def home(self, done, n):
        name, home = self.rng.choice(table('homes', 2))
        wrong = [h for h in column('home_names') if h != home and not clash(home, h)]
        self.m.add('home', 'Where does it live?', P.single(emoji(name), 130), Option(home),
                   [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))

    # --- Patterns and odd ones out ------------------------------------------------------------------

    def pattern(self, done, n):
        things = [(emoji(a), b) for a, b in table('pattern_things', 2)]
        shapes = ['AB', 'AB', 'ABC', 'AAB', 'ABB', 'AABB'][done % 6]
        distinct = len(set(shapes))
        picks = self.rng.sample(things, distinct + (4 - distinct))
        if any(clash_any(x[1], y[1]) for x in picks for y in picks if x is not y):
            return
        letters = {c: picks[i] for i, c in enumerate(sorted(set(shapes)))}
        shown = self.rng.choice({'AB': [4, 5], 'AABB': [6]}.get(shapes, [5, 6]))
        seq = [shapes[i % len(shapes)] for i in range(shown + 1)]
        answer = letters[seq[-1]]
        codes = [letters[c][0] for c in seq[:-1]]
        items = self.pattern_row(codes)
        wrong = [p for p in picks if p is not answer]
        self.m.add('pattern', 'What comes next?', items, Option(answer[1]), [Option(w[1]) for w in wrong],
                   key=tuple(codes))

    def pattern_row(self, codes):
        n = len(codes) + 1
        h = min(44, (P.RIGHT - P.LEFT - (n - 1) * 6) / n / P.ASPECT)
        w = h * P.ASPECT
        x0 = 159 - (n * w + (n - 1) * 6) / 2 + w / 2
        items = [P.Placed(c, x0 + i * (w + 6), 120, h) for i, c in enumerate(codes)]
        return items + [P.text('?', x0 + (n - 1) * (w + 6), 120, h * 0.72, badge=True)]

    def odd(self, done, n):
        way = ['kind', 'kind', 'colour', 'kind', 'size', 'colour', 'direction', 'kind', 'size', 'direction'][done % 10]
        getattr(self, 'odd_' + way)()

    def odd_kind(self):
        a = self.rng.choice(self.items)
        same = [i for i in self.items if i.cls == a.cls and not clash_any(i.short, a.short)]
        if not same:
            return
        b = self.rng.choice(same)
        extra = self.m.others(b, 2, exclude=(a.short,))
        if not extra:
            return
        codes = [a.emoji] * 4
        codes[self.rng.randrange(4)] = b.emoji
        self.m.add('odd', 'Which one is different?', P.row(codes, y=112, max_h=60), self.m.option(b),
                   [self.m.option(a)] + [self.m.option(w) for w in extra], key=(a.name, b.name))

    def odd_colour(self):
        groups = [(r[0], pairs([c for c in r[1:] if c])) for r in table('colour_things', 8)]
        (c1, same), (c2, other) = self.rng.sample(groups, 2)
        if clash_any(c1, c2) or len(same) < 3:
            return
        three = self.rng.sample(same, 3)
        odd = self.rng.choice(other)
        four = three + [odd]
        self.rng.shuffle(four)
        self.m.add('odd', 'Which one is a different colour?', P.row([f[0] for f in four], y=112, max_h=60), Option(odd[1]),
                   [Option(t[1]) for t in three], key=tuple(sorted(t[1] for t in three)) + (odd[1],))

    def odd_size(self):
        name = self.rng.choice(column('sized'))
        pos = self.m.nextPos()
        bigger = self.rng.random() < 0.5
        sizes = [44] * 4
        sizes[pos] = 64 if bigger else 28
        gap = 14
        total = sum(s * P.ASPECT for s in sizes) + 3 * gap
        x = 159 - total / 2
        items = []
        for s in sizes:
            items.append(P.Placed(emoji(name), x + s * P.ASPECT / 2, 118 - s / 2, s))
            x += s * P.ASPECT + gap
        self.m.add_ordered('odd', 'Which one is a different size?', P.numbered(items, h=16),
                           [f'number {i}' for i in range(1, 5)], pos, key=('size', name, pos, bigger))

    def odd_direction(self):
        name = self.rng.choice(column('facing'))
        pos = self.m.nextPos()
        row = P.row([emoji(name)] * 4, y=90, max_h=52)
        row[pos].flip = True
        self.m.add_ordered('odd', 'Which one faces the other way?', P.numbered(row, h=18),
                           [f'number {i}' for i in range(1, 5)], pos, key=('direction', name, pos))

    # --- Colour and weather ------------------------------------------------------------------------

    def colour(self, done, n):
        rows = table('colours', 2)
        name, colour = self.rng.choice(rows)
        palette = sorted({c for _, c in rows} | {'black', 'grey'})
        wrong = [c for c in palette if c != colour and not clash_any(c, colour)]
        self.m.add('colour', 'What colour is it?', P.single(emoji(name), 120), Option(colour),
                   [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))

    def weather(self, done, n):
        name, answer = table('weather', 2)[done]
        wrong = [w for w in column('weather_words') if w != answer and not clash(answer, w)]
        self.m.add('weather', 'What is the weather?', P.single(emoji(name), 130), Option(answer),
                   [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))
