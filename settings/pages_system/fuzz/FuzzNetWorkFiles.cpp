// Fuzz entry: the 3G page's country file "3GCountryInfo.ini" and the operator files it names, as the page
// reads them in the host: it opens, a finger picks each of the first countries and operators, and OK
// stores the last choice in "RasInfo.ini" for the dialer. Input: the country file, then up to three operator
// files ("Op1.ini" to "Op3.ini"), each after a "|||" line of its own.
#include "FuzzHost.h"

#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr UINT kNetWorkPage = 18; // a switch makes the page anew, even from itself
constexpr UINT kCountryList = 6178, kOperatorList = 6175, kOk = 6176;
constexpr int kRowsTried = 3;

std::vector<std::string> Files(const uint8_t* data, size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files;
    size_t start = 0;
    for (;;) {
        const size_t mark = all.find("\n|||\n", start);
        files.push_back(all.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos || files.size() == 4)
            break;
        start = mark + 5;
    }
    return files;
}

// A finger on row n of a shown list, when the list shows that row.
void TapRow(qmr::fuzz::FuzzHost& fuzz, UINT listId, int row) {
    IQMRCtrlBase* list = fuzz.host().ShownCtrl(listId);
    if (list == nullptr)
        return;
    const stListState& rows = list->GetCtrlState()->Of<stListState>();
    if (row >= static_cast<int>(rows.rows.size()))
        return;
    RECT r;
    list->GetCtrlRect(&r);
    const int y = r.top + (row - rows.top) * rows.itemHeight + rows.itemHeight / 2;
    if (y < r.top || y >= r.bottom)
        return;
    fuzz.Tap({(r.left + r.right) / 2, y});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::fuzz::FuzzHost& fuzz = qmr::fuzz::FuzzHost::Get();
    const std::vector<std::string> files = Files(data, size);
    for (size_t i = 0; i < 4; ++i) {
        const std::string name =
            i == 0 ? "Windows/3GCountryInfo.ini" : "Windows/Op" + std::to_string(i) + ".ini";
        if (i < files.size())
            fuzz.WriteFile(name, reinterpret_cast<const uint8_t*>(files[i].data()), files[i].size());
        else
            fuzz.RemoveFile(name);
    }
    fuzz.Switch(kNetWorkPage);
    // Every country's operators listed; the last pair tried is stored (once: a store syncs the disk).
    for (int country = 0; country < kRowsTried; ++country) {
        TapRow(fuzz, kCountryList, country);
        for (int op = 0; op < kRowsTried; ++op)
            TapRow(fuzz, kOperatorList, op);
    }
    fuzz.TapCtrl(kOk);
    qmr::fuzz::FuzzHost::EndInput();
    return 0;
}
