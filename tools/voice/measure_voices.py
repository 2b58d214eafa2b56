#!/usr/bin/env python3
"""Measures how intelligible each candidate voice is, with a speech recogniser as the listener.

    tools/voice/measure_voices.py [--sample tools/voice/sample.txt] [--bank content/Tavimo.jsonl]
                                  [--work DIR] [--voices NAME,NAME...]

Every text of the fixed sample is spoken by every candidate voice, trimmed, made mono and, for the
voice as shipped, encoded and decoded again, then given to pocketsphinx (US English acoustic model)
twice:
  * open: with its general English language model, as a listener who knows nothing of the game;
    scored as word error rate and as the share of texts recognised word for word;
  * closed: with a grammar that allows exactly the texts of the bank (every caption and option
    whose words the recogniser's dictionary knows), as a listener who knows the possible answers,
    like a child looking at four pictures; scored as the share of texts recognised as themselves.
Prints a Markdown table; the figures are written down in docs/voice.md.

Development tool only (not run by the build). Needs: flite, festival, festvox-us-slt-hts,
festvox-kallpc16k, festvox-kdlpc16k, espeak-ng, pocketsphinx, pocketsphinx-en-us, sox, opus-tools.
"""
import argparse
import array
import math
import random
import wave
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bank_texts  # noqa: E402
import voices  # noqa: E402

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
HMM = MODEL / "en-us"
DICT = MODEL / "cmudict-en-us.dict"
LM = MODEL / "en-us.lm.bin"
EXTRA = []


def words(text):
    return re.findall(r"[a-z0-9']+", text.lower().replace("-", " "))


def load_dictionary():
    known = set()
    with open(DICT, encoding="utf-8") as f:
        for line in f:
            known.add(line.split(" ", 1)[0].split("(")[0])
    return known


def edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[len(b)]


def recognise(wav_dir, names, grammar=None):
    """Runs pocketsphinx_batch over wav_dir/<name>.wav; returns {name: hypothesis words}."""
    with tempfile.TemporaryDirectory() as tmp:
        ctl = Path(tmp) / "list.ctl"
        hyp = Path(tmp) / "out.hyp"
        ctl.write_text("".join(n + "\n" for n in names))
        cmd = ["pocketsphinx_batch", "-adcin", "yes", "-cepdir", str(wav_dir), "-cepext", ".wav",
               "-ctl", str(ctl), "-hyp", str(hyp), "-hmm", str(HMM), "-dict", str(DICT),
               "-logfn", "/dev/null"] + EXTRA
        cmd += ["-jsgf", str(grammar)] if grammar else ["-lm", str(LM)]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = {}
        for line in hyp.read_text().splitlines():
            m = re.match(r"^(.*?)\s*\((\S+?)(?:\s+-?\d+)?\)\s*$", line)
            if m:
                out[m.group(2)] = m.group(1).split()
        return out


def to_recogniser_input(src, dst, snr=None, seed=0):
    """16 kHz mono copy of src for the recogniser; with snr (dB), mixed with a fixed low-passed
    white noise at that speech-to-noise ratio, like a phone speaker in a busy classroom."""
    subprocess.run(["sox", str(src), "-r", "16000", "-c", "1", "-b", "16", str(dst)], check=True)
    if snr is None:
        return
    with wave.open(str(dst), "rb") as w:
        params = w.getparams()
        speech = array.array("h", w.readframes(params.nframes))
    rng = random.Random(seed)
    noise, level = [], 0.0
    for _ in speech:
        level = 0.7 * level + 0.3 * rng.gauss(0, 1)
        noise.append(level)
    # Speech level measured over its loud part only, so the pauses do not lower it.
    loud = sorted(abs(x) for x in speech)[len(speech) // 2:]
    speech_rms = math.sqrt(sum(x * x for x in loud) / max(1, len(loud)))
    noise_rms = math.sqrt(sum(x * x for x in noise) / max(1, len(noise)))
    gain = speech_rms / (noise_rms * 10 ** (snr / 20)) if noise_rms else 0
    mixed = array.array("h", (max(-32768, min(32767, int(s + gain * n))) for s, n in zip(speech, noise)))
    with wave.open(str(dst), "wb") as w:
        w.setparams(params)
        w.writeframes(mixed.tobytes())


def main():
    ap = argparse.ArgumentParser()
    here = Path(__file__).resolve().parent
    root = here.parent.parent
    ap.add_argument("--sample", default=str(here / "sample.txt"))
    ap.add_argument("--bank", default=str(root / "content" / "Tavimo.jsonl"))
    ap.add_argument("--pictures", default=str(root / "content" / "pictures.tsv"))
    ap.add_argument("--work", default=None)
    ap.add_argument("--voices", default=",".join(voices.CANDIDATES))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--shipped", default=None,
                    help="also measure the made prompts in this folder (its prompts.tsv names them)")
    ap.add_argument("--dither", action="store_true",
                    help="let the recogniser add its tiny fixed-seed noise, so digital silence does not"
                         " upset its noise and silence estimates")
    ap.add_argument("--snr", type=float, default=None,
                    help="also mix in noise at this speech-to-noise ratio in dB")
    args = ap.parse_args()

    if args.dither:
        EXTRA.extend(["-dither", "yes", "-seed", "1"])
    known = load_dictionary()
    bank = Path(args.bank)
    texts = bank_texts.texts_of_bank(bank, bank_texts.read_captions(Path(args.pictures), bank.stem))
    if args.sample == "all":  # every text of the bank that the recogniser can spell
        sample = [t for t in texts if all(w in known for w in words(t))]
    else:
        sample = [t for t in Path(args.sample).read_text(encoding="utf-8").splitlines() if t.strip()]
    unknown = [t for t in sample if any(w not in known for w in words(t))]
    if unknown:
        sys.exit(f"sample texts with words the recogniser does not know: {unknown}")

    choices = sorted({" ".join(words(t)) for t in texts if all(w in known for w in words(t))}
                     | {" ".join(words(t)) for t in sample})
    work = Path(args.work or tempfile.mkdtemp(prefix="voices-"))
    work.mkdir(parents=True, exist_ok=True)
    grammar = work / "bank.jsgf"
    grammar.write_text("#JSGF V1.0;\ngrammar bank;\npublic <text> = "
                       + " | ".join(f"( {c} )" for c in choices) + " ;\n")

    noise = f"; noise at {args.snr:g} dB speech-to-noise" if args.snr is not None else ""
    print(f"sample: {len(sample)} texts; closed set: {len(choices)} texts of {bank.name}{noise}\n")
    print("| voice | open: words wrong (WER) | open: texts right | closed: texts right | mean length |")
    print("|---|---|---|---|---|")
    shipped = {}
    if args.shipped:
        for line in (Path(args.shipped) / "prompts.tsv").read_text(encoding="utf-8").splitlines():
            if line and not line.startswith("#"):
                file, text = line.split("\t", 1)
                shipped[text] = Path(args.shipped).parent / file
    candidates = [v for v in args.voices.split(",") if v] + (["shipped"] if args.shipped else [])
    for name in candidates:
        vdir = work / name
        vdir.mkdir(exist_ok=True)
        names = [f"t{i:03d}" for i in range(len(sample))]

        def make(i):
            final = vdir / f"{names[i]}.final.wav"
            if name == "shipped":  # decoded as the game's mixer would
                decoder = "opusdec" if b"OpusHead" in shipped[sample[i]].read_bytes()[:64] else "oggdec"
                out = ["--quiet", str(shipped[sample[i]]), str(final)] if decoder == "opusdec" \
                    else ["--quiet", "-o", str(final), str(shipped[sample[i]])]
                subprocess.run([decoder] + out, check=True)
            elif not final.exists():
                voices.speak_to_wav(name, sample[i], final, work=vdir)
            to_recogniser_input(final, vdir / f"{names[i]}.wav", args.snr, seed=i)
            return float(subprocess.run(["soxi", "-D", str(final)], capture_output=True,
                                        text=True, check=True).stdout)

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            lengths = list(pool.map(make, range(len(sample))))
        opened = recognise(vdir, names)
        closed = recognise(vdir, names, grammar)
        errors = ref_words = open_right = closed_right = 0
        rows = []
        for n, text in zip(names, sample):
            ref = words(text)
            o = opened.get(n, [])
            c = closed.get(n, [])
            errors += edit_distance(ref, o)
            ref_words += len(ref)
            open_right += o == ref
            closed_right += c == ref
            rows.append({"text": text, "open": " ".join(o), "closed": " ".join(c)})
        (vdir / "results.json").write_text(json.dumps(rows, indent=1))
        k = len(sample)
        print(f"| {name} | {100 * errors / ref_words:.0f} % | {open_right} of {k} "
              f"({100 * open_right / k:.0f} %) | {closed_right} of {k} ({100 * closed_right / k:.0f} %) "
              f"| {sum(lengths) / k:.2f} s |", flush=True)
    print(f"\n(work files in {work})")


if __name__ == "__main__":
    main()
