# Thin wrapper over the CMake presets. `make run` and `make test` set up a fresh Debian 12 machine.
.PHONY: run test test-asan fuzz build deps bench clean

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

# Short libFuzzer runs over every reader of outside bytes, from the committed seed corpora.
FUZZ_SECONDS ?= 30
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_FUZZ=ON \
		-DVELKORA_BUILD_GUI=OFF -DVELKORA_BUILD_BENCH=OFF
	cmake --build build-fuzz --target $$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp$$//; s/^/fuzz_/')
	@set -e; for f in build-fuzz/fuzz/fuzz_*; do n=$${f##*/fuzz_}; mkdir -p build-fuzz/corpus-$$n; \
		echo "== $$f ($(FUZZ_SECONDS) s)"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=0 build-fuzz/corpus-$$n fuzz/corpus/$$n 2>&1 | tail -n 3; done

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

clean:
	rm -rf build build-debug build-asan build-portable build-fuzz
