#!/usr/bin/env bash
# Builds everything and runs every test; ends with CTest's summary line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${SXA_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
status=0
# The plug-ins' contract under the thread checker first, which sees a decode
# thread's plain store to a word the host reads meanwhile: its hostile
# captures, whose every decode runs beside the host's progress timer and is
# checked against what the timer read (the other contract tests run the same
# decodes again), in a tree of its own that holds only the plug-ins and that
# one program.
SXA_SANITIZE_JOBS="${SXA_SANITIZE_JOBS:-$(nproc)}" SXA_SANITIZE_TARGETS=test_plugins_contract \
  bash "$root/scripts/sanitize.sh" thread 'ProductPluginContract\.HostileCapturesKeepTheContract' || status=$?
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" || status=$?
exit "$status"
