#!/usr/bin/env bash
# The one way to the shipped PE32: the Makefile calls this, and only this reads the host's
# mode (decided here by scripts/mode-plan.sh and kept in BUILD/mode). The PE32 runs only in
# the project's own 32-bit Debian root: by chroot in mode chroot (the whole suite), booted
# under qemu-system-i386 in mode guest (the subset labelled guest), not at all in mode 64;
# where it cannot run, a test is skipped with the reason and the 64-bit build of the same
# sources stands in for `run`, `bench` and `screens`.
#   pe32.sh mode BUILD                 decide, say why in one line, write BUILD/mode
#   pe32.sh which BUILD                print the mode: chroot, guest or 64
#   pe32.sh root BUILD                 make the 32-bit root the mode needs (once per machine)
#   pe32.sh configure BUILD ARGS...    cmake ARGS with the mode's reasons for skipping tests
#   pe32.sh test BUILD JOBS            the PE32 suite, the 64-bit one beside it, then one line
#   pe32.sh matrix BUILD               the whole install matrix in every suite that can run it
#   pe32.sh run BUILD                  the wizard (headless without a display); with
#                                      PENDREL_WIN64_ONLY=1 the 64-bit build in any mode
#   pe32.sh bench BUILD                the extraction and start-up figures
#   pe32.sh screens BUILD              docs/screens/*.png, every screen of the wizard
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
action=${1:?usage: pe32.sh mode|which|root|configure|test|matrix|run|bench|screens BUILD ...}
build=$(realpath -m "${2:?pe32.sh $action: no build folder}")
shift 2
mode_file=$build/mode

field() { sed -n "s/^PENDREL_$1=//p" "$mode_file" 2>/dev/null; }
mode=$(field MODE)
need_mode() {
    [ -n "$mode" ] || { echo "pe32: no mode decided in $mode_file (make mode)" >&2; exit 1; }
}
in_root() { "$here/i386-root/run.sh" "$@"; }
# The build `run`, `bench` and `screens` use, in dir, arch and root (the command prefix that
# enters the root): the PE32 by chroot where it runs in full, else the 64-bit build here.
pick_build() {
    if [ "$mode" = chroot ] && [ "${PENDREL_WIN64_ONLY:-0}" != 1 ]; then
        dir=$build/win arch=win32 root=("$here/i386-root/run.sh" chroot --share "$build")
    else
        dir=$build/win64 arch=win64 root=()
    fi
}
# Why they take the 64-bit build.
why_not_pe32() {
    if [ "${PENDREL_WIN64_ONLY:-0}" = 1 ]; then
        echo "PENDREL_WIN64_ONLY=1 asks for it"
    elif [ "$mode" = guest ]; then
        echo "the PE32 runs here only in an emulated guest, too slow to use by hand"
    else
        field SKIP32
    fi
}

decide_mode() {
    mkdir -p "$build"
    . "$here/i386-root/common.sh"
    . "$here/mode-plan.sh"
    gather_host_facts "$build"
    plan_mode
    local skip32= guest_skip=
    case $mode in
        chroot) echo "host mode chroot: the whole PE32 suite in the 32-bit root by chroot, the 64-bit suite on this host ($reason)" ;;
        guest) guest_skip="outside the subset (label guest) that the emulated 32-bit guest runs: $reason"
               echo "host mode guest: a PE32 subset in the 32-bit root under qemu-system-i386, the 64-bit suite on this host ($reason)" ;;
        64) skip32=$reason
            echo "host mode 64: the 64-bit suite only, every PE32 test skipped ($reason)" ;;
        # A root host whose kernel runs i386 programs must never pass with the PE32 suite skipped.
        *) echo "host mode: the PE32 suite cannot run here: $reason" >&2
           rm -f "$mode_file"
           exit 1 ;;
    esac
    printf 'PENDREL_MODE=%s\nPENDREL_SKIP32=%s\nPENDREL_GUEST_SKIP=%s\n' \
        "$mode" "$skip32" "$guest_skip" >"$mode_file"
}

# The PE32 build's ctest where the mode runs it; fails when a test that ran failed, or when
# a run finds no test at all.
pe32_ctest() {
    local dir=$build/win
    case $mode in
        chroot) in_root chroot --share "$build" ctest --test-dir "$dir" --no-tests=error "$@" ;;
        guest) echo "PE32 subset (label guest) in the emulated 32-bit guest:"
               in_root qemu --share "$build" ctest --test-dir "$dir" --no-tests=error -L guest "$@"
               local guest=$?
               echo "PE32 tests outside the guest subset:"
               ctest --test-dir "$dir" --no-tests=error -LE guest "$@"
               local rest=$?
               [ $guest = 0 ] && [ $rest = 0 ] ;;
        *) ctest --test-dir "$dir" --no-tests=error "$@" ;;
    esac
}

summary() {
    count() { ctest --test-dir "$build/win" -N "$@" | sed -n 's/^Total Tests: //p'; }
    case $mode in
        chroot) echo "PE32 suite: all $(count) tests ran in the 32-bit root by chroot" ;;
        guest) echo "PE32 suite: $(count -L guest) tests ran in the emulated 32-bit guest;" \
                    "$(count -LE guest) skipped, $(field GUEST_SKIP)" ;;
        *) echo "PE32 suite: all $(count) tests skipped: $(field SKIP32)" ;;
    esac
}

# The PE32 suite in front, its output shown as it comes; behind it the 64-bit build, then
# its suite beside the reproducibility check's two clean builds, then `make run` without a
# display seen in a headless browser (it needs whichever build the mode shows). A GUI
# scenario mostly waits for windows (the CPU stays about four fifths idle), so all of it
# takes little longer than the PE32 suite alone. Each Wine has its own prefix, server and
# display: the 64-bit suite always a virtual one. Where the PE32 suite runs in full, the
# 64-bit one leaves out the tests labelled once_per_run: they run once, on the shipped file.
suites() {
    local jobs=$1 logs=$build/suite-logs once=()
    [ "$mode" != chroot ] || once=(-LE once_per_run)
    rm -rf "$logs"
    mkdir -p "$logs"
    part() {
        local name=$1
        shift
        "$@" >"$logs/$name.log" 2>&1
        echo $? >"$logs/$name.status"
    }
    status() { cat "$logs/$1.status" 2>/dev/null || echo "not run"; }
    (
        part build64 cmake --build "$build/win64" -j"$jobs"
        [ "$(status build64)" = 0 ] || exit
        part repro "$here/check-reproducible.sh" "$build/repro" &
        part win64 env -u DISPLAY -u XAUTHORITY "$here/with-display.sh" \
            ctest --test-dir "$build/win64" --output-on-failure --no-tests=error "${once[@]}"
        part headless ctest --test-dir "$build/host" --output-on-failure --no-tests=error -L after_builds
        wait
    ) &
    local behind=$!
    pe32_ctest --output-on-failure
    echo $? >"$logs/pe32.status"
    wait $behind

    local failed=
    [ "$(status pe32)" = 0 ] || failed+=" the PE32 suite,"
    if [ "$(status build64)" != 0 ]; then
        cat "$logs/build64.log"
        failed+=" the 64-bit build,"
    else
        echo
        echo "64-bit suite (build/win64, on this host under wine64${once:+, without the tests labelled once_per_run}):"
        cat "$logs/win64.log"
        [ "$(status win64)" = 0 ] || failed+=" the 64-bit suite,"
        echo
        cat "$logs/headless.log"
        [ "$(status headless)" = 0 ] || failed+=" make run without a display,"
        echo
        cat "$logs/repro.log"
        [ "$(status repro)" = 0 ] || failed+=" the reproducibility check,"
    fi
    summary
    [ -z "$failed" ] || { echo "failed:${failed%,}"; return 1; }
}

# The shipped PE32 where it runs in full, else the 64-bit build: the emulated guest is too
# slow to use by hand. Wine's server ends with the wizard, so nothing of the run stays.
run_wizard() {
    local wizard dir arch root
    pick_build
    if [ $arch = win32 ]; then
        wizard=("${root[@]}" "$here/wine-run.sh" "$top/dist/PendrelSetup.exe")
    else
        echo "run: the 64-bit build, since $(why_not_pe32)"
        wizard=(env PENDREL_WINEARCH=win64 "$here/with-display.sh" bash -c '"$@"; status=$?
            "$0" --server -k 2>/dev/null
            exit $status' "$here/wine-run.sh" "$here/wine-run.sh" "$build/win64/dist/PendrelSetup.exe")
    fi
    if [ -n "${DISPLAY:-}" ]; then
        exec "${wizard[@]}"
    fi
    exec "$here/run-headless.sh" "${wizard[@]}"
}

# Extraction written to a RAM disk where there is one, so the disk's write-back stays out.
bench() {
    local folder= dir arch root
    [ ! -d /dev/shm ] || folder='Z:\dev\shm'
    pick_build
    if [ $arch = win32 ]; then
        echo "bench: the PE32 under 32-bit Wine, in the 32-bit root"
    else
        echo "bench: the 64-bit build under wine64, since $(why_not_pe32)"
    fi
    cd "$dir" && export PENDREL_WINEARCH=$arch &&
        "${root[@]}" "$here/wine-run.sh" bench/extract_bench.exe $folder &&
        "${root[@]}" "$here/with-display.sh" "$here/wine-run.sh" bench/startup_bench.exe PendrelSetup.exe \
            bench/min_dialog.exe bench/wizard_window.exe
}

# The GUI driver walks the built installer and saves each screen as it checks it.
screens() {
    local out=$top/docs/screens dir arch root
    pick_build
    mkdir -p "$out"
    rm -f "$out"/*.png
    # Wine sees the Linux root as drive Z:.
    local target="Z:$(printf '%s' "$out" | tr / '\\')"
    cd "$dir" && PENDREL_WINEARCH=$arch "${root[@]}" "$here/with-display.sh" "$here/wine-run.sh" \
        tests/gui/wizard_driver.exe screens "$target" && ls "$out"
}

case $action in
    mode) decide_mode ;;
    which) need_mode; echo "$mode" ;;
    root) need_mode
          case $mode in
              chroot) "$here/i386-root/make-root.sh" chroot ;;
              guest) "$here/i386-root/make-root.sh" qemu ;;
          esac ;;
    configure) need_mode
               cmake "$@" -DPENDREL_SKIP_REASON="$(field SKIP32)" -DPENDREL_GUEST_SKIP_REASON="$(field GUEST_SKIP)" ;;
    test) need_mode; suites "${1:-$(nproc)}" ;;
    matrix) need_mode
            pe32_ctest -L matrix --output-on-failure &&
                "$here/with-display.sh" ctest --test-dir "$build/win64" -L matrix --output-on-failure ;;
    run) need_mode; run_wizard ;;
    bench) need_mode; bench ;;
    screens) need_mode; screens ;;
    *) echo "pe32: no action $action" >&2; exit 2 ;;
esac
