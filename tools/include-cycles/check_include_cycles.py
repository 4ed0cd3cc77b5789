#!/usr/bin/env python3
"""Fails when the include graph between parts of the tree has a circle.

Each argument names a folder to check and how its parts are cut: "toolkit"
makes each build target a part (a folder with a CMakeLists.txt; a file
belongs to the deepest such folder above it), "app:2" makes each folder
two levels down a part (app/document, app/shell, ...: their sub-folders
belong to them). Each #include "path" of a file adds an arrow from its part
to the part of the included file; arrows that leave the folder are ignored.
Prints each circle found and exits 1 when there is one. Without arguments
it checks "app:2"; "--root DIR" first checks another tree than this one.

A build file that makes more than one library (senvola_add_library) cuts
its folder into one part a library, named "folder:library": a source file
belongs to the library that lists it, a header to the library that lists
the source of the same name. A header with no source of its own belongs to
whichever part includes it: its includes count as the includer's.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r'senvola_add_library\(\s*(\w+)([^)]*)\)', re.S)
SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc')
HEADER_SUFFIXES = ('.h', '.hpp')
# A header that no library lists a source for: it takes its includer's part.
SHARED = object()


def libraries(build_file):
    """Each library the build file makes, with the source files it lists."""
    with open(build_file, encoding='utf-8', errors='replace') as text:
        found = {}
        for name, arguments in LIBRARY.findall(text.read()):
            words = re.sub(r'#[^\n]*', '', arguments).split()
            sources = words[words.index('SOURCES') + 1:] if 'SOURCES' in words else []
            listed = []
            for word in sources:
                if word.isupper():
                    break
                listed.append(word)
            found[name] = listed
        return found


def library_parts(root, folders):
    """For folders whose build file makes several libraries: each file's part."""
    files = {}
    for folder in sorted(folders):
        build_file = os.path.join(root, folder, 'CMakeLists.txt')
        made = libraries(build_file) if os.path.isfile(build_file) else {}
        if len(made) < 2:
            continue
        for name, sources in made.items():
            for source in sources:
                path = os.path.normpath(os.path.join(folder, source))
                files[path] = f'{folder}:{name}'
                stem = os.path.splitext(path)[0]
                for suffix in HEADER_SUFFIXES:
                    files.setdefault(stem + suffix, f'{folder}:{name}')
    return files


def part_folders(root, top, depth):
    folders = set()
    for folder, _, files in os.walk(os.path.join(root, top)):
        relative = os.path.relpath(folder, root)
        levels = relative.split(os.sep)
        if depth is None and 'CMakeLists.txt' in files:
            folders.add(relative)
        elif depth is not None and len(levels) == depth:
            folders.add(relative)
    return folders


def owner(path, folders, split_files):
    folder = os.path.dirname(path)
    while folder:
        if folder in folders:
            if any(part.startswith(folder + ':') for part in split_files.values()):
                return split_files.get(path, SHARED)
            return folder
        folder = os.path.dirname(folder)
    return None


def includes(root, path):
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        return []
    with open(full, encoding='utf-8', errors='replace') as text:
        return INCLUDE.findall(text.read())


def reached(root, path, folders, split_files, seen):
    """The parts a file's includes reach, through shared headers too."""
    parts = set()
    for included in includes(root, path):
        target = owner(included, folders, split_files)
        if target is SHARED and included not in seen:
            seen.add(included)
            parts |= reached(root, included, folders, split_files, seen)
        elif target is not None and target is not SHARED:
            parts.add(target)
    return parts


def include_graph(root, top, folders):
    split_files = library_parts(root, folders)
    parts = {folder for folder in folders if not any(p.startswith(folder + ':') for p in split_files.values())}
    parts |= set(split_files.values())
    arrows = {part: set() for part in parts}
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            source = owner(path, folders, split_files)
            if source is None or source is SHARED:
                continue
            arrows[source] |= reached(root, path, folders, split_files, {path}) - {source}
    return arrows


def circles(arrows):
    """The strongly connected parts with more than one target (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(arrows[node]):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for node in sorted(arrows):
        if node not in index:
            visit(node)
    return found


def check(root, argument):
    top, _, depth = argument.partition(':')
    folders = part_folders(root, top, int(depth) if depth else None)
    arrows = include_graph(root, top, folders)
    found = circles(arrows)
    for part in found:
        members = set(part)
        print('include circle between: ' + ', '.join(part))
        for source in part:
            for target in sorted(arrows[source] & members):
                print(f'  {source} -> {target}')
    if not found:
        print(f'no include circle among the {len(arrows)} parts of {top}')
    return not found


def main():
    arguments = sys.argv[1:]
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
    if arguments[:1] == ['--root'] and len(arguments) > 1:
        root, arguments = os.path.abspath(arguments[1]), arguments[2:]
    results = [check(root, argument) for argument in (arguments or ['app:2'])]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main())
