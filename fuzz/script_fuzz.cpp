// libFuzzer harness: sequences of script function calls with decoded arguments on a real script
// host. The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzScriptCalls, data, size);
}
