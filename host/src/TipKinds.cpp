// TipKinds: the kinds of the tip strip's tips.
#include "qmr/host/TipKinds.h"

#include <iterator>

namespace qmr::host {

namespace {
// In order; the tip strip's README tells what each shows (23 has a place but builds nothing).
const int kKinds[] = {1,  2,  4,  5,  6,  7,  8,  9,  11, 12, 14, 15, 16, 19,
                      23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38};
} // namespace

bool TipKinds::Known(int kind) {
    for (int k : kKinds)
        if (k == kind)
            return true;
    return false;
}

std::string TipKinds::List() {
    std::string out;
    const size_t count = std::size(kKinds);
    for (size_t i = 0; i < count;) {
        size_t j = i;
        while (j + 1 < count && kKinds[j + 1] == kKinds[j] + 1)
            ++j;
        out += (out.empty() ? "" : ", ") + std::to_string(kKinds[i]);
        if (j > i)
            out += "-" + std::to_string(kKinds[j]);
        i = j + 1;
    }
    return out;
}

} // namespace qmr::host
