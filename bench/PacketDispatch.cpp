// Separator plus dispatch over a recorded stream of a million mixed server packets, with the
// handlers and routed only, and their reference in the same run: a loop that only reads each packet's id and length and steps over
// it. Rates are per second of real time.
#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "client/world/GameWorld.h"
#include "common/ClientServerPacketTable.h"
#include "common/PacketSeparator.h"
#include "platform/os/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kPacketCount = 1000000;

// The recorded stream: packets of the login, zone and status families in a fixed random mix,
// fixed and variable, with a few ids that take the unhandled path.
std::vector<uint8_t> RecordStream()
{
    struct SKind
    {
        uint16_t id;
        uint32_t size;
    };
    const SKind kinds[] = {
        {104, 6},  {107, 6},  {103, 10},     {166, 59},   {169, 39}, {171, 20 + 32}, {251, 0},
        {252, 10}, {464, 26}, {10, 30 + 40}, {9, 4 + 40}, {601, 0},  {1059, 0},
    };
    const CPacketTable& table = CClientServerPacketTable::Instance();
    std::mt19937 random(11);
    std::vector<uint8_t> stream;
    stream.reserve(kPacketCount * 40);
    for (uint32_t i = 0; i < kPacketCount; ++i)
    {
        const SKind& k = kinds[random() % (sizeof(kinds) / sizeof(kinds[0]))];
        const PACKET_INFO* info = table.Find(k.id);
        const uint32_t size = std::max<uint32_t>(k.size, info->size);
        const size_t at = stream.size();
        stream.resize(at + size, 0);
        WriteLE16(&stream[at], k.id);
        if (info->variable)
            WriteLE16(&stream[at + 2], size);
    }
    return stream;
}

// The stream as it lies in the receive queue, dispatched by the client's handler.
class CRecordedStream : public ISeparateHandler
{
public:
    CRecordedStream(const std::vector<uint8_t>& stream, CSeparateHandler& dispatcher)
        : m_stream(stream), m_dispatcher(dispatcher)
    {}
    uint32_t Peek(uint8_t* buffer, uint32_t n) override
    {
        if (m_stream.size() - m_at < n)
            return 0;
        memcpy(buffer, m_stream.data() + m_at, n);
        return n;
    }
    uint32_t GetReadableSize() override
    {
        return static_cast<uint32_t>(std::min<size_t>(m_stream.size() - m_at, 0xFFFFFFFFu));
    }
    uint32_t Read(uint8_t* buffer, uint32_t n) override
    {
        n = std::min<uint32_t>(n, GetReadableSize());
        memcpy(buffer, m_stream.data() + m_at, n);
        m_at += n;
        return n;
    }
    bool Dispatch(const uint8_t* packet, uint32_t size) override { return m_dispatcher.Dispatch(packet, size); }
    bool AtEnd() const { return m_at == m_stream.size(); }
    void Rewind() { m_at = 0; }

private:
    const std::vector<uint8_t>& m_stream;
    CSeparateHandler& m_dispatcher;
    size_t m_at = 0;
};

// The same stream routed as Dispatch routes it (row, registered size, mode) without running the
// handlers: the separator's and the dispatch's own share of the path.
class CRoutedStream : public CRecordedStream
{
public:
    using CRecordedStream::CRecordedStream;
    bool Dispatch(const uint8_t* packet, uint32_t size) override
    {
        const uint16_t id = ReadLE16(packet);
        const CSeparateHandler::SDispatchEntry* entry = CSeparateHandler::FindEntry(id);
        if (entry == nullptr)
            return true;
        const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(id);
        if (info != nullptr && info->id == id && size < info->size)
            return false;
        m_routed += CSeparateHandler::PreconditionHolds(entry->precondition) && entry->handler != nullptr;
        return true;
    }
    uint64_t Routed() const { return m_routed; }

private:
    uint64_t m_routed = 0;
};

std::string PacketBenchDataFolder()
{
    return (std::filesystem::path(KESTRAVA_BENCH_SOURCE_DIR) / "data").lexically_normal().string() + "/";
}

void BM_SeparateAndDispatch(benchmark::State& state)
{
    // The game's tables, from the sample data set, as the handlers find them in the game (their
    // texts and names come from the tables).
    CZipManager::Create();
    CDataPath::SetDataPath(PacketBenchDataFolder().c_str());
    // The windows the handlers open (a notice's subtitle window) load their layouts and scripts
    // from the interface folders, as in the game.
    CDataPath::SetUIXmlPath((PacketBenchDataFolder() + "ui/uixml/").c_str());
    CDataPath::SetUIScriptPath((PacketBenchDataFolder() + "uiscript/").c_str());
    // The handlers' debug lines (a trace per entering character, per status change) are the
    // debug output's cost, not the path's: timed with warnings and errors only.
    OsSetLogLevel(OsLogLevel::Warning);
    CGameInfo::Create();
    UIManager::Create();
    CGameWorld::Create();
    CGameApp app;
    CNetworkMgr::Create();
    CNetworkMgr::ms_bRegionPacketMode = true;
    CGameMode::ms_bSendCRReady = true;
    const std::vector<uint8_t> stream = RecordStream();

    CRecordedStream recorded(stream, CNetworkMgr::Get()->GetSeparateHandler());
    CPacketSeparator separator;
    separator.Set(&CClientServerPacketTable::Instance(), &recorded);
    uint64_t packets = 0;
    for (auto _ : state)
    {
        recorded.Rewind();
        // Frames of the client's budget until the recording is used up.
        while (!recorded.AtEnd())
        {
            if (!separator.Process(CNetworkMgr::PACKET_BUDGET))
                state.SkipWithError("a recorded packet was refused");
            // The frame's interface update deletes the windows the handlers replaced (a notice
            // replaces the subtitle window), as the game does once a frame.
            UIManager::Get()->FlushDeletedWindows();
        }
        packets += kPacketCount;
    }
    state.counters["packets_per_second"] =
        benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(stream.size());

    CNetworkMgr::Destroy();
    CGameWorld::Destroy();
    UIManager::Destroy();
    CGameInfo::Destroy();
    CZipManager::Destroy();
    OsSetLogLevel(OsLogLevel::Debug);
}

void BM_SeparateAndRoute(benchmark::State& state)
{
    CClientServerPacketTable::Instance().RegisterAll();
    CNetworkMgr::ms_bRegionPacketMode = true;
    CGameMode::ms_bSendCRReady = true;
    const std::vector<uint8_t> stream = RecordStream();
    CSeparateHandler unused;
    CRoutedStream routed(stream, unused);
    CPacketSeparator separator;
    separator.Set(&CClientServerPacketTable::Instance(), &routed);
    uint64_t packets = 0;
    for (auto _ : state)
    {
        routed.Rewind();
        while (!routed.AtEnd())
        {
            if (!separator.Process(CNetworkMgr::PACKET_BUDGET))
                state.SkipWithError("a recorded packet was refused");
        }
        packets += kPacketCount;
    }
    benchmark::DoNotOptimize(routed.Routed());
    state.counters["packets_per_second"] =
        benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

// The reference: the least any separator must do, reading each packet's id, its length (from the
// table for a fixed packet, from the size field for a variable one) and stepping over it.
void BM_IdAndLengthWalk(benchmark::State& state)
{
    CClientServerPacketTable::Instance().RegisterAll();
    const std::vector<uint8_t> stream = RecordStream();
    const CPacketTable& table = CClientServerPacketTable::Instance();
    uint64_t packets = 0;
    for (auto _ : state)
    {
        size_t at = 0;
        uint64_t sum = 0;
        while (at + 2 <= stream.size())
        {
            const uint16_t id = static_cast<uint16_t>(stream[at] | (stream[at + 1] << 8));
            const PACKET_INFO* info = table.Find(id);
            if (info == nullptr || info->id == 0)
            {
                state.SkipWithError("a recorded packet is not in the table");
                return;
            }
            const uint32_t size =
                info->variable ? static_cast<uint32_t>(stream[at + 2] | (stream[at + 3] << 8)) : info->size;
            sum += id;
            at += size;
            ++packets;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["packets_per_second"] =
        benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SeparateAndDispatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SeparateAndRoute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdAndLengthWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
