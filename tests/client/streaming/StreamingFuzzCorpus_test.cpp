// Replays the saved corpora of the streaming's fuzzers (tests/data/fuzz/worldinfo, sectionmap,
// mdi, mvc), and every cut of files the sample writers make, through the fuzzers' drives:
// nothing crashes and what is kept holds the readers' bounds.
#include "../../../tools/fuzz/StreamingFuzzDrive.h"
#include "client/util/Assert.h"
#include "datagen/SectionMapFiles.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A log capture that keeps nothing. TearDown takes it out again by passing nullptr.
void StreamingFuzzQuiet(OsLogLevel, const char*)
{}

class StreamingFuzzCorpus : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown stops the engine only if this fixture started it. Shutting
        // down an engine that was already running would pull it from under the other tests of the
        // process.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        OsSetLogCapture(StreamingFuzzQuiet);
        // The recorder captures this and writes into m_reports, so it must be taken out before the
        // fixture is destroyed; TearDown does that first.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        OsSetLogCapture(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Every file of the corpus folder; the number of inputs.
    unsigned int Replay(const char* folder, int32_t kind)
    {
        const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus(folder);
        // Without this check an empty folder would run the loop zero times and the replay would
        // pass with nothing tested.
        EXPECT_FALSE(corpus.empty()) << "tests/data/fuzz/" << folder;
        unsigned int inputs = 0;
        for (const SFuzzCorpusInput& entry : corpus)
        {
            Run(kind, std::vector<uint8_t>(entry.bytes.begin(), entry.bytes.end()), entry.path().string());
            inputs++;
        }
        return inputs;
    }
    // The file and every cut of it.
    void RunCuts(int32_t kind, const std::vector<uint8_t>& bytes, const std::string& what)
    {
        // The bound is inclusive, so the last run gets the whole file: 3 bytes give 4 runs, with
        // lengths 0, 1, 2 and 3. Each run gets a vector made for its own length, not a pointer
        // into the full file, so a read past the cut leaves the buffer and a memory checker can
        // see it.
        for (size_t length = 0; length <= bytes.size(); ++length)
            Run(kind, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                what + " cut at " + std::to_string(length));
    }
    void Run(int32_t kind, const std::vector<uint8_t>& bytes, const std::string& what)
    {
        // Drive answers nullptr when the input went through in order, otherwise a text naming the
        // fault. For an empty input the size is 0 and the pointer may be null.
        const char* fault = streamingfuzz::Drive(kind, bytes.data(), bytes.size());
        EXPECT_EQ(fault, nullptr) << what << ": " << (fault ? fault : "");
    }
    bool m_engineStarted = false;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(StreamingFuzzCorpus, WorldInfoAndDescriptions)
{
    EXPECT_GT(Replay("worldinfo", streamingfuzz::KIND_WORLD_INFO), 0u);
    EXPECT_GT(Replay("sectionmap", streamingfuzz::KIND_DESCRIPTION), 0u);
    // Descriptions report their problems on the debug output, never through a dialog.
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(StreamingFuzzCorpus, ModelInstanceAndVertexColourFiles)
{
    EXPECT_GT(Replay("mdi", streamingfuzz::KIND_MDI), 0u);
    EXPECT_GT(Replay("mvc", streamingfuzz::KIND_MVC), 0u);

    // The record is written twice into each file, so some cuts fall in the second record after a
    // complete first one. The long name makes many of the cuts land in the middle of a string.
    SModelInstanceInfo record;
    record.name = std::string(200, 'n');
    record.resName = "tree.nif";
    record.relativeDir = "trees\\";
    record.textureChangeInfoFile = "autumn.xml";
    record.cullingType = 3;
    const SVersion versions[] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4},  {1, 5},
                                 {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {2, 0}};
    for (const SVersion& version : versions)
        RunCuts(streamingfuzz::KIND_MDI, datagen::MdiBytes(version, {record, record}),
                "Mdi " + std::to_string(version.major) + "." + std::to_string(version.minor));

    datagen::SMvcModel model;
    model.key = 1;
    model.meshes = {{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    RunCuts(streamingfuzz::KIND_MVC, datagen::MvcBytes({model}), "Mvc");
}
