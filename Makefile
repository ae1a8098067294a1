# make test: install what is missing, build into build/, run every test.
# make run:  install, build, open the window on a fresh copy of examples/.
# make lint: clang-tidy over the sources; make format-check: clang-format.
# STRICT=ON makes compiler warnings errors (CI sets it).
# make install, make uninstall: the programs and their desktop files under PREFIX.
# make package: the Debian package, build/cuewright_VERSION_ARCH.deb.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
STRICT ?= OFF
PREFIX ?= /usr/local
# What make install put where, for make uninstall: the test installs rewrite
# the build tree's own install_manifest.txt.
INSTALLED := $(BUILD_DIR)/installed-files.txt
# Refreshes the list of programs by file type that "Open with" reads, where the tool is.
UPDATE_MENUS = if command -v update-desktop-database >/dev/null; then \
	  update-desktop-database -q $(DESTDIR)$(PREFIX)/share/applications || true; fi

.PHONY: all deps configure build test run sanitize lint format-check clean install uninstall package screenshots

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

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED)
	@$(UPDATE_MENUS)

uninstall:
	@test -f $(INSTALLED) || { echo "uninstall: $(INSTALLED) is missing: nothing was installed from this build folder." >&2; exit 1; }
	xargs -d '\n' rm -f -- < $(INSTALLED)
	rm -f $(INSTALLED)
	@$(UPDATE_MENUS)

package: build
	cd $(BUILD_DIR) && cpack

# The guide's screenshots again, from the window as it is now.
screenshots: build
	@bash scripts/make-screenshots.sh $(BUILD_DIR)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS=-DCUEWRIGHT_SANITIZE=ON

# The sources' own files only; the build tree provides the compile commands
# and the generated Qt code they include.
lint: build
	run-clang-tidy -p $(BUILD_DIR) -quiet -j $(JOBS) '$(CURDIR)/(core|commands|ui|app|launcher|tests|bench)/.*\.cpp$$'

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-sanitize
