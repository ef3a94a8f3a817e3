// libFuzzer harness: sound files: decoded, converted to an output layout and mixed.
// The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzWav, data, size);
}
