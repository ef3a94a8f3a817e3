// libFuzzer harness: zem.dat archives: the header, the record walk and the stored bytes.
// The checks live in tests/fuzz, where the replay test runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzArchive, data, size);
}
