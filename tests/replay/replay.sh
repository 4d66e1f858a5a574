#!/bin/bash
# The long replay: the automatic player (TEST_AI) plays episode 1 from the
# main menu again and again, headless at the fixed step, once per seed for
# FRAMES frames and once for the first 18,000 (5 minutes of game time; only
# when FRAMES is more), the runs side by side. For each run it reports the episode completions, the
# lines naming an error, the peak resident memory and the episode's best
# time in the progress file, and fails on an error or a failed run.
#   tests/replay/replay.sh BUILD_DIR [FRAMES] [SEED...]
set -u
build=$(cd "$1" && pwd)
frames=${2:-108000}
shift $(($# < 2 ? $# : 2))
seeds=${*:-11 12}
lengths="18000 $frames"
[ "$frames" -gt 18000 ] || lengths=$frames
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A working folder whose configuration turns on the automatic player and the
# desktop analytics stub's lines.
workDir() {
    local d=$1 file
    mkdir -p "$d"
    for file in config default.config; do
        sed -e 's/"TEST_LOAD_RANDOM_WALK": true/"TEST_LOAD_RANDOM_WALK": false/' \
            -e 's/"TEST_AI": false/"TEST_AI": true/' \
            -e 's/"ENABLE_APSALAR_LOGS": false/"ENABLE_APSALAR_LOGS": true/' \
            -e 's/"ENABLE_TEST_LOGS": false/"ENABLE_TEST_LOGS": true/' \
            "$build/$file" > "$d/$file"
        grep -q '"TEST_AI": true' "$d/$file" && grep -q '"TEST_LOAD_RANDOM_WALK": false' "$d/$file" ||
            { echo "replay: cannot switch on TEST_AI in $build/$file" >&2; exit 1; }
    done
    ln -s "$(readlink -f "$build/resources")" "$d/resources"
    ln -s "$(readlink -f "$build/episodes")" "$d/episodes"
}

pids=""
for seed in $seeds; do
    for n in $lengths; do
        d=$dir/seed$seed-$n
        workDir "$d"
        (cd "$d" && /usr/bin/time -v "$build/nimbo-quiz" --headless --seed "$seed" --frames "$n" \
            > out.log 2> time.log) &
        pids="$pids $!"
    done
done
failed=0
for pid in $pids; do
    wait "$pid" || failed=1
done

for seed in $seeds; do
    for n in $lengths; do
        d=$dir/seed$seed-$n
        completions=$(grep -ac 'event called "pass_ep1_sc5"' "$d/out.log")
        errors=$(grep -aic 'error' "$d/out.log")
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$d/time.log")
        status=$(sed -n 's/.*Exit status: //p' "$d/time.log")
        best=$(grep -o '"bestTime": *[0-9.]*' "$d/gamestate.json" 2> /dev/null | head -n 1 |
            sed 's/.*: *//')
        echo "replay: seed $seed, $n frames: status $status, $completions completions," \
            "$errors error lines, peak RSS $((peak / 1024)) MB, best time ${best:-none} s"
        if [ "$errors" -ne 0 ]; then
            grep -ai 'error' "$d/out.log" | head -n 5 >&2
            failed=1
        fi
        [ "$status" = 0 ] || failed=1
    done
done
exit "$failed"
