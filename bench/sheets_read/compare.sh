#!/usr/bin/env bash
# Reads one workbook with the reader of each given build and with the peer, alternating them in
# every round, and prints per reader the medians of wall time (as the reader measures it), peak
# memory and page faults, with every round's time.
#
#   bench/sheets_read/compare.sh ROUNDS FILE NAME=PATH/sheets_read_bench ... [peer=DIR]
#
# FILE is a workbook the bench writes (`sheets_read_bench --write DIR`); peer=DIR names the folder
# the npm package "xlsx" is installed in (build/bench/sheets_read/peer after a bench run).
set -euo pipefail
rounds=$1 file=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=()
declare -A commands
for spec in "$@"; do
  name=${spec%%=*} path=$(realpath "${spec#*=}")
  names+=("$name")
  if [[ $name == peer ]]; then
    commands[$name]="node $here/read_with_peer.js $file $path"
  else
    commands[$name]="$path --read $file"
  fi
done
for ((round = 0; round < rounds; ++round)); do
  for name in "${names[@]}"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M %R" -o "$work/time" ${commands[$name]} >"$work/out"
    echo "$(cut -d' ' -f2 "$work/out") $(cat "$work/time")" >>"$work/$name"
  done
done
median() { sort -n | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for name in "${names[@]}"; do
  printf '%-8s %9.1f ms  peak %7.1f MiB  %7d faults   rounds: %s\n' "$name" \
    "$(cut -d' ' -f1 "$work/$name" | median)" \
    "$(cut -d' ' -f2 "$work/$name" | median | awk '{print $1 / 1024}')" \
    "$(cut -d' ' -f3 "$work/$name" | median)" "$(cut -d' ' -f1 "$work/$name" | tr '\n' ' ')"
done
