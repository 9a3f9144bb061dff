// Replays the saved corpus of the script-call fuzzer (tests/data/fuzz/scriptcalls): every row of
// the function table called with good, odd, too few and too many arguments on frames of the
// sample layouts; the Lua state goes on after each input and the interface keeps no capture.
#include "LuaGlueTestHarness.h"

#include "client/script/LuaGlueTable.h"
#include "client/ui/core/UIManager.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include "fuzz/ScriptCallFuzzInput.h"
#include "support/FuzzCorpus.h"

#include <set>
#include <string>

namespace
{
// The engine runs as in the game: the windows' views make cameras and scene objects.
class LuaGlueScriptCallFuzzCorpusTest : public LuaGlueTest
{
protected:
    bool m_engineStarted = false;
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        LuaGlueTest::SetUp();
    }
    void TearDown() override
    {
        LuaGlueTest::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
};

TEST_F(LuaGlueScriptCallFuzzCorpusTest, EveryInputRunsToItsEnd)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("scriptcalls");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/scriptcalls";
    const auto load = [this](const std::string& layout) -> UIWindow* {
        LoadFrame(layout);
        return frame;
    };
    const std::string layouts = std::string(KESTRAVA_SOURCE_DIR) + "/data/ui/uixml";
    std::set<std::string> called;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(entry.bytes.data());
        for (const std::string& call : DecodeScriptCallFuzzInput(bytes, entry.bytes.size()))
            called.insert(call.substr(0, call.find('(')));
        RunScriptCallFuzzInput(L, load, layouts, bytes, entry.bytes.size());
        EXPECT_EQ(Number("2"), 2) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetCapture(), nullptr) << entry.path();
        TakeReports();
        TakePackets();
    }
    // The seeds reach every row but the one that ends the process.
    size_t count = 0;
    GetLuaGlueTable(count);
    EXPECT_EQ(called.size(), count - 1);
}

TEST(LuaGlueScriptCallFuzzInput, DecodesRowsCountsAndArguments)
{
    size_t count = 0;
    const LuaGlueRow* rows = GetLuaGlueTable(count);
    ASSERT_GT(count, 3u);
    ASSERT_STREQ(rows[0].name, "QuitApp");
    const std::string second = rows[1].name;
    const std::string third = rows[2].name;
    const size_t pastEnd = count + 2;
    struct Case
    {
        std::vector<uint8_t> input;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{}, {}},
        {{0}, {}},
        {{0, 1, 0}, {}}, // a cut call
        // Two arguments exactly, the second odd (pool 0 = nil, 7 = the dead window).
        {{0, 1, 0, 0x82, 0x87, 0x80}, {"fuzz_result = " + second + "(DeadWindow, nil)"}},
        // The row that ends the process is skipped; a row past the table's end is taken modulo
        // its size.
        {{0, 0, 0, 0x80, static_cast<uint8_t>(pastEnd & 0xFF), static_cast<uint8_t>(pastEnd >> 8), 0x80},
         {"fuzz_result = " + third + "()"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeScriptCallFuzzInput(c.input.data(), c.input.size()), c.calls);
    // Arguments beyond the input take good values of the row's types, beyond its signature nil.
    const uint8_t cut[] = {0, 1, 0, 0x83};
    const std::vector<char> types = ScriptCallFuzzTypes(rows[1].signature);
    std::string expected = "fuzz_result = " + second + "(";
    for (size_t i = 0; i < 3; ++i)
        expected += (i ? ", " : "") + (i < types.size() ? ScriptCallFuzzGood(types[i]) : std::string("nil"));
    EXPECT_EQ(DecodeScriptCallFuzzInput(cut, sizeof cut), std::vector<std::string>{expected + ")"});
    // At most 64 calls, however long the input.
    std::vector<uint8_t> many(1 + 3 * 100, 0);
    for (size_t i = 1; i < many.size(); i += 3)
    {
        many[i] = 1;
        many[i + 2] = 0x80;
    }
    EXPECT_EQ(DecodeScriptCallFuzzInput(many.data(), many.size()).size(), 64u);
}
} // namespace
