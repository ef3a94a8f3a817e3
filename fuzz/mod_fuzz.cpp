// libFuzzer harness: MOD modules: channel tag, loading and a few mixed blocks.
// The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzMod, data, size);
}
