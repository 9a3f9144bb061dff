// Replays the saved corpora of the image-reader fuzzers (tests/data/fuzz/images/<kind>):
// every file must be read or refused cleanly, and what is read converts to RGBA32; under the
// sanitizers any access out of bounds fails the test.
#include "engine/main/NiBMPReader.h"
#include "engine/main/NiDDSReader.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiSGIReader.h"
#include "engine/main/NiTGAReader.h"
#include "engine/system/NiMemStream.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct CorpusCase
{
    const char* m_pcKind;
    NiImageReader* (*m_pfnMake)();
};

const CorpusCase g_akCorpora[] = {
    {"tga", [] { return static_cast<NiImageReader*>(new NiTGAReader); }},
    {"sgi", [] { return static_cast<NiImageReader*>(new NiSGIReader); }},
    {"dds", [] { return static_cast<NiImageReader*>(new NiDDSReader); }},
    {"bmp", [] { return static_cast<NiImageReader*>(new NiBMPReader); }},
};

class ImageFuzzCorpus : public testing::TestWithParam<CorpusCase>
{};

TEST_P(ImageFuzzCorpus, EveryFileIsReadOrRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> kCorpus =
        ReadFuzzCorpus((std::string("images/") + GetParam().m_pcKind).c_str());
    ASSERT_FALSE(kCorpus.empty()) << GetParam().m_pcKind;
    std::unique_ptr<NiImageReader> spReader(GetParam().m_pfnMake());
    NiDevImageConverter kConverter;
    unsigned int uiFiles = 0, uiRead = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        std::vector<uint8_t> kBytes(kEntry.bytes.begin(), kEntry.bytes.end());
        NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
        NiPixelDataPtr spData = spReader->ReadFile(kStream, nullptr);
        uiFiles++;
        if (!spData)
            continue;
        uiRead++;
        NiPixelDataPtr spPlain = kConverter.ConvertPixelData(*spData, NiPixelFormat::RGBA32, nullptr, true);
        EXPECT_TRUE(spPlain) << kEntry.path();
    }
    EXPECT_GT(uiFiles, 0u);
    EXPECT_GT(uiRead, 0u);
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const CorpusCase& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcKind;
}

INSTANTIATE_TEST_SUITE_P(Readers, ImageFuzzCorpus, testing::ValuesIn(g_akCorpora),
                         [](const testing::TestParamInfo<CorpusCase>& k) { return std::string(k.param.m_pcKind); });
} // namespace
