#!/usr/bin/env bash
# Builds the release tree and starts the program on the simulated instrument.
# Without a display it runs under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${SXA_BUILD_DIR:-$root/build}"
cd "$build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a ./SXA "$@"
fi
exec ./SXA "$@"
