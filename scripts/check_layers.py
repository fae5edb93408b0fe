#!/usr/bin/env python3
"""Checks that every #include under a source tree keeps to its layer table.

The table (src/layers.txt) names the folders of the tree, lowest layer first,
and for each the folders it may use; the CMake lists link the folders'
libraries from the same table. An include is resolved the way the compiler
finds it: a quoted include first beside the including file, then from the
tree's root; an include in angle brackets only from the root (anything not
found there is a system or third-party header and is not the table's
business). The folder the included file lies in must be the including file's
own folder or one the table lets it use. Files at the root of the tree (the
program's entry) stand above every layer.

Exit status 0 when every include is allowed, 1 when some are not (each is
listed), 2 when the table itself is malformed.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LAYER = re.compile(r'^layer\s+([A-Za-z_][\w]*)\s*:(.*)$')
EXCEPTION = re.compile(r'^exception\s+([A-Za-z_][\w]*)\s*->\s*([A-Za-z_][\w]*)\s*$')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx')


class TableError(Exception):
    pass


def read_table(path):
    """Returns (folders in order, {folder: set of folders it may use})."""
    order = []
    allowed = {}
    exceptions = []
    with open(path, encoding='utf-8') as table:
        for number, raw in enumerate(table, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            layer = LAYER.match(line)
            exception = EXCEPTION.match(line)
            if layer:
                name = layer.group(1)
                if name in allowed:
                    raise TableError(f'{path}:{number}: layer {name} named twice')
                uses = set(layer.group(2).split())
                for used in uses:
                    # A layer uses only what lies below it: the table is the
                    # layer order, and a cycle cannot be written down.
                    if used not in allowed:
                        raise TableError(f'{path}:{number}: {name} uses {used}, which is not a layer below it')
                order.append(name)
                allowed[name] = uses
            elif exception:
                exceptions.append((number, exception.group(1), exception.group(2)))
            else:
                raise TableError(f'{path}:{number}: cannot read "{line}"')
    for number, source, target in exceptions:
        if source not in allowed or target not in allowed:
            raise TableError(f'{path}:{number}: exception {source} -> {target} names an unknown layer')
        allowed[source].add(target)
    return order, allowed, [(source, target) for _, source, target in exceptions]


def folder_of(root, path):
    """The top folder of the tree that holds path, '' for the tree's root, None outside the tree."""
    relative = os.path.relpath(os.path.realpath(path), os.path.realpath(root))
    if relative.startswith('..'):
        return None
    parts = relative.split(os.sep)
    return parts[0] if len(parts) > 1 else ''


def resolve(root, including, form, name):
    """The file an include names, or None when it is not in the tree."""
    candidates = []
    if form == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def check(root, table):
    order, allowed, exceptions = read_table(table)
    violations = []
    unknown = set()
    for directory, _, files in os.walk(root):
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, file_name)
            source_folder = folder_of(root, path)
            if source_folder == '':
                continue
            if source_folder not in allowed:
                unknown.add(source_folder)
                continue
            with open(path, encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    include = INCLUDE.match(line)
                    if not include:
                        continue
                    target = resolve(root, path, include.group(1), include.group(2))
                    if target is None:
                        continue
                    target_folder = folder_of(root, target)
                    if target_folder in (None, source_folder):
                        continue
                    if target_folder not in allowed[source_folder]:
                        violations.append((os.path.relpath(path, root), number, include.group(2), source_folder,
                                           target_folder))
    return order, exceptions, violations, unknown


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('root', help='the source tree (src/)')
    parser.add_argument('table', help='its layer table (src/layers.txt)')
    arguments = parser.parse_args()
    try:
        order, exceptions, violations, unknown = check(arguments.root, arguments.table)
    except TableError as error:
        print(error)
        return 2
    for folder in sorted(unknown):
        print(f'{folder}/: a folder the layer table does not name')
    for path, number, name, source, target in violations:
        print(f'{path}:{number}: #include "{name}": {source} -> {target} is not allowed')
    if violations or unknown:
        print(f'{len(violations)} includes break the layer table')
        return 1
    print(f'layers {" < ".join(order)}: every include allowed, {len(exceptions)} exceptions left')
    return 0


if __name__ == '__main__':
    sys.exit(main())
