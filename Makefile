# Front door. Both targets first run scripts/bootstrap (Debian packages, configure, build).
BUILD ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
# How long `make fuzz` runs each fuzz target, in seconds.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = $(patsubst tests/fuzz/%_fuzz.cpp,%,$(wildcard tests/fuzz/*_fuzz.cpp))
JOBS ?= $(shell nproc)
# Qt wants a private runtime directory; tests get one of their own.
export XDG_RUNTIME_DIR ?= $(CURDIR)/$(BUILD)/xdg-runtime

.PHONY: all build run test test-main test-asan test-fuzz build-fuzz fuzz bench clean

all: build

build:
	scripts/bootstrap $(BUILD)

run: build
	scripts/run-demo $(BUILD)

# The whole suite, then the whole suite again built with AddressSanitizer and UBSan, then each
# fuzz target over its corpus for a few seconds.
test: test-main test-asan test-fuzz

test-main: build
	mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300

test-asan:
	K8_SANITIZE=ON scripts/bootstrap $(BUILD_ASAN)
	mkdir -p -m 700 $(XDG_RUNTIME_DIR)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 600

# The fuzz targets, built with clang in their own folder.
build-fuzz:
	scripts/bootstrap-fuzz $(BUILD_FUZZ)

test-fuzz: build-fuzz
	cd $(BUILD_FUZZ) && ctest --output-on-failure -j$(JOBS) --timeout 300

# Each fuzz target for FUZZ_SECONDS, all at once; new inputs go to $(BUILD_FUZZ)/corpus/<name>
# and crashes to $(BUILD_FUZZ)/crashes/<name>/ (copy those worth keeping into tests/fuzz/corpus).
fuzz: build-fuzz
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$t $(BUILD_FUZZ)/crashes/$$t; \
	  ( cd $(BUILD_FUZZ)/crashes/$$t && QT_QPA_PLATFORM=offscreen \
	    ../../bin/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
	    -rss_limit_mb=2048 -print_final_stats=1 ../../corpus/$$t \
	    $(CURDIR)/tests/fuzz/corpus/$$t > ../../fuzz-$$t.log 2>&1 ) & \
	done; wait; tail -n 12 $(BUILD_FUZZ)/fuzz-*.log

bench: build
	scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
