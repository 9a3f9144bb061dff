// nifdump prints the viewer strings of every object of a NIF file, and
// reports a file that does not load with the stream's error.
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

TEST(NifDump, ReportsAFileThatDoesNotLoad)
{
    int iStatus = 0;
    std::string kOutput = RunNifDump(std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/no-such-file.nif", iStatus);
    EXPECT_NE(iStatus, 0);
    EXPECT_NE(kOutput.find("Cannot open file."), std::string::npos) << kOutput;
}
} // namespace
