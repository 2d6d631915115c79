#!/bin/sh
# Makes tools/map/landmaster.png, the land/sea master of the map, from the GSHHG shorelines.
# Run once by hand (the result is committed; the normal build only reads it):
#   apt-get install gmt gmt-gshhg-high
#   cmake --build build --target kv_mapbuild
#   tools/map/make_landmaster.sh build/tools/map/kv_mapbuild
# Projection and rules: tools/README-map.md.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tool=$(cd "$(dirname "${1:?usage: make_landmaster.sh path/to/kv_mapbuild}")" && pwd)/$(basename "$1")
out=${2:-$here/landmaster.png}
command -v gmt >/dev/null || { echo "make_landmaster.sh: gmt not found (apt-get install gmt gmt-gshhg-high)" >&2; exit 1; }

# The world, 32000 x 12000 km: 30E to 30 + 32000/120 = 296.667E, 66N to 66 - 12000/155 = 11.419S.
region=30/296.66666666666667/-11.419354838709678/66
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"   # gmt leaves its history file in the current folder
export GMT_USERDIR="$tmp"

# Land = 1 on a 1 km grid (pixel registration: node centres), oceans and lakes 0, islands in lakes 1.
gmt grdlandmask -R$region -I32000+n/12000+n -r -Dh -N0/1/0/1/0 -Gfine.nc=nb
gmt grd2xyz fine.nc -ZTLc > fine.raw
# The ocean shorelines' vertices, so that no island is lost between nodes.
gmt coast -R$region -Dh -A0/1/1 -W -M > shore.txt
# 2 x 2 nodes a master pixel: 16000 x 6000 pixels of 2 km.
"$tool" pack fine.raw 32000 12000 2 shore.txt "$out"
