#!/usr/bin/env bash
# Builds everything and runs every test; ends with CTest's summary line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${SXA_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
status=0
# The plug-ins' contract under the thread checker first, which sees a decode
# thread's plain store to a word the host reads meanwhile: the hostile
# captures, whose every decode runs beside the host's progress timer and is
# checked against what the timer read, in a tree of its own that holds only
# that program and one plug-in of each decoding frame (line and block
# decoders, audio, scope source, report writers, the CAN SDK). Every plug-in
# writes the word through the same framework call, which test_layers holds
# them to; the whole contract under the checker is
# `SXA_SANITIZE_TARGETS=test_plugins_contract scripts/sanitize.sh thread Hostile`.
tsan_plugins="VqI2C64 VqCEC64 VqCan64 VqUart64 VqPCM64 VqSENT64 VqDALI64 VqUSB_PD64 VqMCTPoverI2C64 VqHIDoverI2C64 VqPS264 VqMath64"
SXA_SANITIZE_JOBS="${SXA_SANITIZE_JOBS:-$(nproc)}" SXA_SANITIZE_TARGETS=test_plugins_contract \
  SXA_SANITIZE_PLUGINS="$tsan_plugins" \
  bash "$root/scripts/sanitize.sh" thread "ProductPluginContract\.HostileCapturesKeepTheContract/($(echo $tsan_plugins | tr ' ' '|'))" || status=$?
# Two tests more than cores: the program's tests spend much of their time
# waiting on the simulated instrument's threads and timers.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(($(nproc) + 2))" || status=$?
exit "$status"
