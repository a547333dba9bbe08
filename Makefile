# SPDX-License-Identifier: MIT
# Everything a fresh machine needs, in two commands: `./demo` and `./test`, which install
# what these targets need (make among it) and run `make demo` and `make test`.
BUILD ?= build
BUILD_SAN ?= build-san
BUILD_FUZZ ?= build-fuzz
BUILD_I386 ?= build-i386
# The trees whose programs the virtual-machine tier runs on a real kernel: the static
# 32-bit programs must pass it as the 64-bit ones do.
SYSTEM_BUILDS ?= $(BUILD) $(BUILD_I386)
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = $(basename $(notdir $(wildcard tests/fuzz/*_fuzz.cpp)))
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CLANG_FORMAT ?= clang-format-14
# The trees the test command builds have the tests and treat every warning as an error; a
# user's build of the programs (demo, package, install) needs no GoogleTest and only warns.
TEST_FLAGS = -DVORPELT_TESTS=ON -DVORPELT_WERROR=ON -DVORPELT_LINE_TABLES=ON
PROGRAM_FLAGS = -DVORPELT_TESTS=OFF
# A plain `make build` builds the tests only where GoogleTest is installed.
BUILD_FLAGS ?= -DVORPELT_TESTS=AUTO
BUILD_TARGET ?=
# The test command's trees compile through ccache where it is installed, into the one
# cache of the machine (~/.cache/ccache) that every clone shares: paths inside the clone
# are hashed relative to it and the build folder is no part of a compile's key, so a
# fresh clone finds what another one compiled.
CCACHE_FLAGS = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR = $(CURDIR)
export CCACHE_NOHASHDIR = true
# The compiler is known by its contents, not its time: the clean system's is the same one.
export CCACHE_COMPILERCHECK = content

.PHONY: all demo test test-fast build build-san build-fuzz build-i386 fuzz tidy bench clean format \
        format-check install package package-i386 packages-demo packages-test packages-i386 \
        system-test system-test-chroot package-check uninstall gui-pictures package-gui dist \
        fuzz-runs tidy-runs

# What a fresh Debian machine lacks is installed first (scripts/packages.txt).
packages-demo:
	@scripts/install-packages demo
packages-test:
	@scripts/install-packages test
packages-i386: packages-demo
	@scripts/install-packages i386

all: build

build:
	cmake -S . -B $(BUILD) $(BUILD_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) $(BUILD_TARGET)

build-san:
	cmake -S . -B $(BUILD_SAN) -DVORPELT_SANITIZE=ON $(TEST_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)

# The static 32-bit programs for Pentium-class PCs, with their tests built against
# GoogleTest from Debian's sources (no 32-bit GoogleTest is installed).
build-i386: packages-i386
	cmake -S . -B $(BUILD_I386) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i686-linux.cmake \
	  -DVORPELT_GTEST_SOURCE=/usr/src/googletest -DVORPELT_REFERENCE_BUILD=$(abspath $(BUILD)) \
	  $(BUILD_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD_I386) -j $(JOBS)

build-fuzz:
	CXX=$(FUZZ_CXX) cmake -S . -B $(BUILD_FUZZ) -DVORPELT_FUZZ=ON -DVORPELT_TESTS=OFF -DVORPELT_WERROR=ON \
	  $(CMAKE_FLAGS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target vorpelt_fuzz

# Each fuzz target for a bounded time from its committed seeds, FUZZ_PARALLEL at a time;
# a crash, leak, time-out or sanitizer report fails the run and leaves the input in
# $(BUILD_FUZZ)/artifacts. The targets work in a scratch folder of their own, so every
# path given them is absolute.
FUZZ_PARALLEL ?= 2
FUZZ_ROOT = $(abspath $(BUILD_FUZZ))
fuzz: build-fuzz
	@$(MAKE) --no-print-directory fuzz-runs

# Every target runs even where one fails; the closing line counts them.
fuzz-runs:
	@rm -f $(FUZZ_ROOT)/*.failed
	@$(MAKE) --no-print-directory -k -j $(FUZZ_PARALLEL) $(addprefix fuzz-run-,$(FUZZ_TARGETS)); \
	  failed=$$(ls $(FUZZ_ROOT)/*.failed 2>/dev/null | wc -l); \
	  echo "fuzz: $$(($(words $(FUZZ_TARGETS)) - failed)) passed, $$failed failed, 0 skipped"; \
	  [ $$failed = 0 ]

fuzz-run-%:
	@mkdir -p $(FUZZ_ROOT)/artifacts $(FUZZ_ROOT)/corpus/$*
	@echo "fuzzing $* for $(FUZZ_SECONDS) s"
	@ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(FUZZ_ROOT)/$* $(FUZZ_ROOT)/corpus/$* $(abspath tests/fuzz/corpus)/$* \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_ROOT)/artifacts/$*- >$(FUZZ_ROOT)/$*.log 2>&1 || \
	  { tail -n 60 $(FUZZ_ROOT)/$*.log; echo "$* FAILED"; touch $(FUZZ_ROOT)/$*.failed; exit 1; }
	@grep -h 'stat::number_of_executed_units' $(FUZZ_ROOT)/$*.log | sed "s/^/$*: /"

# Static analysis of every source of the tree with the checked-in .clang-tidy; any finding
# fails. A file clean under the same checks and the same preprocessed text is not
# analysed again (scripts/tidy-cached keeps those in ~/.cache/vorpelt-tidy).
TIDY ?= clang-tidy-14
# The tree is configured for GCC, whose warning options clang does not all know.
TIDY_ARGS = -extra-arg=-Wno-unknown-warning-option
TIDY_SOURCES = $(CURDIR)/(bus|cartinfo|check|console|flash|frontend|gui|platform|programs|run|sim|tests|transfer)/
tidy:
	$(MAKE) --no-print-directory build build-fuzz BUILD_FLAGS="$(TEST_FLAGS)"
	@$(MAKE) --no-print-directory tidy-runs

# The fuzz targets are only in the fuzz tree's list.
tidy-runs:
	scripts/tidy-cached --jobs $(JOBS) --tidy $(TIDY) $(BUILD) '$(TIDY_SOURCES)' \
	  $(BUILD_FUZZ) '$(CURDIR)/tests/fuzz/' -- $(TIDY_ARGS)

# Saves the built-in demo cartridge, verifies the copy and backs up its battery RAM, on
# the simulated machine. (-a would take the next argument as its file name.)
# vorpelt-sim and vorpelt-check are built: the demo and the README's check of its dump.
demo: packages-demo
	$(MAKE) --no-print-directory build BUILD_FLAGS="$(PROGRAM_FLAGS)" BUILD_TARGET="--target vorpelt-sim vorpelt-check"
	mkdir -p $(BUILD)/demo
	cd $(BUILD)/demo && ../vorpelt-sim -- -s demo -b demo -v demo

# Any sanitizer report ends the process with a failure, so that ctest sees it.
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The programs on a real Linux kernel, in a virtual machine (tests/system/vm/run): each
# build directory of SYSTEM_BUILDS that holds the programs is tested in the same guest.
system-test: packages-test
	$(MAKE) --no-print-directory build build-i386
	tests/system/vm/run $(BUILD)/system-test $(SYSTEM_BUILDS)

# The README's first command on a clean Debian 12 that holds only this clone (as root).
# The clean system, the packages it fetched and the package build's compiler cache are
# kept in CHROOT_CACHE between runs.
CHROOT_CACHE ?= /var/cache/vorpelt/chroot
# debootstrap and chroot need root: a user who may use sudo is asked for it.
AS_ROOT = $(if $(filter 0,$(shell id -u)),,sudo)
# Root's own runs compile the clean systems' plain trees through the machine's ccache, which
# the test command's plain tree fills (a user's cache is not given to root's writes).
MACHINE_CCACHE = $(if $(AS_ROOT),,$(shell ccache -k cache_dir 2>/dev/null))
system-test-chroot:
	$(AS_ROOT) env JOBS=$(JOBS) tests/system/chroot/run $(BUILD)/chroot $(CHROOT_CACHE) $(MACHINE_CCACHE)

# The source package in debian/ in a clean Debian 12 (as root): built with its tests,
# lintian, autopkgtest, the same package as `make package`, and built again the same.
package-check:
	$(AS_ROOT) env JOBS=$(JOBS) tests/system/chroot/package $(BUILD)/chroot-package $(CHROOT_CACHE) $(MACHINE_CCACHE)

# The test command runs its tiers side by side, each into its log under $(TIER_LOGS),
# and ends with one summary of what each passed, failed and skipped. A tier is one line
# below: `tier-NAME: TREES ; @$(TIER) COMMAND`, with the trees it needs built first; its
# counts are ctest's, or the command's own closing "N passed, N failed, N skipped" line.
TIER_LOGS = $(BUILD)/tiers
TIERS = $(shell sed -n 's/^tier-\([a-z0-9-]*\):.*/\1/p' $(firstword $(MAKEFILE_LIST)))
TIER = scripts/run-tier $(@:tier-%=%) $(TIER_LOGS)
TREE = scripts/run-tier $(@:tree-%=build-%) $(TIER_LOGS)
CTEST = ctest --output-on-failure -j $(JOBS)
.PHONY: $(addprefix tier-,$(TIERS)) tree-plain tree-san tree-i386 tree-fuzz

tier-format: ; @$(TIER) $(MAKE) --no-print-directory format-check
tier-plain: tree-plain ; @$(TIER) scripts/ctest-tier $(BUILD) $(CTEST)
tier-i386: tree-i386 tree-plain ; @$(TIER) scripts/ctest-tier $(BUILD_I386) $(CTEST)
tier-san: tree-san ; @$(TIER) scripts/ctest-tier $(BUILD_SAN) env $(SAN_ENV) $(CTEST)
tier-vm: tree-plain tree-i386 ; @$(TIER) tests/system/vm/run $(BUILD)/system-test $(SYSTEM_BUILDS)
tier-fuzz: tree-fuzz ; @$(TIER) $(MAKE) --no-print-directory fuzz-runs
tier-tidy: tree-plain tree-fuzz ; @$(TIER) $(MAKE) --no-print-directory tidy-runs
# The clean systems build the plain tree again, each from the machine's compiler cache,
# which the plain tree has filled by the time they start.
tier-chroot: tree-plain ; @$(TIER) $(MAKE) --no-print-directory system-test-chroot
tier-package: tree-plain ; @$(TIER) $(MAKE) --no-print-directory package-check

# The trees, each built once however many tiers need it, with ccache.
tree-plain: ; @$(TREE) $(MAKE) --no-print-directory build BUILD_FLAGS="$(TEST_FLAGS) $(CCACHE_FLAGS)"
tree-san: ; @$(TREE) $(MAKE) --no-print-directory build-san CMAKE_FLAGS="$(CMAKE_FLAGS) $(CCACHE_FLAGS)"
tree-i386: ; @$(TREE) $(MAKE) --no-print-directory build-i386 BUILD_FLAGS="$(TEST_FLAGS) $(CCACHE_FLAGS)"
tree-fuzz: ; @$(TREE) $(MAKE) --no-print-directory build-fuzz CMAKE_FLAGS="$(CMAKE_FLAGS) $(CCACHE_FLAGS)"

test: packages-test
	@rm -rf $(TIER_LOGS)
	@$(MAKE) --no-print-directory -k -j $(addprefix tier-,$(TIERS)); \
	  scripts/tier-summary $(TIER_LOGS) $(TIERS)

test-fast:
	$(MAKE) --no-print-directory build BUILD_FLAGS="$(TEST_FLAGS)"
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The programs, vorpelt-sim and the manual pages of the build already made (make build),
# under PREFIX; DESTDIR stages them elsewhere, as packaging does. Nothing is built here, so
# that `sudo make install` leaves the build folder its user's.
PREFIX ?= /usr/local
install:
	@DESTDIR="$(DESTDIR)" scripts/install "$(BUILD)" "$(PREFIX)"

# What `make install` with the same PREFIX and DESTDIR put in place, as its manifest lists
# it; files changed since then stay.
uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall "$(BUILD)" "$(PREFIX)"

# The same files as a Debian package, in $(BUILD).
package:
	$(MAKE) --no-print-directory build BUILD_FLAGS="$(PROGRAM_FLAGS)"
	cd $(BUILD) && cpack -G DEB

# The window's package of its own, beside it (the 32-bit build has no window).
package-gui: package
	packaging/gui/build-deb $(BUILD)

# The release tarball, $(BUILD)/vorpelt-VERSION.tar.gz: the tree git tracks without
# debian/, the same bytes each time.
dist:
	@scripts/dist $(BUILD)

# The i386 package, in $(BUILD_I386).
package-i386: build-i386
	cd $(BUILD_I386) && cpack -G DEB

# The window's pictures in docs/gui, which the README shows, rendered as its tests run.
gui-pictures:
	$(MAKE) --no-print-directory build BUILD_FLAGS="$(TEST_FLAGS)" BUILD_TARGET="--target vorpelt_gui_tests"
	QT_QPA_PLATFORM=offscreen VORPELT_GUI_PICTURES=$(CURDIR)/docs/gui $(BUILD)/vorpelt_gui_tests

# Speed and memory figures, on an optimised build of its own.
# The simulator row is timed beside this commit's simulator, built in build-bench-base.
BENCH_BASELINE ?= 75a615f
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORPELT_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target vorpelt_bench
	VORPELT_BASELINE_REPLAY="$$(JOBS=$(JOBS) tests/bench/baseline $(BENCH_BASELINE) \
	  build-bench-base/$(BENCH_BASELINE) $(CMAKE_FLAGS))" \
	  build-bench/vorpelt_bench --benchmark_counters_tabular=true
	if [ -x build-bench/vorpelt_gui_bench ]; then \
	  QT_QPA_PLATFORM=offscreen build-bench/vorpelt_gui_bench --benchmark_counters_tabular=true; fi

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

# Every tracked source as .clang-format has it; a difference fails.
format-check:
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --dry-run -Werror

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_I386) build-bench build-bench-base
