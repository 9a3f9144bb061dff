// Replays the saved corpus of the chat-history fuzzer (tests/data/fuzz/chathistory): every
// input keeps the history's lines, view and link controls within their bounds, silently.
#include "core/UiCoreTestSupport.h"

#include "fuzz/ChatHistoryFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

namespace
{
class ChatHistoryFuzzCorpusTest : public UiCoreFixture
{};

TEST_F(ChatHistoryFuzzCorpusTest, EveryInputStaysWithinTheHistorysBounds)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("chathistory");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/chathistory";
    for (const SFuzzCorpusInput& entry : corpus)
        EXPECT_TRUE(RunChatHistoryFuzzInput(entry.bytes.data(), entry.bytes.size())) << entry.path();
    EXPECT_GE(corpus.size(), 8u);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
} // namespace
