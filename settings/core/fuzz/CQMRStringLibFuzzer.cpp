// libFuzzer entry point over the CQMRString operation interpreter (clang builds with QMR_LIBFUZZER).
#include "CQMRStringFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunCQMRStringOps(data, size);
    return 0;
}
