# SPDX-License-Identifier: MIT
# Thin wrapper over the CMake presets. `make run` and `make test` set up a fresh Debian 12 machine.
.PHONY: run test test-asan test-tsan format-check licence-check fuzz build deps bench bench-maps clean \
	package package-check web web-deps web-run web-test web-bench

deps:
	@bash cmake/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/velkora $(ARGS)

# The browser tests run too where emscripten and Chromium are installed (`make web-deps` installs them;
# CI runs it first, so they always run there). They come before CTest, whose summary closes the log.
test: build
	@if command -v em++ >/dev/null && command -v chromium >/dev/null; then $(MAKE) --no-print-directory web-test; \
	else echo "Browser tests skipped: emscripten or chromium is missing (make web-deps installs them)"; fi
	ctest --preset default

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The threaded pictures (field, band and trajectory pipelines), the plot window's worker, the live frames and
# Escape under ThreadSanitizer.
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan --target visual_tests platform_tests plot_window_test shell_pictures_test live_redraw_test picture_jobs_test
	ctest --preset tsan

# The tracked sources must be formatted as .clang-format says.
format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# Every tracked source file starts with the licence's SPDX line (tools/add_spdx.sh adds it).
licence-check:
	@tools/add_spdx.sh --check

# The Debian package as a distribution builds it: portable programs whose field kernels choose the
# processor's vector instructions at start-up, built without the tests and benchmarks.
package: deps
	cmake --preset package
	cmake --build --preset package
	bash tools/check_portable.sh build-package/velkora
	cd build-package && cpack -G DEB

# The package and the desktop files checked as a distribution checks them.
package-check: package
	lintian --fail-on error,warning build-package/velkora_*.deb build-package/python3-velkora_*.deb
	bash tools/check_python_package.sh build-package
	desktop-file-validate resources/desktop/org.velkora.velkora.desktop | (! grep -E "error|warning")
	appstreamcli validate --pedantic --no-net packaging/org.velkora.velkora.metainfo.xml
	xmllint --noout --relaxng packaging/shared-mime-info.rng resources/desktop/org.velkora.velkora.xml
	rm -rf build-package/mime && mkdir -p build-package/mime/packages
	cp resources/desktop/org.velkora.velkora.xml build-package/mime/packages/
	update-mime-database build-package/mime

# Short libFuzzer runs over every reader of outside bytes, from the committed seed corpora. A fuzzer that
# crashes, hangs past its timeout, or has no seed corpus fails the run.
FUZZ_SECONDS ?= 30
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_FUZZ=ON \
		-DVELKORA_BUILD_GUI=OFF -DVELKORA_BUILD_BENCH=OFF -DVELKORA_HARDEN=OFF
	cmake --build build-fuzz --target $$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp$$//; s/^/fuzz_/')
	@bash cmake/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# Debian's interpreter, where numpy comes from (python3-numpy); another python3 first on the path may lack it.
PYTHON ?= $(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done
	@$(PYTHON) bench/numpy_peer.py

# The colour maps and their numpy peer in one run, with the ratio of the medians.
bench-maps: build
	QT_QPA_PLATFORM=offscreen build/bench/bench_colour_pictures --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true --benchmark_filter='Map|FieldOnly' \
		--benchmark_out=build/bench/colour_pictures.json --benchmark_out_format=json
	$(PYTHON) bench/numpy_peer.py --maps build/bench/colour_pictures.json

# ---------------------------------------------------------------- the browser
web-deps:
	@bash cmake/install-web-deps.sh

# The static site in build-web/site: page, script and WebAssembly, palettes and sample flows.
web: web-deps
	$(MAKE) --no-print-directory -f web/web.mk -j2

WEB_PORT ?= 8080
web-run: web
	@echo "Velkora in the browser: http://127.0.0.1:$(WEB_PORT)/"
	cd build-web/site && $(PYTHON) -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page in headless Chromium against the desktop's own renderer (which alone is built for it).
web-test: web deps
	cmake --preset default
	cmake --build --preset default --target velkora
	$(PYTHON) -W ignore tests/web/test_web.py build-web/site build/velkora dist

# The page's pictures on one thread in headless Chromium beside `velkora render --repeat`, and the frames
# per second of a live drag (a benchmark: figures, no verdict).
web-bench: web deps
	cmake --preset default
	cmake --build --preset default --target velkora
	$(PYTHON) -W ignore web/bench_web.py build-web/site build/velkora

clean:
	rm -rf build-web build build-debug build-asan build-tsan build-portable build-package build-fuzz
