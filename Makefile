# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps sanitize clean

run: build
	@bash scripts/run.sh "$(BUILD)"

test: build
	ctest --test-dir "$(BUILD)" --output-on-failure -j$(JOBS)

build: configure
	cmake --build "$(BUILD)" -j$(JOBS)

configure: deps
	@test -f "$(BUILD)/build.ninja" || cmake -S . -B "$(BUILD)" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@bash scripts/install-deps.sh

# AddressSanitizer and UndefinedBehaviorSanitizer build, tests included.
sanitize: deps
	@test -f build-asan/build.ninja || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDULIX_SANITIZE=ON
	cmake --build build-asan -j$(JOBS)
	ctest --test-dir build-asan --output-on-failure -j$(JOBS)

clean:
	rm -rf "$(BUILD)" build-asan
