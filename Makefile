# Everything a fresh machine needs, in two commands: `make demo` and `make test`.
BUILD ?= build
BUILD_SAN ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all demo test test-fast build build-san bench clean format

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-san:
	cmake -S . -B $(BUILD_SAN) -DVORPELT_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)

# Analyses and saves the built-in demo cartridge on the simulated machine.
demo: build
	mkdir -p $(BUILD)/demo
	cd $(BUILD)/demo && ../vorpelt-sim -- -a -s demo

# Any sanitizer report ends the process with a failure, so that ctest sees it.
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Every test, in the plain build and under the sanitizers.
test: build build-san
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@# The instrumented tree must be the one tested: its own check of that must be there.
	cd $(BUILD_SAN) && ctest -N -R '^SanitizerBuildDeathTest' | grep -q 'Total Tests: [1-9]'
	cd $(BUILD_SAN) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Speed and memory figures, on an optimised build of its own.
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORPELT_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target vorpelt_bench
	build-bench/vorpelt_bench --benchmark_counters_tabular=true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) build-bench
