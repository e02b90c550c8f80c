#!/usr/bin/env python3
"""The direction list in docs/ARCHITECTURE.md ("Folders and their direction")
against the link lines of every CMakeLists.txt.

The list's line "a, b <- x, y" says that x and y each link a and b directly.
The check holds the list to exactly the direct links between the program's
own targets (every add_library and add_executable outside tests/, bench/ and
fuzz/, which link what they drive): a link the list does not give fails, and
so does a pair of the list that no target_link_libraries makes.

Usage: architecture_check.py SOURCE_DIR
"""

import pathlib
import re
import subprocess
import sys

DRIVER_FOLDERS = ("tests", "bench", "fuzz")


def cmake_calls(text, command):
    """The arguments of each call of command, comments taken out."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + command + r"\s*\(([^)]*)\)", text, re.IGNORECASE):
        yield match.group(1).split()


def read_links(root):
    files = subprocess.run(["git", "-C", str(root), "ls-files", "CMakeLists.txt", "*/CMakeLists.txt"],
                           check=True, capture_output=True, text=True).stdout.split()
    targets = {}
    calls = []
    for name in files:
        text = (root / name).read_text()
        driver = name.split("/")[0] in DRIVER_FOLDERS
        for command in ("add_library", "add_executable"):
            for arguments in cmake_calls(text, command):
                if not driver and arguments and not arguments[0].startswith("$"):
                    targets[arguments[0]] = name
        calls.extend((name, arguments) for arguments in cmake_calls(text, "target_link_libraries"))
    links = set()
    for _, arguments in calls:
        if not arguments or arguments[0] not in targets:
            continue
        for item in arguments[1:]:
            if item in targets:
                links.add((arguments[0], item))
    return targets, links


def read_list(root):
    document = (root / "docs" / "ARCHITECTURE.md").read_text()
    section = re.search(r"^## Folders and their direction\n(.*?)^## ", document, re.MULTILINE | re.DOTALL)
    if not section:
        sys.exit("FAIL: docs/ARCHITECTURE.md has no section 'Folders and their direction'")
    pairs = set()
    for line in section.group(1).splitlines():
        if not line.startswith("    ") or "<-" not in line:
            continue
        used, users = line.split("<-")
        names = lambda side: [name.strip() for name in re.sub(r"\([^)]*\)", "", side).split(",") if name.strip()]
        pairs.update((user, target) for user in names(users) for target in names(used))
    if not pairs:
        sys.exit("FAIL: the direction list in docs/ARCHITECTURE.md is empty")
    return pairs


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    targets, links = read_links(root)
    pairs = read_list(root)
    faults = []
    for name in sorted({name for pair in pairs for name in pair} - targets.keys()):
        faults.append(f"the list names {name}, which no CMakeLists.txt of the program defines")
    for user, target in sorted(links - pairs):
        faults.append(f"{targets[user]}: {user} links {target}, which the list does not allow "
                      f"(no '{target} <- {user}')")
    for user, target in sorted(pairs - links):
        if user in targets and target in targets:
            faults.append(f"the list says '{target} <- {user}', but {user} does not link {target}")
    for fault in faults:
        print("FAIL:", fault)
    if faults:
        return 1
    print(f"The direction list gives exactly the {len(links)} links between the program's targets.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
