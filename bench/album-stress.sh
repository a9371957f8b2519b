#!/usr/bin/env bash
# Builds the album of one corpus hundreds of times with a sanitizer build of lumicrate-cli: from
# nothing and incrementally, with photos added, changed and removed between builds, and a third
# of the runs killed at a random moment. Reports every build that failed and every sanitizer
# report; exits 1 when there was any.
#   bench/album-stress.sh CORPUS BUILD [RUNS]   (RUNS defaults to 300)
# BUILD is a build folder whose lumicrate-cli was made with ThreadSanitizer
#   cmake -B build-tsan -DCMAKE_{C,CXX,EXE_LINKER}_FLAGS=-fsanitize=thread ...
#   cmake --build build-tsan --target lumicrate-cli template
# or with AddressSanitizer and UBSan (-DLUMICRATE_SANITIZE=ON). Every tenth build that was not
# killed is checked against a build from nothing of the same photos, page and thumbnail byte for
# byte. CORPUS is an output folder such as bench/make-album-corpus.sh makes (40 photos of
# 2000 x 1500 keep a build to seconds even under ThreadSanitizer); its photos are left as found.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bench_start 14 album-stress "$@"
runs=${3:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
reports=$work/reports
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan"
# glib, libvips and libjpeg are not built with ThreadSanitizer and lock with futexes of their own,
# which it cannot see: only what our own code does is checked.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:second_deadlock_stack=1:log_path=$reports/tsan"
extra=$corpus/stress-extra
rm -rf "$corpus/PhotoAlbum" "$extra"
trap 'rm -rf "$extra" "$corpus/PhotoAlbum"' EXIT
find "$corpus" -path "$corpus/PhotoAlbum" -prune -o -type f -iname '*.jp*g' -print | sort >"$work/photos"
mapfile -t photos <"$work/photos"
((${#photos[@]} > 0)) || { echo "no photos in $corpus" >&2; exit 2; }

# Every file of the album but the thumbnail list (which names inodes and times), with its digest.
snapshot() {
  (cd "$corpus/PhotoAlbum" && find . -type f ! -name .lumicrate-thumbnails -exec sha1sum {} + | sort -k2)
}

# Between builds: a new photo, a photo removed, or a photo changed (new bytes, same name).
mutate() {
  mkdir -p "$extra"
  local pick=$((RANDOM % 4)) added
  added=$(find "$extra" -name '*.jpg' | shuf -n 1)
  case $pick in
    0 | 1) cp "${photos[RANDOM % ${#photos[@]}]}" "$extra/added_$RANDOM$RANDOM.jpg" ;;
    2) [[ -n $added ]] && rm -f "$added" ;;
    3) [[ -n $added ]] && cp "${photos[RANDOM % ${#photos[@]}]}" "$added" ;;
  esac
  true
}

full=0 incremental=0 killed=0 checked=0 failed=0
start=$(date +%s.%N)
"$cli" album "$corpus" >/dev/null
seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "first build from nothing: ${seconds}s" >&2
full=1
for ((run = 2; run <= runs; run++)); do
  ((RANDOM % 3 == 0)) && mutate
  kind=incremental
  if ((RANDOM % 5 == 0)); then
    rm -rf "$corpus/PhotoAlbum"
    kind=full
  fi
  was_killed=0
  if ((RANDOM % 3 == 0)); then
    was_killed=1
    "$cli" album "$corpus" >/dev/null 2>"$work/stderr" &
    pid=$!
    sleep "$(echo "scale=3; $seconds * ($RANDOM % 1000) / 1000" | bc)"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    killed=$((killed + 1))
  elif ! "$cli" album "$corpus" >/dev/null 2>"$work/stderr"; then
    failed=$((failed + 1))
    echo "run $run ($kind) failed:" >&2
    cat "$work/stderr" >&2
  fi
  [[ $kind == full ]] && full=$((full + 1)) || incremental=$((incremental + 1))
  if ((run % 10 == 0 && !was_killed)) && [[ -d $corpus/PhotoAlbum ]]; then
    snapshot >"$work/incremental"
    rm -rf "$corpus/PhotoAlbum"
    "$cli" album "$corpus" >/dev/null
    full=$((full + 1)) checked=$((checked + 1))
    if ! cmp -s <(snapshot) "$work/incremental"; then
      failed=$((failed + 1))
      echo "run $run: the album differs from a build from nothing:" >&2
      diff <(snapshot) "$work/incremental" >&2 || true
    fi
  fi
  ((run % 25 == 0)) && echo "$run runs, $(find "$reports" -type f | wc -l) reports" >&2
done

report_count=$(find "$reports" -type f | wc -l)
echo
echo "$runs runs plus $checked checks: $full from nothing, $incremental incremental, $killed killed;" \
  "$failed failed, $report_count sanitizer reports (in $reports)"
((failed == 0 && report_count == 0))
