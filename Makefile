# Gridmill: everything a new machine needs is installed by scripts/install-deps, called from each target.
# Parallel jobs: one per core, but no more than the free memory holds at about 1.5 GB each (a sanitizer
# compile or a test link of this project peaks near that), and at least one.
JOBS ?= $(or $(shell awk -v cores="$$(nproc)" '/^MemAvailable:/ { jobs = int($$2 / 1500000); \
	if (jobs > cores) jobs = cores; if (jobs < 1) jobs = 1; print jobs }' /proc/meminfo 2>/dev/null),1)
CMAKE_FLAGS ?=

.PHONY: deps build build-asan web run test bench format clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build build -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDMILL_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)

# The browser build: build-web/index.html. Its SDL2 and Bullet are built once into build-web/prefix; the
# assets come from the native build.
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_CACHE=$(CURDIR)/build-web/emcache
web: build
	@scripts/install-deps web
	@scripts/web-prefix build-web
	@$(WEB_ENV) emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DGRIDMILL_WEB_PREFIX=$(CURDIR)/build-web/prefix -DGRIDMILL_WEB_ASSETS=$(CURDIR)/build/assets >/dev/null
	@$(WEB_ENV) cmake --build build-web -j $(JOBS)

run: build
	@scripts/play

test: build build-asan web
	@echo "== tests (normal build) =="
	@ctest --test-dir build --output-on-failure -j $(JOBS)
	@echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer build) =="
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-release -j $(JOBS) --target gridmill_bench
	@build-release/bench/gridmill_bench

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-release build-web
