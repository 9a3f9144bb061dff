#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: when all
# packages are present it does nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config flex bison
  libsdl2-dev liblua5.1-0-dev libtinyxml-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  locales
  libepoxy-dev libfreetype-dev libfontconfig-dev fonts-nanum fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
  libmojoshader-dev libpng-dev libjpeg-dev libstb-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg
  libopenal-dev libsndfile1-dev
  libhangul-dev libhangul-data
  liblitehtml-dev libcurl4-openssl-dev ca-certificates
  zip unzip imagemagick openssl
  strace
  xvfb openbox xdotool x11-utils python3
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
