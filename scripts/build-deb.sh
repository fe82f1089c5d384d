#!/usr/bin/env bash
# Builds the Debian package without running the tests (installing what the build needs) and
# prints its path: build-deb/irodori-puzzle_1.00_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
# cpack takes the modes of the package's directories and archive members from the umask (CMake's
# default directory permissions are masked by it too): a stricter one would give other bytes, and
# directories that only root can enter.
umask 022
source scripts/deps.sh
source scripts/source-date.sh

# cpack computes the package's library dependencies with dpkg-shlibdeps and strips with binutils;
# git tells the last commit's time, which the package is stamped with.
ensure_packages "${build_packages[@]}" dpkg-dev binutils git
cmake --preset deb >/dev/null
cmake --build build-deb --parallel "$(nproc)"
# The package's time stamps are the last commit's, so that a build of one commit anywhere, at any
# time, gives the same bytes (scripts/check-reproducible.sh checks it).
set_source_date_epoch "$PWD"
(cd build-deb && cpack -G DEB >/dev/null)
ls "$PWD"/build-deb/irodori-puzzle_*.deb
