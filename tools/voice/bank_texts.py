"""The texts a bank speaks: its question captions and its option texts, read from the bank files."""
import json
from pathlib import Path


def read_captions(pictures_tsv: Path, bank: str):
    """{picture file name: caption} of one bank, from the picture list."""
    captions = {}
    with open(pictures_tsv, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if len(cells) >= 3 and cells[1] == bank:
                captions[cells[0]] = cells[2]
    return captions


def texts_of_bank(bank_jsonl: Path, captions):
    """Distinct non-empty texts, in first-use order: each record's caption, then its options."""
    seen = {}
    with open(bank_jsonl, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            record = json.loads(line)
            caption = captions.get(record.get("pic", ""))
            for text in [caption] + list(record.get("options", [])):
                if isinstance(text, str) and text:
                    seen.setdefault(text, None)
    return list(seen)
