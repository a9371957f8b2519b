# Shared start of the benchmark scripts; sourced, not run.
# bench_start LAST_USAGE_LINE WORK_SUFFIX CORPUS [BUILD ...] prints the calling script's usage
# (its comment lines 2 to LAST_USAGE_LINE) when no corpus is given, and otherwise sets corpus,
# cli (the lumicrate-cli of BUILD, default build) and work, a fresh folder beside the corpus
# whose home/ becomes HOME, so no run touches the user's own settings.
bench_start() {
  local usage_end=$1 suffix=$2
  shift 2
  if (($# < 1)); then
    sed -n "2,${usage_end}p" "$0" >&2
    exit 2
  fi
  corpus=$(cd "$1" && pwd)
  cli="$(cd "$(dirname "$0")/.." && pwd)/${2:-build}/lumicrate-cli"
  work="$corpus.$suffix"
  rm -rf "$work"
  mkdir -p "$work/home"
  export HOME="$work/home"
}

# bench_base_jpeg DIR KB writes DIR/base.jpg: a noisy photo of about KB kilobytes (noise compresses
# like a busy photo, about 0.46 bytes a pixel at quality 88, 4:3) whose only EXIF date is
# DateTimeOriginal "2000:01:01 00:00:00", for the generators to replace.
bench_base_jpeg() {
  local dir=$1 kb=$2 width height
  read -r width height < <(python3 -c "import math; p=$kb*1000/0.46; w=int(math.sqrt(p*4/3)); print(w, int(w*3/4))")
  vips gaussnoise "$dir/n.v" "$width" "$height" --sigma 20 --mean 128
  vips cast "$dir/n.v" "$dir/c.v" uchar
  vips colourspace "$dir/c.v" "$dir/rgb.v" srgb
  vips jpegsave "$dir/rgb.v" "$dir/base.jpg" --Q 88
  exiftool -q -overwrite_original -Make=Lumicrate -Model=Bench "-DateTimeOriginal=2000:01:01 00:00:00" "$dir/base.jpg"
  rm -f "$dir/n.v" "$dir/c.v" "$dir/rgb.v"
  base_width=$width base_height=$height
}

# bench_private_mounts ARGS... runs the calling script again with ARGS in a mount namespace of its
# own when it is root, so the images it mounts are seen by no other program: a mounted card with
# a DCIM folder would show as a camera to every device look on the machine, tests included.
bench_private_mounts() {
  if [[ $(id -u) == 0 && -z ${BENCH_PRIVATE_MOUNTS:-} ]] && command -v unshare >/dev/null; then
    BENCH_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private "$0" "$@"
  fi
}

# bench_median reads one number a line and prints their median (the upper one of an even count).
bench_median() {
  sort -n | awk 'NF {v[++n] = $1} END {print v[int((n + 1) / 2)]}'
}

# bench_fresh_fs IMAGE MOUNT_POINT SIZE_MB formats IMAGE (made once, SIZE_MB large) as a new ext4
# and mounts it on MOUNT_POINT through a direct-I/O loop device, as a disk of its own; whatever
# was mounted there goes first. The image is formatted without discarding its blocks, so no
# round pays for the host freeing and allocating the previous round's gigabytes.
bench_fresh_fs() {
  local image=$1 mount_point=$2 size_mb=$3
  bench_unmount "$mount_point"
  [[ -f $image ]] || truncate -s "${size_mb}M" "$image"
  mkfs.ext4 -q -F -E lazy_itable_init=0,lazy_journal_init=0,nodiscard "$image"
  mkdir -p "$mount_point"
  mount "$(losetup --find --show --direct-io=on "$image")" "$mount_point"
}

# bench_unmount MOUNT_POINT unmounts a file system bench_fresh_fs mounted and frees its loop device.
bench_unmount() {
  local mount_point=$1 device
  if mountpoint -q "$mount_point"; then
    device=$(findmnt -no SOURCE "$mount_point")
    umount "$mount_point"
    losetup -d "$device" 2>/dev/null || true
  fi
}
