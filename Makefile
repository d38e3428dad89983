# Thin wrapper over the CMake presets. `make run` and `make test` set up a fresh Debian 12 machine.
.PHONY: run test test-asan build deps bench clean

deps:
	@bash cmake/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/velkora $(ARGS)

test: build
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

clean:
	rm -rf build build-debug build-asan build-portable
