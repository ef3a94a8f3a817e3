// libFuzzer harness: settings files, plain and with an encoding key, read, changed, written back
// and reread. The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzIniFile, data, size);
}
