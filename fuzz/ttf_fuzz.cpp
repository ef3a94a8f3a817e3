// libFuzzer harness: TrueType faces from the archive, sized, measured and drawn.
// The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzTtfFont, data, size);
}
