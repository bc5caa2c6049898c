# Two ways in:
#   make play   install what is missing, build, start the game in a window
#   make test   install what is missing, build (plain and sanitized), run every test
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: play test deps build build-asan bench package clean

deps:
	@./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFH_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)

play: build
	./$(BUILD)/fernhollow

test: build build-asan
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)

bench: build
	@if [ -z "$$DISPLAY" ]; then xvfb-run -a -s "-screen 0 1280x1024x24" ./$(BUILD)/fh_bench; else ./$(BUILD)/fh_bench; fi

# A Debian package of the game and its time server: build/fernhollow_VERSION_ARCH.deb
package: build
	cmake --build $(BUILD) --target package
	@ls $(BUILD)/fernhollow_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
