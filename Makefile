# Thin driver over the CMake builds: host tools (native), the shipped PE32 (mingw i686) and
# a 64-bit test build of the same sources (mingw x86_64).
#   make run    install prerequisites, build, launch the installer under Wine
#   make test   install prerequisites, build, run every test
#   make dist   build dist/PendrelSetup.exe only
#   make bench  extraction, start-up and image-size figures against their floors
#   make matrix the whole install matrix of Windows versions and locales
#   make screens the README's pictures of every screen (docs/screens/)
# The PE32 runs only in the project's own 32-bit Debian root; scripts/pe32.sh decides how
# this host gets there and takes it there: by chroot where the kernel runs i386 programs
# (mode chroot, the whole PE32 suite), booted under qemu-system-i386 where it cannot (mode
# guest, the subset labelled guest), or not at all (mode 64, every PE32 test skipped with
# the reason). The 64-bit suite runs on the host under wine64 in every mode.
# PENDREL_WIN64_ONLY=1 forces mode 64; PENDREL_FORCE_GUEST=1 forces mode guest.
# Every path handed on is absolute: Wine refuses a relative prefix, and inside the root
# only the shared folders exist.
BUILD ?= build
B := $(abspath $(BUILD))
HOST := $(B)/host
WIN := $(B)/win
WIN64 := $(B)/win64
ZLIB_SRC := $(B)/zlib-src
PRODUCT_DIR ?=
# Absolute, since the payload is made from inside the build folders.
PRODUCT = $(if $(PRODUCT_DIR),$(abspath $(PRODUCT_DIR)))
# Authenticode signing of dist/PendrelSetup.exe: a PEM certificate and key, a timestamp URL.
SIGN_CERT ?=
SIGN_KEY ?=
SIGN_TIMESTAMP ?=
JOBS ?= $(shell nproc)
PE32 := $(abspath scripts/pe32.sh)

.PHONY: deps mode root host configure configure64 dist dist64 build build64 test matrix run bench screens repro clean

deps:
	@scripts/setup-deps.sh
	@scripts/zlib-source.sh $(ZLIB_SRC)

mode: deps
	@$(PE32) mode $(B)

# The 32-bit Debian root, in modes chroot and guest: made once per machine, in
# /var/cache/pendrel-i386 (and whenever a run finds it missing).
root: mode
	@$(PE32) root $(B)

host: deps
	cmake -S tools -B $(HOST) -DCMAKE_BUILD_TYPE=Release -DDIST_EXE=$(abspath dist/PendrelSetup.exe) \
	    -DDIST_MAP=$(abspath $(WIN)/PendrelSetup.map) -DWIN_BUILD=$(WIN)
	cmake --build $(HOST) -j$(JOBS)

configure: host mode
	$(PE32) configure $(B) -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DHOST_TOOLS_DIR=$(abspath $(HOST)) -DZLIB_SOURCE_DIR=$(abspath $(ZLIB_SRC)) \
	    -DPENDREL_PRODUCT_DIR="$(PRODUCT)" -DDIST_DIR=$(abspath dist) \
	    -DPENDREL_SIGN_CERT="$(abspath $(SIGN_CERT))" \
	    -DPENDREL_SIGN_KEY="$(abspath $(SIGN_KEY))" -DPENDREL_SIGN_TIMESTAMP="$(SIGN_TIMESTAMP)"

configure64: host
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DHOST_TOOLS_DIR=$(abspath $(HOST)) -DZLIB_SOURCE_DIR=$(abspath $(ZLIB_SRC)) \
	    -DPENDREL_PRODUCT_DIR="$(PRODUCT)" -DDIST_DIR=$(abspath $(WIN64)/dist)

dist: configure
	cmake --build $(WIN) -j$(JOBS) --target dist

dist64: configure64
	cmake --build $(WIN64) -j$(JOBS) --target dist

build: configure
	cmake --build $(WIN) -j$(JOBS)

build64: configure64
	cmake --build $(WIN64) -j$(JOBS)

# Once the PE32 is built, its suite runs while the 64-bit build is made and tested and the
# reproducibility check builds twice. The last line says how much of the PE32 suite ran,
# and why not the rest.
test: export PENDREL_HEADLESS := 1
test: export PENDREL_BROWSER := 1
test: build configure64 root
	ctest --test-dir $(HOST) --output-on-failure --no-tests=error -LE after_builds
	$(PE32) test $(B) $(JOBS)

matrix: build build64 root
	$(PE32) matrix $(B)

# The shipped PE32 where it runs in full (in the chroot), else the 64-bit build of the same
# sources. Without a display, on a virtual one that a web browser shows (the address is
# printed).
run: export PENDREL_HEADLESS := $(if $(DISPLAY),,1)
run: dist dist64
	@$(PE32) run $(B)

# Three figures, each against its floor in one run: extraction (engine / bare required
# calls), start-up (wizard / minimal dialog, and against its own window shown alone), and
# the shipped PE32's size over its payload.
bench: build build64
	@$(PE32) bench $(B)
	@PENDREL_EXE=$(abspath dist/PendrelSetup.exe) $(HOST)/tests/image/image_tests \
	    --gtest_filter='*AddsAtMost100KiB*:*NineTenthsOfZlibLevel9*' | grep '^image_overhead=\|^image_size_ratio='
	@echo "image: dist/PendrelSetup.exe (the shipped PE32)"

screens: build build64
	$(PE32) screens $(B)

repro: host
	scripts/check-reproducible.sh $(B)/repro

clean:
	rm -rf $(B) dist
