"""An object's sections made independent of its translation unit's numbering.

Under -ffunction-sections -fdata-sections a section named .text.<sym>,
.rodata.<sym>, ... belongs to one entity. Its relocations name their targets
by what they mean: a symbol by its name, another entity by its section and
offset, a string or constant of a pool by its bytes, since label numbers and
pool order depend on what else the unit holds.

At -O0 gcc merges no constants: strings and floating constants sit in the
unit's one .rodata, unlabelled. An entry there is taken to run from where it
is referred to up to the next place anything in the object refers to or
labels, without its trailing zero padding; a text that a reference into its
middle ("text" + 6) cuts short is read up to its NUL. A reference this cannot
resolve is named by section and offset and reported, not guessed."""
import collections
import re

from elf_objects import (SHF_ALLOC, SHF_EXECINSTR, SHF_MERGE, SHF_STRINGS, SHN_LORESERVE, SHN_UNDEF,
                         SHT_NOBITS, STB_LOCAL, STT_FUNC, STT_OBJECT, STT_SECTION, STT_TLS)

# One normalized section: bytes (or ('nobits', size)), alignment, (offset, type, target)
# references, and for code the offsets of its landing pads.
Copy = collections.namedtuple('Copy', 'body align references pads')

# In code these address "next instruction + addend": the referenced byte is addend + 4.
PC_RELATIVE = {2, 4, 9, 41, 42}
# gcc calls a local function through @PLT or not depending on whether it had seen its
# definition; a GOT load is relaxable or not by its instruction, which the bytes show.
SAME_KIND = {4: 2, 41: 9, 42: 9}

# Longest first: ".data.rel.ro.local.X" must not read as entity "rel.ro.local.X" of ".data.".
ENTITY_PREFIXES = ('.text.unlikely.', '.text.startup.', '.text.hot.', '.text.exit.', '.text.',
                   '.data.rel.ro.local.', '.data.rel.ro.', '.data.rel.local.', '.data.rel.',
                   '.rodata.', '.data.', '.bss.', '.tbss.', '.tdata.', '.gcc_except_table.')
# Sections whose content says nothing of what the code means, or lists per-TU initializers.
# The personality pointer exists in a unit only if one of its functions has an exception table.
IGNORED_SECTIONS = re.compile(r'^(\.eh_frame|\.note\..*|\.comment|\.group|\.debug.*|'
                              r'\.init_array.*|\.fini_array.*|\.data\.rel\.local\.DW\.ref\..*)$')
# gcc's own constant objects (initializer lists' arrays), numbered across the unit.
NUMBERED_CONSTANT = re.compile(r'^C\.\d+\.\d+$')
# A nested reference deeper than this is named by place, not followed further.
MAX_DEPTH = 4


def entity_name(section):
    """The symbol a section belongs to, or None for a pool or an unnamed section."""
    if not section.flags & SHF_ALLOC or section.flags & SHF_MERGE:
        return None
    for prefix in ENTITY_PREFIXES:
        if section.name.startswith(prefix) and len(section.name) > len(prefix):
            return section.name[len(prefix):]
    return None


class Normalizer:
    """Makes an object's sections and references independent of label numbers and pool order."""

    def __init__(self, obj, build_dir=None):
        """build_dir: (this tree's folder, the other tree's), as bytes, to read the one as the other."""
        self.obj = obj
        self.build_dir = build_dir
        self.problems = []
        self._boundaries = None
        self._named = None

    def entity_content(self, index, pads=()):
        section = self.obj.sections[index]
        if section.kind == SHT_NOBITS:
            return Copy(('nobits', section.size), section.align, (), ())
        end = min([t.value for t in self._thunks(index)] + [section.size])
        references = self._references(index, 0, end)
        if not section.flags & SHF_EXECINSTR:
            references = labels_by_rank(references, '.text.' + entity_name(section))
        body = section.data[:end] if section.flags & SHF_EXECINSTR else self._text(section.data[:end])
        return Copy(body, section.align, references, pads)

    def _text(self, data):
        return data.replace(*self.build_dir) if self.build_dir else data

    def thunks(self, index):
        """(name, copy) of the thunks gcc appends to a function's section, in an order of its own.

        Each ends in a jump back into the section, kept as the offset it lands on."""
        section, found = self.obj.sections[index], []
        for thunk in self._thunks(index):
            end = thunk.value + thunk.size
            body = section.data[thunk.value:end]
            if end <= section.size and body[-2:-1] == b'\xeb':
                body = body[:-2] + b'\xe9' + (end + int.from_bytes(body[-1:], 'little', signed=True)).to_bytes(4, 'little', signed=True)
            elif end <= section.size and body[-5:-4] == b'\xe9':
                body = body[:-5] + b'\xe9' + (end + int.from_bytes(body[-4:], 'little', signed=True)).to_bytes(4, 'little', signed=True)
            found.append((thunk.name, Copy(body, 1, self._references(index, thunk.value, end), ())))
        return found

    def _thunks(self, index):
        if not self.obj.sections[index].flags & SHF_EXECINSTR:
            return []
        return [t for t in self.obj.symbols if t.shndx == index and t.kind == STT_FUNC and t.value > 0]

    def _references(self, index, start, end):
        return tuple((offset - start, SAME_KIND.get(kind, kind), self.target(index, kind, sym, addend, 0))
                     for offset, kind, sym, addend in self._sorted(index) if start <= offset < end)

    def catch_types(self, index):
        """An exception table by what it catches: its call sites follow the code, compared apart."""
        section = self.obj.sections[index]
        types = tuple((i, kind, target) for i, (_, kind, target) in enumerate(self.entity_content(index).references))
        return Copy(section.data[1:2], section.align, types, ())

    def targets(self, index):
        return [self.target(index, kind, sym, addend, 0) for _, kind, sym, addend in self._sorted(index)]

    def _sorted(self, index):
        return sorted(self.obj.relocations.get(index, ()), key=lambda r: (r[0], r[1]))

    def target(self, from_index, kind, sym_index, addend, depth):
        symbol = self.obj.symbols[sym_index]
        if symbol.shndx == SHN_UNDEF or symbol.bind != STB_LOCAL and symbol.kind != STT_SECTION:
            return ('symbol', symbol.name, addend)
        if symbol.shndx >= SHN_LORESERVE or symbol.shndx >= len(self.obj.sections):
            return ('symbol', symbol.name, addend)
        section = self.obj.sections[symbol.shndx]
        offset = self._referenced_offset(from_index, kind, symbol, addend)
        if NUMBERED_CONSTANT.match(entity_name(section) or ''):
            return self._numbered_constant(symbol.shndx, symbol.value + addend, depth)
        if entity_name(section) is not None:
            return self._entity_target(symbol.shndx, offset, symbol.value + addend)
        return self._pool_entry(symbol.shndx, offset, depth)

    def _numbered_constant(self, index, value, depth):
        """A constant object gcc numbers across its unit (C.90.0), by what it holds."""
        section = self.obj.sections[index]
        if depth >= MAX_DEPTH:
            return self._unnormalized(section, value, 'is nested too deep to follow')
        inner = tuple((o, kind, self.target(index, kind, sym, addend, depth + 1))
                      for o, kind, sym, addend in self._sorted(index))
        return ('constant object', value, section.data, inner)

    def _entity_target(self, index, offset, value):
        """By the name defined where the reference lands: aliases (C1/C2) name one section."""
        section = self.obj.sections[index]
        name = entity_name(section)
        names = self.names_at(index, offset)
        if not names or name in names:
            return ('entity', section.name, value)
        return ('entity', section.name[:-len(name)] + min(names), value - offset)

    def names_at(self, index, offset):
        """The functions and objects defined at offset of a section."""
        if self._named is None:
            self._named = {}
            for symbol in self.obj.symbols:
                defines = symbol.kind in (STT_OBJECT, STT_FUNC, STT_TLS) or symbol.bind != STB_LOCAL
                if defines and 0 < symbol.shndx < len(self.obj.sections) and symbol.kind != STT_SECTION:
                    self._named.setdefault((symbol.shndx, symbol.value), set()).add(symbol.name)
        return self._named.get((index, offset), set())

    def _referenced_offset(self, from_index, kind, symbol, addend):
        in_code = self.obj.sections[from_index].flags & SHF_EXECINSTR
        return symbol.value + addend + (4 if in_code and kind in PC_RELATIVE else 0)

    def _pool_entry(self, index, offset, depth):
        section = self.obj.sections[index]
        if section.kind == SHT_NOBITS or not 0 <= offset < section.size:
            return self._unnormalized(section, offset, 'points outside its section\'s bytes')
        if section.flags & SHF_MERGE and section.flags & SHF_STRINGS:
            return ('string', self._text(merged_string(section, offset)))
        if section.flags & SHF_MERGE and section.entsize:
            return ('constant', section.data[offset:offset + section.entsize])
        if depth >= MAX_DEPTH:
            return self._unnormalized(section, offset, 'is nested too deep to follow')
        return self._region(index, offset, depth)

    def _region(self, index, offset, depth):
        """What an unnamed section holds from offset up to the next place anything refers to."""
        section = self.obj.sections[index]
        end = min([b for b in self.boundaries(index) if b > offset] + [section.size])
        data = section.data[offset:end]
        if b'\0' not in data:
            data = whole_string(section.data, offset, end) or data
        else:
            data = data.rstrip(b'\0')  # alignment padding before the next entry
        inner = tuple((o - offset, kind, self.target(index, kind, sym, addend, depth + 1))
                      for o, kind, sym, addend in self._sorted(index) if offset <= o < offset + len(data))
        return ('region', section.name, self._text(data), inner)

    def _unnormalized(self, section, offset, why):
        self.problems.append(f'{self.obj.label}: a reference to {section.name}+{offset:#x} {why}')
        return ('unnormalized', section.name, offset)

    def boundaries(self, index):
        """Offsets in each unnamed section at which something is referred to or labelled."""
        if self._boundaries is None:
            self._boundaries = {}
            for from_index, entries in self.obj.relocations.items():
                if IGNORED_SECTIONS.match(self.obj.sections[from_index].name):
                    continue
                for _, kind, sym_index, addend in entries:
                    symbol = self.obj.symbols[sym_index]
                    if symbol.bind == STB_LOCAL and 0 < symbol.shndx < len(self.obj.sections):
                        offset = self._referenced_offset(from_index, kind, symbol, addend)
                        self._boundaries.setdefault(symbol.shndx, set()).add(offset)
            for symbol in self.obj.symbols:
                if 0 < symbol.shndx < len(self.obj.sections) and symbol.kind != STT_SECTION:
                    self._boundaries.setdefault(symbol.shndx, set()).add(symbol.value)
        return self._boundaries.get(index, set())


def merged_string(section, offset):
    width = max(section.entsize, 1)
    end = offset
    while end + width <= section.size and section.data[end:end + width] != b'\0' * width:
        end += width
    return section.data[offset:end]


def whole_string(data, offset, end):
    """A text cut short by a reference into its middle ("text" + 6), read up to its NUL.

    An aligned slot of 4, 8 or 16 bytes is a number, whose bytes may well read as text."""
    nul = data.find(b'\0', end)
    if nul < 0 or offset % 4 == 0 and end - offset in (4, 8, 16):
        return None
    try:
        text = data[offset:nul].decode('utf-8')
    except UnicodeDecodeError:
        return None
    return data[offset:nul] if all(c.isprintable() or c in '\t\n\r' for c in text) else None


def labels_by_rank(references, code):
    """A jump table by which of its function's labels each entry takes, first, second, ...

    The labels' offsets move with the function's stack frame, which its code's own
    comparison covers; the table's meaning is which case goes where."""
    offsets = sorted({target[2] for _, _, target in references if target[:2] == ('entity', code)})
    rank = {offset: i for i, offset in enumerate(offsets)}
    return tuple((offset, kind, ('label', code, rank[target[2]]) if target[:2] == ('entity', code) else target)
                 for offset, kind, target in references)
