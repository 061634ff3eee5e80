# FOLVANE: the whole set-up on a fresh Debian machine is `make run` (play) or `make test` (check).
# Each build is a preset of CMakePresets.json, in the folder the preset names: the game on Qt in
# build/ (preset default), with the sanitizers in build-sanitize/, the fuzzing in build-fuzz/, the
# Windows game in build-win64/, the game in a browser in build-web/. `cmake --workflow --preset
# default` configures, builds, tests and packages the first without make.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# CI builds with warnings as errors (CMake's CMAKE_COMPILE_WARNING_AS_ERROR); a build on the
# desk, without CI in its environment, does not, even where CI has configured it before.
CMAKE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=$(if $(CI),ON,OFF)
# The folders of the presets, and the check that builds twice.
TREES := build build-sanitize build-fuzz build-win64 build-web
REPRODUCIBLE_DIR := build-reproducible

.PHONY: all run test test-fast deps configure build bench lint clean sanitize fuzz package windows \
	windows-yielding test-windows reproducible web web-yielding serve-web test-web

all: build

deps:
	@tools/install-deps.sh tools/packages.txt

configure: deps
	@cmake --preset default $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# The game starts from the build folder, where the rules document lies beside it.
run: build
	cd build && ./folvane

# The whole suite. What keeps only part of the machine busy runs beside a build that takes only
# what it leaves of the processors (at the lowest priority): the fuzzing (one processor) beside
# the Windows build, the Wine tests, which mostly wait, beside the browser build.
test: build
	ctest --preset default -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory -j2 --output-sync=target fuzz windows-yielding
	@$(MAKE) --no-print-directory -j2 --output-sync=target test-windows web-yielding
	@$(MAKE) --no-print-directory test-web

# The quick tests alone: the rules, the layer's core and the windows on Qt, in under a minute.
test-fast: build
	ctest --preset fast -j $(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, leaks
# looked for: any report fails the run (the test preset sets the sanitizers' options).
sanitize: deps
	@cmake --preset sanitize $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The Windows game, cross-built: build-win64/folvane.exe beside its rules document, and the zip a
# player unpacks (FOLVANE-<version>-windows.zip). The document comes from the Linux build.
windows: build
	@cmake --preset windows $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@echo "windows: build-win64/folvane.exe and $$(ls build-win64/FOLVANE-*-windows.zip)"

# The same at the lowest priority, beside what must not wait for a processor.
windows-yielding: build
	@nice -n 19 $(MAKE) --no-print-directory windows

# The Windows build's tests, under Wine on private X servers: they mostly wait (on Wine, on the X
# server, on the windows), so that more of them run at once than there are processors, one at a
# time on each screen.
WINE_JOBS ?= 8
test-windows: windows
	ctest --preset windows -j $(WINE_JOBS)

# The game in a browser (emscripten): build-web/site, the page and all it loads from its own folder
# (the game, the web fonts, the icon and the rules document, which comes from the Linux build).
web: build tests/web/node_modules/.package-lock.json
	@cmake --preset web $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@echo "web: build-web/site/index.html"

# The same at the lowest priority, beside what must not wait for a processor.
web-yielding: build
	@nice -n 19 $(MAKE) --no-print-directory web

# The site served on 127.0.0.1, for a browser of this machine; the address is printed.
serve-web: web
	@node tools/web/serve.mjs build-web/site

# The browser tests' packages, exactly as the lock file has them (no browser is downloaded: the
# tests drive Debian's chromium).
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	npm ci --prefix tests/web
	@touch $@

# The browser build's tests under node, then in chromium: whole games on the site, a screen
# reader's view of it, the window tests (the site's screenshots left in build-web/screenshots/).
test-web: web tests/web/node_modules/.package-lock.json
	ctest --preset web -j $(JOBS)
	FOLVANE_SCREENSHOTS=build-web/screenshots node --test tests/web/server.test.mjs tests/web/site.test.mjs tests/web/accessibility.test.mjs tests/web/windows.test.mjs

# The reader of window descriptions fuzzed (clang's libFuzzer, with the sanitizers): a fixed seed
# and a fixed number of inputs, from the game's own descriptions.
fuzz: deps
	@cmake --preset fuzz $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz

# The figures, the Windows game's under Wine among them, and the site's in chromium where
# emscripten is there to build it (tools/bench.py says what it skips and why).
bench: build windows $(if $(shell command -v emcc),web tests/web/node_modules/.package-lock.json)
	@WIN_BUILD=$(CURDIR)/build-win64 tools/bench.py build

# The Debian package, folvane_<version>_<arch>.deb in build/ (CPack; cmake/Packaging.cmake).
package: build
	@cpack --preset default

# Two clean clones of the last commit, in folders of other names and depths, built one after the
# other (`make windows package web` in each): the Windows executable, its zip, the program, the
# Debian package and the site's files must be the same bytes. Not part of `make test`: it builds everything twice.
reproducible:
	@tests/package/reproducible-builds.sh $(CURDIR) $(REPRODUCIBLE_DIR) $(JOBS)

clean:
	rm -rf $(TREES) $(REPRODUCIBLE_DIR) tests/web/node_modules

# Static checks over the game's sources: each back end sees only the contract of the form layer,
# formatting (.clang-format), clang-tidy (.clang-tidy) and cppcheck.
# The Windows back end is checked in its own build, by clang for the mingw-w64 target, with the C++
# library of the cross compiler that build uses (its include folders as that compiler lists them).
lint: build windows
	tools/check-contract.sh
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	run-clang-tidy -p build -quiet -j $(JOBS) '$(CURDIR)/src/' >build/clang-tidy.log 2>&1 || { grep -E 'warning:|error:' build/clang-tidy.log; exit 1; }
	@mingw_cxx=$$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' build-win64/compile_commands.json | head -n1); \
	includes=$$("$$mingw_cxx" -E -x c++ -v /dev/null 2>&1 | sed -n 's|^ \(/.*/c++[^ ]*\)$$|-extra-arg=-isystem\1|p'); \
	[ -n "$$includes" ] || { echo "lint: no C++ library headers listed by $$mingw_cxx"; exit 1; }; \
	echo "run-clang-tidy -p build-win64 (x86_64-w64-mingw32) '$(CURDIR)/src/vcl/win32/'"; \
	run-clang-tidy -p build-win64 -quiet -j $(JOBS) -extra-arg=--target=x86_64-w64-mingw32 $$includes \
	  -extra-arg=-Wno-unknown-warning-option '$(CURDIR)/src/vcl/win32/' >build-win64/clang-tidy.log 2>&1 || \
	  { grep -E 'warning:|error:' build-win64/clang-tidy.log; exit 1; }
	cppcheck --enable=warning,performance,portability --std=c++20 --error-exitcode=1 --inline-suppr \
	  --quiet --suppress=missingIncludeSystem -j $(JOBS) \
	  -I src/rules -I src/vcl -I src/vcl/contract -I src/forms -I src/components src/
	@echo "lint: clean"
