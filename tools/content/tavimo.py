"""The played bank ("Tavimo"): a curriculum for pupils of 4 to 7, each kind of question with easy
and harder questions, built into one BankMaker. The kinds and how many records each gets are the
table content/kinds.tsv; the makers are split by subject (numbers, shapes, language, the world)."""
import pictures as P
from bank import BankMaker, Item, Option, clash, clash_any, emoji
from tavimo_language import Language
from tavimo_numbers import Numbers
from tavimo_shapes import Shapes
from tavimo_world import World
from words import caption_matches, column, kinds, table

ANIMALS = {'mammal', 'bird', 'reptile', 'sea', 'bug'}


def pairs(cells):
    """'emoji:option' cells -> [(codes, option)]."""
    out = []
    for cell in cells:
        name, word = cell.split(':', 1)
        out.append((emoji(name), word))
    return out


class Tavimo(Numbers, Shapes, Language, World):
    def __init__(self, rng):
        self.rng = rng
        self.items = [Item(n, c, p, pl) for n, c, p, pl in table('tavimo_items', 4)]
        self.m = BankMaker('Tavimo', self.items, 20, rng, scale=2)

    def make(self):
        for kind, n, name, captions in kinds():
            before = len(self.m.records)
            maker = getattr(self, kind)
            tries = 0
            while len(self.m.records) - before < n:
                tries += 1
                if tries > 20000:
                    raise SystemExit(f'Tavimo: cannot make {n} questions of kind {kind}')
                maker(len(self.m.records) - before, n)
            for r in self.m.records[before:]:
                if not any(caption_matches(r.caption, c) for c in captions):
                    raise SystemExit(f'Tavimo: kind {kind} made a caption kinds.tsv does not list: {r.caption}')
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

    def home(self, done, n):
        name, home = self.rng.choice(table('homes', 2))
        wrong = [h for h in column('home_names') if h != home and not clash(home, h)]
        self.m.add('home', 'Where does it live?', P.single(emoji(name), 130), Option(home),
                   [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))

    # --- Odd ones out ------------------------------------------------------------------------------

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
        pos = self.m.nextPos()
        four = three[:pos] + [odd] + three[pos:]
        # The picture lists its four things in the options' order (the content check reads each
        # one's colour for its option); where each is drawn is shuffled.
        row = P.row([f[0] for f in four], y=112, max_h=60)
        places = [(it.x, it.y) for it in row]
        self.rng.shuffle(places)
        for it, (x, y) in zip(row, places):
            it.x, it.y = x, y
        self.m.add_ordered('odd', 'Which one is a different colour?', row, [f[1] for f in four], pos,
                           key=tuple(sorted(t[1] for t in three)) + (odd[1],))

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
