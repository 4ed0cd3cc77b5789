#!/usr/bin/env python3
"""Writes and reads AppleDouble sidecars with resource forks, byte by byte,
so that the tests can check our file layer against an independent reading
of the formats.

  apple_double_fixture.py write <sidecar path>
      writes a sidecar like the ones other systems leave beside a Sound
      Designer II file: Finder info (type 'Sd2f', creator 'Sd2a', followed by
      extended attribute bytes, as some writers append) and a resource fork
      with three named 'STR ' resources and an unnamed 'ddRL' one.
  apple_double_fixture.py dump <sidecar path>
      prints the Finder type and creator, then one line per resource:
      type, id, attributes, name (hex) and data (hex).
"""
import struct
import sys

RESOURCES = [
    (b"STR ", 1000, b"sample-size", 0x00, b"\x012"),
    (b"STR ", 1001, b"sample-rate", 0x20, b"\x0544100"),
    (b"STR ", 1002, b"channels", 0x00, b"\x012"),
    (b"ddRL", -2, None, 0x00, bytes(range(40))),
]


def resource_fork(resources):
    types = []
    for res in resources:
        if res[0] not in types:
            types.append(res[0])
    data = b""
    names = b""
    refs = b""
    type_list = struct.pack(">H", (len(types) - 1) & 0xFFFF)
    ref_base = 2 + 8 * len(types)
    for rtype in types:
        mine = [r for r in resources if r[0] == rtype]
        type_list += struct.pack(">4sHH", rtype, len(mine) - 1, ref_base + len(refs))
        for _, rid, name, attrs, body in mine:
            name_offset = 0xFFFF
            if name is not None:
                name_offset = len(names)
                names += bytes([len(name)]) + name
            refs += struct.pack(">hHB", rid, name_offset, attrs)
            refs += len(data).to_bytes(3, "big") + b"\0\0\0\0"
            data += struct.pack(">I", len(body)) + body
    data_offset = 256
    map_offset = data_offset + len(data)
    name_list_offset = 28 + len(type_list) + len(refs)
    map_length = name_list_offset + len(names)
    header = struct.pack(">IIII", data_offset, map_offset, len(data), map_length)
    fork_map = header + struct.pack(">IHHHH", 0, 0, 0, 28, name_list_offset)
    fork_map += type_list + refs + names
    return header + bytes(256 - len(header)) + data + fork_map


def write(path):
    finder = b"Sd2fSd2a" + bytes(24) + b"ATTR" + bytes(60)
    fork = resource_fork(RESOURCES)
    entries = [(9, finder), (2, fork)]
    offset = 26 + 12 * len(entries)
    head = struct.pack(">II16sH", 0x00051607, 0x00020000, b"Mac OS X        ", len(entries))
    body = b""
    for entry_id, entry in entries:
        head += struct.pack(">III", entry_id, offset + len(body), len(entry))
        body += entry
    with open(path, "wb") as out:
        out.write(head + body)
    print("written")


def dump(path):
    with open(path, "rb") as f:
        raw = f.read()
    magic, version, _, count = struct.unpack_from(">II16sH", raw, 0)
    assert magic == 0x00051607 and version == 0x00020000
    entries = {}
    for i in range(count):
        entry_id, offset, length = struct.unpack_from(">III", raw, 26 + 12 * i)
        entries[entry_id] = raw[offset:offset + length]
    finder = entries.get(9, bytes(32))
    print(finder[0:4].hex(), finder[4:8].hex())
    fork = entries.get(2, b"")
    if not fork:
        return
    data_offset, map_offset, _, _ = struct.unpack_from(">IIII", fork, 0)
    type_list_offset, name_list_offset = struct.unpack_from(">HH", fork, map_offset + 24)
    type_list = map_offset + type_list_offset
    name_list = map_offset + name_list_offset
    type_count = (struct.unpack_from(">H", fork, type_list)[0] + 1) & 0xFFFF
    for t in range(type_count):
        rtype, count_less_one, ref_offset = struct.unpack_from(">4sHH", fork, type_list + 2 + 8 * t)
        for r in range(count_less_one + 1):
            at = type_list + ref_offset + 12 * r
            rid, name_offset, attrs = struct.unpack_from(">hHB", fork, at)
            data_at = data_offset + int.from_bytes(fork[at + 5:at + 8], "big")
            length = struct.unpack_from(">I", fork, data_at)[0]
            body = fork[data_at + 4:data_at + 4 + length]
            name = b""
            if name_offset != 0xFFFF:
                name_at = name_list + name_offset
                name = fork[name_at + 1:name_at + 1 + fork[name_at]]
            print(rtype.hex(), rid, attrs, name.hex() or "-", body.hex() or "-")


if __name__ == "__main__":
    {"write": write, "dump": dump}[sys.argv[1]](sys.argv[2])
