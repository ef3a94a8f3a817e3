// libFuzzer harness: text resources split into lines, and their ranges.
// The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzResourceText, data, size);
}
