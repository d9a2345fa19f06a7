# The front door. The build itself is described in CMakeLists.txt.
BUILD ?= build
JOBS ?= $(shell getconf _NPROCESSORS_ONLN)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all test format clean

all:
	@scripts/require program
	cmake -S . -B $(BUILD) -DCLADOVEX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test:
	@scripts/require program tests
	cmake -S . -B $(BUILD) -DCLADOVEX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

format:
	@scripts/require style
	git ls-files -co --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
