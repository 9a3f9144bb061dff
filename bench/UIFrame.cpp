// One interface frame of a 1024 x 768 window holding 600 text buttons, one of whose captions
// changes every frame: the manager's update and lazy draw (only the changed button is painted
// and only its rectangle is uploaded) against the same window fully invalidated every frame
// (every button painted, the whole surface uploaded), 30 frames each, in the same run, on the
// recording null device. The counters give the milliseconds of one frame ("ms/frame=0.30s"
// reads 0.30 ms: google-benchmark prints the inverted rate with an "s").
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include "UIBenchDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
constexpr int kUIFrameButtons = 600;
constexpr int kUIFrameFrames = 30;

struct SUIFrameBench
{
    NiDX9RendererPtr renderer;
    UIFrame* frame = nullptr;
    std::vector<UITextButton*> buttons;

    bool Make()
    {
        renderer = MakeUIBenchRenderer();
        if (!renderer)
            return false;
        UIManager::Get()->SetResolution(1024, 768);
        frame = new UIFrame;
        frame->Create(0, 0, 1024, 768);
        UIManager::Get()->AddWindow(frame);
        for (int i = 0; i < kUIFrameButtons; ++i)
        {
            auto* button = new UITextButton;
            button->Create((i % 24) * 42, (i / 24) * 30, 40, 28, frame);
            button->SetButtonText(std::string("b").append(std::to_string(i)).c_str());
            buttons.push_back(button);
        }
        RunFrame(0, false); // the first paint of everything
        return true;
    }
    void RunFrame(int n, bool full)
    {
        buttons[static_cast<size_t>(n % kUIFrameButtons)]->SetButtonText(
            std::string("f").append(std::to_string(n)).c_str());
        if (full)
            frame->Invalidate();
        bool outside = false;
        UIManager::Get()->Update(1.0f / 30.0f, outside);
        UIManager::Get()->Draw(nullptr);
    }
};

SUIFrameBench& Bench()
{
    static SUIFrameBench bench;
    static const bool made = bench.Make();
    (void)made;
    return bench;
}

void RunUIFrames(benchmark::State& state, bool full)
{
    SUIFrameBench& bench = Bench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    int n = 1;
    for (auto _ : state)
        for (int f = 0; f < kUIFrameFrames; ++f)
            bench.RunFrame(n++, full);
    state.counters["ms/frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kUIFrameFrames) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UIFrameLazy(benchmark::State& state)
{
    RunUIFrames(state, false);
}
void BM_UIFrameFullRedraw(benchmark::State& state)
{
    RunUIFrames(state, true);
}
} // namespace

BENCHMARK(BM_UIFrameLazy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UIFrameFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
