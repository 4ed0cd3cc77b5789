#!/usr/bin/env bash
# Whole-process figures, each printed beside its peer:
#   - bounces of 120 s and 600 s of 16-bit stereo (gain -3 dB, a 1 s fade-in,
#     a 2 s fade-out) without dither and with POW-r 3, beside sox doing the
#     same gain and fades (its automatic dither off, or "dither -s");
#   - the demo render on its own (it plays two seconds in real time);
#   - the in-process benchmarks of the overview of a 74-minute file and of
#     its read path over an hour, each beside cat of the same file.
# The two commands of a pair run in turn, A B A B ..., after one warm-up run
# of each, so that a drift of the machine's speed touches both; medians are
# quoted, and the ratio is taken pair by pair. Times and peak memory come
# from /usr/bin/time.
#
#   bench/run_whole_process.sh [BUILD_FOLDER] [RUNS]
#
# The build folder (default: build) must hold senvola-bounce-bench,
# senvola-demo-render and app_document_bench (the benchmarks are built on
# demand: cmake --build build --target benchmarks).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
bounce=$build/bench/senvola-bounce-bench
demo=$build/tools/senvola-demo-render
document_bench=$build/bench/app/document/app_document_bench
for tool in "$bounce" "$demo" "$document_bench" /usr/bin/time; do
  [[ -x $tool ]] || { echo "missing: $tool" >&2; exit 1; }
done
command -v sox >/dev/null || { echo "missing: sox" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/senvola-whole-process-XXXXXX")
trap 'rm -rf "$work"' EXIT

for seconds in 120 600; do
  sox -n -r 44100 -b 16 -c 2 "$work/in$seconds.wav" synth "$seconds" sine 440 sine 660 gain -8
done

# Runs one command (a string run by bash with exec, so that the figures are
# the command's own) and appends "wall user sys maxrss_kb" to a file.
measure() {
  local figures=$1 command=$2
  if ! /usr/bin/time -f "%e %U %S %M" -a -o "$figures" bash -c "exec $command" >/dev/null 2>"$work/last-error"; then
    echo "failed: $command" >&2
    cat "$work/last-error" >&2
    exit 1
  fi
}

# Medians of each figure of A and B, and the median of the ratios B/A pair
# by pair (for times: how many times faster A is).
summarise() {
  python3 - "$@" <<'EOF'
import statistics, sys
title, a_name, a_file, b_name, b_file = sys.argv[1:6]
def rows(path):
    out = []
    for line in open(path):
        wall, user, system, rss = line.split()[-4:]
        out.append((float(wall), float(user) + float(system), int(rss) / 1024.0))
    return out[1:]  # the warm-up run is not counted
a, b = rows(a_file), rows(b_file)
print(f"\n{title}  ({len(a)} runs each, medians)")
print(f"  {'':26}{'wall s':>10}{'cpu s':>10}{'peak MiB':>10}")
for name, r in ((a_name, a), (b_name, b)):
    print(f"  {name:26}" + "".join(f"{statistics.median(x[i] for x in r):10.3f}" for i in range(3)))
ratios = [statistics.median(y[i] / x[i] for x, y in zip(a, b) if x[i] > 0) for i in range(2)]
print(f"  {b_name + ' / ' + a_name:26}{ratios[0]:10.2f}{ratios[1]:10.2f}")
EOF
}

summarise_alone() {
  python3 - "$@" <<'EOF'
import statistics, sys
title, path = sys.argv[1:3]
r = []
for line in list(open(path))[1:]:
    wall, user, system, rss = line.split()[-4:]
    r.append((float(wall), float(user) + float(system), int(rss) / 1024.0))
print(f"\n{title}  ({len(r)} runs, medians)")
print(f"  {'':26}{'wall s':>10}{'cpu s':>10}{'peak MiB':>10}")
print(f"  {'demo render':26}" + "".join(f"{statistics.median(x[i] for x in r):10.3f}" for i in range(3)))
EOF
}

# Pairs A and B in turn: one warm-up of each, then `runs` counted pairs.
pair() {
  local title=$1 a_name=$2 a_command=$3 b_name=$4 b_command=$5
  local a_file=$work/a.$RANDOM b_file=$work/b.$RANDOM
  for ((i = 0; i <= runs; ++i)); do
    measure "$a_file" "$a_command"
    measure "$b_file" "$b_command"
  done
  summarise "$title" "$a_name" "$a_file" "$b_name" "$b_file"
}

echo "Whole-process bounces (gain -3 dB, fades 1 s in and 2 s out, 16-bit WAVE)"
for seconds in 120 600; do
  in=$work/in$seconds.wav
  pair "$seconds s, no dither" \
    senvola "$bounce $in $work/senvola.wav -3 1 2 0" \
    sox "sox -D $in -b 16 $work/sox.wav gain -3 fade t 1 0 2"
  pair "$seconds s, dither (POW-r 3 / sox dither -s)" \
    senvola "$bounce $in $work/senvola.wav -3 1 2 3" \
    sox "sox $in -b 16 $work/sox.wav gain -3 fade t 1 0 2 dither -s"
done

demo_file=$work/demo.$RANDOM
for ((i = 0; i <= runs; ++i)); do measure "$demo_file" "$demo $work/demo.wav"; done
summarise_alone "Demo render" "$demo_file"

echo
echo "In-process: the overview of 74 minutes and the read path over an hour, beside cat"
(cd "$work" && "$document_bench" --benchmark_filter='Overview|Cat|ReadPath' 2>/dev/null | grep -E '^BM_')
