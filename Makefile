# Thin wrapper over CMake: `make run` starts docview, `make test` runs every test.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# Quiet builds: no "Entering directory" lines from the makes below this one,
# and Ninja for new build folders when it is there (an existing folder keeps
# the generator it was made with).
MAKEFLAGS += --no-print-directory
export CMAKE_GENERATOR ?= $(if $(shell command -v ninja),Ninja)

.PHONY: all build run test deps install lint bench fuzz fresh-check clean

all: build

# The Debian packages of script/packages.txt; DEPS_FOR names the targets
# whose own packages are wanted too.
deps:
	@script/deps $(DEPS_FOR)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target docview
	./$(BUILD)/docview/docview

test: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --progress --output-on-failure -j $(JOBS)

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# clang-format in check mode and clang-tidy over the project's own sources
# (not the files the build generates).
SOURCES = $(shell git ls-files '*.cpp' '*.hpp')
lint: DEPS_FOR = lint
lint: deps $(BUILD)/CMakeCache.txt
	clang-format --dry-run -Werror $(SOURCES)
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) '$(CURDIR)/(docview|tervan|cityview|tools|tests|bench|fuzz)/'

# Benchmarks build in a Release folder of their own.
BENCH_BUILD ?= build-release
bench: DEPS_FOR = bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run $(BENCH_BUILD)

# libFuzzer targets under ASan and UBSan, each for FUZZ_SECONDS; needs clang
# (Debian package clang). A fault stops the run and leaves its input in
# build-fuzz/fuzz/.
FUZZ_SECONDS ?= 60
fuzz: DEPS_FOR = fuzz
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run build-fuzz $(FUZZ_SECONDS)

# script/test on a fresh Debian 12 minbase chroot, then script/run until
# docview shows; needs root and takes minutes, so CI leaves it out.
fresh-check: DEPS_FOR = fresh-check
fresh-check: deps
	script/fresh-check

# Every build folder: build and build-*.
clean:
	rm -rf $(BUILD) $(wildcard build*/)
