"""The little of an ELF64 little-endian x86-64 relocatable object that a comparison of
object code needs: section headers and contents, the symbol table and the RELA
relocations, read from .o files, ar archives of them, or folders of .o files.
Damaged input raises BadInput with the file's name rather than failing later."""
import os
import struct


class BadInput(Exception):
    pass


SHT_SYMTAB, SHT_RELA, SHT_NOBITS = 2, 4, 8
SHF_WRITE, SHF_ALLOC, SHF_EXECINSTR, SHF_MERGE, SHF_STRINGS = 0x1, 0x2, 0x4, 0x10, 0x20
SHN_UNDEF, SHN_LORESERVE = 0, 0xff00
STB_LOCAL, STT_OBJECT, STT_FUNC, STT_SECTION, STT_TLS = 0, 1, 2, 3, 6
EM_X86_64, ET_REL = 62, 1



class Section:
    def __init__(self, name, kind, flags, data, size, link, info, align, entsize):
        self.name, self.kind, self.flags, self.data, self.size = name, kind, flags, data, size
        self.link, self.info, self.align, self.entsize = link, info, align, entsize


class Symbol:
    def __init__(self, name, value, size, bind, kind, shndx):
        self.name, self.value, self.size, self.bind, self.kind, self.shndx = name, value, size, bind, kind, shndx


class ElfObject:
    """Sections, symbols and relocations of one object file."""

    def __init__(self, label, blob):
        self.label = label
        if blob[:4] != b'\x7fELF':
            raise BadInput(f'{label}: not an ELF file')
        if len(blob) < 64 or blob[4] != 2 or blob[5] != 1:
            raise BadInput(f'{label}: not a 64-bit little-endian ELF file')
        kind, machine = struct.unpack_from('<HH', blob, 16)
        if kind != ET_REL or machine != EM_X86_64:
            raise BadInput(f'{label}: not an x86-64 relocatable object (.o)')
        self.blob = blob
        self.sections = self._read_sections()
        self.symbols = self._read_symbols()
        self.relocations = self._read_relocations()

    def _slice(self, offset, size, what):
        if offset < 0 or size < 0 or offset + size > len(self.blob):
            raise BadInput(f'{self.label}: {what} lies outside the file')
        return self.blob[offset:offset + size]

    def _read_sections(self):
        shoff, = struct.unpack_from('<Q', self.blob, 40)
        shentsize, shnum, shstrndx = struct.unpack_from('<HHH', self.blob, 58)
        if shentsize != 64 or shstrndx >= shnum:
            raise BadInput(f'{self.label}: damaged section header table')
        headers = self._slice(shoff, 64 * shnum, 'the section header table')
        raw = [struct.unpack_from('<IIQQQQIIQQ', headers, 64 * i) for i in range(shnum)]
        names = self._slice(raw[shstrndx][4], raw[shstrndx][5], 'the section name table')
        sections = []
        for name_off, kind, flags, _, off, size, link, info, align, entsize in raw:
            data = b'' if kind == SHT_NOBITS else self._slice(off, size, 'a section')
            sections.append(Section(c_string(names, name_off), kind, flags, data, size,
                                    link, info, align, entsize))
        return sections

    def _read_symbols(self):
        tables = [s for s in self.sections if s.kind == SHT_SYMTAB]
        if len(tables) != 1 or tables[0].link >= len(self.sections):
            raise BadInput(f'{self.label}: expected one symbol table')
        table, names = tables[0], self.sections[tables[0].link].data
        symbols = []
        for i in range(len(table.data) // 24):
            name_off, info, _, shndx, value, size = struct.unpack_from('<IBBHQQ', table.data, 24 * i)
            symbols.append(Symbol(c_string(names, name_off), value, size, info >> 4, info & 0xf, shndx))
        return symbols

    def _read_relocations(self):
        """Relocations by the index of the section they patch."""
        relocations = {}
        for section in self.sections:
            if section.kind != SHT_RELA:
                continue
            if section.info >= len(self.sections):
                raise BadInput(f'{self.label}: {section.name} patches no section')
            entries = []
            for i in range(len(section.data) // 24):
                offset, info, addend = struct.unpack_from('<QQq', section.data, 24 * i)
                if info >> 32 >= len(self.symbols):
                    raise BadInput(f'{self.label}: {section.name} names no symbol')
                entries.append((offset, info & 0xffffffff, info >> 32, addend))
            relocations[section.info] = entries
        return relocations


def c_string(table, offset):
    end = table.find(b'\0', offset)
    return table[offset:end if end >= 0 else len(table)].decode('utf-8', 'replace')


def archive_members(label, blob):
    """The .o members of an ar archive, as (label, bytes)."""
    position, long_names = 8, b''
    while position + 60 <= len(blob):
        header = blob[position:position + 60]
        name = header[:16].decode('ascii', 'replace').strip()
        try:
            size = int(header[48:58].decode('ascii').strip())
        except ValueError:
            raise BadInput(f'{label}: damaged archive member header')
        data = blob[position + 60:position + 60 + size]
        position += 60 + size + (size & 1)
        if name == '//':
            long_names = data
        elif name.startswith('/') and name[1:].isdigit():
            member = c_string(long_names.replace(b'/\n', b'\0'), int(name[1:]))
            yield f'{label}({member})', data
        elif name not in ('/', '/SYM64/'):
            yield f'{label}({name.rstrip("/")})', data


def object_blobs(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, files in sorted(os.walk(path)):
                for name in sorted(f for f in files if f.endswith('.o')):
                    yield os.path.join(folder, name), read_bytes(os.path.join(folder, name))
            continue
        blob = read_bytes(path)
        if blob.startswith(b'!<arch>\n'):
            yield from archive_members(path, blob)
        else:
            yield path, blob


def read_bytes(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except OSError as error:
        raise BadInput(f'{path}: {error.strerror}')
