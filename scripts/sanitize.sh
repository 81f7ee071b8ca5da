#!/usr/bin/env bash
# Builds the whole tree with a sanitizer in a build folder of its own and runs
# the tests under it:
#   scripts/sanitize.sh thread  [ctest -R filter]   ThreadSanitizer, build-tsan/
#   scripts/sanitize.sh address [ctest -R filter]   AddressSanitizer and
#                                                   UndefinedBehaviorSanitizer, build-asan/
# SXA_SANITIZE_TARGETS (space-separated) builds only those targets, for a run
# whose filter needs no more; SXA_SANITIZE_PLUGINS (space-separated plug-in
# names) puts only those product plug-ins beside the tests, unset all of them.
# A report fails the test that raised it and the run; the reports are kept in
# the build folder's sanitizer-logs/. Qt is not built with the sanitizer;
# scripts/tsan.supp silences what the thread checker cannot see inside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-}"
filter="${2:-}"
case "$kind" in
  thread)
    build="$root/build-tsan"
    flags="-fsanitize=thread"
    ;;
  address)
    build="$root/build-asan"
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
    ;;
  *)
    echo "usage: $0 thread|address [ctest -R filter]" >&2
    exit 2
    ;;
esac
jobs="${SXA_SANITIZE_JOBS:-4}"
# The tests mostly wait on the checkers, not on the compiler: they may run
# wider than the build.
test_jobs="${SXA_SANITIZE_TEST_JOBS:-$jobs}"

bash "$root/scripts/install-deps.sh"
# Instrumented objects must not push the release tree's objects out of the
# shared compiler cache: they get a cache of their own beside the build.
export CCACHE_DIR="$build/ccache"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DCMAKE_C_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags"
fi
# The plug-in subset is set on every run, so that a tree configured for a few
# plug-ins takes all of them again on the next run that names none.
subset="$(echo ${SXA_SANITIZE_PLUGINS:-} | tr ' ' ';')"
if [ "$(sed -n 's/^SXA_TEST_PLUGIN_SUBSET:STRING=//p' "$build/CMakeCache.txt")" != "$subset" ]; then
  cmake -S "$root" -B "$build" -DSXA_TEST_PLUGIN_SUBSET="$subset" > /dev/null
fi
targets=()
for t in ${SXA_SANITIZE_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"

# Reports go to files named after the program and its process: the
# end-to-end tests start the program itself, whose report would otherwise be
# lost when the test ends it.
logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
# The checked program runs several times slower: the tests stretch their time limits.
export SXA_TEST_SLOW="${SXA_TEST_SLOW:-10}"
# Qt, gRPC and the C++ runtime are not built with the checker: what their own
# code copies or frees through the C library is handed over by atomics and
# futexes inside them that the checker never sees. Their locks and waits still
# count (and ThreadHandover marks Qt's), and every access our code makes is
# checked.
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp ignore_noninstrumented_modules=1 second_deadlock_stack=1 history_size=4 log_path=$logs/tsan log_exe_name=1"
export ASAN_OPTIONS="detect_leaks=0 strict_string_checks=1 detect_stack_use_after_return=1 check_initialization_order=1 log_path=$logs/asan log_exe_name=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 log_path=$logs/ubsan log_exe_name=1"
args=(--test-dir "$build" --output-on-failure --timeout 1800 -j "$test_jobs")
if [ -n "$filter" ]; then
  args+=(-R "$filter")
fi
status=0
ctest "${args[@]}" || status=$?
# Beside the address checker, GCC's undefined-behaviour checker ignores
# log_path and writes on the process's own error output: ctest keeps every
# test's output, the started program's too (the tests forward it).
last="$build/Testing/Temporary/LastTest.log"
if [ "$kind" = address ] && [ -f "$last" ] && grep -q "runtime error:" "$last"; then
  echo "Reports of the undefined-behaviour checker (whole in $last):"
  grep -h "runtime error:" "$last" | sed 's/0x[0-9a-f]*/0x.../g' | sort | uniq -c
  status=1
fi
reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  echo "Reports of the checkers (whole in $logs):"
  for f in "${reports[@]}"; do
    echo "== $(basename "$f")"
    grep -h "^SUMMARY:" "$f" | sort | uniq -c
  done
  status=1
fi
exit "$status"
