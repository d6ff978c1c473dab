// Drawing the settings screen: a whole frame, and the redraw after a sub-page switch.
#include <qmr/host/Host.h>
#include <qmr/render/Renderer.h>

#include <qmr/clock.h>
#include <qmr/device.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// A started host on a private copy of the default device, showing the audio sub-page and the menu.
class Screen {
public:
    // The device root must point at the copy before the host starts. The && chain stops at the
    // first step that fails, so no page is loaded into a host that did not start.
    Screen() {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() / ("qmrbench-" + std::to_string(rd()));
        std::filesystem::copy(QMR_BENCH_DEVICE, m_root, std::filesystem::copy_options::recursive);
        qmr::SetDeviceRoot(m_root.string());
        qmr::clock::UseVirtual();
        std::string error;
        ok = host.Start(error) && host.LoadPage(L"\\Windows\\OptionDeck.dll", error) &&
             host.LoadPage(L"\\Windows\\HintStrip.dll", error) && host.Switch(15, error);
        host.Turn();
        if (!ok)
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    }
    // The host stops before its files are deleted, and the error_code overload keeps a failed
    // delete from throwing out of the destructor.
    ~Screen() {
        host.Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    qmr::host::Host host;
    bool ok = false;

private:
    std::filesystem::path m_root;
};

void FullFrame(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    qmr::render::Renderer renderer;
    // The lists are taken once because nothing turns the host inside the loop, so each pass times
    // drawing alone.
    auto layers = screen.host.DisplayLists();
    for (auto _ : state) {
        renderer.DrawAll(layers);
        benchmark::DoNotOptimize(renderer.Pixel(400, 240));
    }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond);

void RedrawAfterSubPageSwitch(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    qmr::render::Renderer renderer;
    // This untimed call draws the first frame and records every drawn control, so the loop
    // measures differences from a known state.
    renderer.Update(screen.host.DisplayLists());
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        screen.host.Switch(15, error); // the container makes the sub-page anew
        screen.host.Turn();
        state.ResumeTiming();
        // The lists are fetched again after each switch, since the sub-page's controls have been
        // made anew.
        RECT area = renderer.Update(screen.host.DisplayLists());
        // The counter keeps the last pass's area; a full 800 x 480 redraw would report 384000.
        pixels = static_cast<int64_t>(area.right - area.left) * (area.bottom - area.top);
    }
    state.counters["redrawn_px"] = static_cast<double>(pixels);
}
BENCHMARK(RedrawAfterSubPageSwitch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
