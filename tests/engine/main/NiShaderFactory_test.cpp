#include "engine/main/NiShaderFactory.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

namespace
{
class CountingFactory : public NiShaderFactory
{
public:
    int m_iShaders = 0;
    int m_iLibraries = 0;

protected:
    void RemoveAllShaders() override { m_iShaders++; }
    void RemoveAllLibraries() override { m_iLibraries++; }
};

unsigned int Parser(const char*, NiRenderer*, const char*, bool)
{
    return 0;
}
} // namespace

TEST(NiShaderFactory, AccessPointsNeedAFactory)
{
    ShaderFactoryAside kAside;
    ASSERT_EQ(NiShaderFactory::GetInstance(), nullptr);
    EXPECT_FALSE(NiShaderFactory::SetParserCallback(Parser));
    EXPECT_FALSE(NiShaderFactory::SetLibraryCreationCallback(nullptr));
    NiShaderFactory::ClearShaders();
    NiShaderFactory::ClearLibraries();

    CountingFactory* pkFactory = new CountingFactory;
    EXPECT_EQ(NiShaderFactory::GetInstance(), pkFactory);
    EXPECT_TRUE(NiShaderFactory::SetParserCallback(Parser));
    EXPECT_EQ(pkFactory->GetParserCallback(), &Parser);
    NiShaderFactory::ClearShaders();
    NiShaderFactory::ClearLibraries();
    NiShaderFactory::ClearLibraries();
    EXPECT_EQ(pkFactory->m_iShaders, 1);
    EXPECT_EQ(pkFactory->m_iLibraries, 2);
    delete pkFactory;
    EXPECT_EQ(NiShaderFactory::GetInstance(), nullptr);
}
