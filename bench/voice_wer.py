#!/usr/bin/env python3
"""How well a listener can make out the voice lines, with an offline speech
recogniser (pocketsphinx, US English) standing in for the listener. Each line is
decoded as the game decodes it (sound_dump), brought to the recogniser's 16 kHz mono
(sox), recognised (pocketsphinx_continuous) and compared word by word with the text
the line was made from: the word error rate is the substitutions, deletions and
insertions of the best alignment over the words said.

    bench/voice_wer.py [--check TOTAL,WORST] SOUND_DUMP GAME_FOLDER
    bench/voice_wer.py --wav FOLDER        (WAVs named like the lines, for trying voices)

The texts come from tools/assetgen/sound/voices.cpp (or --texts), so they are the
lines' own. Prints
one row per line (its error rate, what came back) and the rate over all words. With
--check the exit status is 1 when the overall rate is above TOTAL per cent or a line's
is above WORST. Not part of CI: `scripts/install-deps --bench` installs the recogniser."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOICES = os.path.join(ROOT, "tools", "assetgen", "sound", "voices.cpp")
VOCALS = os.path.join("data", "sound", "vocals")
MODEL = "/usr/share/pocketsphinx/model/en-us"
LEVEL = -26.0


def phrases(source):
    """(file, text) of every line, in the bank's order."""
    with open(source, encoding="utf-8") as f:
        return re.findall(r'\{"(\w+\.mp3)", "([^"]+)", Mood::', f.read())


def words(text):
    return re.sub(r"[^a-z' ]+", " ", text.lower().replace("-", " ")).split()


def edits(said, heard):
    """Word-level Levenshtein distance."""
    row = list(range(len(heard) + 1))
    for i, s in enumerate(said, 1):
        last, row[0] = row[0], i
        for j, h in enumerate(heard, 1):
            last, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, last + (s != h))
    return row[-1]


def rms_db(wav):
    stats = subprocess.run(["sox", wav, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    return float(re.search(r"RMS lev dB\s+(-?[\d.]+)", stats).group(1))


def to_recogniser(source, wav, level):
    """16 kHz mono 16-bit, every line at one speech level: the recogniser's running
    cepstral mean starts from a normal speech level, and its first words go astray
    when a line comes much louder or softer, as a listener would set the volume."""
    gain = level - rms_db(source)
    subprocess.run(["sox", source, "-r", "16000", "-c", "1", "-b", "16", wav, "gain", f"{gain:.2f}"], check=True)


def recognise(wav):
    run = subprocess.run(
        ["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
         "-lm", os.path.join(MODEL, "en-us.lm.bin"), "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
         "-logfn", os.devnull],
        check=True, capture_output=True, text=True)
    return " ".join(run.stdout.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", help="TOTAL,WORST: fail above these rates (per cent)")
    parser.add_argument("--wav", help="score the WAVs in this folder instead of the game's files")
    parser.add_argument("--texts", default=VOICES, help="the voices.cpp the lines were made from (an older one for older files)")
    parser.add_argument("--level", type=float, default=LEVEL, help="dBFS RMS each line is heard at")
    parser.add_argument("sound_dump", nargs="?")
    parser.add_argument("game", nargs="?")
    args = parser.parse_args()
    if not args.wav and not (args.sound_dump and args.game):
        parser.error("give SOUND_DUMP and GAME_FOLDER, or --wav FOLDER")

    total_words = total_edits = 0
    worst = 0.0
    with tempfile.TemporaryDirectory() as work:
        for name, text in phrases(args.texts):
            stem = os.path.splitext(name)[0]
            if args.wav:
                decoded = os.path.join(args.wav, stem + ".wav")
            else:
                decoded = os.path.join(work, stem + ".full.wav")
                subprocess.run([args.sound_dump, os.path.join(args.game, VOCALS, name), decoded], check=True)
            wav = os.path.join(work, stem + ".wav")
            to_recogniser(decoded, wav, args.level)
            heard = recognise(wav)
            said = words(text)
            wrong = edits(said, words(heard))
            rate = 100.0 * wrong / len(said)
            total_words += len(said)
            total_edits += wrong
            worst = max(worst, rate)
            print(f"{stem:12} {rate:5.0f} %  {text}  ->  {heard or '(nothing)'}")
    total = 100.0 * total_edits / total_words
    print(f"{'all lines':12} {total:5.0f} %  ({total_edits} errors in {total_words} words; worst line {worst:.0f} %)")
    if args.check:
        limit_total, limit_worst = (float(v) for v in args.check.split(","))
        if total > limit_total or worst > limit_worst:
            print(f"voice_wer: above {limit_total:g} % overall or {limit_worst:g} % on a line", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
