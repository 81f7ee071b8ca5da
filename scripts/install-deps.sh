#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: it only calls apt when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config lld
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5svg5-dev
  rapidjson-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjs-jquery fonts-liberation
  python3-pyvisa-py python3-serial
  xvfb xauth
  tshark
  # soxi (sox) and python3-soundfile read the WAV files the tests write;
  # python3-numpy is the reference of the PDM filter. Those tests skip
  # without them.
  sox python3-soundfile python3-numpy
  # aplay plays the audio plug-ins' WAV output (silence without it).
  alsa-utils
  # sigrok-cli cross-checks the CAN and I2C/MCTP decoders; python3-crcmod
  # checks their CRCs and PECs. Those tests skip without them.
  sigrok-cli python3-crcmod
  # decode-dimms cross-checks the SPD texts; the test skips without it.
  i2c-tools
  # edid-decode cross-checks the EDID texts of the DP AUX and display
  # plug-ins; those tests skip without it.
  edid-decode
  # octave-cli runs the Matlab export's script; the test skips without it.
  octave
  # gRPC and protobuf build the RPC transport library in platform/rpc.
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
