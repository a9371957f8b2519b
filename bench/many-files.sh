#!/usr/bin/env bash
# Times a card of 100,000 small photos (20 KB each, made once by bench/make-corpus.sh into
# WORK/card) imported by lumicrate-cli against cp -a of the same card, both timed to the data
# being on disk, ROUNDS times in turn; prints each round, the medians with their spread, the ratio
# and peak memory.
# As root each command writes to a new ext4 file system of its own; otherwise into folders
# beside the card, removed before each command.
#   [ROUNDS=3] [FILES=100000] bench/many-files.sh WORK [BUILD]   (WORK is kept between
#   invocations, since making the card takes a while)
set -euo pipefail
mkdir -p "${1:?usage: bench/many-files.sh WORK [BUILD]}"
. "$(dirname "$0")/lib.sh"
bench_private_mounts "$@"
bench_start 8 many "$@"

files=${FILES:-100000}
card=$corpus/card
if [[ ! -d $card || $(find "$card" -type f | wc -l) != "$files" ]]; then
  rm -rf "$card"
  "$(dirname "$0")/make-corpus.sh" "$card" "$files" 20 >/dev/null
fi
find "$card" -type f -exec cat {} + >/dev/null

fresh_fs=0
if [[ $(id -u) == 0 ]] && command -v mkfs.ext4 >/dev/null && command -v losetup >/dev/null; then
  fresh_fs=1
fi
output=$work/output
trap 'bench_unmount "$output"' EXIT

# Prints "seconds peak-KiB" for one command that writes into dest.
measure() {
  local command=$1 dest=$2
  /usr/bin/time -f '%e %M' sh -c "{ $command; } >/dev/null 2>&1; sync -f '$dest'" 2>&1 | tail -1
}

rounds=${ROUNDS:-3}
tools=(lumicrate cp)
declare -A seconds peak
for ((round = 1; round <= rounds; round++)); do
  # Each goes first in every other round, so neither always finds the disk busier.
  order=("${tools[@]}")
  ((round % 2 == 0)) && order=(cp lumicrate)
  for tool in "${order[@]}"; do
    if ((fresh_fs)); then
      bench_fresh_fs "$work/output.img" "$output" "$(($(du -sm "$card" | cut -f1) * 3 + 512))"
    else
      rm -rf "$output"
      mkdir -p "$output"
    fi
    dest=$output/$tool
    mkdir "$dest"
    sync
    case $tool in
      lumicrate) command="'$cli' import '$card' --output '$dest'" ;;
      cp) command="cp -a '$card/.' '$dest/'" ;;
    esac
    read -r seconds[$tool,$round] peak[$tool,$round] < <(measure "$command" "$dest")
  done
done

echo "card: $files photos, $(du -sh "$card" | cut -f1); $rounds rounds" \
  "$( ((fresh_fs)) && echo "each into a new ext4 file system (direct-I/O loop device)")"
printf '%-10s %s %8s %12s %8s %9s\n' tool "$(for ((r = 1; r <= rounds; r++)); do printf '%7s ' "round$r"; done)" \
  median spread "vs cp" "peak MiB"
bench_medians "$rounds" "${tools[@]}"
for tool in "${tools[@]}"; do
  bench_rounds "$tool" "$rounds"
  printf '%-10s %s %8.2f %12s %7.2fx %9.1f\n' "$tool" "${times[*]}" "$median" "$spread" \
    "$(echo "$median / ${medians[cp]}" | bc -l)" "$peak_mib"
done
