# Two ways in:
#   make play   install what is missing, build, start the game in a window
#   make test   install what is missing, build (plain, sanitized and for the browser), run
#               every test (the browser's in headless Chromium; WEB_TESTS=0 leaves them out)
# For developers:
#   make tsan   a ThreadSanitizer build in build-tsan, and the suite run on it
#   make bench  the benchmarks (with the browser's rows once `make web` has made the site)
#   make damaged-data  every stored key alone with every damaged value (a few minutes)
#   make economy [DAYS=14] [SEEDS=5]  a patient player's days on the real scene, each seed in
#               a process of its own: purchases, gold by source, diamonds, draws and rares a
#               day; fails unless the game's economy thresholds hold for days 1-14
#   make crash-test [TRIALS=500]  sessions killed at random moments, each store checked
#   make web    the game for the browser in build-web/site (emscripten, libraries built
#               once from Debian's source packages and kept in ~/.cache/fernhollow-web)
#   make serve-web  that site and its time server on http://127.0.0.1:8080/ (WEB_PORT=N)
#   make test-web   the site played in headless Chromium with a phone's screen
#   make fuzz   the fuzz targets (fuzz/) built with clang and libFuzzer in build-fuzz, each
#               run for FUZZ_SECONDS (default 180); clang comes with install-deps.sh --fuzz
# Builds made here treat warnings as errors (CI runs `make test`); with a newer
# compiler that warns about more, `make play WERROR=OFF` still builds the game.
JOBS ?= $(shell nproc)
BUILD ?= build
WEB_BUILD ?= build-web
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
WERROR ?= ON
XVFB = xvfb-run -a -s "-screen 0 1280x1024x24"
# The bench opens its window at 1080 x 1920 too, and taps all of it.
BENCH_XVFB = xvfb-run -a -s "-screen 0 1280x2048x24"

.PHONY: web serve-web test-web play test deps build build-asan build-tsan tsan bench economy crash-test package clean damaged-data fuzz build-fuzz

deps:
	@./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFH_SANITIZE=ON -DFH_WERROR=$(WERROR) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_TSAN=ON -DFH_WERROR=$(WERROR) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS)

play: build
	./$(BUILD)/fernhollow

# WEB_TESTS=0 leaves out the browser build and its tests in headless Chromium.
WEB_TESTS ?= 1
ifeq ($(WEB_TESTS),1)
TEST_WEB = web
TEST_WEB_SITE = -DFH_WEB_SITE=$(abspath $(WEB_BUILD))/site
else
TEST_WEB_SITE = -DFH_WEB_SITE=
endif

# The recordings of the game's sound in a real window (DiskSound.*) are played by taps
# in real time: they run one at a time after the rest, where no parallel load slows the
# game between two taps, and a run whose taps a busy machine still lost is played again
# (a fault of the sound fails every run).
SOLO = '^DiskSound\.'
CTEST = $(XVFB) ctest --output-on-failure --timeout 900
SOLO_CTEST = $(CTEST) --repeat until-pass:3 -R $(SOLO)

test: build build-asan $(TEST_WEB)
	cmake -S . -B $(BUILD) $(TEST_WEB_SITE) >/dev/null
	cd $(BUILD) && $(CTEST) -j $(JOBS) -E $(SOLO)
	cd $(ASAN_BUILD) && $(CTEST) -j $(JOBS) -E $(SOLO)
	cd $(BUILD) && $(SOLO_CTEST)
	cd $(ASAN_BUILD) && $(SOLO_CTEST)

tsan: build-tsan
	cd $(TSAN_BUILD) && $(CTEST) -j $(JOBS) -E $(SOLO)
	cd $(TSAN_BUILD) && $(SOLO_CTEST)

damaged-data: build
	cd $(BUILD) && FH_DAMAGED_DATA_ALL=1 SDL_AUDIODRIVER=dummy ./fh_tests --gtest_filter='DamagedData.*'

bench: build
	@if [ -z "$$DISPLAY" ]; then $(BENCH_XVFB) ./$(BUILD)/fh_bench; else ./$(BUILD)/fh_bench; fi
	@if [ -f $(WEB_BUILD)/site/index.html ]; then ./bench/web/run.sh $(WEB_BUILD)/site $(BUILD); \
	 else echo "web rows: no site in $(WEB_BUILD) (make web)"; fi

# The game's own log lines of the run go to $(BUILD)/economy-game.log.
DAYS ?= 14
SEEDS ?= 5
economy: build
	SDL_AUDIODRIVER=dummy ./$(BUILD)/fh_economy --days $(DAYS) --seeds $(SEEDS) 2>$(BUILD)/economy-game.log

TRIALS ?= 500
crash-test: build
	./$(BUILD)/fh_crash --game ./$(BUILD)/fernhollow --trials $(TRIALS)

# A Debian package of the game and its time server: build/fernhollow_VERSION_ARCH.deb
package: build
	cmake --build $(BUILD) --target package
	@ls $(BUILD)/fernhollow_*.deb

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_TARGETS ?= layout csv bignumber timestamp scene scenario

build-fuzz:
	@./tools/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: build-fuzz
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

WEB_PORT ?= 8080

web:
	@./tools/install-deps.sh --web
	JOBS=$(JOBS) WERROR=$(WERROR) ./tools/web/build.sh $(WEB_BUILD)

serve-web: web deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target fernhollow-time
	./$(BUILD)/fernhollow-time --bind 127.0.0.1 --port $(WEB_PORT) --site $(WEB_BUILD)/site

test-web: web deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_WERROR=$(WERROR) -DFH_WEB_SITE=$(abspath $(WEB_BUILD))/site >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target fernhollow-time fernhollow fh_screen_compare
	cd $(BUILD) && ctest --output-on-failure -R '^Web\.'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
