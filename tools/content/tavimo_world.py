"""Questions about the world of the played bank: where things are, patterns, times of the day and
the seasons."""
import pictures as P
from bank import Option, clash, clash_any, emoji
from words import column, table

POSITIONS = ['on', 'under', 'in', 'behind', 'in front of', 'next to', 'between']
# A drawing of one of these could fairly be read as the other: never offered for each other.
ALIKE = [{'in', 'behind'}, {'in', 'on'}, {'behind', 'on'}, {'next to', 'between'}, {'in front of', 'on'}]
SEASONS = ['spring', 'summer', 'autumn', 'winter']


def position_words(position, thing, things):
    return f'{position} the {things if position == "between" else thing}'


class World:
    # --- Where is it? ------------------------------------------------------------------------------

    def position(self, done, n):
        """"Where is the cat?": a thing drawn on, under, in, behind, in front of, next to or between
        things; the positions come in turn."""
        position = POSITIONS[done % len(POSITIONS)]
        objects = [r for r in table('position_objects', 5) if position in r[3].split(',')]
        name, thing, things, _, top = self.rng.choice(objects)
        subject, word = self.rng.choice(table('position_subjects', 2))
        s, o = emoji(subject), emoji(name)
        if position == 'on':
            items = [P.Placed(o, 130, 150, 80), P.Placed(s, 130, 110 + float(top) * 80 - 20 + 2, 40)]
        elif position == 'under':
            items = [P.Placed(o, 130, 104, 84), P.Placed(s, 130, 170, 40)] if thing == 'umbrella' \
                else [P.Placed(o, 130, 128, 104), P.Placed(s, 130, 162, 36)]
        elif position == 'in':
            items = [P.Placed(s, 130, 110, 48), P.Placed(o, 130, 150, 76)]
        elif position == 'behind':
            # Peeking out above and beside it, its lower half hidden: not resting on top.
            items = [P.Placed(s, 162, 110, 56), P.Placed(o, 130, 146, 84)]
        elif position == 'in front of':
            items = [P.Placed(o, 130, 126, 96), P.Placed(s, 130, 166, 44)]
        elif position == 'next to':
            items = [P.Placed(o, 100, 140, 80), P.Placed(s, 184, 158, 44)]
        else:
            items = [P.Placed(o, 66, 120, 64), P.Placed(s, 127, 132, 40), P.Placed(o, 188, 120, 64)]
        alike = set().union(*[a for a in ALIKE if position in a])
        answer = position_words(position, thing, things)
        wrong = [p for p in POSITIONS if p != position and p not in alike
                 and len(position_words(p, thing, things)) <= 20 and not clash(answer, position_words(p, thing, things))]
        if len(answer) > 20 or len(wrong) < 3:
            return
        self.m.add('position', f'Where is the {word}?', items, Option(answer),
                   [Option(position_words(p, thing, things)) for p in self.rng.sample(wrong, 3)],
                   key=(subject, name, position))

    # --- Patterns ------------------------------------------------------------------------------------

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

    # --- Times of the day and the seasons ------------------------------------------------------------

    def time(self, done, n):
        if done < 8:
            # The day's routine: four numbered pictures in a shuffled order; which comes first or
            # last, the answer at each number once.
            steps = column('routine')
            first, target = done < 4, done % 4
            bed = len(steps) - 1
            order = self.rng.sample(range(bed), 4) if first else self.rng.sample(range(bed), 3) + [bed]
            self.rng.shuffle(order)
            wanted = order.index(min(order) if first else max(order))
            order[wanted], order[target] = order[target], order[wanted]
            row = P.numbered(P.row([emoji(steps[k]) for k in order], y=90, max_h=52), h=18)
            caption = 'What do you do first in the day?' if first else 'What do you do last in the day?'
            self.m.add_ordered('time', caption, row, [f'number {i}' for i in range(1, 5)], target,
                               key=tuple(order) + (first,))
            return
        night = self.rng.choice(column('night_scenes'))
        days = self.rng.sample(column('day_scenes'), 3)
        pos = self.m.nextPos()
        four = days[:pos] + [night] + days[pos:]
        row = P.numbered(P.row([emoji(x) for x in four], y=90, max_h=52), h=18)
        self.m.add_ordered('time', 'Which picture is at night?', row, [f'number {i}' for i in range(1, 5)], pos,
                           key=tuple(sorted(four)) + (pos,))

    def season(self, done, n):
        rows = table('season_scenes', 4)
        season, *names = rows[done % len(rows)]
        names = [x for x in names if x]
        places = [(118, 132, 96), (214, 92, 60), (62, 82, 38)]
        items = [P.Placed(emoji(x), *places[i]) for i, x in enumerate(names)]
        pos = self.m.nextPos()
        wrong = [s for s in SEASONS if s != season]
        self.rng.shuffle(wrong)
        self.m.add_ordered('season', 'What season is it?', items, wrong[:pos] + [season] + wrong[pos:], pos,
                           key=tuple(names))
