#!/usr/bin/env bash
# Checks that the cache library exports only its own interface and the
# component and store layers it shares with its programs, and that none of
# the given programs has a second copy of those layers (whose state, the
# registry of installed units above all, must exist once in a process).
#
#   exports_only_its_own.sh LIBRARY PROGRAM...
set -euo pipefail

library=$1
shift

exported=$(nm -D --defined-only "$library" | awk '{print $3}' | c++filt)
[[ -n $exported ]] || { echo "$library exports nothing" >&2; exit 1; }
grep -q '^PLVCache::' <<<"$exported" || { echo "$library does not export the cache" >&2; exit 1; }
# Names that are neither the library's own nor of the shared layers (the
# library's classes also appear inside template instances of the standard
# library, which are its own too).
if grep -Ev 'PLV|Pluvex|dbgHandleAssert|platform::(audiounit|coredata)::' <<<"$exported" >&2; then
  echo "$library exports symbols of the libraries linked into it" >&2
  exit 1
fi

shared=$(nm -D --defined-only "$library" | awk '{print $3}' | sort -u)
for program in "$@"; do
  # Strong definitions only: inline functions may be in both and are merged.
  own=$(nm --defined-only "$program" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u)
  twice=$(comm -12 <(echo "$shared") <(echo "$own") | c++filt | grep 'platform::' || true)
  if [[ -n $twice ]]; then
    echo "$twice" >&2
    echo "$program has its own copy of the layers the library shares" >&2
    exit 1
  fi
done
