#!/usr/bin/env bash
# What `make run` runs once the installer is built: the shipped PE32 in the 32-bit root where
# it runs in full (mode chroot), else the 64-bit build of the same sources (the emulated
# guest is too slow to use by hand). On the current display, or, without one, on a virtual
# display that a web browser shows (scripts/run-headless.sh).
#   run-wizard.sh MODE_FILE BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
mode=$(sed -n 's/^PENDREL_MODE=//p' "$1")
build=$(realpath -m "$2")
# The 64-bit build on this host; Wine's server is ended with it, so that nothing of the run
# stays behind (in the root, in-root.sh does the same).
win64=(env PENDREL_WINEARCH=win64 "$here/with-display.sh" bash -c '"$@"; status=$?
    "$0" --server -k 2>/dev/null
    exit $status' "$here/wine-run.sh" "$here/wine-run.sh" "$build/win64/dist/PendrelSetup.exe")
case $mode in
    chroot) wizard=("$here/i386-root/run.sh" chroot --share "$build" "$here/wine-run.sh" "$top/dist/PendrelSetup.exe") ;;
    guest) echo "run: the 64-bit build, since the PE32 runs here only in an emulated guest, too slow to use by hand"
           wizard=("${win64[@]}") ;;
    *) echo "run: the 64-bit build, since $(sed -n 's/^PENDREL_SKIP32=//p' "$1")"
       wizard=("${win64[@]}") ;;
esac
if [ -n "${DISPLAY:-}" ]; then
    exec "${wizard[@]}"
fi
exec "$here/run-headless.sh" "${wizard[@]}"
