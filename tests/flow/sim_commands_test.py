#!/usr/bin/env python3
"""kegrush-sim score and game: their JSON and the refusals of impossible deliveries."""
import json
import subprocess
import sys

SIM = sys.argv[1]


def run(*args):
    return subprocess.run([SIM, *args], capture_output=True, text=True, timeout=120)


def check(condition, what):
    if not condition:
        print("FAILED:", what)
        sys.exit(1)


perfect = run("score", *["10"] * 12)
check(perfect.returncode == 0, "a perfect game plays: " + perfect.stderr)
sheet = json.loads(perfect.stdout)
check(sheet["frameTotals"][9] == 300 and sheet["gameComplete"] == 1 and sheet["ballIndex"] == 21, "300")
check(len(sheet["marks"]) == 21 and len(sheet["splitFlags"]) == 21 and len(sheet["frameTotals"]) == 10, "sizes")

split = json.loads(run("score", "L7,10", "1").stdout)
check(split["marks"][:2] == [8, 1] and split["splitFlags"][0] == 1, "7-10 split then one more pin")

for args, message in [
    (["score", "7", "4"], "only 3 pins stand"),
    (["score", "7", "L1"], "already down"),
    (["score", *["10"] * 12, "3"], "already complete"),
    (["score", "11"], "expected a number"),
    (["score", "L0"], "no pin 0"),
]:
    refused = run(*args)
    check(refused.returncode == 2 and message in refused.stderr and refused.stdout == "",
          f"{args} is refused with '{message}': {refused.returncode} {refused.stderr!r}")

for strategy in ["random", "straight", "pocket"]:
    played = run("game", "--seed", "5", "--strategy", strategy)
    check(played.returncode == 0, f"{strategy}: {played.stderr}")
    lines = [json.loads(line) for line in played.stdout.splitlines()]
    final = lines[-1]
    check(final["gameComplete"] == 1 and final["deliveries"] == len(lines) - 1 <= 21, f"{strategy} completes")
    check(all({"power", "spin", "aimX", "pinsDown", "mark"} <= set(d) for d in lines[:-1]), "delivery lines")
    check(final["simulatedSeconds"] > 0, "simulated time")
print("ok")
