#!/usr/bin/env bash
# Set-up and entry point on a fresh Debian machine.
#   ./build.sh demo [args...]  build and run the headless showcase
#   ./build.sh test            build the sanitizer test tree and run every test
#   ./build.sh bench           build and run the benchmark programs (optimised)
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libicu-dev libxkbcommon-dev xkb-data libfreetype-dev libharfbuzz-dev libcairo2-dev fonts-roboto)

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

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

mode=${1:-}
[ $# -gt 0 ] && shift
case "$mode" in
  demo)
    install_missing
    configure_and_build build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec build/demo/Source/NorvaSettingsDemo/NorvaSettingsDemo "$@"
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
  *)
    echo "usage: $0 demo [args...] | test | bench [benchmark args...]" >&2
    exit 2
    ;;
esac
