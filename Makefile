# The two commands of the README. Both install what is missing first.
BUILD ?= build
TYPE ?= RelWithDebInfo
# More CMake settings, e.g. CMAKE_ARGS=-DONDULIX_WERROR=ON (as CI builds).
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps sanitize fuzz clean

run: build
	@bash scripts/run.sh "$(BUILD)"

test: build
	ctest --test-dir "$(BUILD)" --output-on-failure -j$(JOBS)

build: configure
	cmake --build "$(BUILD)" -j$(JOBS)

configure: deps
	@cmake -S . -B "$(BUILD)" -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS) > /dev/null

deps:
	@bash scripts/install-deps.sh

# AddressSanitizer and UndefinedBehaviorSanitizer build, tests included.
sanitize:
	$(MAKE) test BUILD=build-asan TYPE=Debug CMAKE_ARGS="-DONDULIX_SANITIZE=ON $(CMAKE_ARGS)"

# The JPEG decoder under libFuzzer (clang), for FUZZ_SECONDS; new inputs go
# to fuzz-out/, crashes to crash-* files. CI only replays the seed corpus.
FUZZ_SECONDS ?= 1800
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@test -f build-fuzz/build.ninja || cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDULIX_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz --target jpeg_decode_fuzzer
	mkdir -p fuzz-out
	build-fuzz/fuzz/jpeg_decode_fuzzer -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
		-print_final_stats=1 fuzz-out fuzz/corpus/jpeg

clean:
	rm -rf "$(BUILD)" build-asan build-release build-fuzz
