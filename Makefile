# The two commands a new Debian 12 or 13 machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
# A fresh root runs on this machine's processors: more jobs than those would run the tests that
# listen to a screen reader beside several browsers at once on each one.
DEBIAN13_JOBS ?= $(JOBS)
WEB_BUILD ?= build-web
WEB_SITE ?= $(WEB_BUILD)/site
PORT ?= 8080

SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
# Two frames of each allocation are kept (malloc_context_size=2), so that LeakSanitizer's
# suppressions by library (tests/sanitizers/lsan.supp) match what a library allocates itself
# and not the program's own leaks under Qt's event loop; an error report still shows its own
# stack in full, its allocation stack two frames deep.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:verify_asan_link_order=0:malloc_context_size=2 \
               LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
               UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps test-deps web-deps configure build run web serve test test-fuzz test-sanitized test-all test-repeat test-debian13 test-debian12 bench package screenshot clean

all: build

# What building and running need, and what the tests need besides.
deps:
	@bash tools/install-deps.sh run

test-deps:
	@bash tools/install-deps.sh test

web-deps:
	@bash tools/install-deps.sh web

configure: deps
	@cmake -S . -B $(BUILD) -DPOLLEN_REQUIRE_TEST_TOOLS=OFF >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target pollen-calendar
	$(BUILD)/window/pollen-calendar

# The web edition: a folder that any static web server can serve, index.html at its root.
# CMake builds it (web/CMakeLists.txt) in a folder of its own; the site is made in a folder
# that is new, empty or one that build made.
web: web-deps
	@cmake -S web -B $(WEB_BUILD) -DPOLLEN_WEB_SITE=$(abspath $(WEB_SITE)) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# The web edition on this machine only, at http://127.0.0.1:$(PORT)/ (Ctrl+C ends it), served as
# a host serves it: by nginx with web/nginx.conf, in a folder of its own, over plain HTTP (this
# machine's own address is a secure page all the same, so the page works offline here too).
serve: web
	@exec node tools/nginx_site.mjs $(WEB_SITE) $(PORT)

# Every test, one suite after the other: the fuzzer, the sanitized suite, then the whole
# suite of the normal build.
test: test-deps
	@$(MAKE) --no-print-directory test-fuzz
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-all

# ONLY: a CTest regular expression, to run only the tests whose names it matches.
test-all: test-deps
	@cmake -S . -B $(BUILD) -DPOLLEN_REQUIRE_TEST_TOOLS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS) $(if $(ONLY),-R '$(ONLY)')

# The core's leading-number reading of a level text under libFuzzer (clang), for FUZZ_SECONDS.
test-fuzz: test-deps
	@CXX=clang++ cmake -S . -B build-fuzz -DPOLLEN_FUZZ=ON -DPOLLEN_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --no-tests=error --output-on-failure

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer. Packaging is
# left to the normal build, memcheck cannot run a sanitized program, and the web edition's
# tests run WebAssembly in browsers, which the sanitizers do not see.
test-sanitized: test-deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBUILD_BENCHMARKS=OFF -DPOLLEN_REQUIRE_TEST_TOOLS=ON \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)" \
	  "-DCMAKE_MODULE_LINKER_FLAGS=$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && $(SANITIZE_ENV) ctest --no-tests=error --output-on-failure -j $(JOBS) -LE 'packaging|memcheck|web'

# The tests that drive the real program, REPEAT times each in a row, in both builds at once and
# side by side with one another: a test that passes only when the machine is quiet fails here.
# After `make test`, which builds both; TESTS is a CTest regular expression.
REPEAT ?= 20
TESTS ?= _e2e|x11_probe_test|no_display
test-repeat:
	cd build-asan && $(SANITIZE_ENV) ctest --no-tests=error --output-on-failure -j $(JOBS) -R '$(TESTS)' -LE 'packaging|memcheck|web' --repeat until-fail:$(REPEAT) & \
	  sanitized=$$!; \
	  (cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS) -R '$(TESTS)' --repeat until-fail:$(REPEAT)); normal=$$?; \
	  wait $$sanitized; sanitized=$$?; \
	  echo "test-repeat: sanitized build status $$sanitized, normal build status $$normal"; \
	  [ $$sanitized -eq 0 ] && [ $$normal -eq 0 ]

# `make web` and then the tests in a fresh minimal Debian 13 root (debootstrap), on a clone of
# the committed HEAD: the web build first, with only what its own install step brings. The root
# and its mounts are removed however the run ends. It runs what this machine's `make test` does
# not show: the install step from nothing, and the program against that release's compilers,
# Qt, browsers and Orca, the sanitized suite included; not the fuzzer again, whose core and
# inputs are the same on both releases (FRESH_ROOT_TARGETS="web test" for all of it).
FRESH_ROOT_TARGETS ?= web test-sanitized test-all
test-debian13:
	@JOBS=$(DEBIAN13_JOBS) DEBIAN13_TARGETS="$(FRESH_ROOT_TARGETS)" bash tools/test-in-debian13.sh

# The same in a fresh Debian 12 root, for a machine that is not Debian 12 itself.
test-debian12:
	@JOBS=$(DEBIAN13_JOBS) DEBIAN13_SUITE=bookworm DEBIAN13_TARGETS="$(FRESH_ROOT_TARGETS)" bash tools/test-in-debian13.sh

# Speed and memory figures: the painting and a selection, the print, the diary's core, then
# start-up and peak memory beside a bare Qt window; the web edition's, the diary's among them.
bench: test-deps
	@cmake -S . -B $(BUILD) -DPOLLEN_REQUIRE_TEST_TOOLS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/benchmarks/paint_benchmark
	$(BUILD)/benchmarks/print_benchmark
	$(BUILD)/benchmarks/diary_benchmark
	bash benchmarks/startup_memory.sh $(BUILD) 15
	@$(MAKE) --no-print-directory web
	node benchmarks/web_benchmark.mjs $(WEB_SITE)
	node benchmarks/diary_web_benchmark.mjs $(WEB_SITE)
	node benchmarks/lighthouse_benchmark.mjs $(WEB_SITE)

package: build
	cd $(BUILD) && cpack -G DEB

screenshot: test-deps
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target pollen-calendar
	bash tools/screenshot.sh $(BUILD)/window/pollen-calendar docs/screenshot.png
	bash tools/screenshot.sh $(BUILD)/window/pollen-calendar docs/screenshot-dark.png dark
	bash tools/screenshot.sh $(BUILD)/window/pollen-calendar docs/screenshot-menu.png menu
	@$(MAKE) --no-print-directory web
	node tests/web/screenshots.mjs $(WEB_SITE) docs
	node tests/web/webkit_screenshots.mjs $(WEB_SITE) docs
	bash tools/print-pictures.sh $(BUILD) $(WEB_SITE) docs

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-web
