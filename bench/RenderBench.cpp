// The host's hot paths on the default device: a whole frame, the redraw after a sub-page switch, a switch of
// each shown sub-page and a tip command. bench/instructions counts each one's instructions under callgrind.
#include <qmr/host/Host.h>
#include <qmr/render/Renderer.h>

#include <qmr/clock.h>
#include <qmr/device.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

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

// The measured operations, each in a function of its own so callgrind can count just them
// (bench/instructions collects only inside functions whose name starts with "Measured").
[[gnu::noinline]] void MeasuredFrame(qmr::render::Renderer& renderer,
                                     const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    renderer.DrawAll(layers);
}

[[gnu::noinline]] RECT MeasuredRedraw(qmr::render::Renderer& renderer,
                                      const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    return renderer.Update(layers);
}

// The switch with the unit's work it brings about, no drawing.
[[gnu::noinline]] bool MeasuredSwitch(qmr::host::Host& host, UINT subPage) {
    std::string error;
    bool ok = host.Switch(subPage, error);
    host.Turn();
    return ok;
}

[[gnu::noinline]] bool MeasuredTip(qmr::host::Host& host, const stTipCommand& command) {
    std::string error;
    bool ok = host.TipCommand(command, error);
    host.Turn();
    return ok;
}

void FullFrame(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    qmr::render::Renderer renderer;
    auto layers = screen.host.DisplayLists();
    renderer.DrawAll(layers); // the first frame decodes the skins
    for (auto _ : state) {
        MeasuredFrame(renderer, layers);
        benchmark::DoNotOptimize(renderer.Pixel(400, 240));
    }
}
void RedrawAfterSubPageSwitch(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    qmr::render::Renderer renderer;
    renderer.Update(screen.host.DisplayLists());
    int64_t pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        screen.host.Switch(15, error); // the container makes the sub-page anew
        screen.host.Turn();
        state.ResumeTiming();
        RECT area = MeasuredRedraw(renderer, screen.host.DisplayLists());
        pixels = static_cast<int64_t>(area.right - area.left) * (area.bottom - area.top);
    }
    state.counters["redrawn_px"] = static_cast<double>(pixels);
}
// A switch to the sub-page from the one shown before (the container makes it anew each time).
void SwitchSubPage(benchmark::State& state, UINT subPage) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    std::string error;
    screen.host.Switch(subPage, error); // the first visit reads the page's files
    screen.host.Turn();
    for (auto _ : state)
        if (!MeasuredSwitch(screen.host, subPage))
            state.SkipWithError("the switch was refused");
}

// A tip command covering all three slots, alternating two tips so each one changes the strip.
void TipCommand(benchmark::State& state) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the default device did not start");
        return;
    }
    stTipCommand volume = {{1, 0, 0}, {1, 0, 0}};
    stTipCommand call = {{1, 0, 0}, {2, 0, 0}};
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        if (!MeasuredTip(screen.host, odd ? volume : call))
            state.SkipWithError("no tip page");
    }
}
// The sub-pages the plug-in shows, found by switching to each number once.
std::vector<UINT> ShownSubPages() {
    std::vector<UINT> shown;
    Screen screen;
    if (!screen.ok)
        return shown;
    for (UINT n = 2; n <= 32; ++n) {
        std::string error;
        screen.host.Switch(n, error);
        screen.host.Turn();
        if (screen.host.SubPageShown())
            shown.push_back(n);
    }
    return shown;
}

// QMR_BENCH_ITERATIONS fixes every case's iteration count (callgrind runs take one figure per case).
void Register(benchmark::internal::Benchmark* bench, benchmark::TimeUnit unit) {
    bench->Unit(unit);
    if (const char* fixed = std::getenv("QMR_BENCH_ITERATIONS"))
        bench->Iterations(std::max(1, std::atoi(fixed)));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register(benchmark::RegisterBenchmark("FullFrame", FullFrame), benchmark::kMillisecond);
    Register(benchmark::RegisterBenchmark("RedrawAfterSubPageSwitch", RedrawAfterSubPageSwitch),
             benchmark::kMillisecond);
    Register(benchmark::RegisterBenchmark("TipCommand", TipCommand), benchmark::kMicrosecond);
    for (UINT n : ShownSubPages())
        Register(
            benchmark::RegisterBenchmark(("SwitchSubPage/" + std::to_string(n)).c_str(), SwitchSubPage, n),
            benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
