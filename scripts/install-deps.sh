#!/bin/sh
# Installs what building, running and testing need, from Debian's packages.
# Does nothing when everything is already there.  clang and its runtime
# build the fuzz targets; xdotool and imagemagick drive the end-to-end test
# and take its screenshots; libsqlite3-tcl is the tree refill bench's peer.
set -e
PACKAGES="build-essential cmake pkg-config tcl8.6-dev tk8.6-dev libsqlite3-dev libicu-dev \
libgtest-dev xvfb xauth fonts-ipaexfont-gothic sqlite3 libsqlite3-tcl libx11-dev \
clang libclang-rt-14-dev xdotool imagemagick"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends $missing
fi
