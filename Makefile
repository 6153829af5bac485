# Front door. Both targets first run scripts/bootstrap (Debian packages, configure, build).
BUILD ?= build
BUILD_ASAN ?= build-asan
JOBS ?= $(shell nproc)
# Qt wants a private runtime directory; tests get one of their own.
export XDG_RUNTIME_DIR ?= $(CURDIR)/$(BUILD)/xdg-runtime

.PHONY: all build run test test-main test-asan bench clean

all: build

build:
	scripts/bootstrap $(BUILD)

run: build
	scripts/run-demo $(BUILD)

# The whole suite, then the whole suite again built with AddressSanitizer and UBSan.
test: test-main test-asan

test-main: build
	mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

test-asan:
	K8_SANITIZE=ON scripts/bootstrap $(BUILD_ASAN)
	mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 600

bench: build
	scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
