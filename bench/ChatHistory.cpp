// 50 tagged chat lines a frame appended round-robin to four full chat histories (500 lines
// each), each line laid out once, against re-laying out all 500 lines of the history on every
// append, in the same run, on the interface's own text measuring over the recording null
// device. The counters give the milliseconds of one frame ("ms/frame=12.3s" reads 12.3 ms:
// google-benchmark prints the inverted rate with an "s").
#include "client/ui/UIChatHistory.h"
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

#include <deque>
#include <string>
#include <vector>

namespace
{
constexpr int kChatBenchHistories = 4;
constexpr int kChatBenchLinesPerFrame = 50;
constexpr int kChatBenchWidth = 300;
constexpr int kChatBenchLineHeight = 14;

// Both benchmarks work on one instance, so the cost of making it stays out of their timings. The
// position in next carries over too, and the benchmark run second goes on from the line where the
// first one stopped.
struct SChatBench
{
    NiDX9RendererPtr renderer;
    UIFrame* frame = nullptr;
    UIChatHistory* histories[kChatBenchHistories] = {};
    std::vector<std::string> lines;
    UIFont font;
    size_t next = 0;

    // Fails only when no renderer can be made. It then returns before the frame, the lines and the
    // histories exist, so callers test renderer before they touch anything else.
    bool Make()
    {
        renderer = MakeUIBenchRenderer();
        if (!renderer)
            return false;
        frame = new UIFrame;
        frame->Create(0, 0, 400, 600);
        UIManager::Get()->AddWindow(frame);
        font.m_height = 12;
        // The literal is UTF-8 and is converted to CP949, so each line mixes double-byte
        // characters with ASCII ones.
        const std::string korean = OsUtf8ToCp949("오늘 저녁에 성문 앞에서 만나요 ");
        for (int i = 0; i < 500; ++i)
        {
            std::string line = "/#FFC000[Player" + std::to_string(i) + "] " + korean;
            if (i % 3 == 0)
                line += "{{item:" + std::to_string(500 + i) + ":eg:2:st:7:1:30}} ";
            line += "^#80FF80and some words " + std::to_string(i);
            lines.push_back(line);
        }
        // All four histories get the same 500 lines before any timing, so the appends measured
        // later meet full histories and not growing ones.
        for (UIChatHistory*& history : histories)
        {
            history = new UIChatHistory;
            history->Create(0, 0, kChatBenchWidth + 18, 200, frame);
            for (const std::string& line : lines)
                history->SetText(line.c_str());
        }
        return true;
    }
    const std::string& NextLine() { return lines[next++ % lines.size()]; }
};

SChatBench& Bench()
{
    // Function-local statics run their initialisers once, so a failed Make is not tried again. The
    // failure stays visible as a null renderer.
    static SChatBench bench;
    static const bool made = bench.Make();
    (void)made;
    return bench;
}

void BM_ChatHistoryAppend(benchmark::State& state)
{
    SChatBench& bench = Bench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    // Fifty appends over four histories do not divide evenly: histories 0 and 1 get 13 each, 2 and
    // 3 get 12.
    for (auto _ : state)
        for (int i = 0; i < kChatBenchLinesPerFrame; ++i)
            bench.histories[i % kChatBenchHistories]->SetText(bench.NextLine().c_str());
    // The inverted rate is seconds / (iterations / 1000), which is milliseconds per iteration: 200
    // iterations in 0.5 s give 0.5 / 0.2 = 2.5.
    state.counters["ms/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same appends, each re-laying out the whole kept text of its history.
void BM_ChatHistoryRelayoutAll(benchmark::State& state)
{
    SChatBench& bench = Bench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    std::deque<std::string> kept[kChatBenchHistories];
    FlexibleUIString laidOut[kChatBenchHistories];
    for (auto& texts : kept)
        texts.assign(bench.lines.begin(), bench.lines.end());
    for (auto _ : state)
        for (int i = 0; i < kChatBenchLinesPerFrame; ++i)
        {
            const int h = i % kChatBenchHistories;
            // Dropping one line for each line added holds the kept text at 500 lines, so every
            // relayout has the same number of lines to lay out.
            kept[h].pop_front();
            kept[h].push_back(bench.NextLine());
            laidOut[h].Clear();
            for (const std::string& text : kept[h])
                laidOut[h].AddText(bench.frame, text.c_str(), bench.font, kChatBenchWidth, kChatBenchLineHeight, true);
            benchmark::DoNotOptimize(laidOut[h].GetTotalHeight());
        }
    for (FlexibleUIString& s : laidOut)
        s.Clear();
    state.counters["ms/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ChatHistoryAppend)->Unit(benchmark::kMillisecond);
// The count is fixed because two iterations already make 2 * 50 * 500 = 50,000 AddText calls.
BENCHMARK(BM_ChatHistoryRelayoutAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
