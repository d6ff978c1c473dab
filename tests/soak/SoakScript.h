// SoakScript: a seeded generator of random host script lines (switches, touches, tips, reports, waits).
#pragma once

#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qmr::soak {

class SoakScript {
public:
    // subPages: the numbers a switch picks from (others now and then).
    SoakScript(uint32_t seed, std::vector<UINT> subPages);

    // The next line of the script.
    std::string Next();

private:
    std::string Switch();
    std::string Touch();
    std::string Tip();
    std::string Report(const char* verb);
    std::string Payload(int carries, size_t size);
    std::string Number();
    std::string Hex(size_t bytes);
    std::string Text(size_t characters);
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::mt19937 m_random;
    std::vector<UINT> m_subPages;
    bool m_fingerDown = false;
};

} // namespace qmr::soak
