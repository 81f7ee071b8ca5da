#!/usr/bin/env bash
# Builds the program with its device runtime, translations and plug-ins (not
# the tests) and starts it on the simulated instrument. Without a display it
# runs under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" SXA
build="${SXA_BUILD_DIR:-$root/build}"
cd "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a ./SXA "$@"
fi
exec ./SXA "$@"
