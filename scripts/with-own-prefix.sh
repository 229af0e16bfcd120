#!/usr/bin/env bash
# Runs a command with PENDREL_WINEPREFIX set to a copy of the build's Wine prefix, removed
# afterwards: for a test that changes what every program of a prefix shares (its colour
# scheme, its users' shell folders), so that no other test ever meets the change.
#   with-own-prefix.sh COMMAND...
set -u
here=$(cd "$(dirname "$0")" && pwd)
arch=${PENDREL_WINEARCH:-win32}
suffix=
[ "$arch" = win64 ] && suffix=64
prefix=${PENDREL_WINEPREFIX:-$(cd "$here/.." && pwd)/build/wineprefix$suffix}
"$here/wine-prefix.sh" "$prefix" "$arch" || exit 1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -a "$prefix/." "$copy/" || exit 1
PENDREL_WINEPREFIX=$copy "$@"
