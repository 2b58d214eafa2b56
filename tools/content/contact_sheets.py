#!/usr/bin/env python3
"""Contact sheets of the played bank for review: per kind of question, pictures with their answer.

Needs Debian's python3-pil (run it with /usr/bin/python3) and a build's pictures:
  /usr/bin/python3 tools/content/contact_sheets.py build/share/picquiz/examBase docs/content
writes one JPEG per kind of content/kinds.tsv (its first twelve records), and with --sample SEED
the hand review's sample, numbered sheets of 50 random records of the played bank and 15 each of
food and life (records a game can draw), to OUT/review-1.jpg, review-2.jpg, ...
"""
import json
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(__file__))
from words import caption_matches, kinds  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
FONT = '/usr/share/fonts/truetype/andika/Andika-Regular.ttf'
THUMB_W, THUMB_H, LABEL = 320, 232, 44
# The indices a game never draws, by bank.
EXCLUDED = {'food': {1, 20, 40, 59, 69, 79, 92, 100, 102, 106, 114, 139, 141, 144, 167, 173, 189, 226, 252, 271, 294},
            'Tavimo': {146, 199}, 'life': {0, 27, 45, 50, 55, 57, 63, 101, 105, 155, 177, 205, 210}}


def kind_of(caption):
    """The file name of the kind a caption belongs to (content/kinds.tsv), or None."""
    for _, _, name, caps in kinds():
        if any(caption_matches(caption, c) for c in caps):
            return name.replace(' ', '-')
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
        rng = random.Random(int(sys.argv[4]))
        picked = []
        for b, n in (('Tavimo', 50), ('food', 15), ('life', 15)):
            drawable = [(b, i, r) for i, r in enumerate(load(b)) if i not in EXCLUDED[b]]
            picked += rng.sample(drawable, n)
        n = len(picked)
        entries = [(b, i, r, f'{k + 1}. {b}[{i}]') for k, (b, i, r) in enumerate(picked)]
        for part in range(0, n, 12):
            sheet(entries[part:part + 12], examBase, os.path.join(outDir, f'review-{part // 12 + 1}.jpg'))
        for k, (b, i, r) in enumerate(picked):
            print(f'{k + 1}\t{b}\t{i}\t{caps[(b, r["pic"])]}\t{r["answer"]}\t{" / ".join(r["options"])}')
        return
    records = load('Tavimo')
    for kind in (name.replace(' ', '-') for _, _, name, _ in kinds()):
        picked = [(i, r) for i, r in enumerate(records) if kind_of(caps[('Tavimo', r['pic'])]) == kind][:12]
        sheet([('Tavimo', i, r, f'Tavimo[{i}]') for i, r in picked], examBase, os.path.join(outDir, f'{kind}.jpg'))
        print(kind, len(picked))


if __name__ == '__main__':
    main()
