#!/usr/bin/env python3
"""Checks the include graph of core/: no cycle, at most five files deep (a
file stands one above the deepest file it includes), and no folder including
one above it. Prints each file's depth with -v."""

import functools
import os
import re
import sys

# The folders of core/, lowest first; platform/ holds the code behind the
# headers of files/ and stands with it; matching/ works on times as plain
# numbers and stands beside files/, neither using the other.
FOLDER_ORDER = {"text": 1, "messages": 2, "time": 3, "files": 4, "platform": 4, "matching": 4, "subtitles": 5}
MOST_DEPTH = 5


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    includes = {}
    for folder, _, names in os.walk(os.path.join(root, "core")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    includes[path] = re.findall(r'#include "(core/[^"]+)"', source.read())
    problems = []

    @functools.lru_cache(maxsize=None)
    def depth(path, below=()):
        if path in below:
            raise SystemExit("include cycle: " + " -> ".join(below + (path,)))
        return 1 + max((depth(other, below + (path,)) for other in includes.get(path, [])), default=0)

    def folder_of(path):
        parts = path.split("/")
        return parts[1] if len(parts) > 2 else ""

    for path, others in sorted(includes.items()):
        if folder_of(path) not in FOLDER_ORDER:
            problems.append(f"{path}: not in a folder of a layer")
        for other in others:
            if FOLDER_ORDER.get(folder_of(other), 0) > FOLDER_ORDER.get(folder_of(path), 0):
                problems.append(f"{path} includes {other}, from a higher layer")
        if depth(path) > MOST_DEPTH:
            problems.append(f"{path} stands {depth(path)} files deep")
        if "-v" in sys.argv:
            print(depth(path), path)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
