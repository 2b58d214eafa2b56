"""Shape and measure questions of the played bank: biggest and smallest, tallest and longest, flat
shapes and solid shapes."""
import pictures as P
from bank import NUMBERS, Option, clash_any, emoji
from words import table


class Shapes:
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

    def length(self, done, n):
        """Towers of blocks standing side by side, or lines of beads lying one above the other, all
        starting level: which is the tallest (longest) or the shortest."""
        colours = self.rng.sample(table('measure_colours', 3), 4)
        sizes = self.rng.sample(range(2, 7) if done % 2 == 0 else range(2, 8), 4)
        most = done % 4 < 2
        items = []
        if done % 2 == 0:
            word, thing = ('the tallest', 'tower') if most else ('the shortest', 'tower')
            h = 24
            for i, ((colour, square, _), k) in enumerate(zip(colours, sizes)):
                x = 75 + i * 45
                items += [P.Placed(emoji(square), x, 214 - h / 2 - j * (h + 1), h) for j in range(k)]
        else:
            word, thing = ('the longest', 'line') if most else ('the shortest', 'line')
            h = 19
            for i, ((colour, _, circle), k) in enumerate(zip(colours, sizes)):
                y = 80 + i * 32
                items += [P.Placed(emoji(circle), 58 + h * P.ASPECT / 2 + j * (h * P.ASPECT + 3), y, h) for j in range(k)]
        target = sizes.index(max(sizes) if most else min(sizes))
        answer = Option(f'the {colours[target][0]} {thing}')
        wrong = [Option(f'the {c[0]} {thing}') for i, c in enumerate(colours) if i != target]
        self.m.add('length', f'Which {thing} is {word}?', items, answer, wrong,
                   key=tuple(sorted(zip((c[0] for c in colours), sizes))) + (thing, most))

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

    def solid(self, done, n):
        rows = table('solids', 2)
        name, solid = rows[done % len(rows)] if done < len(rows) else self.rng.choice(rows)
        wrong = [w for w in ('a sphere', 'a cube', 'a cylinder', 'a cone', 'a pyramid') if w != solid]
        self.m.add('solid', 'What solid shape is it?', P.single(emoji(name), 120), Option(solid),
                   [Option(w) for w in self.rng.sample(wrong, 3)], key=(name,))
