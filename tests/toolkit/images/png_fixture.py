#!/usr/bin/env python3
"""PNG fixtures for the image codec tests, written with zlib and struct only.

  png_fixture.py make DIR      writes NAME.png and, for each decodable one,
                               NAME.argb: the expected 8-bit ARGB decoding
                               (width and height as 32-bit little-endian
                               words, then alpha, red, green, blue per pixel)
  png_fixture.py decode PNG OUT  decodes an 8-bit grey or RGBA PNG (every
                               filter) into the same .argb form, plus the
                               colour type as a third word
"""
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    bits, out, acc, n = depth, bytearray(), 0, 0
    for s in samples:
        acc = (acc << bits) | s
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def filter_row(kind, row, prior, bpp):
    out = bytearray()
    for i, v in enumerate(row):
        left = row[i - bpp] if i >= bpp else 0
        up = prior[i] if prior else 0
        out.append((v - (left if kind == 1 else up if kind == 2 else 0)) & 0xFF)
    return bytes([kind]) + bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, depth, colour, rows, extra=b"", filters=(0,), interlace=False):
    """rows: a list of rows, each a list of samples (channels interleaved)."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bpp = max(1, channels * depth // 8)
    raw = bytearray()
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for x0, y0, dx, dy in passes:
        prior = None
        for y in range(y0, height, dy):
            samples = []
            for x in range(x0, width, dx):
                samples += rows[y][x * channels:(x + 1) * channels]
            if not samples:
                continue
            packed = pack_row(samples, depth)
            raw += filter_row(filters[y % len(filters)], packed, prior, bpp)
            prior = packed
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(bytes(raw))) +
            chunk(b"IEND", b""))


def argb(width, height, pixels, colour_type=None):
    head = struct.pack("<II", width, height)
    if colour_type is not None:
        head += struct.pack("<I", colour_type)
    return head + bytes(b for p in pixels for b in p)


def expand(value, depth):
    return value >> 8 if depth == 16 else value * 255 // ((1 << depth) - 1)


def cases():
    w, h = 5, 3
    out = {}
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        rows = [[(x * 7 + y * 3) % (top + 1) for x in range(w)] for y in range(h)]
        pixels = [(255, expand(v, depth), expand(v, depth), expand(v, depth)) for r in rows for v in r]
        out["grey%d" % depth] = (png(w, h, depth, 0, rows), argb(w, h, pixels))
    rows = [[(x * 40 + y) % 256 for x in range(w)] for y in range(h)]
    key = rows[1][2]
    pixels = [(0 if v == key else 255, v, v, v) for r in rows for v in r]
    out["grey8_trns"] = (png(w, h, 8, 0, rows, chunk(b"tRNS", struct.pack(">H", key))), argb(w, h, pixels))
    for depth in (8, 16):
        top = (1 << depth) - 1
        rows = [[(x * 9001 + y * 613 + c * 7777) % (top + 1) for x in range(w) for c in range(3)] for y in range(h)]
        pixels = [(255,) + tuple(expand(v, depth) for v in r[3 * x:3 * x + 3]) for r in rows for x in range(w)]
        out["rgb%d" % depth] = (png(w, h, depth, 2, rows), argb(w, h, pixels))
        rows = [[(x * 9001 + y * 613 + c * 7777) % (top + 1) for x in range(w) for c in range(2)] for y in range(h)]
        pixels = [(expand(r[2 * x + 1], depth),) + (expand(r[2 * x], depth),) * 3 for r in rows for x in range(w)]
        out["grey_alpha%d" % depth] = (png(w, h, depth, 4, rows), argb(w, h, pixels))
        rows = [[(x * 9001 + y * 613 + c * 7777) % (top + 1) for x in range(w) for c in range(4)] for y in range(h)]
        pixels = [(expand(r[4 * x + 3], depth),) + tuple(expand(v, depth) for v in r[4 * x:4 * x + 3])
                  for r in rows for x in range(w)]
        out["rgba%d" % depth] = (png(w, h, depth, 6, rows, filters=(0, 1, 2)), argb(w, h, pixels))
    rows = [[(x * 50 + c * 90 + y) % 256 for x in range(w) for c in range(3)] for y in range(h)]
    key = rows[2][3:6]
    pixels = [((0 if r[3 * x:3 * x + 3] == key else 255),) + tuple(r[3 * x:3 * x + 3]) for r in rows for x in range(w)]
    out["rgb8_trns"] = (png(w, h, 8, 2, rows, chunk(b"tRNS", struct.pack(">HHH", *key))), argb(w, h, pixels))
    for depth in (1, 2, 4, 8):
        count = min(1 << depth, 6)
        palette = [(i * 40, 255 - i * 30, i * i * 7) for i in range(count)]
        alphas = [0, 128][:count]
        rows = [[(x + y) % count for x in range(w)] for y in range(h)]
        pixels = [((alphas[v] if v < len(alphas) else 255),) + palette[v] for r in rows for v in r]
        extra = chunk(b"PLTE", bytes(b for c in palette for b in c)) + chunk(b"tRNS", bytes(alphas))
        out["palette%d" % depth] = (png(w, h, depth, 3, rows, extra), argb(w, h, pixels))
    iw, ih = 11, 9
    rows = [[(x * 23 + y * 11 + c * 5) % 256 for x in range(iw) for c in range(4)] for y in range(ih)]
    pixels = [(r[4 * x + 3], r[4 * x], r[4 * x + 1], r[4 * x + 2]) for r in rows for x in range(iw)]
    out["rgba8_interlaced"] = (png(iw, ih, 8, 6, rows, interlace=True), argb(iw, ih, pixels))

    # 2 x 2 tiles of 10 x 10 framed by cyan lines, and the same without the cyan corner.
    def grid(corner):
        rows = []
        for y in range(23):
            row = []
            for x in range(23):
                row += [0, 255, 255, 255] if x in (0, 11, 22) or y in (0, 11, 22) else [x * 10, y * 10, 7, 255]
            rows.append(row)
        if not corner:
            rows[0][0:4] = [1, 2, 3, 255]
        return png(23, 23, 8, 6, rows)
    out["tiles"] = (grid(True), None)
    out["tiles_no_corner"] = (grid(False), None)

    good = out["rgb8"][0]
    idat = good.index(b"IDAT")
    damaged = bytearray(good)
    damaged[idat + 6] ^= 0x55  # data changed, checksum not
    out["damaged_crc"] = (bytes(damaged), None)
    out["damaged_truncated"] = (good[:idat + 10], None)
    short = zlib.compress(bytes(w * 3 + 1))  # one row where three are due
    out["damaged_short_data"] = (good[:idat - 4] + chunk(b"IDAT", short) + chunk(b"IEND", b""), None)
    ihdr = struct.pack(">IIBBBBB", 40000, 40000, 8, 6, 0, 0, 0)
    out["damaged_huge"] = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IEND", b""), None)
    ihdr = struct.pack(">IIBBBBB", 2, 2, 8, 5, 0, 0, 0)
    out["damaged_colour_type"] = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IEND", b""), None)
    out["damaged_signature"] = (b"\x89PNX" + good[4:], None)
    return out


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = ihdr
    assert depth == 8 and interlace == 0 and colour in (0, 6)
    bpp = 1 if colour == 0 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    prior = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) & 0xFF
        for x in range(width):
            if colour == 0:
                pixels.append((255, line[x], line[x], line[x]))
            else:
                r, g, b, a = line[4 * x:4 * x + 4]
                pixels.append((a, r, g, b))
        prior = line
    return argb(width, height, pixels, colour)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        for name, (data, expected) in cases().items():
            with open("%s/%s.png" % (sys.argv[2], name), "wb") as f:
                f.write(data)
            if expected is not None:
                with open("%s/%s.argb" % (sys.argv[2], name), "wb") as f:
                    f.write(expected)
    else:
        with open(sys.argv[2], "rb") as f:
            result = decode(f.read())
        with open(sys.argv[3], "wb") as f:
            f.write(result)
