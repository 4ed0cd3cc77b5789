#!/usr/bin/env python3
"""Writes the built-in cabinet responses of the amp simulations.

Every response is synthesised from a small physical sketch of a speaker in
a box picked up by a microphone; nothing is measured. The result is a C++
source file with one record per response (see README.md).

    make_cabinet_responses.py [--guitar] OUTPUT.cpp      write the table
    make_cabinet_responses.py [--guitar] --check FILE    exit 1 unless FILE
                                                         is what a fresh
                                                         run writes

Without --guitar the bass amp's table is written, with it the guitar amp's.

Only the Python standard library is used and every step is deterministic.
"""

import math
import struct
import sys

RATE = 44100.0
TAPS = 1024
FADE = 128


# Second-order sections after the well-known audio-EQ recipes, run in
# double precision.
def peak(f, q, db):
    a = 10.0 ** (db / 40.0)
    w = 2.0 * math.pi * f / RATE
    al = math.sin(w) / (2.0 * q)
    c = math.cos(w)
    return (1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a)


def low_shelf(f, db):
    a = 10.0 ** (db / 40.0)
    w = 2.0 * math.pi * f / RATE
    c = math.cos(w)
    al = math.sin(w) / 2.0 * math.sqrt(2.0)
    sa = 2.0 * math.sqrt(a) * al
    return (a * ((a + 1) - (a - 1) * c + sa), 2 * a * ((a - 1) - (a + 1) * c),
            a * ((a + 1) - (a - 1) * c - sa), (a + 1) + (a - 1) * c + sa,
            -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - sa)


def high_pass(f, q):
    w = 2.0 * math.pi * f / RATE
    al = math.sin(w) / (2.0 * q)
    c = math.cos(w)
    return ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al)


def low_pass(f, q):
    w = 2.0 * math.pi * f / RATE
    al = math.sin(w) / (2.0 * q)
    c = math.cos(w)
    return ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al)


def run(section, x):
    b0, b1, b2, a0, a1, a2 = section
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = []
    x1 = x2 = y1 = y2 = 0.0
    for v in x:
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y.append(out)
    return y


def reflect(x, delay_ms, gain):
    """Adds a delayed, slightly dulled copy: a wall or the floor."""
    d = int(round(delay_ms * RATE / 1000.0))
    dull = run(low_pass(3500.0, 0.6), x)
    return [v + (gain * dull[n - d] if n >= d else 0.0) for n, v in enumerate(x)]


# Speakers: (resonance Hz, resonance Q, low roll-off Hz, cone break-up Hz,
# break-up dB, high roll-off Hz, box resonance Hz, box dB, back-wall ms,
# back-wall gain). A horn adds a peak high up (Hz, dB), 0 for none.
SPEAKERS = {
    "8x10 sealed":      (58.0, 1.1, 42.0, 2600.0, 5.0, 4800.0, 125.0, 3.0, 1.2, -0.30, 0.0, 0.0),
    "8x10 ported":      (50.0, 1.3, 36.0, 2200.0, 6.0, 4200.0, 95.0, 4.0, 1.5, -0.25, 0.0, 0.0),
    "15+10 horn":       (45.0, 0.9, 34.0, 1800.0, 3.0, 11000.0, 80.0, 2.5, 1.8, -0.20, 7500.0, 4.0),
    "15+2x10 horn":     (48.0, 1.0, 38.0, 2400.0, 4.0, 12000.0, 105.0, 3.0, 1.4, -0.25, 6800.0, 3.0),
    "15+2x10 horn b":   (52.0, 1.2, 40.0, 2000.0, 5.0, 9000.0, 110.0, 3.5, 1.0, -0.35, 6000.0, 2.0),
}

# Microphones: (proximity shelf Hz, dB, presence Hz, Q, dB, top roll-off Hz).
MICROPHONES = {
    1: (160.0, 4.0, 4500.0, 1.2, 5.0, 13000.0),   # dynamic
    2: (120.0, 1.0, 10000.0, 0.8, 2.5, 19000.0),  # condenser
}

# The records in stored order: (name, speaker slot, microphone, variant,
# speaker, onset in samples, floor-reflection ms). The onset is the
# microphone's distance to the cone.
RECORDS = [
    ("American 3+1way - 15+2x10 horn", 4, 2, 0, "15+2x10 horn", 8, 2.1),
    ("American 3+1way b - 15+2x10 horn, bright", 5, 2, 0, "15+2x10 horn b", 18, 2.6),
    ("American 3way - 15+10 horn", 3, 2, 0, "15+10 horn", 7, 2.0),
    ("American 3+1way b - 15+2x10 horn, bright", 5, 1, 0, "15+2x10 horn b", 17, 2.5),
    ("American 3+1way - 15+2x10 horn", 4, 1, 0, "15+2x10 horn", 25, 3.0),
    ("American 3way - 15+10 horn", 3, 1, 0, "15+10 horn", 8, 2.0),
    ("American 8x10 - sealed", 1, 1, 0, "8x10 sealed", 12, 2.3),
    ("American 8x10 b - ported", 2, 2, 0, "8x10 ported", 6, 1.9),
    ("American 8x10 - sealed", 1, 2, 0, "8x10 sealed", 8, 2.1),
    ("American 8x10 b - ported", 2, 1, 0, "8x10 ported", 8, 2.1),
]


def response(speaker, mic, floor_ms, speakers=SPEAKERS, off_center=False, taps=TAPS):
    fs, fq, low, brk, brk_db, high, box, box_db, wall_ms, wall, horn, horn_db = speakers[speaker]
    prox_f, prox_db, pres_f, pres_q, pres_db, top = MICROPHONES[mic]
    if off_center:
        # Away from the dust cap the cone's top end and the presence lift
        # fall off, and the proximity bass grows a little.
        pres_db -= 3.0
        top *= 0.55
        prox_db += 1.0
    x = [1.0] + [0.0] * (taps - 1)
    # Speaker: the cone's resonance on a second-order high-pass, a fourth
    # order below it, break-up peaks and the cone's fall above them.
    x = run(high_pass(fs, fq), x)
    x = run(high_pass(low, 0.7071), x)
    x = run(peak(brk, 2.0, brk_db), x)
    x = run(low_pass(high, 0.7071), x)
    x = run(low_pass(high * 1.15, 0.9), x)
    if horn > 0.0:
        x = run(peak(horn, 1.5, horn_db), x)
    # Cabinet: the box's air resonance and the wave off the back wall.
    x = run(peak(box, 4.0, box_db), x)
    x = reflect(x, wall_ms, wall)
    # Microphone: proximity bass, presence lift and its own top roll-off,
    # then the floor bounce that its position brings.
    x = run(low_shelf(prox_f, prox_db), x)
    x = run(peak(pres_f, pres_q, pres_db), x)
    x = run(low_pass(top, 0.7071), x)
    x = reflect(x, floor_ms, 0.3)
    # Peak 1.0 and a half-cosine fade so that the cut at 1024 taps is silent.
    top_value = max(abs(v) for v in x)
    x = [v / top_value for v in x]
    return fade_out(x)


def fade_out(x):
    for i in range(FADE):
        x[len(x) - FADE + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / FADE)
    return x


def as_float(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def literal(v):
    text = "%.9g" % as_float(v)
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def table(name, values):
    lines = ["const float %s[%d] = {" % (name, len(values))]
    for i in range(0, len(values), 6):
        lines.append("    " + ", ".join(literal(v) for v in values[i:i + 6]) + ",")
    lines.append("};")
    return lines


def bass_source():
    out = [
        "// Written by tools/cabinet-responses/make_cabinet_responses.py; do not edit.",
        "// Synthesised cabinet responses of the bass amp at 44100 Hz, peak 1.0.",
        "",
        '#include "dsp/cabinet_response_source.h"',
        "",
        "namespace {",
        "",
        "const float kDirect[1] = {1.0f};",
        "",
    ]
    for i, (_, _, mic, _, speaker, _, floor_ms) in enumerate(RECORDS):
        out += table("kBassCabinet%d" % (i + 1), response(speaker, mic, floor_ms)) + [""]
    out += ["}  // namespace", "",
            "const TCabinetResponseSource kBassCabinetSources[kBassCabinetSourceCount] = {",
            '    {"Direct Out", 6, 0, 0, 44100.0f, 1, 0, kDirect},']
    for i, (name, slot, mic, variant, _, onset, _) in enumerate(RECORDS):
        out.append('    {"%s", %d, %d, %d, 44100.0f, %d, %d, kBassCabinet%d},'
                   % (name, slot, mic, variant, TAPS, onset, i + 1))
    out += ["};", ""]
    return "\n".join(out)


# Guitar cabinets, in the layout of SPEAKERS: speakers of 10 to 15 inches
# with their resonance higher up and the cone's fall from about 5 kHz.
GUITAR_SPEAKERS = {
    "US 1x12 open back 2":    (95.0, 1.4, 70.0, 2400.0, 5.0, 5200.0, 160.0, 2.0, 0.6, -0.15, 0.0, 0.0),
    "2x12 open back":         (90.0, 1.3, 66.0, 2600.0, 6.0, 5000.0, 140.0, 2.5, 0.7, -0.18, 0.0, 0.0),
    "UK 4x12":                (80.0, 1.6, 60.0, 2100.0, 6.5, 4300.0, 110.0, 4.0, 1.1, -0.30, 0.0, 0.0),
    "4x12 closed modern":     (75.0, 1.5, 55.0, 2900.0, 7.0, 5600.0, 105.0, 4.5, 1.2, -0.32, 0.0, 0.0),
    "US 1x10 open back":      (110.0, 1.2, 85.0, 2800.0, 4.0, 6000.0, 190.0, 2.0, 0.5, -0.12, 0.0, 0.0),
    "UK 1x12":                (100.0, 1.3, 78.0, 3000.0, 5.0, 5800.0, 170.0, 2.5, 0.6, -0.15, 0.0, 0.0),
    "US 1x12 open back":      (92.0, 1.2, 70.0, 3200.0, 5.5, 6200.0, 150.0, 3.0, 0.8, -0.20, 0.0, 0.0),
    "US broad range":         (65.0, 1.1, 48.0, 1900.0, 4.0, 4500.0, 100.0, 2.5, 0.9, -0.18, 0.0, 0.0),
    "US 1x12 bass reflex":    (85.0, 1.5, 62.0, 2500.0, 6.0, 4900.0, 125.0, 3.5, 0.9, -0.25, 0.0, 0.0),
    "UK 2x12 closed":         (88.0, 1.0, 64.0, 2000.0, 3.0, 4600.0, 135.0, 3.0, 0.8, -0.22, 0.0, 0.0),
    "US 1x12 open back 3":    (92.0, 1.4, 68.0, 2300.0, 6.5, 5400.0, 145.0, 2.0, 0.7, -0.16, 0.0, 0.0),
    "UK 4x12 closed slanted": (78.0, 1.7, 58.0, 2000.0, 7.5, 4100.0, 108.0, 4.0, 1.1, -0.30, 3900.0, -3.0),
    "US 1x12 open back 1":    (96.0, 1.5, 72.0, 2700.0, 5.5, 6400.0, 165.0, 2.0, 0.6, -0.14, 0.0, 0.0),
    "UK 1x12 open back":      (105.0, 1.3, 80.0, 2900.0, 5.0, 5600.0, 180.0, 3.5, 0.6, -0.24, 0.0, 0.0),
    "UK 2x12 open back":      (76.0, 1.6, 57.0, 2400.0, 6.5, 4700.0, 112.0, 4.0, 1.0, -0.28, 0.0, 0.0),
}

# The speaker slots of the measured-style cabinets: (slot, cabinet, first
# or second set). Slots 1 and 2 are not in the amp's speaker menu.
GUITAR_SLOTS = [
    (1, "2x12 open back", 1), (2, "4x12 closed modern", 1), (3, "UK 4x12", 1),
    (4, "UK 1x12", 1), (5, "US 1x12 bass reflex", 1), (6, "US 1x12 open back 2", 1),
    (8, "US 1x12 open back", 1), (9, "US broad range", 1), (10, "US 1x12 open back 3", 1),
    (13, "UK 2x12 closed", 2), (14, "UK 4x12 closed slanted", 2), (15, "US 1x10 open back", 2),
    (16, "US 1x12 open back 1", 2), (17, "UK 1x12 open back", 2), (18, "UK 2x12 open back", 2),
]

# Records of the second set that end early, by record number in that set.
SHORT_RECORDS = {1: 710, 6: 791, 13: 794, 20: 932}

MIC_NAMES = {1: "dynamic", 2: "condenser"}
POSITION_NAMES = {1: "centered", 2: "off-center"}


def speaker_simulator():
    """A fixed speaker-simulator curve: band-limited, no room."""
    x = [1.0] + [0.0] * (TAPS - 1)
    x = run(high_pass(90.0, 0.7071), x)
    x = run(peak(2200.0, 1.0, 4.0), x)
    x = run(low_pass(4500.0, 0.7071), x)
    x = run(low_pass(5200.0, 0.9), x)
    top_value = max(abs(v) for v in x)
    return fade_out([v / top_value for v in x])


def guitar_records():
    """(name, slot, type, position, onset, taps) in stored order."""
    records = []
    counts = {1: 0, 2: 0}
    for slot, cabinet, group in GUITAR_SLOTS:
        for mic in (1, 2):
            for position in (1, 2):
                i = counts[group]
                counts[group] += 1
                if group == 1:
                    onset, length = 5 + (i * 7) % 17, TAPS
                else:
                    onset, length = 3 + (i * 3) % 10, SHORT_RECORDS.get(i, TAPS)
                floor_ms = 1.6 + 0.1 * (i % 7)
                taps = response(cabinet, mic, floor_ms, GUITAR_SPEAKERS, position == 2, length)
                name = "%s, %s, %s" % (cabinet, MIC_NAMES[mic], POSITION_NAMES[position])
                records.append((name, slot, mic, position, onset, taps))
        if slot == 6:
            records.append(("Analog simulation", 7, 0, 0, 10, speaker_simulator()))
        if slot == 10:
            records.append(("DI-Box", 11, 0, 0, 0, [1.0]))
            records.append(("DI-Box smoothed", 12, 0, 0, 0, [0.5, 0.5]))
    return records


def guitar_source():
    records = guitar_records()
    out = [
        "// Written by tools/cabinet-responses/make_cabinet_responses.py --guitar; do not edit.",
        "// Synthesised cabinet responses of the guitar amp at 44100 Hz.",
        "",
        '#include "dsp/cabinet_response_source.h"',
        "",
        "namespace {",
        "",
    ]
    for i, record in enumerate(records):
        out += table("kGuitarCabinet%d" % i, record[5]) + [""]
    out += ["}  // namespace", "",
            "const TCabinetResponseSource kGuitarCabinetSources[kGuitarCabinetSourceCount] = {"]
    for i, (name, slot, mic, position, onset, taps) in enumerate(records):
        out.append('    {"%s", %d, %d, %d, 44100.0f, %d, %d, kGuitarCabinet%d},'
                   % (name, slot, mic, position, len(taps), onset, i))
    out += ["};", ""]
    return "\n".join(out)


def main(argv):
    source = bass_source
    if len(argv) > 1 and argv[1] == "--guitar":
        source = guitar_source
        argv = argv[:1] + argv[2:]
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() != source():
                sys.stderr.write("%s differs from a fresh run of %s\n" % (argv[2], argv[0]))
                return 1
        return 0
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(source())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
