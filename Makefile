# The two user commands are `make run` and `make test`; `make bench` runs the performance budgets.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
BENCH_DIR := build/bench
TEST_DIR := build/debug-sanitize
HEADLESS_ONLY_DIR := build/headless-only
# One Emscripten build tree for both WebAssembly programs: the libraries are built once.
WASM_DIR := build/wasm
WEB_DIR := build/web
WEB_PORT ?= 8000
# Debian's emcc runs its optimiser on Node with the modules of Debian's shared folder.
NODE_MODULES := /usr/share/nodejs
# Tail calls are on by default from Node 20; Debian 12's own Node 18 has them behind this option.
NODE := node --experimental-wasm-return-call
TOOLS_DIR := build/tools
WEB_TESTS_DIR := Tests/Web
# The whole browser run, Chromium included, stops by itself within this many seconds.
WEB_TESTS_TIMEOUT ?= 300
SOAK_DIR := build/soak
SOAK_DAYS ?= 7
SOAK_KILLS ?= 20
SOAK_SEED ?=
# The libFuzzer harnesses (README, "Fuzzing"), built with clang: `make fuzz` runs each for FUZZ_SECONDS,
# `make fuzz-smoke` (part of `make test`) for a few seconds from its seeds. FUZZERS picks some.
FUZZ_DIR := build/fuzz
FUZZERS ?= player_data store_sqlite store_json script template data_asset translations png wav ogg vorbis_stream options glyph_atlas
FUZZ_SECONDS ?= 300
FUZZ_SMOKE_SECONDS ?= 3
# Harnesses whose smoke run only reads their seeds, unmutated (none today: every reader checks what
# it hands on).
FUZZ_SMOKE_SEEDS_ONLY ?=
ARGS ?=
# `make plots DIR="a b"`: the folders of `grove simulate` runs to draw side by side; OUT, if given,
# takes the pictures instead of each folder.
DIR ?=
OUT ?=

.PHONY: run test bench bench-web soak assets setup setup-wasm setup-web setup-fuzz configure-wasm build-release \
  build-bench build-test build-headless-only wasm-headless test-wasm-headless web serve test-web build-fuzz fuzz \
  fuzz-smoke plots setup-plots format clean

setup:
	@bash scripts/setup

# Emscripten only for the WebAssembly build, so that `make run` never waits for it.
setup-wasm: setup
	@bash scripts/setup wasm

# Chromium and npm only for the browser tests.
setup-web: setup
	@bash scripts/setup web

# clang and libFuzzer only for the fuzzers.
setup-fuzz: setup
	@bash scripts/setup fuzz

# matplotlib only for the pictures of simulated runs.
setup-plots:
	@bash scripts/setup plots

build-release: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGROVE_BUILD_TESTS=OFF -DGROVE_BUILD_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The benchmarks in a Release build of their own, so that `make run` does not build them.
build-bench: setup
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGROVE_BUILD_TESTS=OFF -DGROVE_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)

run: build-release
	./$(RELEASE_DIR)/grove $(ARGS)

build-test: setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGROVE_SANITIZE=ON -DGROVE_BUILD_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)

# A build without the native backend, with SDL2, GL ES and OpenAL hidden from CMake (no pkg-config
# modules, no SDL2 package): the portable libraries, the headless backend and the game build and
# play without them. Only the executable and one small test program are built (the whole suite once
# more would double the time of `make test`); `make test` runs the executable's own tests on it.
# The two packages are disabled even though such a build never asks for them, so that a search that
# slips outside the backend's option fails here (CMake calls them unused: hence --no-warn-unused-cli).
build-headless-only: setup
	PKG_CONFIG_LIBDIR=/nonexistent PKG_CONFIG_PATH= cmake -S . -B $(HEADLESS_ONLY_DIR) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Debug -DGROVE_BACKEND_SDL=OFF -DGROVE_BUILD_BENCH=OFF \
	  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON --no-warn-unused-cli
	cmake --build $(HEADLESS_ONLY_DIR) -j $(JOBS) --target grove grove_app_tests

# The WebAssembly build, from the same sources: the headless backend, the preference store in one
# JSON file, Debian's header-only libraries, and the browser's backend. The test emulator is plain
# Node (emcmake's default passes an option that Node 20 refuses; Node 20 fetches the .wasm only
# without its experimental fetch). Both targets configure the tree alike, so neither rebuilds the
# other's libraries.
configure-wasm: setup-wasm
	NODE_PATH=$(NODE_MODULES) emcmake cmake -S . -B $(WASM_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DGROVE_BACKEND_SDL=OFF -DGROVE_BACKEND_WEB=ON -DGROVE_BUILD_TESTS=OFF -DGROVE_BUILD_BENCH=OFF \
	  -DGROVE_WEB_DIR=$(CURDIR)/$(WEB_DIR) "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch"

# The headless game under Node.
wasm-headless: configure-wasm
	NODE_PATH=$(NODE_MODULES) cmake --build $(WASM_DIR) -j $(JOBS) --target grove grove_routine_chain_probe

# The browser game: the page, grove.js, grove.wasm and grove.data (the assets and the font) in
# build/web.
web: configure-wasm setup-web $(WEB_TESTS_DIR)/node_modules/.package-lock.json
	NODE_PATH=$(NODE_MODULES) cmake --build $(WASM_DIR) -j $(JOBS) --target grove_web

# Only on this machine's loopback: the page is for trying out, not for the network. The tests' own
# server: the .gz copies, the types and the caching rules a real host should have (README).
serve: web
	node $(WEB_TESTS_DIR)/lib/StaticServer.js $(WEB_DIR) --port $(WEB_PORT)

# The tests' npm packages, exactly as locked, whenever the lock file is newer than what was installed.
# playwright-core alone downloads no browser; the tests drive Debian's Chromium.
$(WEB_TESTS_DIR)/node_modules/.package-lock.json: $(WEB_TESTS_DIR)/package-lock.json | setup-web
	cd $(WEB_TESTS_DIR) && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
	touch $@

# The browser game in headless Chromium on a phone-sized touch screen (Tests/Web/run.js).
test-web: web setup-web $(WEB_TESTS_DIR)/node_modules/.package-lock.json
	cd $(WEB_TESTS_DIR) && timeout -k 10 $(WEB_TESTS_TIMEOUT) node run.js

# The same scripted runs natively and under Node must leave the same state dumps.
test-wasm-headless: build-headless-only wasm-headless
	$(NODE) $(WASM_DIR)/grove_routine_chain_probe.js
	NODE="$(NODE)" scripts/compare-wasm-runs $(HEADLESS_ONLY_DIR)/grove $(WASM_DIR)/grove.js

# Any sanitizer report aborts the test process, so it fails the run. Allocations are traced with the
# fast (frame-pointer) unwinder: the slow one deadlocks in libgcc once llvmpipe has registered the
# unwind tables of its compiled shaders (an allocation made while libgcc sorts them unwinds again and
# waits for the lock it holds), so the suppressions name modules rather than functions.
# Mesa runs no threads of its own in tests: llvmpipe draws on the test's thread (LP_NUM_THREADS=0)
# and keeps no shader cache on disk (MESA_SHADER_CACHE_DISABLE, whose writer is a thread too).
# LeakSanitizer's end-of-run check stops every thread, and now and then crashed in its tracer on
# those ("Tracer caught signal 11"), failing a test that had passed: 8 in 78 runs with the cache, 0
# in 520 without both. The same crash came back for good in one build of the scene tests, in a test
# that draws: the tracer read a dynamic TLS block (of a library loaded with dlopen, as Mesa's driver
# is) whose recorded bounds were garbage. Those records come from intercepting __tls_get_addr, which
# is therefore off (intercept_tls_get_addr=0); the stacks, static TLS and heap are still scanned.
# Last, the fuzzers run a few seconds each (fuzz-smoke), so that a reader that crashes fails CI.
test: build-test build-headless-only wasm-headless
	LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/Tests/Support/lsan.supp \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	./$(HEADLESS_ONLY_DIR)/Tests/grove_app_tests --gtest_brief=1
	ctest --test-dir $(HEADLESS_ONLY_DIR) --output-on-failure -j $(JOBS) -R '^Grove'
	$(NODE) $(WASM_DIR)/grove_routine_chain_probe.js
	NODE="$(NODE)" scripts/compare-wasm-runs $(HEADLESS_ONLY_DIR)/grove $(WASM_DIR)/grove.js
	$(MAKE) --no-print-directory test-web JOBS=$(JOBS)
	$(MAKE) --no-print-directory fuzz-smoke JOBS=$(JOBS)

# The fuzzers' own build: every library once more, with clang, the fuzzer's coverage and the sanitizers;
# no window, no tests. Only the libraries the harnesses link are built.
build-fuzz: setup-fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DGROVE_BUILD_FUZZ=ON -DGROVE_BACKEND_SDL=OFF \
	  -DGROVE_BUILD_TESTS=OFF -DGROVE_BUILD_BENCH=OFF -DGROVE_BUILD_APP=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target grove_fuzzers

# Each harness for FUZZ_SECONDS, JOBS at a time; a crash, a leak, a timeout or an allocation over the
# bound fails it, with the input in build/fuzz/crashes/NAME/.
fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) scripts/fuzz $(FUZZ_DIR) long $(FUZZERS)

fuzz-smoke: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) FUZZ_JOBS=$(JOBS) FUZZ_SEEDS_ONLY="$(FUZZ_SMOKE_SEEDS_ONLY)" \
	  scripts/fuzz $(FUZZ_DIR) smoke $(FUZZERS)

# The browser game's budgets in headless Chromium (page load to first frame, the game's part of a
# frame on a full board) beside the native frame of the same board.
bench-web: web build-bench $(WEB_TESTS_DIR)/node_modules/.package-lock.json
	./$(BENCH_DIR)/Bench/MainSceneRenderBench
	node Bench/Web/PageBench.js $(WEB_DIR) $(ARGS)

# Every program runs; one that fails a budget or a self-check fails the whole run at the end.
bench: build-bench
	@failed=0; for b in $(BENCH_DIR)/Bench/*; do \
	  if [ -x "$$b" ] && [ -f "$$b" ]; then echo "== $$b"; "$$b" $(ARGS) || failed=1; fi; \
	done; exit $$failed

# The soak: SOAK_DAYS of game time (default 7) of the main scene played at random, headless, in
# SOAK_KILLS + 1 runs on one data folder, each but the last killed with SIGKILL; every frame
# checked (see Tests/Soak/Supervisor.h). A Release build of its own, with the tests' helpers. The seed
# is printed; SOAK_SEED=N plays the same runs again. `make test` runs a short one.
soak: setup
	cmake -S . -B $(SOAK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGROVE_BUILD_BENCH=OFF
	cmake --build $(SOAK_DIR) -j $(JOBS) --target grove_soak
	./$(SOAK_DIR)/Tests/grove_soak --days $(SOAK_DAYS) --kills $(SOAK_KILLS) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

# The generated assets, made again with the generators of Tools/ and written into Assets/: the tree
# models, their pictures for the card and the store (drawn offscreen through the game's renderer), the
# lesson's hand, the interface's sprites and the sounds and music; in Web/Icons the browser game's
# icons; in docs/ the contact sheets and the sounds' plots. The outputs are committed; a run on the
# same machine reproduces them byte for byte.
assets: setup
	cmake -S . -B $(TOOLS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGROVE_BUILD_TOOLS=ON -DGROVE_BUILD_TESTS=OFF \
	  -DGROVE_BUILD_BENCH=OFF -DGROVE_BUILD_APP=OFF
	cmake --build $(TOOLS_DIR) -j $(JOBS)
	./$(TOOLS_DIR)/Tools/grove_tree_models --out $(CURDIR)/Assets --sheet $(CURDIR)/docs/tree-ladder.png \
	  --pictures $(CURDIR)/Assets/TreeSprites --pictures-sheet $(CURDIR)/docs/tree-pictures.png --icons $(CURDIR)/Web/Icons
	./$(TOOLS_DIR)/Tools/grove_hand_sprite --out $(CURDIR)/Assets
	./$(TOOLS_DIR)/Tools/Sounds/grove_sounds Assets docs/sounds
	./$(TOOLS_DIR)/Tools/InterfaceSprites/grove_interface_sprites Assets/Sprites
	./$(TOOLS_DIR)/Tools/grove_glyph_atlas --out $(CURDIR)/Assets

# The pictures of `grove simulate` runs (README, "Plots"): gold, time to each level, the offline cap.
plots: setup-plots
	@test -n "$(DIR)" || { echo 'make plots: give the runs folders, DIR="a b"' >&2; exit 2; }
	scripts/plots $(if $(OUT),--out $(OUT)) $(DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
