#!/usr/bin/env python3
"""Contact sheets of the played bank for review: per kind of question, pictures with their answer.

Needs Debian's python3-pil (run it with /usr/bin/python3) and a build's pictures:
  /usr/bin/python3 tools/content/contact_sheets.py build/share/picquiz/examBase docs/content
writes one JPEG per kind, and with --sample N SEED a numbered sheet of N random records of all
banks (the hand review's sample) to OUT/review-1.jpg, review-2.jpg, ...
"""
import json
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
FONT = '/usr/share/fonts/truetype/andika/Andika-Regular.ttf'
KINDS = [  # as check_content tells them, by caption
    ('name-it', ['What is this?', 'Which animal is this?']),
    ('what-can-you-see', ['What can you see?']),
    ('how-many', ['How many can you see?']),
    ('more-or-fewer', ['Which are there more of?', 'Which are there fewer of?']),
    ('biggest-and-smallest', ['Which is the biggest?', 'Which is the smallest?']),
    ('shapes', ['What shape is this?', 'How many circles?', 'How many squares?', 'How many triangles?',
                'How many hearts?', 'How many stars?']),
    ('first-letter', ['Which one starts with *']),
    ('rhymes', ['What rhymes with *']),
    ('opposites', ['What is the opposite of *']),
    ('feelings', ['How does this face feel?', 'Which face is *']),
    ('where-animals-live', ['Where does it live?']),
    ('what-comes-next', ['What comes next?']),
    ('adding-and-taking-away', ['How many in all?', 'How many are left?']),
    ('odd-one-out', ['Which one is different?', 'Which one is a different colour?',
                     'Which one is a different size?', 'Which one faces the other way?']),
    ('colour', ['What colour is it?']),
    ('weather', ['What is the weather?']),
]
THUMB_W, THUMB_H, LABEL = 320, 232, 44


def kind_of(caption):
    for kind, caps in KINDS:
        for c in caps:
            if caption == c or (c.endswith('*') and caption.startswith(c[:-1])):
                return kind
    return None


def load(bank):
    return [json.loads(line) for line in open(os.path.join(ROOT, 'content', f'{bank}.jsonl'), encoding='utf-8')]


def captions():
    out = {}
    for line in open(os.path.join(ROOT, 'content', 'pictures.tsv'), encoding='utf-8'):
        if line[0] in '#@':
            continue
        cells = line.rstrip('\n').split('\t')
        out[(cells[1], cells[0])] = cells[2]
    return out


def sheet(entries, examBase, out, cols=4):
    """entries: (bank, index, record, label); the answer's option is marked with a star."""
    font = ImageFont.truetype(FONT, 15)
    rows = (len(entries) + cols - 1) // cols
    img = Image.new('RGB', (cols * THUMB_W, rows * (THUMB_H + LABEL)), 'white')
    draw = ImageDraw.Draw(img)
    for k, (bank, i, rec, label) in enumerate(entries):
        x, y = (k % cols) * THUMB_W, (k // cols) * (THUMB_H + LABEL)
        pic = Image.open(os.path.join(examBase, bank, rec['pic'])).convert('RGB').resize((THUMB_W, THUMB_H), Image.LANCZOS)
        img.paste(pic, (x, y))
        opts = ' / '.join(('*' if o == rec['answer'] else '') + o for o in rec['options'])
        draw.text((x + 4, y + THUMB_H + 2), label, fill=(30, 30, 60), font=font)
        draw.text((x + 4, y + THUMB_H + 21), opts[:52], fill=(60, 60, 60), font=font)
    img.save(out, quality=82)


def main():
    examBase, outDir = sys.argv[1], sys.argv[2]
    os.makedirs(outDir, exist_ok=True)
    caps = captions()
    if len(sys.argv) > 3 and sys.argv[3] == '--sample':
        n, seed = int(sys.argv[4]), int(sys.argv[5])
        everything = [(b, i, r) for b in ('food', 'Tavimo', 'life') for i, r in enumerate(load(b))]
        picked = random.Random(seed).sample(everything, n)
        entries = [(b, i, r, f'{k + 1}. {b}[{i}]') for k, (b, i, r) in enumerate(picked)]
        for part in range(0, n, 12):
            sheet(entries[part:part + 12], examBase, os.path.join(outDir, f'review-{part // 12 + 1}.jpg'))
        for k, (b, i, r) in enumerate(picked):
            print(f'{k + 1}\t{b}\t{i}\t{caps[(b, r["pic"])]}\t{r["answer"]}\t{" / ".join(r["options"])}')
        return
    records = load('Tavimo')
    for kind, _ in KINDS:
        picked = [(i, r) for i, r in enumerate(records) if kind_of(caps[('Tavimo', r['pic'])]) == kind][:12]
        sheet([('Tavimo', i, r, f'Tavimo[{i}]') for i, r in picked], examBase, os.path.join(outDir, f'{kind}.jpg'))
        print(kind, len(picked))


if __name__ == '__main__':
    main()
