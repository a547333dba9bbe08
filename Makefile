# Everything a fresh machine needs, in two commands: `make demo` and `make test`.
BUILD ?= build
BUILD_SAN ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all demo test test-fast build build-san bench clean format install package

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-san:
	cmake -S . -B $(BUILD_SAN) -DVORPELT_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)

# Saves the built-in demo cartridge, verifies the copy and backs up its battery RAM, on
# the simulated machine. (-a would take the next argument as its file name.)
demo: build
	mkdir -p $(BUILD)/demo
	cd $(BUILD)/demo && ../vorpelt-sim -- -s demo -b demo -v demo

# Every test, in the plain build and under the sanitizers.
test: build build-san
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The programs, vorpelt-sim and the manual pages under PREFIX (default /usr/local);
# DESTDIR stages them elsewhere, as packaging does.
PREFIX ?=
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# The same files as a Debian package, in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# Speed and memory figures, on an optimised build of its own.
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORPELT_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target vorpelt_bench
	build-bench/vorpelt_bench --benchmark_counters_tabular=true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_SAN) build-bench
