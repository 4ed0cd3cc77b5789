"""Copies of one function that differ only in their exception cleanups.

gcc drops the landing pad of a call, and its entry in the exception table,
once it knows the callee cannot throw. What it knows grows with what the
translation unit defined before: a unity unit, or another plain unit, can
emit an inline function with fewer cleanups than the plain unit did. At -O0
the landing pads sit together after the function's main path, which jumps
over them to the epilogue. Two copies mean the same when their main paths
and epilogues match (jumps over the pads shortened by the pads' size), and
the smaller copy's pads call nothing the larger copy's pads do not.

A pad may also need a callee-saved register, which changes the whole stack
frame. Such copies are matched by what they refer to, in order, on the main
path and in the epilogue: a changed call or pool constant still shows, an
immediate operand changed with them would not. The caller is told how many
copies were matched this way.
"""
from collections import Counter

# A table that names catch types has a type table; one that only cleans up has none.
OMITTED = 0xff
ULEB128 = 0x01
SHORT_JUMPS = set(range(0x70, 0x80)) | {0xeb}
NEAR_JUMP, TWO_BYTE, NEAR_CONDITIONAL = 0xe9, 0x0f, range(0x80, 0x90)


def uleb(data, position):
    value = shift = 0
    while position < len(data):
        byte = data[position]
        position += 1
        value |= (byte & 0x7f) << shift
        shift += 7
        if byte < 0x80:
            return value, position
    raise ValueError('truncated number')


def landing_pads(table):
    """The landing pad offsets an exception table gives its function, or None if it is not gcc's form."""
    try:
        if len(table) < 3 or table[0] != OMITTED:
            return None
        position = 2
        if table[1] != OMITTED:
            _, position = uleb(table, position)
        if table[position] != ULEB128:
            return None
        length, position = uleb(table, position + 1)
        end, pads = position + length, set()
        while position < end:
            for field in range(4):
                value, position = uleb(table, position)
                if field == 2 and value:
                    pads.add(value)
        return tuple(sorted(pads))
    except (ValueError, IndexError):
        return None


def catches_nothing(table):
    """A table without a type table only runs cleanups: what they call is compared with the code."""
    return len(table) >= 2 and table[0] == OMITTED and table[1] == OMITTED


def equivalent(one, other):
    """How two normalized copies of a function match: 'same', 'cleanups', 'references' or None."""
    if one == other:
        return 'same'
    larger, smaller = (one, other) if len(one.body) >= len(other.body) else (other, one)
    if larger.align != smaller.align or not larger.pads or isinstance(larger.body, tuple):
        return None
    big = zone(larger)
    small = zone(smaller, big[0] if big else None)
    if big is None or small is None or zone_targets(smaller, small) - zone_targets(larger, big):
        return None
    if big[0] == small[0] and same_apart_from_pads(larger, smaller, big, small):
        return 'cleanups'
    if targets_outside(larger, big) == targets_outside(smaller, small):
        return 'references'
    return None


def same_apart_from_pads(larger, smaller, big, small):
    start, delta = big[0], (big[1] - big[0]) - (small[1] - small[0])
    return (same_but_jumps(larger.body[:start], smaller.body[:start], delta) and
            larger.body[big[1]:] == smaller.body[small[1]:] and
            references(larger, 0, start) == references(smaller, 0, start) and
            references(larger, big[1], None) == references(smaller, small[1], None))


def targets_outside(copy, span):
    return [(kind, target) for offset, kind, target in copy.references if not span[0] <= offset < span[1]]


def zone(copy, start_without_pads=None):
    """(start, end) of the landing pads: from the first pad to the last call of _Unwind_Resume."""
    if not copy.pads:  # an empty zone where the other copy's pads start
        return (start_without_pads, start_without_pads) if start_without_pads is not None else None
    start = copy.pads[0]
    resumes = [offset + 4 for offset, _, target in copy.references
               if offset >= start and target[:2] == ('symbol', '_Unwind_Resume')]
    return (start, max(resumes)) if resumes else None


def references(copy, start, end):
    return [(offset - start, kind, target) for offset, kind, target in copy.references
            if offset >= start and (end is None or offset < end)]


def zone_targets(copy, span):
    return Counter(target for offset, _, target in copy.references if span[0] <= offset < span[1])


def same_but_jumps(one, other, delta):
    """Equal bytes, but for jump displacements that differ by delta: jumps over the landing pads."""
    if len(one) != len(other):
        return False
    position = 0
    while position < len(one):
        if one[position] == other[position]:
            position += 1
            continue
        width = jump_displacement(one, other, position, delta)
        if width is None:
            return False
        position += width
    return True


def jump_displacement(one, other, position, delta):
    """How many bytes from position form a jump displacement that differs by delta, or None."""
    if position >= 1 and one[position - 1] in SHORT_JUMPS and (one[position] - other[position]) & 0xff == delta & 0xff:
        return 1
    for start in range(position, max(position - 4, 0), -1):
        near = start >= 1 and one[start - 1] == NEAR_JUMP
        conditional = start >= 2 and one[start - 2] == TWO_BYTE and one[start - 1] in NEAR_CONDITIONAL
        if (near or conditional) and start + 4 <= len(one):
            shift = (int.from_bytes(one[start:start + 4], 'little', signed=True) -
                     int.from_bytes(other[start:start + 4], 'little', signed=True))
            if shift == delta:
                return start + 4 - position
    return None
