#!/usr/bin/env python3
"""Prints the edges between the suite's own targets and fails on a cycle.

    tools/target-graph.py GRAPH.dot

GRAPH.dot is CMake's own view of the build (`cmake --graphviz=GRAPH.dot
BUILD`). Only the suite's targets count: its libraries (tov_*), programs and
server DLLs; system libraries and GoogleTest are left out. Prints one line
"from -> to" per direct link, then every cycle found; exits 1 when there is
a cycle.
"""
import re
import sys

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
# Targets of the suite that are not tov_ libraries.
PROGRAMS = {"Tovanel", "Orbelin", "Regtrellis", "Disktrellis", "Initrellis"}


def own(name):
    return name.startswith("tov_") and name != "tov_testsupport" or name in PROGRAMS


def main():
    labels, edges = {}, set()
    for line in open(sys.argv[1]):
        m = NODE.match(line)
        if m:
            labels[m.group(1)] = m.group(2)
            continue
        m = EDGE.match(line)
        if m:
            edges.add((m.group(1), m.group(2)))
    links = {}
    for a, b in edges:
        a, b = labels.get(a, a), labels.get(b, b)
        if own(a) and own(b):
            links.setdefault(a, set()).add(b)
    for a in sorted(links):
        for b in sorted(links[a]):
            print("%s -> %s" % (a, b))

    # Depth-first search; a link back to a target on the current path closes a cycle.
    cycles, state = [], {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(links.get(node, ())):
            if state.get(nxt) == "open":
                cycles.append(path[path.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = "done"

    for node in sorted(links):
        if node not in state:
            visit(node, [node])
    for cycle in cycles:
        print("cycle: " + " -> ".join(cycle))
    if not links:
        print("no links found in " + sys.argv[1])
        return 1
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
