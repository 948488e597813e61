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
# Hot-seat games: one sheet per player in turn order; a game of one lists its own sheet.
for players in [1, 3]:
    played = run("game", "--seed", "2", "--strategy", "straight", "--players", str(players))
    check(played.returncode == 0, f"{players} players: {played.stderr}")
    lines = [json.loads(line) for line in played.stdout.splitlines()]
    final = lines[-1]
    sheets = final["players"]
    check([s["name"] for s in sheets] == [f"PLAYER {n + 1}" for n in range(players)], "names in turn order")
    check(all(s["gameComplete"] == 1 and len(s["marks"]) == 21 and len(s["splitFlags"]) == 21
              and len(s["frameTotals"]) == 10 for s in sheets), "every sheet complete")
    check(all(final[key] == sheets[0][key] for key in ["marks", "splitFlags", "frameTotals"]), "the first sheet on top")
    check(final["gameComplete"] == 1 and final["deliveries"] == len(lines) - 1, f"{players} players complete")
    firsts = [d["player"] for d in lines[:-1] if d["slot"] in (0, 2)]
    check(firsts[:players] == list(range(1, players + 1)), f"turn order {firsts[:players]}")
single = json.loads(run("game", "--seed", "5", "--strategy", "pocket").stdout.splitlines()[-1])
again = json.loads(run("game", "--seed", "5", "--strategy", "pocket", "--players", "1").stdout.splitlines()[-1])
check(single == again, "--players 1 is the default")
for bad in ["0", "5", "two", "-1"]:
    refused = run("game", "--players", bad)
    check(refused.returncode == 2 and "--players" in refused.stderr and refused.stdout == "",
          f"--players {bad} is refused: {refused.returncode} {refused.stderr!r}")
print("ok")
