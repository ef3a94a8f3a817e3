// libFuzzer harness: the archive tool's picture readers (PNG, JPEG, BMP, GIF) and the
// conversion to an image entry. The checks live in tests/fuzz, where the replay test
// runs the same entry point.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return runFuzzTarget(fuzzPicture, data, size);
}
