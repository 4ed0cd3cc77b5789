#!/usr/bin/env python3
"""Independent decoding of a Type 1 font file (text with a binary eexec
part, as the .t1 files of the URW base fonts are stored), for the font
tests:

    type1_fixture.py pfb <font.t1> <out.pfb>      wrap into binary segments
    type1_fixture.py decode <font.t1> <out.txt>   what the font holds

The decode output has one fact a line:
    eexec <hex of the first 32 decrypted bytes>
    charstrings <declared count>
    subrs <declared count>
    glyph <name> <sbx> <wx>            from each charstring's hsbw
"""
import re
import struct
import sys

R_EEXEC, R_CHARSTRING, C1, C2 = 55665, 4330, 52845, 22719


def decrypt(data, r):
    out = bytearray()
    for c in data:
        out.append(c ^ (r >> 8))
        r = ((c + r) * C1 + C2) & 0xFFFF
    return bytes(out)


def split(font):
    start = font.index(b"eexec") + len(b"eexec")
    while font[start:start + 1] in (b"\r", b"\n"):
        start += 1
    end = font.rindex(b"cleartomark")
    while font[end - 1:end] in b"0\r\n":
        end -= 1
    return font[:start], font[start:end], font[end:]


def pfb(source, target):
    text, binary, trailer = split(open(source, "rb").read())
    out = b""
    for kind, part in ((1, text), (2, binary), (1, trailer)):
        out += struct.pack("<BBI", 0x80, kind, len(part)) + part
    open(target, "wb").write(out + b"\x80\x03")


def numbers(charstring):
    """Operands up to the first command."""
    values, i = [], 0
    while i < len(charstring):
        v = charstring[i]
        if 32 <= v <= 246:
            values.append(v - 139)
            i += 1
        elif 247 <= v <= 250:
            values.append((v - 247) * 256 + charstring[i + 1] + 108)
            i += 2
        elif 251 <= v <= 254:
            values.append(-(v - 251) * 256 - charstring[i + 1] - 108)
            i += 2
        elif v == 255:
            values.append(struct.unpack(">i", charstring[i + 1:i + 5])[0])
            i += 5
        else:
            return v, values
    return None, values


def decode(source, target):
    _, binary, _ = split(open(source, "rb").read())
    private = decrypt(binary, R_EEXEC)
    lines = ["eexec " + private[:32].hex()]
    lines.append("charstrings " + re.search(rb"/CharStrings (\d+)", private).group(1).decode())
    lines.append("subrs " + re.search(rb"/Subrs (\d+)", private).group(1).decode())
    at = private.index(b"/CharStrings")
    pattern = re.compile(rb"/([A-Za-z0-9._]+) (\d+) (?:RD|-\|) ")
    while True:
        m = pattern.search(private, at)
        if not m:
            break
        length = int(m.group(2))
        body = private[m.end():m.end() + length]
        command, values = numbers(decrypt(body, R_CHARSTRING)[4:])
        if command == 13 and len(values) == 2:
            lines.append("glyph %s %d %d" % (m.group(1).decode(), values[0], values[1]))
        at = m.end() + length
    open(target, "w").write("\n".join(lines) + "\n")


if __name__ == "__main__":
    {"pfb": pfb, "decode": decode}[sys.argv[1]](*sys.argv[2:])
