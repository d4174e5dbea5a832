#!/usr/bin/env bash
# Side by side: the job of several builds on the same campaigns, the builds alternated in every
# round so that a busy machine weighs on each alike; medians of wall and CPU time, peak memory,
# the packing slip's size, and whether its text and the sticker sheet's match the first build's,
# `qpdf --check` and `--check-linearization` are clean, the fonts embedded and subset, and both
# files byte for byte the first build's (with SOURCE_DATE_EPOCH set, else they differ by dates).
#
# bench/job/compare.sh ROUNDS LABEL=JOB_BENCH [LABEL=JOB_BENCH ...]
#   JOB_BENCH: a job_bench binary; one saved with its bundle's data/ folder beside it runs
#   against that bundle's engine.
# Environment: STORES (default "1000 3000"), SHAPE (wide, named or marked; default wide), WORK (scratch
# folder, default a new one in /tmp).
set -euo pipefail

rounds=${1:?rounds}
shift
stores=${STORES:-"1000 3000"}
shape=${SHAPE:-wide}
work=${WORK:-$(mktemp -d /tmp/job_compare_XXXXXX)}
labels=()
binaries=()
for spec in "$@"; do
  labels+=("${spec%%=*}")
  binaries+=("${spec#*=}")
done

median() { sort -g | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

for n in $stores; do
  # Generated once, by the first build; every build reads the same files.
  "${binaries[0]}" --job "$work/c$n" "$n" "$shape" > /dev/null
  for ((r = 1; r <= rounds; r++)); do
    for i in "${!binaries[@]}"; do
      line=$("${binaries[$i]}" --job "$work/c$n" "$n" "$shape" | grep "^job ")
      echo "$n ${labels[$i]} $line" >> "$work/results"
      if [ "$r" = 1 ]; then
        pdf="$work/c$n/Campagne2025/duvivedor_campagne2025.pdf"
        stickers="$work/c$n/Campagne2025/stickers_campagne2025.pdf"
        cp "$pdf" "$work/slip_${n}_${labels[$i]}.pdf"
        cp "$stickers" "$work/stickers_${n}_${labels[$i]}.pdf"
        pdftotext "$pdf" "$work/text_${n}_${labels[$i]}.txt"
        pdftotext "$stickers" "$work/stickertext_${n}_${labels[$i]}.txt"
        { qpdf --check "$pdf"; qpdf --check-linearization "$pdf"; } > "$work/check_${n}_${labels[$i]}.txt" 2>&1 || true
        pdffonts "$pdf" > "$work/fonts_${n}_${labels[$i]}.txt" 2>&1 || true
      fi
    done
  done
done

printf '%-7s %-12s %9s %9s %9s %11s %6s %10s %s\n' stores build wall_s cpu_s peak_mb slip_bytes pages size_vs_1 "text/check/fonts/bytes"
for n in $stores; do
  first=${labels[0]}
  firstBytes=$(awk -v n="$n" -v l="$first" '$1==n && $2==l {print $16}' "$work/results" | head -1)
  for label in "${labels[@]}"; do
    rows=$(awk -v n="$n" -v l="$label" '$1==n && $2==l' "$work/results")
    wall=$(echo "$rows" | awk '{print $6}' | median)
    cpu=$(echo "$rows" | awk '{print $8}' | median)
    peak=$(echo "$rows" | awk '{print $10}' | median)
    bytes=$(echo "$rows" | awk '{print $16}' | head -1)
    pages=$(echo "$rows" | awk '{print $12}' | head -1)
    size=$(awk -v a="$bytes" -v b="$firstBytes" 'BEGIN {printf "%+.2f%%", (a - b) * 100 / b}')
    text=same
    cmp -s "$work/text_${n}_${first}.txt" "$work/text_${n}_${label}.txt" || text=DIFFERENT
    cmp -s "$work/stickertext_${n}_${first}.txt" "$work/stickertext_${n}_${label}.txt" || text=$text,STICKERS-DIFFERENT
    check=clean
    grep -q "No syntax or stream encoding errors found" "$work/check_${n}_${label}.txt" || check=ERRORS
    grep -q "no linearization errors" "$work/check_${n}_${label}.txt" || check=$check,LINEARIZATION
    same=bytes-equal
    { cmp -s "$work/slip_${n}_${first}.pdf" "$work/slip_${n}_${label}.pdf" &&
      cmp -s "$work/stickers_${n}_${first}.pdf" "$work/stickers_${n}_${label}.pdf"; } || same=bytes-differ
    fonts=subset
    awk 'NR > 2 && ($(NF-4) != "yes" || $(NF-3) != "yes")' "$work/fonts_${n}_${label}.txt" | grep -q . && fonts=NOT-EMBEDDED-SUBSET
    printf '%-7s %-12s %9.3f %9.3f %9.1f %11s %6s %10s %s\n' "$n" "$label" "$wall" "$cpu" "$peak" "$bytes" "$pages" "$size" "$text/$check/$fonts/$same"
  done
done
echo "raw figures: $work/results"
