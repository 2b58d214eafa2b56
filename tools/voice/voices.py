"""Candidate voices from Debian's speech packages, and the trimming shared by every candidate."""
import subprocess
import tempfile
from pathlib import Path

# name: command that writes a WAV file of the text (TEXT and OUT are filled in).
_FESTIVAL = ["text2wave", "-o", "OUT", "-eval"]
CANDIDATES = {
    "espeak-ng": ["espeak-ng", "-v", "en-us", "-w", "OUT", "TEXT"],
    "espeak-ng-slow": ["espeak-ng", "-v", "en-us", "-s", "130", "-w", "OUT", "TEXT"],
    "espeak-ng-gb": ["espeak-ng", "-v", "en-gb", "-w", "OUT", "TEXT"],
    "flite-kal16": ["flite", "-voice", "kal16", "-t", "TEXT", "-o", "OUT"],
    "flite-awb": ["flite", "-voice", "awb", "-t", "TEXT", "-o", "OUT"],
    "flite-rms": ["flite", "-voice", "rms", "-t", "TEXT", "-o", "OUT"],
    "flite-slt": ["flite", "-voice", "slt", "-t", "TEXT", "-o", "OUT"],
    "flite-slt-slow": ["flite", "-voice", "slt", "--setf", "duration_stretch=1.2", "-t", "TEXT",
                       "-o", "OUT"],
    "festival-kal": _FESTIVAL + ["(voice_kal_diphone)", "TEXTFILE"],
    "festival-ked": _FESTIVAL + ["(voice_ked_diphone)", "TEXTFILE"],
    "festival-slt-hts": _FESTIVAL + ["(voice_cmu_us_slt_arctic_hts)", "TEXTFILE"],
}

# Silence below 0.5 % of full scale is cut at both ends; 50 ms of quiet is kept on each side so
# the first consonant is not clipped; every prompt peaks at -3 dB so all are equally loud.
TRIM = ["silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
        "pad", "0.05", "0.05", "norm", "-3"]


def speak_to_wav(voice, text, out: Path, work: Path, rate=16000):
    """Speaks text with a candidate voice into out: trimmed, mono, 16-bit at rate."""
    with tempfile.TemporaryDirectory(dir=work) as tmp:
        raw = Path(tmp) / "raw.wav"
        textfile = Path(tmp) / "text.txt"
        textfile.write_text(text + "\n", encoding="utf-8")
        cmd = [{"TEXT": text, "OUT": str(raw), "TEXTFILE": str(textfile)}.get(a, a)
               for a in CANDIDATES[voice]]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["sox", str(raw), "-c", "1", "-b", "16", "-r", str(rate), str(out)] + TRIM,
                       check=True)
