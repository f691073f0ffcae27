# Everything a newcomer needs on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the program
#   make test   installs what is missing, builds, and runs every test
#   make bench  builds the benchmarks in release mode and runs them
#   make asan   builds and tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make fuzz   builds the libFuzzer targets with clang
#   make fuzz-long  runs every fuzz target FUZZ_SECONDS (default 600) and grows the seed corpora
.PHONY: all deps build run test bench asan fuzz fuzz-long clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

test: build
	ctest --preset default

run: build
	scripts/run.sh build/default

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	scripts/run-benchmarks.sh build/bench

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

fuzz-long: fuzz
	scripts/fuzz-long.sh build/fuzz

clean:
	rm -rf build
