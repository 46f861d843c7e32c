#!/usr/bin/env python3
"""Lists which folder of src/ includes which (one line per edge, with the number of includes)
and fails when the folders include each other in a circle, a file climbs out of its folder
with "../" or includes a .cpp file. The folders inside each library (gameplay/arrows, gameplay/session, ...) are held
to the same rule among themselves; the files at a library's top count as one more folder.

usage: include_graph.py [--quiet] [SRC_DIR]
"""
import os
import re
import sys

OWN_LIBRARIES = []  # subfolders that are libraries of their own
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

# Cycles inside a library that are known and being taken apart: each entry is one include
# edge that closes a circle. The check leaves these edges out, so any other circle still
# fails, and it says when an entry is no longer needed.
KNOWN_INNER_CYCLES = set()


def unit_of(rel):
    for lib in OWN_LIBRARIES:
        if rel == lib or rel.startswith(lib + "/"):
            return lib
    return rel.split("/", 1)[0]


def inner_unit_of(rel):
    parts = rel.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0] + "/(top)"


def scan(src):
    edges, inner, errors = {}, {}, []
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = unit_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                if ".." in inc.split("/"):
                    errors.append(f"{rel}: includes \"{inc}\"; name it from src/ instead")
                    continue
                if inc.endswith(".cpp"):
                    errors.append(f"{rel}: includes the source \"{inc}\"; include a header")
                    continue
                if "/" not in inc:
                    continue  # a neighbour in the same folder
                there = unit_of(inc)
                if there != here:
                    edges[(here, there)] = edges.get((here, there), 0) + 1
                    continue
                a, b = inner_unit_of(rel), inner_unit_of(inc)
                if a != b:
                    inner[(a, b)] = inner.get((a, b), 0) + 1
    return edges, inner, errors


def find_cycle(edges):
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if not state.get(nxt):
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if not state.get(node):
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if a != "--quiet"]
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    edges, inner, errors = scan(src)
    if not quiet:
        for (a, b), n in sorted(edges.items()):
            print(f"{a} -> {b} ({n})")
        for (a, b), n in sorted(inner.items()):
            print(f"  {a} -> {b} ({n})")
    cycle = find_cycle(edges)
    if cycle:
        errors.append("folders include each other in a circle: " + " -> ".join(cycle))
    checked = {k: n for k, n in inner.items() if k not in KNOWN_INNER_CYCLES}
    cycle = find_cycle(checked)
    if cycle:
        errors.append("folders inside a library include each other in a circle: " +
                      " -> ".join(cycle))
    for a, b in sorted(KNOWN_INNER_CYCLES):
        if (a, b) not in inner or not find_cycle(checked | {(a, b): 1}):
            print(f"include_graph: {a} -> {b} closes no circle any more: take it off "
                  "KNOWN_INNER_CYCLES", file=sys.stderr)
        elif not quiet:
            print(f"include_graph: known circle, tolerated for now: {a} -> {b}", file=sys.stderr)
    for e in errors:
        print("include_graph: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
