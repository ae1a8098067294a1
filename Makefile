# make test: install what is missing, build into build/, run every test.
# make run:  install, build, open the window on a fresh copy of examples/.
# make lint: clang-tidy over the sources; make format-check: clang-format.
# STRICT=ON makes compiler warnings errors (CI sets it).

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
STRICT ?= OFF

.PHONY: all deps configure build test run sanitize lint format-check clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCUEWRIGHT_WERROR=$(STRICT) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run-window.sh $(BUILD_DIR)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS=-DCUEWRIGHT_SANITIZE=ON

# The sources' own files only; the build tree provides the compile commands
# and the generated Qt code they include.
lint: build
	run-clang-tidy -p $(BUILD_DIR) -quiet -j $(JOBS) '$(CURDIR)/(core|commands|ui|app|tests|bench)/.*\.cpp$$'

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-sanitize
