// Replays the saved corpus of the cursor set fuzzer (tests/data/fuzz/cursor): every file is
// read or refused with its states bounded and its file names below the interface folder.
#include "client/ui/core/UICursor.h"
#include "client/ui/core/UIDeviceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(CursorSetFuzzCorpus, EveryFileIsReadOrRefusedWithinItsBounds)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/cursor";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0, read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        UICursor cursor;
        read += cursor.LoadXmlFromMemory(bytes.data(), bytes.size()) ? 1 : 0;
        ++files;
        EXPECT_GE(cursor.GetStateCount(), 0) << entry.path();
        EXPECT_LE(cursor.GetStateCount(), UICursor::kMaxCursorStates) << entry.path();
        for (int i = 0; i < cursor.GetStateCount(); ++i)
        {
            if (!cursor.GetFileName(i).empty())
            {
                EXPECT_TRUE(IsPlainUIFileName(cursor.GetFileName(i))) << entry.path() << " " << i;
            }
        }
        cursor.SetState(0);
    }
    EXPECT_GT(files, 5u);
    EXPECT_GT(read, 2u);
}
