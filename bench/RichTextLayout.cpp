// 500 chat lines (Korean text, colour codes, item links) laid out wrapped at 300 pixels into a
// chat window, against measuring each line once whole with the same fonts, in the same run, on
// the interface's own text measuring over the recording null device. The counters give the
// milliseconds of one pass over the 500 lines ("ms/pass=12.3s" reads 12.3 ms: google-benchmark
// prints the inverted rate with an "s").
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "platform/os/CodePage.h"

#include "UIBenchDevice.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kRichTextLines = 500;
constexpr int kRichTextWidth = 300;

struct SRichTextBench
{
    NiDX9RendererPtr renderer;
    UIFrame* frame = nullptr;
    std::vector<std::string> lines;
    UIFont font;

    bool Make()
    {
        renderer = MakeUIBenchRenderer();
        if (!renderer)
            return false;
        frame = new UIFrame;
        frame->Create(0, 0, 400, 600);
        UIManager::Get()->AddWindow(frame);
        font.m_height = 12;
        const std::string korean = OsUtf8ToCp949("오늘 저녁에 성문 앞에서 만나요 같이 사냥 가실 분 ");
        for (int i = 0; i < kRichTextLines; ++i)
        {
            std::string line = "/#FFC000[Player" + std::to_string(i) + "] ";
            line += korean;
            if (i % 3 == 0)
                line += "{{item:" + std::to_string(500 + i) + ":eg:2:st:7:1:30}} ";
            line += "^#80FF80" + korean + "and some plain words to fill the line " + std::to_string(i);
            lines.push_back(line);
        }
        return true;
    }
};

SRichTextBench& Bench()
{
    static SRichTextBench bench;
    static const bool made = bench.Make();
    (void)made;
    return bench;
}

void BM_RichTextLayoutWrapped(benchmark::State& state)
{
    SRichTextBench& bench = Bench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
    {
        FlexibleUIString chat;
        for (const std::string& line : bench.lines)
            chat.AddText(bench.frame, line.c_str(), bench.font, kRichTextWidth, 14, true);
        benchmark::DoNotOptimize(chat.GetTotalHeight());
    }
    state.counters["ms/pass"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RichTextMeasureWhole(benchmark::State& state)
{
    SRichTextBench& bench = Bench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
    {
        int total = 0;
        for (const std::string& line : bench.lines)
            total += FlexibleUIString::Measure(line.c_str(), static_cast<int>(line.size()), bench.font).cx;
        benchmark::DoNotOptimize(total);
    }
    state.counters["ms/pass"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_RichTextLayoutWrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichTextMeasureWhole)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
