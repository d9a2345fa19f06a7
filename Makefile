# The front door. The build itself is described in CMakeLists.txt.
BUILD ?= build
JOBS ?= $(shell getconf _NPROCESSORS_ONLN)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all example examples test bench lint format clean

all:
	@scripts/require program
	cmake -S . -B $(BUILD) -DCLADOVEX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

example: all
	@scripts/run-examples $(BUILD) regression

examples: all
	@scripts/run-examples $(BUILD)

test:
	@scripts/require program tests
	cmake -S . -B $(BUILD) -DCLADOVEX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench:
	@scripts/require program tests benchmarks
	cmake -S . -B $(BUILD) -DCLADOVEX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/benchmarks/benchmarks

# Needs the compile commands that `make test` leaves behind.
lint:
	@scripts/require style
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
	git ls-files 'src/*.cpp' | xargs -n 4 -P $(JOBS) clang-tidy -p $(BUILD) --quiet \
	  --extra-arg=-idirafter --extra-arg=$$($(CXX) -print-file-name=include)

format:
	@scripts/require style
	git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
