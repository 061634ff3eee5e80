# FOLVANE: the whole set-up on a fresh Debian machine is `make run` (play) or `make test` (check).
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DFOLVANE_WERROR=ON
endif

.PHONY: all run test deps configure build bench lint clean sanitize fuzz package windows test-windows

all: build

deps:
	@tools/install-deps.sh tools/packages.txt

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game starts from the build folder, where the rules document lies beside it.
run: build
	cd $(BUILD) && ./folvane

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory test-windows

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, leaks
# looked for: any report fails the run.
SANITIZE_BUILD ?= $(BUILD)-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFOLVANE_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The Windows game, cross-built: $(WIN_BUILD)/folvane.exe beside its rules document, and the zip a
# player unpacks (FOLVANE-<version>-windows.zip). The document comes from the Linux build.
WIN_BUILD ?= build-win64
windows: build
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release "-DFOLVANE_RULES_PDF=$(CURDIR)/$(BUILD)/FOLVANE - Règle du jeu.pdf" \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)
	@echo "windows: $(WIN_BUILD)/folvane.exe and $$(ls $(WIN_BUILD)/FOLVANE-*-windows.zip)"

# The Windows build's tests, under Wine on a private X server.
test-windows: windows
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# The figures, the Windows game's under Wine among them.
# The reader of window descriptions fuzzed (clang's libFuzzer, with the sanitizers): a fixed seed
# and a fixed number of inputs, from the game's own descriptions.
FUZZ_BUILD ?= $(BUILD)-fuzz
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFOLVANE_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure

bench: build windows
	@WIN_BUILD=$(CURDIR)/$(WIN_BUILD) tools/bench.py $(BUILD)

# The Debian package, folvane_<version>_<arch>.deb in $(BUILD)/ (CPack; cmake/Packaging.cmake).
package: build
	@cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)

# Static checks over the game's sources: formatting (.clang-format), clang-tidy (.clang-tidy)
# and cppcheck.
# The Windows back end is checked in its own build, by clang for the mingw-w64 target, with the
# cross compiler's C++ library.
MINGW_CXX_INCLUDE ?= /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++
lint: build windows
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) '$(CURDIR)/src/' >$(BUILD)/clang-tidy.log 2>&1 || { grep -E 'warning:|error:' $(BUILD)/clang-tidy.log; exit 1; }
	run-clang-tidy -p $(WIN_BUILD) -quiet -j $(JOBS) -extra-arg=--target=x86_64-w64-mingw32 \
	  -extra-arg=-isystem$(MINGW_CXX_INCLUDE) -extra-arg=-isystem$(MINGW_CXX_INCLUDE)/x86_64-w64-mingw32 \
	  -extra-arg=-Wno-unknown-warning-option '$(CURDIR)/src/vcl/win32/' >$(WIN_BUILD)/clang-tidy.log 2>&1 || \
	  { grep -E 'warning:|error:' $(WIN_BUILD)/clang-tidy.log; exit 1; }
	cppcheck --enable=warning,performance,portability --std=c++20 --error-exitcode=1 --inline-suppr \
	  --quiet --suppress=missingIncludeSystem -j $(JOBS) \
	  -I src/rules -I src/vcl -I src/forms -I src/components src/
	@echo "lint: clean"
