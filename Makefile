# FOLVANE: the whole set-up on a fresh Debian machine is `make run` (play) or `make test` (check).
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DFOLVANE_WERROR=ON
endif

.PHONY: all run test deps configure build bench lint clean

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

bench: build
	@tools/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
