# make test:         build into build/ and run every test; the first time, and
#                    whenever the list of packages changes, it first installs
#                    what is missing (make deps checks again at any time).
# make run:          install, build, open the window on build/run, a copy of
#                    examples/ that keeps what the user did there.
# make sanitize:     the tests again in a Debug build (assertions on) with
#                    AddressSanitizer and UndefinedBehaviorSanitizer.
# make fuzz:         every libFuzzer target of fuzz/ for FUZZ_SECONDS each.
# make lint:         clang-tidy over the sources; make format-check: clang-format.
# make bench:        each command's cost against a durable copy of its outputs,
#                    on generated files in build/bench-data (a table).
# make verify:       the quick timecode paths against the general ones over
#                    their whole domain (a minute or more on all cores).
# STRICT=ON makes compiler warnings errors (CI sets it).
# make install, make uninstall: the programs and their desktop files under
#                    PREFIX, staged under DESTDIR when it is given.
# make package: the Debian package, build/cuewright_VERSION_ARCH.deb.
# make windows:      cuewright-cli.exe and the engine's tests cross-built for
#                    Windows into build-windows/, the tests run under Wine.
# make windows-package: build-windows/cuewright-cli-VERSION-windows-x86_64.zip.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
STRICT ?= OFF
PREFIX ?= /usr/local
# What make install put where, and under which DESTDIR, for make uninstall:
# the test installs rewrite the build tree's own install_manifest.txt.
INSTALLED := $(BUILD_DIR)/installed-files.txt

FUZZ_SECONDS ?= 60
FUZZ_TARGETS = line_reader format build synchro timecode numbers entry_readings

WINDOWS_DIR ?= build-windows
# Wine with a prefix of its own in the build tree, quiet, without a display.
WINE_ENV = WINEPREFIX=$(abspath $(WINDOWS_DIR))/wineprefix WINEDEBUG=-all DISPLAY=
WINE64 ?= /usr/lib/wine/wine64

.PHONY: windows windows-package windows-build
.PHONY: all deps deps-dev configure build test run sanitize fuzz lint format-check clean install uninstall package screenshots bench verify

all: build

deps:
	@bash scripts/install-deps.sh

# What the installer last found complete for this build folder.
DEPS_CHECKED = $(BUILD_DIR)/.deps-checked
$(DEPS_CHECKED): scripts/install-deps.sh
	@bash scripts/install-deps.sh
	@mkdir -p $(BUILD_DIR) && touch $@

# The tools for lint, fuzzing, screenshots and the packaging checks.
deps-dev:
	@bash scripts/install-deps.sh dev

BUILD_TYPE ?= Release

configure: $(DEPS_CHECKED)
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCUEWRIGHT_WERROR=$(STRICT) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Timings want the optimised build; pairs of runs, medians. The benchmarks are
# asked for, so a missing Google Benchmark is reported rather than skipped.
BENCH_PAIRS ?= 7
bench: CMAKE_FLAGS += -DCUEWRIGHT_BENCH=ON
bench: build
	window=$(BUILD_DIR)/bench/window_format_bench; \
	$(BUILD_DIR)/bench/command_costs --cli $(BUILD_DIR)/cuewright-cli \
	  $$(test -x $$window && echo --window $$window) --data $(BUILD_DIR)/bench-data --pairs $(BENCH_PAIRS)

verify: build
	$(BUILD_DIR)/verify/timecode_paths_verify $(JOBS)

run: build
	@bash scripts/run-window.sh $(BUILD_DIR)

install: build
	@bash scripts/install-tree.sh install $(BUILD_DIR) "$(PREFIX)" "$(DESTDIR)" $(INSTALLED)

uninstall:
	@bash scripts/install-tree.sh uninstall "$(DESTDIR)" $(INSTALLED)

package: build
	cd $(BUILD_DIR) && cpack

# The guide's screenshots again, from the window as it is now.
screenshots: build deps-dev
	@bash scripts/make-screenshots.sh $(BUILD_DIR)

sanitize:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(MAKE) test BUILD_DIR=build-sanitize BUILD_TYPE=Debug CMAKE_FLAGS=-DCUEWRIGHT_SANITIZE=ON

# Each target starts from the seeds in fuzz/corpus/<target> and keeps what it
# finds in build-fuzz/corpus/<target>; a crash stops the run and is left in
# build-fuzz/ to be turned into a regression test. Assertions stay on. A
# target that crashes, or runs no input, fails the run (fuzz/run_fuzz.sh).
fuzz: $(DEPS_CHECKED) deps-dev
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCUEWRIGHT_GUI=OFF -DCUEWRIGHT_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@set -e; for target in $(FUZZ_TARGETS); do \
	  bash fuzz/run_fuzz.sh build-fuzz/fuzz/fuzz_$$target fuzz/corpus/$$target build-fuzz $$target $(FUZZ_SECONDS); \
	done

# The sources' own files only; the build tree provides the compile commands
# and the generated Qt code they include. GCC's own warning options in those
# commands are unknown to clang-tidy, which must not make them errors.
lint: build deps-dev
	run-clang-tidy -p $(BUILD_DIR) -quiet -j $(JOBS) -extra-arg=-Wno-unknown-warning-option '$(CURDIR)/(core|commands|encoding|speech|ui|app|launcher|tests|bench)/.*\.cpp$$'

format-check: deps-dev
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The outputs of cuewright-cli.exe are compared with those of a Linux
# cuewright-cli built here without the window.
windows-build:
	@bash scripts/install-deps.sh windows
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DCUEWRIGHT_GUI=OFF -DCUEWRIGHT_BENCH=OFF -DCUEWRIGHT_WERROR=$(STRICT) \
	  -DCUEWRIGHT_LINUX_CLI=$(abspath $(WINDOWS_DIR))/linux/cuewright-cli
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cmake -S . -B $(WINDOWS_DIR)/linux -DCMAKE_BUILD_TYPE=Release -DCUEWRIGHT_GUI=OFF -DCUEWRIGHT_BENCH=OFF \
	  -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_DIR)/linux -j $(JOBS) --target cuewright-cli

windows: windows-build
	@test -d $(WINDOWS_DIR)/wineprefix || { echo "windows: making the Wine prefix"; \
	  $(WINE_ENV) $(WINE64) wineboot -i >/dev/null 2>&1; }
	$(WINE_ENV) ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

windows-package: windows-build
	cd $(WINDOWS_DIR) && cpack

clean:
	rm -rf build build-sanitize build-fuzz build-windows
