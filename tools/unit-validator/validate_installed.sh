#!/usr/bin/env bash
# Runs the validation tool over every installed plug-in with audio, each in a
# process of its own as the cache runs it, and prints one line per plug-in:
# PASSED or the tool's reason, the seconds it took, the URI and the name.
# The last line gives the count of each verdict and the total time.
#
# usage: validate_installed.sh BUILD_DIR [JOBS]
# LV2_PATH chooses the plug-ins (default: the system's).
set -uo pipefail
build=${1:?usage: validate_installed.sh BUILD_DIR [JOBS]}
jobs=${2:-1}
validator="$build/tools/senvola-unit-validator"
lister="$build/tools/senvola-list-units"
export LV2_PATH=${LV2_PATH:-/usr/lib/lv2}
# As the cache runs the tool: fresh and freed heap memory is filled, so that
# a plug-in that reads memory it never wrote fails every time.
export MALLOC_PERTURB_=128

check_one() {
  local bundle=$1 uri=$2 name=$3 started ended output verdict
  started=$(date +%s.%N)
  # Zero codes match any unit: the folder and URI name the one to check.
  output=$(SENVOLA_UNIT_BUNDLE="$bundle" SENVOLA_UNIT_URI="$uri" timeout 900 \
           "$validator" -q -v 00000000 00000000 00000000 2>&1)
  local status=$?
  ended=$(date +%s.%N)
  case $status in
    0) verdict=PASSED ;;
    124) verdict="TIMED OUT" ;;
    *) verdict=$(printf '%s\n' "$output" | grep -m1 '^FAILED\|^cannot' || true)
       [ -n "$verdict" ] || verdict="ended with status $status" ;;
  esac
  printf '%s\t%.2f\t%s\t%s\n' "$verdict" "$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')" "$uri" "$name"
}
export -f check_one
export validator

results=$(mktemp)
trap 'rm -f "$results"' EXIT
all_started=$(date +%s.%N)
"$lister" | tr '\t\n' '\0\0' | xargs -0 -n 3 -P "$jobs" bash -c 'check_one "$0" "$1" "$2"' | sort -t $'\t' -k3 > "$results"
all_ended=$(date +%s.%N)
cat "$results"
awk -F'\t' -v wall="$(awk -v a="$all_started" -v b="$all_ended" 'BEGIN { print b - a }')" '
  { n++; sum += $2; if ($1 == "PASSED") passed++; else refused++ }
  END { printf "%d plug-ins: %d passed, %d refused; %.1f s in the tool, %.1f s wall\n", n, passed, refused, sum, wall }' \
  "$results"
