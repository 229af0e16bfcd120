#!/usr/bin/env bash
# Runs a command (the wizard) on a virtual display that a web browser can show and work:
# Xvfb, x11vnc on it, and noVNC behind websockify, on the loopback address unless asked.
#   run-headless.sh COMMAND...
# PENDREL_VNC_PORT (default 6080) is the browser's port; PENDREL_VNC_LISTEN (default
# 127.0.0.1) the address it listens on (0.0.0.0 for every address). Everything started here
# is stopped when the command ends, and on Ctrl+C.
set -u
port=${PENDREL_VNC_PORT:-6080}
listen=${PENDREL_VNC_LISTEN:-127.0.0.1}
for tool in Xvfb x11vnc websockify; do
    command -v $tool >/dev/null || { echo "run: $tool is missing (scripts/setup-deps.sh installs it)" >&2; exit 1; }
done
[ -f /usr/share/novnc/vnc.html ] || { echo "run: noVNC is missing (scripts/setup-deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
pids=()
stop() {
    trap - EXIT INT TERM
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The first free display number, as the server itself reports it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "run: the virtual display did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=:$(head -n 1 "$work/display")

x11vnc -display "$display" -localhost -forever -shared -nopw -quiet -autoport 5901 >"$work/vnc.out" 2>"$work/vnc.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^PORT=' "$work/vnc.out" 2>/dev/null && break; sleep 0.1; done
vnc=$(sed -n 's/^PORT=//p' "$work/vnc.out")
[ -n "$vnc" ] || { echo "run: the VNC server did not start" >&2; cat "$work/vnc.log" >&2; exit 1; }

websockify --web /usr/share/novnc "$listen:$port" "localhost:$vnc" >"$work/web.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    (exec 9<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    kill -0 "${pids[2]}" 2>/dev/null || { echo "run: port $port is taken (set PENDREL_VNC_PORT)" >&2; exit 1; }
    sleep 0.1
done

address="http://localhost:$port/vnc.html?autoconnect=true"
if [ "$listen" = 127.0.0.1 ]; then
    echo "run: the wizard is at $address (from another machine: ssh -L $port:localhost:$port $(hostname), then that address; or PENDREL_VNC_LISTEN=0.0.0.0 make run to listen on every address)"
else
    echo "run: the wizard is at http://$(hostname):$port/vnc.html?autoconnect=true (listening on $listen)"
fi
DISPLAY=$display "$@"
