#!/usr/bin/env bash
# The one install step: every build and test dependency, from Debian's packages.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev rapidjson-dev libcpp-httplib-dev
  libbullet-dev
  clang gzip
  libstb-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgl-dev libgl1-mesa-dri xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
