# Where this host runs the shipped PE32's tests, decided from what the host has; sourced by
# pe32.sh (which decides) and setup-deps.sh (which installs what that mode needs), and
# checked case by case by tests/host/mode_plan_test.sh.
# The PE32 always runs in the project's own 32-bit Debian root, never under the host's Wine:
#   chroot  the kernel runs i386 programs: the root is entered by chroot (needs root) and
#           the whole PE32 suite runs there at native speed
#   guest   it cannot (or that cannot be told): the root is booted under qemu-system-i386
#           and the subset labelled guest runs there
#   64      neither is possible or wanted: every PE32 test is skipped, with the reason
#   fail    a root host whose kernel runs i386 programs lacks what the chroot needs: the
#           test command stops with the reason rather than skip the PE32 suite
#
# gather_host_facts sets, and plan_mode reads, these variables; plan_mode sets `mode` and
# `reason`:
#   win64_only, force_guest  1 when PENDREL_WIN64_ONLY=1 / PENDREL_FORCE_GUEST=1
#   kernel                   yes, no or unknown: whether the kernel runs i386 programs
#   kernel_said              the kernel probe's own line, for the reason
#   is_root                  1 when running as root
#   have_debootstrap, have_qemu          1 when installed
#   cached_chroot, cached_qemu           1 when a finished root of that kind is cached
plan_mode() {
    if [ "$win64_only" = 1 ]; then
        mode=64 reason="PENDREL_WIN64_ONLY=1 asks for the 64-bit mode"
        return
    fi
    local why
    if [ "$force_guest" = 1 ]; then
        why="PENDREL_FORCE_GUEST=1 asks for the emulated guest"
    elif [ "$kernel" = yes ]; then
        if [ "$is_root" != 1 ]; then
            mode=64 reason="$kernel_said, but entering the 32-bit root by chroot needs root"
        elif [ "$cached_chroot" = 1 ] || [ "$have_debootstrap" = 1 ]; then
            mode=chroot reason=$kernel_said
        else
            mode=fail reason="$kernel_said, but debootstrap is not installed to make the 32-bit root (scripts/setup-deps.sh installs it)"
        fi
        return
    else
        why=$kernel_said
    fi
    if [ "$have_qemu" != 1 ]; then
        mode=64 reason="$why, and qemu-system-i386 is not installed"
    elif [ "$cached_qemu" = 1 ]; then
        mode=guest reason=$why
    elif [ "$is_root" != 1 ]; then
        mode=64 reason="$why, and making the 32-bit root needs root"
    elif [ "$have_debootstrap" = 1 ]; then
        mode=guest reason=$why
    else
        mode=64 reason="$why, and debootstrap is not installed to make the 32-bit root"
    fi
}

# What this host has, gathered once for the decision and for the set-up. The kernel is
# probed from FOLDER first (see kernel-runs-i386.sh), and only when a forced mode leaves the
# answer to matter. Needs i386-root/common.sh sourced, for where a cached root lives.
gather_host_facts() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    flag() { "$@" >/dev/null 2>&1 && echo 1 || echo 0; }
    win64_only=0 force_guest=0
    [ "${PENDREL_WIN64_ONLY:-0}" != 1 ] || win64_only=1
    [ "${PENDREL_FORCE_GUEST:-0}" != 1 ] || force_guest=1
    kernel=unknown kernel_said="the kernel probe was not needed"
    if [ $win64_only = 0 ] && [ $force_guest = 0 ]; then
        kernel_said=$("$here/kernel-runs-i386.sh" "$@")
        case $? in 0) kernel=yes ;; 1) kernel=no ;; esac
    fi
    is_root=$([ "$(id -u)" = 0 ] && echo 1 || echo 0)
    have_debootstrap=$(flag command -v debootstrap)
    have_qemu=$(flag command -v qemu-system-i386)
    cached_chroot=$(flag test -f "$(root_path chroot)/.ready")
    cached_qemu=$(flag test -f "$(root_path qemu)/.ready")
}
