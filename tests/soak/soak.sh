#!/bin/bash
# The progress store's crash soak: starts the saving program, kills it with
# SIGKILL at a random moment, and checks that the store then loads the saved
# state with at least the passes the program last reported saved.
#   tests/soak/soak.sh SOAK_BINARY [KILLS] [SEED]
set -u
binary=$1
kills=${2:-500}
RANDOM=${3:-13}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
loads=0
losses=0
for ((i = 1; i <= kills; i++)); do
    "$binary" save "$dir/docs" > "$dir/reported" 2> /dev/null &
    pid=$!
    # 5 to 120 ms: often in the middle of a write, a sync or a rename.
    sleep "0.$(printf '%03d' $((RANDOM % 116 + 5)))"
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    reported=$(tail -n 1 "$dir/reported" 2> /dev/null)
    reported=${reported:-0}
    if found=$("$binary" check "$dir/docs" "$reported" 2> "$dir/check.log"); then
        loads=$((loads + 1))
    else
        losses=$((losses + 1))
        echo "kill $i: reported $reported saved, loaded ${found:-nothing}" >&2
        sed 's/^/    /' "$dir/check.log" >&2
    fi
done
echo "soak: $kills kills, $loads loads, $losses losses (last save held ${found:-0} passes)"
[ "$losses" -eq 0 ]
