# The two commands of the README: `make run` and `make test`. Everything else helps them.
BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run bench data clean format format-check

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

clean:
	@rm -rf $(BUILD_DIR)
