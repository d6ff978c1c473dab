// Indexing a generated storage card with the media file index: files per second, by card size.
#include "CMediaFileList.h"

#include "qmr/testing/TempDevice.h"
#include "qmr/window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

const int kFilesPerFolder = 20;

// One card per size, made once: `files` music files, 20 to a folder, the folders two levels deep (25 to
// a parent), plus one file of another kind in each folder that the index passes over.
const qmr::testing::TempDevice& Card(int files) {
    static std::map<int, std::unique_ptr<qmr::testing::TempDevice>> cards;
    auto& card = cards[files];
    if (!card) {
        card = std::make_unique<qmr::testing::TempDevice>();
        for (int f = 0; f < files / kFilesPerFolder; ++f) {
            const std::string folder =
                "Storagecard/Group" + std::to_string(f / 25) + "/Album" + std::to_string(f) + "/";
            for (int i = 0; i < kFilesPerFolder; ++i)
                card->writeFile(folder + "Track" + std::to_string(i) + ".mp3", "");
            card->writeFile(folder + "cover.txt", "");
        }
    }
    qmr::SetDeviceRoot(card->root().string());
    return *card;
}

void IndexCard(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    Card(files);
    WNDCLASSW cls = {};
    cls.lpfnWndProc = ::DefWindowProcW;
    cls.lpszClassName = L"QmrMediaIndexBench";
    RegisterClassW(&cls); // a second registration fails, the first stays
    HWND wnd = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CMediaFileList list;
    list.SetExtFilter(L"|mp3|wma|", CMediaFileList::MEDIA_TYPE0);
    list.SetExtFilter(L"|avi|", CMediaFileList::MEDIA_TYPE1);
    for (auto _ : state) {
        if (!list.StartSearch(wnd, L"\\Storagecard", CMediaFileList::MEDIA_ALL)) {
            state.SkipWithError("the search did not start");
            break;
        }
        while (list.IsSearching())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        qmr::PumpMessages();
    }
    if (list.GetFileCount(CMediaFileList::MEDIA_TYPE0) != files)
        state.SkipWithError("the index missed files");
    state.SetItemsProcessed(state.iterations() * files);
    state.counters["folders"] = files / kFilesPerFolder;
    DestroyWindow(wnd);
}
BENCHMARK(IndexCard)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
