#!/usr/bin/env bash
# Runs a whole process that renders to a WAVE file, with the dynamic loader
# listing every file it loads (at start and on dlopen), and fails when the
# process fails or loads any file of the media library.
#
#   loads_no_media_library.sh PROGRAM [ARGUMENTS...] OUTPUT_NAME
# OUTPUT_NAME is made inside a fresh folder and passed as the last argument.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/senvola-loader-XXXXXX")
trap 'rm -rf "$work"' EXIT

output_name=${*: -1}
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "${@:1:$#-1}" "$work/$output_name" >/dev/null
[[ -s $work/$output_name ]] || { echo "the process wrote no $output_name" >&2; exit 1; }

loaded=$(cat "$work"/loader.*)
# The list is not empty: the C library is always among it.
grep -q 'file=libc\.so' <<<"$loaded" || { echo "the loader listed no files" >&2; exit 1; }
if grep -E 'file=lib(avformat|avcodec|avutil|swresample)\.so' <<<"$loaded" >&2; then
  echo "the process loaded the media library" >&2
  exit 1
fi
