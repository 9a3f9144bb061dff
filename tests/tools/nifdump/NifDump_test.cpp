// nifdump prints the viewer strings of every object of a NIF file, and
// reports a file that does not load with the stream's error.
#include "datagen/SampleAnimations.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string RunNifDump(const std::string& kArguments, int& iStatus)
{
    const std::string kCommand = std::string(KESTRAVA_BINARY_DIR) + "/tools/nifdump/nifdump " + kArguments + " 2>&1";
    FILE* pkPipe = popen(kCommand.c_str(), "r");
    std::string kOutput;
    if (!pkPipe)
    {
        iStatus = -1;
        return kOutput;
    }
    char acBuffer[4096];
    size_t stRead;
    while ((stRead = fread(acBuffer, 1, sizeof(acBuffer), pkPipe)) > 0)
        kOutput.append(acBuffer, stRead);
    iStatus = pclose(pkPipe);
    return kOutput;
}

TEST(NifDump, PrintsEveryObject)
{
    int iStatus = 0;
    std::string kOutput = RunNifDump(std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/fuzz/nif/seed-tree.nif", iStatus);
    EXPECT_EQ(iStatus, 0) << kOutput;
    EXPECT_NE(kOutput.find("1 top-level object(s)"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("--- NiNode ---"), std::string::npos);
    EXPECT_NE(kOutput.find("m_kName = root"), std::string::npos);
    EXPECT_NE(kOutput.find("m_kName = child"), std::string::npos);
    EXPECT_NE(kOutput.find("m_localTranslate = (1,2,3)"), std::string::npos);
}

TEST(NifDump, ListsTheSequencesOfAKFFile)
{
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    TempDir kDir;
    datagen::AnimSource kSource;
    std::string kError;
    ASSERT_TRUE(datagen::ParseAnimSource("model m.nif Bip01 Spine\n"
                                         "sequence 1 walk walk.kf 1.5 loop start@0 foot@0.5 end@1.5\n",
                                         kSource, kError))
        << kError;
    ASSERT_TRUE(datagen::WriteAnimationSet(kSource, kDir.Path().string(), "m.kfm", kError)) << kError;
    NiShutDownEngine();

    int iStatus = 0;
    std::string kOutput = RunNifDump(kDir.File("walk.kf"), iStatus);
    EXPECT_EQ(iStatus, 0) << kOutput;
    EXPECT_NE(kOutput.find("sequence \"walk\": keys 0 to 1.5 s, loop"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("channel 0: \"Bip01\" NiTransformController, NiTransformInterpolator, keys 2 3 0"),
              std::string::npos)
        << kOutput;
    EXPECT_NE(kOutput.find("channel 1: \"Spine\""), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("text key 0.5 \"foot\""), std::string::npos) << kOutput;
}

TEST(NifDump, ReportsAFileThatDoesNotLoad)
{
    int iStatus = 0;
    std::string kOutput = RunNifDump(std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/no-such-file.nif", iStatus);
    EXPECT_NE(iStatus, 0);
    EXPECT_NE(kOutput.find("Cannot open file."), std::string::npos) << kOutput;
}
} // namespace
