#!/usr/bin/env python3
"""Writes property lists with Python's plistlib, the reference writer the
foundation tests read: sample.plist (XML), sample.bplist (binary) and files
whose integers do not fit in 64 bits (big_int.plist, big_int.bplist).

usage: make_plist_fixtures.py <output folder>
"""
import datetime
import os
import plistlib
import sys

SAMPLE = {
    "string": "plain ASCII",
    "unicode": "Gr\u00fc\u00dfe \u2013 \u97f3 \U0001f3b5",
    "escaped": "<tag> & \"quotes\" 'apostrophes' ]]>",
    "empty string": "",
    "int small": 7,
    "int 255": 255,
    "int 256": 256,
    "int 65536": 65536,
    "int 2^32": 4294967296,
    "int negative": -1,
    "int min": -(2 ** 63),
    "int max": 2 ** 63 - 1,
    "real": 0.1,
    "real tiny negative": -2.5e-300,
    "real max": 1.7976931348623157e308,
    "true": True,
    "false": False,
    "date": datetime.datetime(2026, 12, 13, 7, 30, 15),
    "date 1970": datetime.datetime(1970, 1, 1, 0, 0, 0),
    "data": bytes(range(256)),
    "empty data": b"",
    "array": [1, "two", [3.5, {"four": 4}], []],
    "empty dict": {},
    "shared": ["same", "same", "same"],
}


def write(path, value, fmt):
    with open(path, "wb") as out:
        plistlib.dump(value, out, fmt=fmt, sort_keys=True)


def main():
    folder = sys.argv[1]
    write(os.path.join(folder, "sample.plist"), SAMPLE, plistlib.FMT_XML)
    write(os.path.join(folder, "sample.bplist"), SAMPLE, plistlib.FMT_BINARY)
    write(os.path.join(folder, "big_int.plist"), {"big": 2 ** 64 - 1}, plistlib.FMT_XML)
    write(os.path.join(folder, "big_int.bplist"), {"big": 2 ** 64 - 1}, plistlib.FMT_BINARY)


if __name__ == "__main__":
    main()
