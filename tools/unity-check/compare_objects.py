#!/usr/bin/env python3
"""Fails when a unity build of a library means something else than its plain build.

A unity build pastes several .cpp files into one translation unit. A later
file can then call or read a name that an earlier file gives internal linkage
(an unnamed-namespace or static function, constant or type): overload
resolution or lookup picks the other file's entity and nothing fails to
compile. Such a change shows in the object code, so we compile the library
twice with gcc at -O0 -g0 -ffunction-sections -fdata-sections, once plain and
once unity, and compare:

  compare_objects.py --plain build-plain/lib/CMakeFiles --unity build-unity/lib/CMakeFiles

Folders are searched for *.o; .o and .a files may also be named. Exit 0 with
a one-line summary when both mean the same, 1 with the differing entities,
2 on bad input.

Under those flags every function and data object has a section of its own,
named after it; normalize.py makes each independent of its unit (label
numbers, pool order). Copies of one name (inline functions, templates)
collapse when identical, and each side's copies must match the other's.
What legitimately differs between units is left out or matched loosely:
- the static and thread-local initializers, one per unit: compared by the set
  of what they call and touch (not how often, nor their immediate operands);
- exception cleanups gcc drops once it knows a callee cannot throw
  (cleanups.py), and exception tables without catch clauses;
- the order of thunks in a function's section, C1/C2 and D1/D2 aliases that
  one unit emits as one section and another apart, gcc's numbering of
  unnamed types, calls through @PLT or not.
Paths into the build tree baked into strings differ between the two trees:
--build-dirs PLAIN UNITY reads the unity tree's path as the plain one's.
__DATE__ and __TIME__ differ too and are reported like any other difference.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

import cleanups
from elf_objects import SHF_EXECINSTR, BadInput, ElfObject, object_blobs
from normalize import ENTITY_PREFIXES, IGNORED_SECTIONS, NUMBERED_CONSTANT, Normalizer, entity_name

# Functions that exist once per translation unit: the static and thread-local initializers.
PER_UNIT_FUNCTIONS = re.compile(r'^(_GLOBAL__sub_[ID]_|_GLOBAL__[ID]_|_Z\d+__static_initialization_'
                                r'and_destruction_|__static_initialization_and_destruction_|'
                                r'__tls_init$)')


# ---- one build's view: entity -> distinct contents, and what the initializers refer to ----

# gcc numbers unnamed types across its whole unit ("10._anon_129"): drop the number.
UNNAMED_TYPE = re.compile(r'\d+\._anon_\d+')


class Build:
    def __init__(self, build_dir=None):
        self.build_dir = build_dir
        self.entities = {}
        # For each name, the other names of the sections it was emitted in (C1 beside C2),
        # and the names that were also emitted alone.
        self.companions = {}
        self.alone = set()
        self.initializer_targets = set()
        self.objects = 0
        self.problems = []

    def add(self, obj):
        self.objects += 1
        for item in obj.sections + obj.symbols:
            item.name = UNNAMED_TYPE.sub('._anon_', item.name)
        normalizer = Normalizer(obj, self.build_dir)
        sections = [(i, s, entity_name(s)) for i, s in enumerate(obj.sections)]
        sections = [(i, s, n) for i, s, n in sections
                    if n is not None and not IGNORED_SECTIONS.match(s.name) and not NUMBERED_CONSTANT.match(n)]
        aliases, tables = {}, {}
        for index, section, name in sections:
            aliases.setdefault(name, set()).update(normalizer.names_at(index, 0))
            if section.name.startswith(EXCEPTION_TABLE):
                tables[name] = section.data
        for index, section, name in sections:
            if PER_UNIT_FUNCTIONS.match(name):
                self.initializer_targets.update(t for t in normalizer.targets(index)
                                                if not refers_to_initializer(t))
                continue
            prefix = section.name[:-len(name)]
            keys = {section.name} | {prefix + alias for alias in aliases[name]}
            if prefix == EXCEPTION_TABLE:
                if not cleanups.catches_nothing(section.data):
                    self._add_entity(keys, normalizer.catch_types(index))
            elif section.flags & SHF_EXECINSTR and name in tables:
                pads = cleanups.landing_pads(tables[name])
                if pads is None:
                    self.problems.append(f'{obj.label}: the exception table of {name} is not in gcc\'s form')
                self._add_entity(keys, normalizer.entity_content(index, pads or ()))
            else:
                self._add_entity(keys, normalizer.entity_content(index))
            for thunk, copy in normalizer.thunks(index):
                self._add_entity({prefix + thunk}, copy)
        self.problems.extend(normalizer.problems)

    def _add_entity(self, keys, content):
        for key in keys:
            self.entities.setdefault(key, set()).add(content)
            self.companions.setdefault(key, set()).update(keys - {key})
        if len(keys) == 1:
            self.alone.update(keys)

    def alias_only(self, key, other):
        """Whether key was only ever another name of a section that both builds have alike."""
        return key not in self.alone and any(
            self.entities.get(c) == other.entities.get(c) for c in self.companions.get(key, ()))


EXCEPTION_TABLE = '.gcc_except_table.'


def refers_to_initializer(target):
    if target[0] == 'entity':
        return PER_UNIT_FUNCTIONS.match(entity_name_of(target[1]) or '') is not None
    return target[0] == 'symbol' and PER_UNIT_FUNCTIONS.match(target[1]) is not None


def entity_name_of(section_name):
    for prefix in ENTITY_PREFIXES:
        if section_name.startswith(prefix):
            return section_name[len(prefix):]
    return None


def load(paths, build_dir=None):
    build = Build(build_dir)
    for label, blob in object_blobs(paths):
        build.add(ElfObject(label, blob))
    if build.objects == 0:
        raise BadInput(f'no object files in {" ".join(paths)}')
    return build


# ---- comparing and saying what differs ----

def differences(plain, unity, weak):
    """(section name, reason) for each entity that differs, in name order."""
    found = []
    for name in sorted(set(plain.entities) | set(unity.entities)):
        mine, theirs = plain.entities.get(name), unity.entities.get(name)
        if mine is None:
            if not unity.alias_only(name, plain):
                found.append((name, 'only in the unity build'))
        elif theirs is None:
            if not plain.alias_only(name, unity):
                found.append((name, 'only in the plain build'))
        elif not same_copies(mine, theirs, weak):
            found.append((name, content_difference(mine, theirs)))
    return found


def same_copies(plain, unity, weak):
    """Each copy on either side has one that means the same on the other; weak counts
    the copies that only match by their references (see cleanups)."""
    matches = [best_match(p, unity) for p in plain] + [best_match(u, plain) for u in unity]
    weak[0] += matches.count('references')
    return None not in matches


MATCH_STRENGTH = {'same': 3, 'cleanups': 2, 'references': 1, None: 0}


def best_match(copy, others):
    return max((cleanups.equivalent(copy, other) for other in others), key=MATCH_STRENGTH.get)


def content_difference(plain, unity):
    if len(plain) != 1 or len(unity) != 1:
        return f'{len(plain)} distinct copies in the plain build, {len(unity)} in the unity build'
    (body_p, align_p, refs_p, _), = plain
    (body_u, align_u, refs_u, _), = unity
    if body_p != body_u:
        if isinstance(body_p, tuple) or isinstance(body_u, tuple) or len(body_p) != len(body_u):
            return f'size {body_size(body_p)} in the plain build, {body_size(body_u)} in the unity build'
        first = next(i for i in range(len(body_p)) if body_p[i] != body_u[i])
        return f'bytes differ from offset {first:#x}'
    if align_p != align_u:
        return f'alignment {align_p} in the plain build, {align_u} in the unity build'
    for ref_p, ref_u in zip(refs_p, refs_u):
        if ref_p != ref_u:
            return (f'at offset {ref_p[0]:#x} refers to {describe(ref_p[2])} in the plain build, '
                    f'to {describe(ref_u[2])} in the unity build')
    return f'{len(refs_p)} references in the plain build, {len(refs_u)} in the unity build'


def body_size(body):
    return body[1] if isinstance(body, tuple) else len(body)


def describe(target):
    kind = target[0]
    if kind == 'symbol':
        return demangle(target[1]) + (f'{target[2]:+d}' if target[2] not in (0, -4) else '')
    if kind == 'entity':
        return label(target[1]) + (f'{target[2]:+#x}' if target[2] not in (0, -4) else '')
    if kind in ('string', 'constant'):
        return f'{kind} {target[1]!r}'
    if kind == 'constant object':
        return f'constant object of bytes {target[2]!r}' + (f'{target[1]:+#x}' if target[1] else '')
    if kind == 'label':
        return f'label {target[2]} of {label(target[1])}'
    if kind == 'region':
        return f'{target[1]} bytes {target[2]!r}' + (f' with {len(target[3])} references' if target[3] else '')
    return f'{target[1]}{target[2]:+#x} (not normalized)'


def label(section_name):
    """An entity's demangled name, with its kind unless it is code."""
    name = demangle(entity_name_of(section_name) or section_name)
    kind = section_name[1:len(section_name) - len(entity_name_of(section_name) or '') - 1]
    return name if kind.startswith('text') else f'{name} [{kind}]'


DEMANGLED = {}


def demangle(name):
    return DEMANGLED.get(name, name)


def learn_demangled(names):
    """Fills DEMANGLED in one run of c++filt; names stay mangled without it."""
    names = sorted(n for n in names if n.startswith('_Z'))
    tool = shutil.which('c++filt')
    if not names or tool is None:
        return
    result = subprocess.run([tool], input='\n'.join(names) + '\n', capture_output=True, text=True)
    lines = result.stdout.split('\n')
    if result.returncode == 0 and len(lines) >= len(names):
        DEMANGLED.update(zip(names, lines))


def initializer_difference(plain, unity):
    only_plain = plain.initializer_targets - unity.initializer_targets
    only_unity = unity.initializer_targets - plain.initializer_targets
    return ([f'static initializers: only the plain build refers to {describe(t)}' for t in only_plain] +
            [f'static initializers: only the unity build refers to {describe(t)}' for t in only_unity])


def main(argv):
    parser = argparse.ArgumentParser(description='Compare plain and unity object code.')
    parser.add_argument('--plain', nargs='+', required=True, help='folders or .o/.a files of the plain build')
    parser.add_argument('--unity', nargs='+', required=True, help='folders or .o/.a files of the unity build')
    parser.add_argument('--build-dirs', nargs=2, metavar=('PLAIN', 'UNITY'),
                        help='the two build trees: paths into the unity tree baked into data read as the plain one')
    arguments = parser.parse_args(argv)
    try:
        build_dir = tuple(os.fsencode(d) for d in reversed(arguments.build_dirs)) if arguments.build_dirs else None
        plain, unity = load(arguments.plain), load(arguments.unity, build_dir)
    except BadInput as error:
        print(f'compare_objects: {error}', file=sys.stderr)
        return 2
    for problem in sorted(set(plain.problems + unity.problems)):
        print(f'note: {problem}', file=sys.stderr)
    names = set(plain.entities) | set(unity.entities)
    learn_demangled({entity_name_of(n) for n in names} | symbol_names(plain, unity))
    weak = [0]
    found = differences(plain, unity, weak)
    if weak[0]:
        print(f'note: {weak[0]} copies of functions whose exception cleanups changed their stack frame '
              f'were matched by their references only', file=sys.stderr)
    initializers = initializer_difference(plain, unity)
    if not found and not initializers:
        print(f'plain and unity builds agree: {len(names)} named sections compared '
              f'({plain.objects} plain objects, {unity.objects} unity objects, '
              f'{len(plain.initializer_targets)} references of the static initializers)')
        return 0
    lines = [f'{label(name)}: {reason}' for name, reason in found]
    for line in sorted(set(lines), key=lines.index):  # C1/C2/C3 or D1/D2 aliases read alike
        print(line)
    for line in sorted(initializers):
        print(line)
    print(f'{len(found) + len(initializers)} differences between the plain and the unity build')
    return 1


def symbol_names(*builds):
    names = set()
    for build in builds:
        for contents in build.entities.values():
            for _, _, references, _ in contents:
                names.update(r[2][1] for r in references if r[2][0] == 'symbol')
        names.update(t[1] for t in build.initializer_targets if t[0] == 'symbol')
    return names


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
