// Seeded fuzz run: random operation sequences for CQMRString, reproducible from the seed.
#include "CQMRStringFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every machine.
uint64_t NextRandom(uint64_t& state) {
    // Only this addition changes the state; the lines below mix a copy of it, so every seed works,
    // 0 included.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

int main(int argc, char** argv) {
    long iterations = 2000;
    uint64_t seed = 1;
    // Arguments are taken as flag and value pairs; the bound keeps argv[i + 1] in range, so a lone
    // last argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--iterations") == 0)
            iterations = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: %s [--iterations N] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    // One state runs through the whole run, so the bytes of a sequence depend on all draws before
    // it: changing the order or number of draws changes what a seed reproduces.
    uint64_t state = seed;
    std::vector<uint8_t> bytes;
    for (long n = 0; n < iterations; ++n) {
        // The length is 1 to 512, so no sequence is empty.
        bytes.resize(1 + NextRandom(state) % 512);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(NextRandom(state));
        RunCQMRStringOps(bytes.data(), bytes.size());
    }
    std::printf("CQMRString fuzz: %ld sequences from seed %llu passed\n", iterations,
                static_cast<unsigned long long>(seed));
    return 0;
}
