#!/usr/bin/env python3
"""How far the reaction's voice line stands above the rest of the mix, over a scripted
strike and a scripted miss played through the real mixer (bench_voice_capture, SDL's
disk driver). Each script is captured twice, as heard and with the voice lines played
at volume 0; the mixer treats a silent line as sounding, so both captures are ducked
alike and their difference is the voice line alone. Over the line's length (its first
to its last audible frame) the script prints the line's RMS, the RMS of everything
else (the voiceless capture) and the margin between them, all in dBFS of both sides.

    bench/voice_mix.py [--check DB] CAPTURE_PROGRAM GAME_FOLDER

With --check the exit status is 1 when a margin is below DB."""
import argparse
import math
import os
import re
import sys
import tempfile
from array import array

from capture_kit import RATE, dbfs, read_wav, run_capture

AUDIBLE = 33  # -60 dBFS: where the line's hall tail has died away


def rms(samples, first, last):
    part = samples[2 * first:2 * last]
    return math.sqrt(sum(v * v for v in part) / len(part)) if part else 0.0


def line_span(voice):
    """First and one past the last frame where the voice line alone is audible."""
    loud = [i // 2 for i, v in enumerate(voice) if abs(v) >= AUDIBLE]
    return (loud[0], loud[-1] + 1) if loud else (0, 0)


def measure(heard, voiceless):
    n = min(len(heard), len(voiceless))
    voice = array("h", (max(-32768, min(32767, heard[i] - voiceless[i])) for i in range(n)))
    first, last = line_span(voice)
    clipped = sum(1 for i in range(2 * first, 2 * last) if abs(heard[i]) >= 32767)
    line = dbfs(rms(voice, first, last))
    rest = dbfs(rms(voiceless, first, last))
    return {
        "start": first / RATE, "seconds": (last - first) / RATE, "line": line, "rest": rest,
        "margin": line - rest, "clipped": clipped,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", type=float, help="fail when a margin is below this many dB")
    parser.add_argument("capture")
    parser.add_argument("game")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as out:
        said = run_capture(args.capture, args.game, out)
        lines = dict(re.findall(r"^(\w+) line (\d+)$", said, re.M))
        failed = False
        print("script  line  starts (s)  length (s)  line RMS  rest RMS  margin (dB)  clipped")
        for script, line in lines.items():
            f = measure(read_wav(os.path.join(out, script + "-heard.wav")),
                        read_wav(os.path.join(out, script + "-voiceless.wav")))
            print("%-7s %4s %11.2f %11.2f %9.1f %9.1f %12.1f %8d" % (
                script, line, f["start"], f["seconds"], f["line"], f["rest"], f["margin"], f["clipped"]))
            if args.check is not None and not f["margin"] >= args.check:
                print("%s: the voice line is %.1f dB above the rest, less than %.1f" % (script, f["margin"], args.check))
                failed = True
        if len(lines) != 2:
            print("the capture played %d scripts, not 2" % len(lines))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
