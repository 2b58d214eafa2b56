"""Word questions of the played bank: first sounds, rhymes, opposites and feelings."""
import pictures as P
from bank import Option, clash, clash_any, emoji
from words import table

VOWELS = {'aa', 'ae', 'ah', 'ao', 'aw', 'ax', 'ay', 'eh', 'er', 'ey', 'ih', 'iy', 'ow', 'oy', 'uh', 'uw'}


def head_word(option):
    """The word an option names: 'a bee' -> 'bee', 'an ox' -> 'ox', 'jeans' -> 'jeans'."""
    first, _, rest = option.partition(' ')
    return rest.split(' ')[0] if first in ('a', 'an', 'the') and rest else first


def confused(a, b):
    """Whether a young child may hear the two first sounds as one (content/words/near_sounds.tsv)."""
    return a == b or any(a in s and b in s for s in (set(r) - {''} for r in table('near_sounds', 3)))


class Language:
    def sound(self, done, n):
        """"Which one starts like hat?": the word spoken in the caption and drawn with its letter;
        exactly one option starts with the same sound (and letter), and no other starts with a
        sound a child could mistake for it. The sounds come in turn, so the kind spreads over
        every letter the table holds."""
        words = [(name, option, phones.split()) for name, option, phones in table('first_sounds', 3)]
        sound_of = lambda w: w[2][0].rstrip('012')
        # A word can show its sound when it starts with the sound and a vowel (no cluster), or with a
        # stressed vowel.
        clear = lambda w: w[2][0].endswith('1') if sound_of(w) in VOWELS else w[2][1].rstrip('012') in VOWELS
        groups = {}
        for w in words:
            if clear(w):
                groups.setdefault((head_word(w[1])[0], sound_of(w)), []).append(w)
        letters = sorted(k for k, v in groups.items() if len(v) >= 2)
        letter, sound = letters[done % len(letters)]
        starts = groups[(letter, sound)]
        example, answer = self.rng.sample(starts, 2)
        rest = [w for w in words if not confused(sound_of(w), sound) and head_word(w[1])[0] != letter]
        picks = []
        for w in self.rng.sample(rest, len(rest)):
            if all(not confused(sound_of(w), sound_of(p)) for p in picks):
                picks.append(w)
            if len(picks) == 3:
                break
        if sound in VOWELS and not any(sound_of(p) in VOWELS for p in picks):
            # Another option starting with a vowel too ("an ..."), so the article tells nothing.
            vowels = [w for w in rest if sound_of(w) in VOWELS and all(not confused(sound_of(w), sound_of(p)) for p in picks[1:])]
            if not vowels:
                return
            picks[0] = self.rng.choice(vowels)
        four = [answer] + picks
        self.rng.shuffle(four)
        word = head_word(example[1])
        # The example stands apart on the left with its letter; the options' four things on the right.
        items = [P.Placed(emoji(example[0]), 62, 92, 56), P.text(letter, 66, 142, 24, badge=True)]
        for i, (name, _, _) in enumerate(four):
            items.append(P.Placed(emoji(name), 146 + (i % 2) * 52, 100 + (i // 2) * 60, 48))
        self.m.add('sound', f'Which one starts like {word}?', items, Option(answer[1]),
                   [Option(p[1]) for p in picks], key=(word, answer[1]))

    def rhyme(self, done, n):
        groups = [(r[1], self.pairs([c for c in r[2:] if c])) for r in table('rhymes', 6)]
        vowel, words = self.rng.choice(groups)
        key, answer = self.rng.sample(words, 2)
        others = [w for v, ws in groups if v != vowel for w in ws]
        wrong = self.rng.sample(others, 3)
        keyword = key[1].split(' ')[-1]
        self.m.add('rhyme', f'What rhymes with {keyword}?', P.single(key[0], 130), Option(answer[1]),
                   [Option(w[1]) for w in wrong], key=(keyword, answer[1]))

    @staticmethod
    def pairs(cells):
        """'emoji:option' cells -> [(codes, option)]."""
        return [(emoji(c.split(':', 1)[0]), c.split(':', 1)[1]) for c in cells]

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
