#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and plays or tests.
#
#   ./setup.sh play         build and start the shooter (vantorre)
#   ./setup.sh play demo    build and start the particle demo (partikeldemo)
#   ./setup.sh test         build and run every test (this is what CI runs)
#   ./setup.sh build        build only
#
# Packages come from .ci/packages.txt; apt-get runs as root, or through sudo.
# BUILD_DIR overrides the build folder (default: build/ beside this script).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

say() { printf '== %s\n' "$*"; }
die() { printf 'setup.sh: %s\n' "$*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    die "need root (or sudo) to run: $*"
  fi
}

# ---- packages ---------------------------------------------------------------

package_list() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ROOT/.ci/packages.txt" | grep -v '^$'
}

install_packages() {
  local missing=() pkg
  while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done < <(package_list)
  if [ ${#missing[@]} -eq 0 ]; then
    say "packages: all present"
    return
  fi
  say "installing: ${missing[*]}"
  # A fresh machine may have a stale or empty package index: always update first.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=300 install -y "${missing[@]}"
}

# ---- build ------------------------------------------------------------------

configure() {
  local build=$1; shift
  # A folder configured with another generator cannot be reused by Ninja.
  if [ -f "$build/CMakeCache.txt" ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
    say "reconfiguring $build for Ninja"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  cmake -S "$ROOT" -B "$build" -G Ninja "$@"
}

# With target names, only those and what they need (their libraries, and the
# images their post-build steps copy beside them); without, everything.
build() {
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  say "building in $BUILD${*:+ (only $*)}"
  configure "$BUILD"
  cmake --build "$BUILD" -j"$JOBS" "${targets[@]}"
}

# ---- tests ------------------------------------------------------------------

# Every test of one build folder, in parallel. The timeout is a backstop only:
# tests that start programs set their own, shorter ones.
run_ctest() {
  ctest --test-dir "$1" -j"$JOBS" --output-on-failure --no-tests=error --timeout 600
}

# Sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer)
# of the whole suite, in its own folder beside the normal build. Its options
# and leak suppressions are linked in (tests/reliability/sanitizer), and the
# long replays shorten themselves there. Benchmarks are left out: timing
# under ASan means nothing. ASAN_BUILD_DIR overrides the folder.
sanitizer_tests() {
  local build=${ASAN_BUILD_DIR:-$ROOT/build-asan}
  say "sanitizer build in $build"
  configure "$build" -DJVQ_SANITIZE=ON -DJVQ_BENCH=OFF
  cmake --build "$build" -j"$JOBS"
  say "running tests under the sanitizers"
  ctest --test-dir "$build" -j"$JOBS" --output-on-failure --no-tests=error --timeout 600 -LE window
  # The real-window programs, leak check included, as a run by hand does.
  # Sanitized programs start several times slower, so on a loaded machine one
  # can miss a harness deadline: a second run tells slowness from a fault.
  say "running real-window tests under the sanitizers"
  ctest --test-dir "$build" -j"$JOBS" --output-on-failure --no-tests=error --timeout 600 -L window \
    --repeat until-pass:2
}

# A private Xvfb for the window benchmarks; prints its display (":N"), or
# nothing when none can be made. Its pid goes to the file named by $1.
start_xvfb() {
  command -v Xvfb >/dev/null 2>&1 || return 0
  local out
  out=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 &
  echo $! >"$1"
  local i
  for i in $(seq 50); do
    if grep -q . "$out" 2>/dev/null; then
      printf ':%s\n' "$(head -n1 "$out")"
      rm -f "$out"
      return 0
    fi
    kill -0 "$(cat "$1")" 2>/dev/null || break
    sleep 0.2
  done
  rm -f "$out"
}

# A short benchmark run: proves the benchmarks run; no timing is asserted.
# Window benchmarks run on a private Xvfb (or the DISPLAY given), and are
# skipped when neither is there.
benchmarks_short() {
  local dir=$BUILD/bench
  if [ ! -x "$dir/frames/frame_harness" ]; then
    say "benchmarks: not built, skipped"
    return
  fi
  local pidfile display=${DISPLAY:-}
  pidfile=$(mktemp)
  [ -n "$display" ] || display=$(start_xvfb "$pidfile")
  [ -n "$display" ] || say "benchmarks: no display, window runs skipped"
  local status=0 quick=--benchmark_min_time=0.01
  (
    if [ -n "$display" ]; then export DISPLAY=$display; else unset DISPLAY; fi
    set -e
    say "benchmarks (short): platform primitives"
    "$dir/platform/platform_bench" $quick
    say "benchmarks (short): overlap test"
    "$dir/images/images_bench" $quick
    say "benchmarks (short): partikeldemo"
    "$dir/partikeldemo/partikeldemo_bench" $quick
    if [ -x "$dir/vantorre/vantorre_bench" ]; then
      say "benchmarks (short): vantorre frames and shot pass"
      "$dir/vantorre/vantorre_bench" $quick --benchmark_filter='recording|Shot'
    fi
    say "benchmarks (short): whole frames"
    "$dir/frames/frame_harness" --short
  ) || status=$?
  if [ -s "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null || true; fi
  rm -f "$pidfile"
  [ "$status" -eq 0 ] || die "a benchmark failed (status $status)"
}

# A bounded fuzz run of the image loader: libFuzzer through clang-14, in its
# own folder, from the seeds the build writes plus every committed regression.
# The target skips pictures over one mega-pixel, so no honest allocation passes
# 4 MB: the malloc limit of 8 MB stops any chunk length or header believed
# (a 9 MB text chunk as much as a 2 GiB one).
# A finding stops CI; its input lands in build-fuzz/findings, to be fixed and
# committed under tests/reliability/fuzz/regressions. FUZZ_SECONDS overrides.
fuzz_short() {
  local build=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
  say "fuzz build in $build"
  CC=clang-14 CXX=clang++-14 configure "$build" -DJVQ_FUZZ=ON -DJVQ_TESTS=OFF -DJVQ_BENCH=OFF
  cmake --build "$build" -j"$JOBS" --target image_fuzz fuzz_seeds
  rm -rf "$build/corpus" "$build/findings"
  mkdir -p "$build/corpus" "$build/findings"
  cp "$build"/tests/reliability/fuzz/seeds/* "$build/corpus/"
  say "fuzzing the image loader for ${FUZZ_SECONDS:-75} s"
  "$build/tests/reliability/fuzz/image_fuzz" -max_total_time="${FUZZ_SECONDS:-75}" \
    -rss_limit_mb=1024 -malloc_limit_mb=8 -timeout=10 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/findings/" "$build/corpus" "$ROOT/tests/reliability/fuzz/regressions" \
    2>"$build/fuzz.log" || {
      tail -n 60 "$build/fuzz.log" >&2
      die "the image fuzzer found a fault; its input is in $build/findings"
    }
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz.log" || true
}

# ---- commands -----------------------------------------------------------------

cmd_build() {
  install_packages
  build "$@"
}

cmd_test() {
  local start=$SECONDS
  cmd_build
  say "running tests"
  run_ctest "$BUILD"
  sanitizer_tests
  benchmarks_short
  fuzz_short
  say "all tests passed in $((SECONDS - start)) s"
}

cmd_play() {
  local name=vantorre
  case "${1:-}" in
    "" | game | vantorre) ;;
    demo | partikeldemo) name=partikeldemo ;;
    *) die "unknown program '$1' (use: play, or play demo)" ;;
  esac
  # Both programs, not the tests and benchmarks.
  cmd_build vantorre partikeldemo
  local exe="$BUILD/$name/$name"
  [ -x "$exe" ] || die "$exe was not built"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    die "no display: start it from a desktop session (DISPLAY is not set)"
  fi
  say "starting $name"
  exec "$exe"
}

case "${1:-}" in
  play) shift; cmd_play "$@" ;;
  test) cmd_test ;;
  build) cmd_build ;;
  *)
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
