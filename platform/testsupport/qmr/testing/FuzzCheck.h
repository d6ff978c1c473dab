// FuzzCheck: a seeded fuzz program's checks. A failed check prints what failed, its line and the bytes of
// the case being checked, and ends the program with status 1.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qmr::testing {

// The bytes of the case being checked, for the failure report; the program sets it before each case.
inline std::string& FuzzCaseBytes() {
    static std::string bytes;
    return bytes;
}

[[noreturn]] inline void FuzzFail(const char* program, const char* what, int line) {
    std::fprintf(stderr, "%s: %s (line %d); file bytes:", program, what, line);
    for (unsigned char c : FuzzCaseBytes())
        std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    std::exit(1);
}

} // namespace qmr::testing

#define QMR_FUZZ_CHECK(program, cond)                                                                        \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::qmr::testing::FuzzFail(program, #cond, __LINE__);                                              \
    } while (0)
