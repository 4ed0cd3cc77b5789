#!/usr/bin/env bash
# Runs a whole process that renders without windows (a bounce, the demo
# render), with the dynamic loader listing every file it loads (at start and
# on dlopen), and fails when the process fails or loads a windowing library:
# the plug-in cache it links must not bring them in.
#
#   loads_no_window_library.sh [--nor LIBRARY_REGEX] PROGRAM [ARGUMENTS...]
# With --nor, a library whose file name matches the expression fails the
# process as well (the libraries it loads only when it needs them).
# In the arguments, "{output.wav}" stands for the file the process is to
# write and "{input.wav}" for a one-second 16-bit stereo WAVE file, both in
# a fresh folder.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/senvola-loader-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work/input.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as f:
    f.setnchannels(2)
    f.setsampwidth(2)
    f.setframerate(44100)
    frames = (int(8000 * math.sin(2 * math.pi * 440 * n / 44100)) for n in range(44100))
    f.writeframes(b"".join(struct.pack("<hh", s, s) for s in frames))
PY

also_not=
if [[ ${1:-} == --nor ]]; then
  also_not=$2
  shift 2
fi

command=()
for argument in "$@"; do
  case $argument in
    "{input.wav}") argument=$work/input.wav ;;
    "{output.wav}") argument=$work/output.wav ;;
  esac
  command+=("$argument")
done
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "${command[@]}" >/dev/null
[[ -s $work/output.wav ]] || { echo "the process wrote no output.wav" >&2; exit 1; }

loaded=$(cat "$work"/loader.*)
# The list is not empty: the C library is always among it.
grep -q 'file=libc\.so' <<<"$loaded" || { echo "the loader listed no files" >&2; exit 1; }
if grep -E 'file=[^ ]*lib(Qt6[A-Za-z]*|xcb[a-z-]*|X11|GL|EGL|fontconfig|freetype)\.so' <<<"$loaded" >&2; then
  echo "the process loaded a windowing library" >&2
  exit 1
fi
if [[ -n $also_not ]] && grep -E "file=[^ ]*($also_not)" <<<"$loaded" >&2; then
  echo "the process loaded a library it has no use for" >&2
  exit 1
fi
