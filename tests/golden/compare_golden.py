#!/usr/bin/env python3
"""Runs `golden_tables TABLE` and compares its output with the stored table, row by row.

usage: compare_golden.py GENERATOR TABLE STORED_FILE
Prints every row that differs (stored, then produced) and how many did; exits 1 if any.
"""
import difflib
import subprocess
import sys

generator, table, stored_path = sys.argv[1:4]
produced = subprocess.run([generator, table], capture_output=True, text=True, timeout=600)
if produced.returncode != 0:
    print(f"golden_tables {table} failed ({produced.returncode}): {produced.stderr}")
    sys.exit(1)
with open(stored_path, encoding="utf-8") as stored_file:
    stored = stored_file.read().splitlines()
lines = produced.stdout.splitlines()
if lines == stored:
    print(f"{table}: {len(stored)} rows as stored")
    sys.exit(0)
changed = 0
for group in difflib.SequenceMatcher(a=stored, b=lines, autojunk=False).get_grouped_opcodes(0):
    for tag, a0, a1, b0, b1 in group:
        if tag == "equal":
            continue
        changed += max(a1 - a0, b1 - b0)
        for row in stored[a0:a1]:
            print("stored:  ", row)
        for row in lines[b0:b1]:
            print("produced:", row)
print(f"{table}: {changed} of {len(stored)} stored rows differ from what the code produces ({stored_path})")
sys.exit(1)
