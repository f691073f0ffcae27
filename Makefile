# Everything a newcomer needs on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, and starts the program
#   make test   installs what is missing, builds, and runs every test
#   make bench  builds the benchmarks in release mode and runs them
#   make asan   builds and tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make fuzz   builds the libFuzzer targets with clang
#   make fuzz-long  runs every fuzz target FUZZ_SECONDS (default 600) and grows the seed corpora
#   make package    builds the Debian package build/package/quorvel_<version>_<arch>.deb (release build)
#   make package-check  checks it with lintian, installs it on this machine, tries it, and purges it
.PHONY: all deps build run test bench asan fuzz fuzz-long package package-check clean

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

package:
	@scripts/install-deps.sh package
	cmake --preset package
	cmake --build --preset package
	cpack --preset package

package-check: package
	scripts/check-package.sh

clean:
	rm -rf build
