# The two commands of the README: `make run` and `make test`. Everything else helps them.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run bench data clean package package-test help-screenshots fuzz asan format format-check

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run-sample

# Regenerates data/ (symbol libraries, workbook, settings, sample project) from
# tools/symgen/defs; the generated files are committed.
data: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target data

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

# The C++ layout of .clang-format, with the pinned clang-format (CI checks it).
format: deps
	@bash scripts/format

format-check: deps
	@bash scripts/format --check

# The Debian package (build/devreplan_<version>_<arch>.deb), and its check: unpacked into an
# empty folder, the demo runs from there, and the desktop file and metainfo validate.
package: build
	@bash scripts/install-deps --package
	@cd $(BUILD_DIR) && cpack -G DEB

package-test: package
	@bash scripts/package-test $(BUILD_DIR)

# The user guide's screenshots (doc/kilavuz/resimler), taken by the program under Xvfb.
help-screenshots: build
	@bash scripts/help-screenshots $(BUILD_DIR)/bin

# The file readers under libFuzzer (clang, build-fuzz/): FUZZ_SECONDS per target, default 60.
fuzz: deps
	@bash scripts/fuzz

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
asan: deps
	@bash scripts/asan

clean:
	@rm -rf $(BUILD_DIR) build-fuzz build-asan
