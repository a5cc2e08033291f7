# The two commands of the README. Both install what is missing first.
BUILD ?= build
TYPE ?= RelWithDebInfo
# More CMake settings, e.g. CMAKE_ARGS=-DONDULIX_WERROR=ON (as CI builds).
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps package sanitize tsan fuzz clean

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

# The Debian package, from a Release build in build-release (the one CI
# tests): build-release/ondulix_VERSION_ARCH.deb. CPack asks dpkg-shlibdeps
# (dpkg-dev), which reads the programs with file, for the library packages.
PACKAGE_BUILD ?= build-release
package:
	@bash scripts/install-deps.sh dpkg-dev file
	$(MAKE) build BUILD=$(PACKAGE_BUILD) TYPE=Release
	cd "$(PACKAGE_BUILD)" && cpack

# AddressSanitizer and UndefinedBehaviorSanitizer build, tests included.
sanitize:
	$(MAKE) test BUILD=build-asan TYPE=Debug CMAKE_ARGS="-DONDULIX_SANITIZE=ON $(CMAKE_ARGS)"

# ThreadSanitizer build of the code that uses threads (the drawings and the
# interface that runs them in the background) and their tests.
tsan:
	$(MAKE) configure BUILD=build-tsan TYPE=RelWithDebInfo \
		CMAKE_ARGS="-DONDULIX_THREAD_SANITIZE=ON -DONDULIX_GUI=ON -DONDULIX_BENCH=OFF $(CMAKE_ARGS)"
	cmake --build build-tsan --target engine_tests ui_tests -j$(JOBS)
	build-tsan/tests/ui/ui_tests
	build-tsan/tests/engine/engine_tests

# The fuzz targets under libFuzzer (clang), side by side for FUZZ_SECONDS
# each: the JPEG and PNG decoders, the view line of saved pictures, the file
# layer with the picture writers, and the renderer's command line. New inputs
# go to fuzz-out/NAME/, the log with the final figures to fuzz-out/NAME.log,
# crashes to crash-* files.
# CI only replays the seed corpora. On a shared machine: nice -n 19 make fuzz.
# The timeout catches hangs only: a niced fuzzer on a busy machine can wait
# seconds for the processor, and bench/hostile_files.sh measures the decoder's
# time.
FUZZ_SECONDS ?= 1800
FUZZ_TIMEOUT ?= 60
FUZZERS = jpeg_decode:jpeg png_decode:png view_text:view file_layer:files render_options:render
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@test -f build-fuzz/build.ninja || cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDULIX_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz --target $(foreach f,$(FUZZERS),$(word 1,$(subst :, ,$(f)))_fuzzer)
	@status=0; pids=; \
	for f in $(FUZZERS); do \
		target=$${f%%:*}; name=$${f##*:}; mkdir -p fuzz-out/$$name; \
		seeds=; test -d fuzz/corpus/$$name && seeds=fuzz/corpus/$$name; \
		build-fuzz/fuzz/$${target}_fuzzer -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
			-timeout=$(FUZZ_TIMEOUT) -print_final_stats=1 fuzz-out/$$name $$seeds >fuzz-out/$$name.log 2>&1 & \
		pids="$$pids $$!"; \
	done; \
	for p in $$pids; do wait $$p || status=1; done; \
	for f in $(FUZZERS); do tail -n 12 fuzz-out/$${f##*:}.log; done; \
	exit $$status

clean:
	rm -rf "$(BUILD)" build-asan build-tsan build-release build-fuzz
