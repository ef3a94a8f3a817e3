// libFuzzer harness: compressed archive entries: any LZO1X stream, and the archive writer's round
// trip. The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzLzoEntry, data, size);
}
