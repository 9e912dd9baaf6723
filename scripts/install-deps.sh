#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the sample run need.
# Idempotent: quiet and quick when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git python3
  clang libclang-rt-14-dev clang-format lld libclang-14-dev libclang-cpp14-dev llvm-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth
  libopenal-dev libopenal1 libsndfile1-dev libmpg123-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  libfreetype-dev libfontconfig-dev libeot-dev
  fonts-dejavu-core fonts-liberation fonts-nanum fonts-noto-cjk fonts-tlwg-garuda
  libtinygltf-dev libpng-dev libjpeg62-turbo-dev libzip-dev libdeflate-dev liblua5.1-0-dev zlib1g-dev libunwind-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
