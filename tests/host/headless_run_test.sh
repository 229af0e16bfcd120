#!/usr/bin/env bash
# `make run` on a machine without a display, as a user meets it: the wizard on a virtual
# display, the address printed, the wizard's first page in a real (headless) browser at that
# address, and nothing of the run left afterwards, whether Escape typed in the browser ends
# the wizard or Ctrl+C ends the run. The host's own mode, and the 64-bit build's course too
# where the host runs the PE32 (scripts/pe32.sh run has both).
#   headless_run_test.sh TOP BUILD_DIR
set -u
top=$1
build=$2
skip() { echo "skipped: $*"; exit 77; }
for tool in chromium x11vnc websockify Xvfb python3; do
    command -v $tool >/dev/null || skip "$tool is not installed (make test installs it)"
done
mode=$("$top/scripts/pe32.sh" which "$build" 2>/dev/null) || skip "no test mode decided yet (make mode)"
for exe in "$build/win64/dist/PendrelSetup.exe" $([ "$mode" != chroot ] || echo "$top/dist/PendrelSetup.exe"); do
    [ -f "$exe" ] || skip "$exe is not built yet"
done
work=$(mktemp -d)
session=
fail() {
    echo "FAIL: $*"
    [ -z "$session" ] || { cat "$work/log"; kill -- -"$session" 2>/dev/null; }
    rm -rf "$work"
    exit 1
}

# run_once own|64 escape|interrupt: the course the mode takes, or the 64-bit build's
run_once() {
    local course=$1 how=$2 address= status only64=0
    [ "$course" = own ] || only64=1
    # A port of this run's own, so that a user's `make run` beside it is left alone.
    local port=$((16000 + $$ % 1000))
    env -u DISPLAY -u XAUTHORITY PENDREL_VNC_PORT=$port PENDREL_WIN64_ONLY=$only64 setsid "$top/scripts/pe32.sh" run "$build" \
        >"$work/log" 2>&1 &
    session=$!
    for _ in $(seq 300); do
        address=$(sed -n 's/^run: the wizard is at \([^ ]*\).*/\1/p' "$work/log")
        [ -n "$address" ] && break
        kill -0 $session 2>/dev/null || fail "make run's headless path ended without an address"
        sleep 1
    done
    [ -n "$address" ] || fail "no address printed within 300 s"
    grep "^run: " "$work/log"
    python3 "$top/tests/host/browser_view.py" "$address" "$build/headless-run.png" ||
        fail "the browser did not show the wizard"
    if [ "$how" = interrupt ]; then
        kill -INT -- -"$session"
    else
        python3 "$top/tests/host/browser_view.py" --escape "$address" "$work/escape.png" ||
            fail "the browser could not send Escape"
    fi
    for _ in $(seq 60); do
        kill -0 $session 2>/dev/null || break
        sleep 1
    done
    kill -0 $session 2>/dev/null && fail "the run did not end ($how)"
    wait $session
    status=$?
    [ "$how" = interrupt ] || [ $status = 0 ] || fail "the run ended with status $status"
    # Whatever still runs in the run's session (an exited process not yet reaped is not running).
    local left
    left=$(ps -eo pid=,sid=,stat=,args= | awk -v s=$session '$2 == s && $3 !~ /^Z/')
    [ -z "$left" ] || fail "left running after $how: $left"
    ! pgrep -f "websockify.*:$port " >/dev/null || fail "websockify still listens on $port after $how"
    session=
    echo "mode $mode, $([ $only64 = 0 ] || echo "the 64-bit build, ")$how: the first page shown, nothing left running"
}

run_once own escape
[ "$mode" != chroot ] || run_once 64 escape
run_once own interrupt
rm -rf "$work"
echo "PASS headless run"
