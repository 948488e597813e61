#!/usr/bin/env python3
"""Throws kegrush-sim over a grid of aim, power and spin and counts the outcomes.

    tools/sim/grid.py build/game/kegrush-sim [--ball-x 10]

Prints a Markdown table of counts: strikes, splits (the scoring's split table),
other leaves, gutter balls and misses that knocked nothing down.
"""
import argparse
import json
import subprocess
from collections import Counter

# Standing pins that make a split after a first ball.
SPLITS = [
    {7, 10}, {7, 8, 10}, {7, 9, 10}, {8, 10}, {7, 9}, {3, 7, 10}, {2, 4, 7, 8, 10}, {3, 6, 7, 10},
    {2, 4, 7, 10}, {4, 7, 10}, {6, 7, 10}, {4, 7, 8, 10}, {6, 7, 9, 10}, {3, 6, 7, 9, 10}, {2, 7, 10},
    {2, 7, 8, 10}, {3, 7, 9, 10}, {4, 6, 7, 10}, {4, 10}, {6, 7}, {4, 6}, {4, 8, 10}, {6, 7, 9},
]

AIMS = [round(-21 + 4.2 * i, 1) for i in range(11)]
POWERS = [0, 0.25, 0.5, 0.75, 1]
SPINS = [-45, -22.5, 0, 22.5, 45, 67.5, 90]


def outcome(result):
    standing = set(result["standing"])
    if result["gutter"] != 0:
        return "gutter"
    if not standing:
        return "strike"
    if len(standing) == 10:
        return "miss"
    if 1 < result["pinsDown"] < 10 and standing in SPLITS:
        return "split"
    return "leave"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("sim")
    parser.add_argument("--ball-x", default="10")
    args = parser.parse_args()
    counts = Counter()
    by_spin = {spin: Counter() for spin in SPINS}
    for aim in AIMS:
        for power in POWERS:
            for spin in SPINS:
                out = subprocess.run(
                    [args.sim, "throw", "--ball-x", args.ball_x, "--aim-x", str(aim), "--power", str(power),
                     "--spin", str(spin)], check=True, capture_output=True, text=True).stdout
                kind = outcome(json.loads(out))
                counts[kind] += 1
                by_spin[spin][kind] += 1
    kinds = ["strike", "split", "leave", "miss", "gutter"]
    print("| spin | " + " | ".join(kinds) + " |")
    print("|---|" + "---|" * len(kinds))
    for spin in SPINS:
        print(f"| {spin} | " + " | ".join(str(by_spin[spin][k]) for k in kinds) + " |")
    print("| **all** | " + " | ".join(f"**{counts[k]}**" for k in kinds) + " |")


if __name__ == "__main__":
    main()
