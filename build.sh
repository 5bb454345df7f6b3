#!/usr/bin/env bash
# Set-up and entry point on a fresh Debian machine.
#   ./build.sh demo [args...]  build and run the headless showcase
#   ./build.sh test            build the sanitizer test tree and run every test
#   ./build.sh bench           build and run the benchmark programs (optimised)
#   ./build.sh fuzz [args...]  build the fuzz targets with clang and run each for a
#                              short while (NORVA_FUZZ_SECONDS, default 10); extra
#                              arguments go to every libFuzzer run
set -euo pipefail
# The demo runs in the caller's folder: its relative paths (-Screenshot=, -SavedDir=) are the caller's.
launch_dir=$PWD
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libicu-dev libxkbcommon-dev xkb-data libfreetype-dev libharfbuzz-dev libcairo2-dev fonts-roboto
          fonts-noto-core fonts-noto-cjk fonts-noto-mono libespeak-ng-dev espeak-ng-data)
# clang with its runtime libraries, libFuzzer among them.
fuzz_packages=(clang libclang-rt-dev)

# Only the benchmarks link GLib: its key-file reader is their reference.
bench_packages=(libglib2.0-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=${NORVA_JOBS:-$(nproc)}

# CMakeLists.txt makes ccache the compiler launcher. Hashed relative to this
# folder and without the build folder's own path, an object compiled in one
# checkout serves every other on the machine (a developer's tree and CI's
# clean clone). Settings already made in the environment or ccache's own
# configuration are kept.
use_shared_ccache() {
  command -v ccache >/dev/null || return 0
  if [ -z "${CCACHE_BASEDIR:-}" ] && [ -z "$(ccache --get-config base_dir 2>/dev/null)" ]; then
    export CCACHE_BASEDIR=$PWD
  fi
  if [ -z "${CCACHE_HASHDIR:-}${CCACHE_NOHASHDIR:-}" ]; then
    export CCACHE_NOHASHDIR=1
  fi
}

configure_and_build() {
  local dir=$1; shift
  use_shared_ccache
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

mode=${1:-}
[ $# -gt 0 ] && shift
case "$mode" in
  demo)
    install_missing
    configure_and_build build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo
    demo=$PWD/build/demo/Source/NorvaSettingsDemo/NorvaSettingsDemo
    cd "$launch_dir"
    exec "$demo" "$@"
    ;;
  test)
    install_missing
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DNORVA_SANITIZE=ON -DNORVA_TESTS=ON
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --test-dir build/test --output-on-failure -j "$jobs"
    ;;
  bench)
    install_missing "${bench_packages[@]}"
    configure_and_build build/bench -DCMAKE_BUILD_TYPE=Release -DNORVA_BENCHMARKS=ON
    for b in $(find build/bench -type f -name '*Benchmarks' -perm -u+x | sort); do "$b" "$@"; done
    ;;
  fuzz)
    install_missing "${fuzz_packages[@]}"
    use_shared_ccache
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVA_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build/fuzz -j "$jobs" --target NorvaFuzzTargets
    seconds=${NORVA_FUZZ_SECONDS:-10}
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # New inputs go to build/fuzz/corpus (the seeds in the tree stay as they are),
    # inputs that break a target to build/fuzz/findings.
    mkdir -p build/fuzz/findings
    while read -r name program seeds; do
      mkdir -p "build/fuzz/corpus/$name"
      echo "== $name (${seconds}s)"
      "$program" "build/fuzz/corpus/$name" "$seeds" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$name-" "$@" 2>"build/fuzz/$name.log" \
        || { tail -n 40 "build/fuzz/$name.log" >&2; exit 1; }
      grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "build/fuzz/$name.log" | tail -n 2
    done < build/fuzz/FuzzTargets.txt
    ;;
  *)
    echo "usage: $0 demo [args...] | test | bench [benchmark args...] | fuzz [libFuzzer args...]" >&2
    exit 2
    ;;
esac
