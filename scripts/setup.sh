#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is already installed, apt is not touched at all.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev libpng-dev libjpeg62-turbo-dev
  libcups2-dev cups cups-client
  qt6-base-dev
  ghostscript
  clang libclang-rt-14-dev
  time fonts-dejavu-core
  locales
  netpbm imagemagick libjpeg-turbo-progs libtiff-tools
  gimp libgimp2.0-dev
  # The Windows build and its tests under Wine (32-bit Wine needs the i386 architecture).
  g++-mingw-w64-i686 binutils-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine32 wine64 libcups2:i386 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# wine32 and the 32-bit CUPS client library are i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
# Another apt run (unattended upgrades, a second build) may hold the lock for a while.
apt_retry() {
  local attempt
  for attempt in 1 2 3 4 5; do
    if $SUDO apt-get -o DPkg::Lock::Timeout=120 "$@"; then return 0; fi
    echo "apt-get $1 failed (attempt $attempt); retrying" >&2
    sleep 10
  done
  return 1
}
apt_retry update -q
apt_retry install -y -q --no-install-recommends "${missing[@]}"
