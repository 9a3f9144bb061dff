// The sample model naming its shader both ways: written by the engine's NIF writer, it reads
// back with the shader's name and the material's name in its geometry's material list, the
// material active; with the standard material alive, loading resolves that name to it.
#include "datagen/SampleShadedModel.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
class SampleShadedModel : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    static void TearDownTestSuite() { NiShutDownEngine(); }

    TempDir m_kDir;
};
} // namespace

TEST_F(SampleShadedModel, NamesTheShaderAndTheMaterial)
{
    ASSERT_TRUE(datagen::WriteSampleShadedModel(m_kDir.Path().string()));
    // The standard material the program's renderer keeps.
    NiPointer<NiStandardMaterial> spStandard = new NiStandardMaterial(nullptr, false);
    NiStream kStream;
    ASSERT_TRUE(kStream.Load(m_kDir.File(datagen::SampleShadedModelFile()).c_str()));
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    NiNode* pkRoot = NiDynamicCast(NiNode, kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    NiGeometry* pkGeometry = NiDynamicCast(NiGeometry, pkRoot->GetAt(0));
    ASSERT_NE(pkGeometry, nullptr);
    // No shader library is loaded here, so the shader's name finds no material; the
    // material's name finds the standard material, which is active.
    ASSERT_GE(pkGeometry->GetMaterialCount(), 1u);
    EXPECT_EQ(pkGeometry->GetActiveMaterial(), spStandard);
}
