#!/usr/bin/env bash
# Times an import from a memory card that nothing has read yet, at the card's own speed: the
# corpus goes onto a loop-mounted ext4 image whose reads are throttled to MB_PER_S MiB/s (90 by
# default, as a UHS-I card reads; 250 for UHS-II), the page cache is dropped before every
# command, and every command writes into a new ext4 file system of its own. Each round times, in
# a rotated order, reading every file once (cat), cp -a followed by sync, and lumicrate-cli
# import (which flushes itself); printed are each round, the medians with their spread, the
# ratios, peak memory, and what each read from the card in the last round (MiB and requests).
#   [ROUNDS=5] bench/card.sh CORPUS [MB_PER_S [BUILD]]   (images go beside CORPUS)
# Needs root: for the loop devices, the read throttle (cgroup v2 io.max, or cgroup v1
# blkio.throttle.read_bps_device where v2 has no io controller) and dropping the page cache.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
if (($# >= 1)) && [[ $(id -u) != 0 ]]; then
  echo "bench/card.sh needs root: it loop-mounts the card, throttles its reads and drops the page cache" >&2
  exit 1
fi
bench_private_mounts "$@"
bench_start 11 card ${1+"$1"} ${3+"$3"}
mb_per_s=${2:-90}
rounds=${ROUNDS:-5}

card=$work/card output=$work/output
group=
cleanup() {
  bench_unmount "$output"
  bench_unmount "$card"
  [[ -n $group ]] && rmdir "$group" 2>/dev/null
  return 0
}
trap cleanup EXIT

# The card: the corpus copied onto an image of its own, mounted read-only as a camera card is
# read. Its loop device reads the image with direct I/O, so only the throttle and the host's disk
# set its speed, and dropping the page cache makes it cold.
card_mb=$(($(du -sm "$corpus" | cut -f1) * 5 / 4 + 64))
bench_fresh_fs "$work/card.img" "$card" "$card_mb"
cp -a "$corpus/." "$card/"
umount "$card"
card_device=$(losetup -j "$work/card.img" | cut -d: -f1)
mount -o ro "$card_device" "$card"

# A group whose reads from the card are throttled; every command runs inside it.
device_numbers=$(lsblk -dno MAJ:MIN "$card_device" | tr -d ' ')
bytes_per_s=$((mb_per_s * 1024 * 1024))
v2=$(findmnt -rno TARGET -t cgroup2 | head -1)
if [[ -n $v2 && -r $v2/cgroup.controllers && " $(cat "$v2/cgroup.controllers") " == *" io "* ]]; then
  group=$v2/lumicrate-card-$$
  grep -qw io "$v2/cgroup.subtree_control" || echo +io >"$v2/cgroup.subtree_control"
  mkdir "$group"
  echo "$device_numbers rbps=$bytes_per_s" >"$group/io.max"
else
  v1=$(findmnt -rno TARGET -t cgroup -O blkio | head -1)
  if [[ -z $v1 ]]; then
    echo "bench/card.sh: neither cgroup v2's io controller nor cgroup v1's blkio is mounted" >&2
    exit 1
  fi
  group=$v1/lumicrate-card-$$
  mkdir "$group"
  echo "$device_numbers $bytes_per_s" >"$group/blkio.throttle.read_bps_device"
fi

# Prints "bytes requests" read from the card by the group so far.
card_reads() {
  if [[ -f $group/io.stat ]]; then
    awk -v d="$device_numbers" '$1 == d {for (i = 2; i <= NF; i++) {split($i, f, "="); v[f[1]] = f[2]}}
      END {print v["rbytes"] + 0, v["rios"] + 0}' "$group/io.stat"
  else
    echo "$(awk -v d="$device_numbers" '$1 == d && $2 == "Read" {print $3}' "$group/blkio.throttle.io_service_bytes")" \
      "$(awk -v d="$device_numbers" '$1 == d && $2 == "Read" {print $3}' "$group/blkio.throttle.io_serviced")" |
      awk '{print $1 + 0, $2 + 0}'
  fi
}

# Prints "seconds peak-KiB" for one command started cold, inside the throttled group, and timed
# to its output being on disk.
measure() {
  local command=$1 dest=$2
  sync
  echo 3 >/proc/sys/vm/drop_caches
  /usr/bin/time -f '%e %M' sh -c "echo \$\$ >'$group/cgroup.procs' && { $command; } >/dev/null 2>&1; sync -f '$dest'" \
    2>&1 | tail -1
}

tools=(cat cp lumicrate)
declare -A seconds peak card_mib card_requests
for ((round = 1; round <= rounds; round++)); do
  for ((i = 0; i < ${#tools[@]}; i++)); do
    tool=${tools[(i + round) % ${#tools[@]}]}
    bench_fresh_fs "$work/output.img" "$output" "$((card_mb * 2 + 256))"
    dest=$output/$tool
    mkdir "$dest"
    case $tool in
      cat) command="find '$card' -type f -exec cat {} + >/dev/null" ;;
      cp) command="cp -a '$card/.' '$dest/'" ;;
      lumicrate) command="'$cli' import '$card' --output '$dest'" ;;
    esac
    read -r bytes_before requests_before < <(card_reads)
    read -r seconds[$tool,$round] peak[$tool,$round] < <(measure "$command" "$dest")
    read -r bytes_after requests_after < <(card_reads)
    card_mib[$tool]=$(echo "($bytes_after - $bytes_before) / 1048576" | bc -l)
    card_requests[$tool]=$((requests_after - requests_before))
    if [[ $tool == lumicrate ]]; then
      copied=$(find "$dest" -type f ! -name '.*' | wc -l)
    fi
  done
done

files=$(find "$card" -type f | wc -l)
echo "card: $corpus, $files files, $(du -sh "$corpus" | cut -f1), reads throttled to $mb_per_s MiB/s," \
  "page cache dropped before each command; $rounds rounds"
printf '%-10s %s %8s %12s %8s %8s %9s %9s %9s\n' tool "$(for ((r = 1; r <= rounds; r++)); do printf '%7s ' "round$r"; done)" \
  median spread "vs cat" "vs cp" "peak MiB" "card MiB" "requests"
declare -A median
for tool in "${tools[@]}"; do
  median[$tool]=$(for ((r = 1; r <= rounds; r++)); do echo "${seconds[$tool,$r]}"; done | bench_median)
done
for tool in "${tools[@]}"; do
  times=() peaks=()
  for ((r = 1; r <= rounds; r++)); do
    times+=("${seconds[$tool,$r]}")
    peaks+=("${peak[$tool,$r]}")
  done
  low=$(printf '%s\n' "${times[@]}" | sort -n | head -1)
  high=$(printf '%s\n' "${times[@]}" | sort -n | tail -1)
  max_peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
  printf '%-10s %s %8.2f %12s %7.2fx %7.2fx %9.1f %9.1f %9d\n' "$tool" "$(printf '%7.2f ' "${times[@]}")" \
    "${median[$tool]}" "$low-$high" "$(echo "${median[$tool]} / ${median[cat]}" | bc -l)" \
    "$(echo "${median[$tool]} / ${median[cp]}" | bc -l)" "$(echo "$max_peak / 1024" | bc -l)" "${card_mib[$tool]}" \
    "${card_requests[$tool]}"
done
echo "lumicrate-cli copied $copied files in the last round; log: $HOME/Documents/Lumicrate/log.txt"
