#!/usr/bin/env python3
"""Whether the crash clips: ten scripted strikes and ten pocket hits played through the
real mixer on SDL's disk driver at full effect volume with a tune under them
(bench_crash_capture), and one BallHitPin alone. For each capture the script prints its
peak in dBFS, how many samples reached full scale and how many stood above the ceiling
(-1 dBFS).

With --compare it captures everything a second time with the mixer's limiter off and
prints, per capture, the same peak and counts without the limiter, and what the
limiter did: how many samples it changed and its deepest gain reduction in dB.

    bench/crash_peaks.py [--check] [--compare] CAPTURE_PROGRAM GAME_FOLDER

With --check the exit status is 1 when any limited capture has a sample above the
ceiling (a level check; nothing is timed)."""
import argparse
import math
import os
import re
import sys
import tempfile

from capture_kit import dbfs, read_wav, run_capture

CEILING_DB = -1.0
CEILING = math.floor(32768 * 10 ** (CEILING_DB / 20))  # the largest sample at or under -1 dBFS


def levels(samples):
    peak = max(max(samples), -min(samples))
    full = samples.count(32767) + samples.count(-32768) + samples.count(-32767)
    over = sum(1 for v in samples if v > CEILING or v < -CEILING)
    return peak, full, over


def limiter_effect(limited, unlimited, delay):
    """Samples the limiter changed, and its deepest gain reduction (dB) over the samples
    loud enough to tell (above -40 dBFS)."""
    shift = 2 * delay
    changed, deepest = 0, 0.0
    for i in range(0, min(len(unlimited), len(limited) - shift)):
        a, b = unlimited[i], limited[i + shift]
        if a == b:
            continue
        changed += 1
        if abs(a) > 328 and b != 0 and (a > 0) == (b > 0):
            deepest = max(deepest, 20 * math.log10(abs(a) / abs(b)))
    return changed, deepest


def capture(program, game, out, unlimited):
    flags = ["--unlimited"] if unlimited else []
    said = run_capture(program, game, out, *flags)
    names = re.findall(r"^captured (\w+),", said, re.M)
    delay = int(re.search(r"^limiter delay (\d+) frames$", said, re.M).group(1))
    return names, delay


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="fail when a sample stands above -1 dBFS")
    parser.add_argument("--compare", action="store_true", help="capture again without the limiter")
    parser.add_argument("capture")
    parser.add_argument("game")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as limited_dir, tempfile.TemporaryDirectory() as unlimited_dir:
        names, delay = capture(args.capture, args.game, limited_dir, False)
        if args.compare:
            capture(args.capture, args.game, unlimited_dir, True)
        header = "capture   peak (dBFS)  full scale  over -1 dBFS"
        if args.compare:
            header += "  | unlimited: peak  full scale  over  | limiter: changed  deepest (dB)"
        print(header)
        failed = False
        totals = [0, 0, 0, 0]
        for name in names:
            limited = read_wav(os.path.join(limited_dir, name + ".wav"))
            peak, full, over = levels(limited)
            row = "%-8s %12.2f %11d %13d" % (name, dbfs(peak), full, over)
            totals[0] += full
            totals[1] += over
            if args.compare:
                unlimited = read_wav(os.path.join(unlimited_dir, name + ".wav"))
                upeak, ufull, uover = levels(unlimited)
                changed, deepest = limiter_effect(limited, unlimited, delay)
                row += "  | %15.2f %11d %5d  | %16d %13.2f" % (dbfs(upeak), ufull, uover, changed, deepest)
                totals[2] += ufull
                totals[3] += uover
            print(row)
            if over:
                failed = True
        print("all      %12s %11d %13d" % ("", totals[0], totals[1]) +
              ("  | %15s %11d %5d" % ("", totals[2], totals[3]) if args.compare else ""))
        if len(names) != 21:
            print("the capture played %d scripts, not 21" % len(names))
            failed = True
        if args.check and failed:
            print("a capture has samples above %.1f dBFS" % CEILING_DB)
    return 1 if args.check and failed else 0


if __name__ == "__main__":
    sys.exit(main())
