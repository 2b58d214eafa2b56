"""Number questions of the played bank: counting to 10 and to 20, numerals, the most and the
fewest, one more and one less, adding and taking away, and number bonds."""
import pictures as P
from bank import NUMBERS, Option, clash_any, emoji
from words import table

TEENS = NUMBERS + ['eleven', 'twelve', 'thirteen', 'fourteen', 'fifteen', 'sixteen', 'seventeen', 'eighteen',
                   'nineteen', 'twenty']
ANIMALS = {'mammal', 'bird', 'reptile', 'sea', 'bug'}
CROSS = 'cross mark'


def counted(k, one, many):
    """'one frog', 'five frogs': a number spoken alone is too short for the read-aloud prompts."""
    return f'{TEENS[k]} {one if k == 1 else many}'


class Numbers:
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

    def ask_how_many(self, kind, caption, items, n, low, high, one, many, key):
        """A question whose options count things from low to high, n the answer (see number_options)."""
        nums, pos = self.number_options(n, low, high)
        return nums is not None and self.m.add_ordered(kind, caption, items, [counted(x, one, many) for x in nums],
                                                       pos, key=key)

    def count(self, done, n):
        counted_items = [i for i in self.items if i.plural and len(i.counted(10)) <= 20 and i.cls != 'sky']
        item = self.rng.choice(counted_items)
        k = self.rng.choice([2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10])
        nums, pos = self.number_options(k)
        if nums is None:
            return
        scene = self.rng.random() < 0.45
        items = P.scatter([item.emoji] * k, self.rng, h=44) if scene else P.grid([item.emoji] * k)
        self.m.add_ordered('count', 'How many can you see?', items, [item.counted(x) for x in nums], pos,
                           key=(item.name, k))

    def teen(self, done, n):
        """Numbers from 11 to 20: a numeral to name, or a ten and some more to count."""
        k = self.rng.randint(11, 20)
        if done % 8 < 5:
            # The numeral's look-alikes are the wrong options: its neighbours, and the tens number
            # a reversed reading gives (15 and fifty).
            pool = [x for x in range(11, 21) if x != k and abs(x - k) <= 4]
            wrong = [TEENS[x] for x in self.rng.sample(pool, 3)]
            if k < 20 and self.rng.random() < 0.5:
                wrong[0] = ['', '', '', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'][k % 10] or wrong[0]
            if len(set(wrong)) < 3:
                return
            items = [P.text(str(k), 140, 134, 84, badge=True)]
            self.m.add('teen', 'What number is this?', items, Option(TEENS[k]), [Option(w) for w in wrong], key=(k,))
            return
        name, one, many = self.rng.choice(table('sum_things', 3))
        if len(counted(17, one, many)) > 20:
            return
        # A full ten in two rows of five, the rest in rows of five below: counted in fives.
        rows = [5, 5] + ([5, k - 15] if k > 15 else [k - 10])
        items = P.grid([emoji(name)] * k, rows=[r for r in rows if r], max_h=30)
        self.ask_how_many('teen', 'How many are there?', items, k, 11, 20, one, many, key=(name, k))

    def more(self, done, n):
        pool = [i for i in self.items if i.plural and len(i.plural) <= 13 and i.cls in ANIMALS | {'thing', 'flower'}]
        things = self.rng.sample(pool, 4)
        if any(clash_any(x.plural, y.plural) for x in things for y in things if x is not y):
            return
        # Two of each at least, so every option names things there are several of.
        counts = self.rng.sample(range(2, 7), 4)
        most = done % 2 == 0
        answer = things[counts.index(max(counts) if most else min(counts))]
        caption = 'Which are there the most of?' if most else 'Which are there the fewest of?'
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
                   key=tuple(sorted(zip((t.name for t in things), counts))) + (most,))

    def onemore(self, done, n):
        name, one, many = self.rng.choice(table('sum_things', 3))
        more = done % 2 == 0
        k = self.rng.randint(1, 9) if more else self.rng.randint(2, 10)
        items = self.group([emoji(name)] * k, 110, h=30, per_row=5)
        items.append(P.text('+1' if more else '-1', 250, 98, 34, badge=True))
        caption = 'How many with one more?' if more else 'How many with one less?'
        self.ask_how_many('onemore', caption, items, k + 1 if more else k - 1, 1, 10, one, many, key=(name, k, more))

    def sum(self, done, n):
        name, one, many = self.rng.choice(table('sum_things', 3))
        codes = emoji(name)
        if done % 3 == 2:
            total = self.rng.randint(3, 9)
            gone = self.rng.randint(1, total - 1)
            items = P.grid([codes] * total, max_h=60)
            crosses = [P.Placed(emoji(CROSS), it.x, it.y, it.h * 0.8) for it in items[total - gone:]]
            self.ask_how_many('sum', 'How many are left?', items + crosses, total - gone, 1, 9, one, many,
                              key=(name, total, gone))
            return
        a, b = self.rng.randint(1, 5), self.rng.randint(1, 5)
        if a + b > 10:
            return
        items = self.group([codes] * a, 82) + [P.text('+', 159, 106, 40)] + self.group([codes] * b, 236)
        self.ask_how_many('sum', 'How many in all?', items, a + b, 1, 10, one, many, key=(name, a + b))

    def bond(self, done, n):
        """Number bonds to 10: the whole as a row of places, the part given filled, the rest empty."""
        name, one, many = self.rng.choice(table('sum_things', 3))
        whole = self.rng.randint(3, 10)
        part = self.rng.randint(1, whole - 1)
        rest = whole - part
        places = [emoji(name)] * part + [emoji('white circle')] * rest
        items = self.group(places, 137, h=26, per_row=5, first=120)
        items.append(P.text(f'{part} + ? = {whole}', 150, 74, 26, badge=True))
        self.ask_how_many('bond', f'{part} and how many make {whole}?', items, rest, 1, 9, one, many, key=(whole, part))

    def group(self, codes, cx, h=34, per_row=3, first=None):
        """Things in a small block of rows of per_row, centred at cx above the friend: the block's
        middle at 106, or its first row's middle at first."""
        rows = [codes[i:i + per_row] for i in range(0, len(codes), per_row)]
        out = []
        w = h * P.ASPECT
        block = len(rows) * h + (len(rows) - 1) * 6
        if first is None:
            first = 106 - block / 2 + h / 2
        for r, row in enumerate(rows):
            x0 = cx - (len(row) * w + (len(row) - 1) * 6) / 2 + w / 2
            out += [P.Placed(c, x0 + i * (w + 6), first + r * (h + 6), h) for i, c in enumerate(row)]
        return out
