#!/usr/bin/env python3
"""Adds up the test cases of a ctest run from GoogleTest's XML reports.

A ctest entry that left no report (it crashed or never started) or that
ctest saw fail although its report shows no failure counts as one failure.
Prints "N passed, N failed[, N skipped]" and exits 1 when anything failed.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

build = sys.argv[1]
results = os.path.join(build, "test-results")
passed = failed = skipped = 0
reported = set()
for name in sorted(os.listdir(results)) if os.path.isdir(results) else []:
    if not name.endswith(".xml"):
        continue
    exe = name[:-4]
    try:
        root = ET.parse(os.path.join(results, name)).getroot()
    except ET.ParseError:
        continue
    reported.add(exe)
    for case in root.iter("testcase"):
        if case.get("status") == "notrun":
            continue
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1

# Entries ctest ran, and the ones it saw fail.
log = os.path.join(build, "Testing", "Temporary", "LastTestsFailed.log")
failed_entries = set()
if os.path.exists(log):
    for line in open(log):
        m = re.match(r"\d+:(.*)", line.strip())
        if m:
            failed_entries.add(m.group(1))
for entry in failed_entries:
    if entry not in reported:
        failed += 1
    else:
        root = ET.parse(os.path.join(results, entry + ".xml")).getroot()
        if not any(c.find("failure") is not None for c in root.iter("testcase")):
            failed += 1

line = "%d passed, %d failed" % (passed, failed)
if skipped:
    line += ", %d skipped" % skipped
print(line)
sys.exit(1 if failed or passed == 0 else 0)
