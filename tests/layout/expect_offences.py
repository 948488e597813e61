#!/usr/bin/env python3
"""Runs the layer check over a fixture tree and passes when it fails with exactly
the expected report.

    expect_offences.py CHECKER ROOT EXPECTED [checker arguments...]
"""
import difflib
import subprocess
import sys


def main(checker, root, expected_path, *extra):
    run = subprocess.run([sys.executable, checker, root, *extra], capture_output=True, text=True)
    with open(expected_path, encoding="utf-8") as expected_file:
        expected = expected_file.read()
    if run.stdout != expected:
        sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), run.stdout.splitlines(True),
                                                   "expected", "reported"))
        return 1
    if run.returncode != 1:
        print(f"the check exited {run.returncode}, not 1, on a tree with offences: {run.stderr}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
