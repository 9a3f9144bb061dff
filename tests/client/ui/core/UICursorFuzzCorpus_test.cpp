// Replays the saved corpus of the cursor set fuzzer (tests/data/fuzz/cursor): every file is
// read or refused with its states bounded and its file names below the interface folder.
#include "client/ui/core/UICursor.h"
#include "client/ui/core/UIDeviceManager.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(CursorSetFuzzCorpus, EveryFileIsReadOrRefusedWithinItsBounds)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("cursor");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/cursor";
    unsigned files = 0, read = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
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
