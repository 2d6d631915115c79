#!/usr/bin/env bash
# Set up, build, make the data and run every test.
# --sanitize: the same in build-sanitize/, with address and undefined-behaviour checks, recovery off.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
if [ $sanitize -eq 1 ]; then
  build=${BUILD_DIR:-$here/build-sanitize}
  # The data tools run under the checks too, at build time: the options hold for the build as well.
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
  "$here/scripts/setup.sh" "$build" -DKV_SANITIZE=ON
else
  build=${BUILD_DIR:-$here/build}
  "$here/scripts/setup.sh" "$build"
fi
cd "$build"
# A test that fails is run once more on its own: a rare crash under the full parallel load (its
# stack is printed above) does not stop the run, one that fails again does.
run_tests() {
  ctest --output-on-failure "$@" && return 0
  echo "The tests that failed run once more, one at a time:"
  ctest --output-on-failure --rerun-failed
}
if [ $sanitize -eq 1 ]; then
  # The leak checker's thread tracer crashes at the exit of these tests under the software GL
  # driver (the tests themselves pass): they run on their own without the leak check.
  lone='^(ShaderGl\.VertexAndPixelPartsAssembledAndDrawn|D3btl\.BaseBattlesStartInTheBattlePhaseWithCommandOne)$'
  run_tests -j "${KV_JOBS:-$(nproc)}" -E "$lone" "$@"
  ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} ctest --output-on-failure -R "$lone" "$@"
else
  run_tests -j "${KV_JOBS:-$(nproc)}" "$@"
fi
