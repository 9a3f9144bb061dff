// The shader program folder, the material registry and library list, the material helpers
// of the engine core, and named materials of loaded geometry.
#include "support/PlainTestMaterial.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A library that creates a material for whatever name it is given and counts each creation. It
// does not check its own list, so matching names against the list is left to CreateMaterialByName.
// The base constructor enters it in the global library list.
class TestLibrary : public NiMaterialLibrary
{
public:
    TestLibrary(const char* pcName, std::vector<std::string> kNames)
        : NiMaterialLibrary(NiFixedString(pcName)), m_kNames(std::move(kNames))
    {}
    unsigned int GetMaterialCount() override { return static_cast<unsigned int>(m_kNames.size()); }
    // The pointer belongs to m_kNames and stays good only while that vector is unchanged. The
    // index must be below GetMaterialCount().
    const char* GetMaterialName(unsigned int ui) override { return m_kNames[ui].c_str(); }
    NiMaterialPtr CreateMaterial(const NiFixedString& kName) override
    {
        m_uiMade++;
        return NiMaterialPtr(new PlainTestMaterial(kName));
    }
    // Null from the first call tells a caller that there are no descriptions to walk through.
    NiShaderDesc* GetFirstMaterialDesc() override { return nullptr; }
    NiShaderDesc* GetNextMaterialDesc() override { return nullptr; }

    std::vector<std::string> m_kNames;
    unsigned int m_uiMade = 0;
};

// Keeps the order of the list, which matters because the first library that lists a name gets to
// create it.
std::vector<std::string> LibraryNames()
{
    std::vector<std::string> k;
    for (unsigned int i = 0; i < NiMaterialLibrary::GetMaterialLibraryCount(); i++)
        k.push_back(NiMaterialLibrary::GetMaterialLibrary(i)->GetName().GetString());
    return k;
}

class CountingNode : public NiMaterialNode
{};
} // namespace

TEST(ShaderProgramDirectory, SetAndGet)
{
    char acCurrent[260];
    ASSERT_TRUE(NiPath::GetCurrentDirectory(acCurrent, sizeof(acCurrent)));
    // The stored path is expected in standard form, so the expected text has to start from a
    // directory in that form too.
    NiPath::Standardize(acCurrent);
    NiShaderProgramDirectory::Set("data\\Shaders\\Generated\\");
    ASSERT_NE(NiShaderProgramDirectory::Get(), nullptr);
    std::string kExpected = acCurrent;
    // A drive root already ends in a backslash, and a second one would spoil the comparison.
    if (kExpected.back() != '\\')
        kExpected += '\\';
    EXPECT_EQ(std::string(NiShaderProgramDirectory::Get()), kExpected + "data\\Shaders\\Generated\\");

    // Forward slashes turn into backslashes and doubled ones collapse, but the pair that opens a
    // network path has to stay. Such a path is absolute, so the current directory is not put in
    // front.
    NiShaderProgramDirectory::Set("\\\\server\\share/Shaders//Generated/");
    EXPECT_STREQ(NiShaderProgramDirectory::Get(), "\\\\server\\share\\Shaders\\Generated\\");
    NiShaderProgramDirectory::Set(nullptr);
    EXPECT_EQ(NiShaderProgramDirectory::Get(), nullptr);
    const std::string kLong(400, 'a');
    NiShaderProgramDirectory::Set(kLong.c_str()); // cut to the buffer, never past it
    ASSERT_NE(NiShaderProgramDirectory::Get(), nullptr);
    EXPECT_LT(strlen(NiShaderProgramDirectory::Get()), 260u);
    // The folder is global state, so it is cleared again for the tests that run afterwards.
    NiShaderProgramDirectory::Set(nullptr);
}

TEST(MaterialRegistry, MaterialsAreFoundByNameWhileTheyLive)
{
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString()), nullptr);
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("Registry.A")), nullptr);
    {
        // The block limits how long the materials live. The registry must not hold a reference of
        // its own, or the lookup after the block would still find one.
        NiMaterialPtr spA = new PlainTestMaterial(NiFixedString("Registry.A"));
        EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("Registry.A")), spA);
        // A second material with the same name takes over the entry while the first is still
        // alive.
        NiMaterialPtr spSecond = new PlainTestMaterial(NiFixedString("Registry.A"));
        EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("Registry.A")), spSecond);
        // When a material is destroyed it may only remove the entry if the entry is its own.
        // Removing by name alone would lose spSecond here.
        spA = nullptr; // the later material keeps the name
        EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("Registry.A")), spSecond);
    }
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("Registry.A")), nullptr);
}

TEST(MaterialRegistry, LibrariesCreateWhatTheyList)
{
    // The library list is shared by the whole process and may already hold entries, so all
    // positions and counts are taken relative to this number.
    const unsigned int uiBefore = NiMaterialLibrary::GetMaterialLibraryCount();
    // Constructing a library is enough to list it. "Lib.One" appears in both A and B, which makes
    // the search order visible.
    NiPointer<TestLibrary> spA = new TestLibrary("A", {"Lib.One"});
    NiPointer<TestLibrary> spB = new TestLibrary("B", {"Lib.Two", "Lib.One"});
    NiPointer<TestLibrary> spC = new TestLibrary("C", {});
    ASSERT_EQ(NiMaterialLibrary::GetMaterialLibraryCount(), uiBefore + 3);

    NiMaterialPtr spOne = NiMaterialLibrary::CreateMaterialByName(NiFixedString("Lib.One"));
    ASSERT_TRUE(spOne);
    EXPECT_EQ(spA->m_uiMade, 1u); // the first library listing the name
    EXPECT_EQ(spB->m_uiMade, 0u);
    // The registry is asked before the libraries. This works because spOne is still held; a
    // released material would have to be made again.
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName(NiFixedString("Lib.One")), spOne); // now registered
    EXPECT_EQ(spA->m_uiMade, 1u);
    // Names are compared with their case here, unlike the platform and language names of code
    // blocks.
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName(NiFixedString("lib.one")), nullptr); // exact text
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName(NiFixedString()), nullptr);
    NiMaterialPtr spTwo = NiMaterialLibrary::CreateMaterialByName(NiFixedString("Lib.Two"));
    EXPECT_TRUE(spTwo);
    EXPECT_EQ(spB->m_uiMade, 1u);

    // Removing the first of the three moves the last into its place.
    EXPECT_EQ(NiMaterialLibrary::RemoveLibrary(spA), uiBefore);
    // The removal returned the position the library had. A, B, C becomes C, B, so removing a
    // library can change which of the others is asked first.
    std::vector<std::string> kNames = LibraryNames();
    ASSERT_EQ(kNames.size(), uiBefore + 2);
    EXPECT_EQ(std::vector<std::string>(kNames.begin() + uiBefore, kNames.end()), (std::vector<std::string>{"C", "B"}));
    // Not listed: nothing changes and the answer is the list size.
    EXPECT_EQ(NiMaterialLibrary::RemoveLibrary(spA), uiBefore + 2);
    EXPECT_EQ(LibraryNames(), kNames);
    // Destroying a library takes it off the list. A is no longer on it, so its end must not remove
    // another entry; the count therefore returns to where it began.
    spA = spB = spC = nullptr;
    EXPECT_EQ(NiMaterialLibrary::GetMaterialLibraryCount(), uiBefore);
}

TEST(MaterialRegistry, LoadedGeometryResolvesNamedMaterials)
{
    // Must exist before the load, because a material name that is not registered is looked up in
    // the listed libraries.
    NiPointer<TestLibrary> spLibrary = new TestLibrary("Geometry", {"Geo.FromLibrary"});
    NiMaterialPtr spRegistered = new PlainTestMaterial(NiFixedString("Geo.Registered"));
    NiTriShapePtr spShape = new NiTriShape(nullptr);
    spShape->AddMaterial(spRegistered, 3);
    char* pcBuffer = nullptr;
    int iSize = 0;
    {
        // Has the name that the library can create. It must be gone before the load, or the
        // registry would supply it and the library would make nothing.
        NiMaterialPtr spTransient = new PlainTestMaterial(NiFixedString("Geo.FromLibrary"));
        spShape->AddMaterial(spTransient, 4);
        NiMaterialPtr spUnknown = new PlainTestMaterial(NiFixedString("Geo.Unknown"));
        spShape->AddAndActivateMaterial(spUnknown, 5);
        spShape->SetMaterialNeedsUpdate(false);

        NiStream kSave;
        kSave.InsertObject(spShape);
        // Save allocates the buffer and hands it over; it is released with NiMemFree once the load
        // has read it.
        ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
    }
    // The shape holds the last references to these materials, since the pointers in the block
    // above are gone. spRegistered has its own pointer and stays in the registry.
    spShape = nullptr; // the two saved-only materials go with it
    {
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(pcBuffer, iSize)) << kLoad.GetLastErrorMessage();
        NiMemFree(pcBuffer);
        // Taking a reference here keeps the shape alive after kLoad ends.
        spShape = NiDynamicCast(NiTriShape, kLoad.GetObjectAt(0));
    }
    ASSERT_TRUE(spShape);
    // The registered material, one the library made; the unknown name adds nothing.
    ASSERT_EQ(spShape->GetMaterialCount(), 2u);
    EXPECT_EQ(spShape->GetMaterialInstance(0)->GetMaterial(), spRegistered);
    EXPECT_EQ(spShape->GetMaterialInstance(0)->GetMaterialExtraData(), 3u);
    EXPECT_STREQ(spShape->GetMaterialInstance(1)->GetMaterial()->GetName().GetString(), "Geo.FromLibrary");
    // Exactly one creation: "Geo.Registered" came from the registry, and the unknown name is not
    // on the library's list.
    EXPECT_EQ(spLibrary->m_uiMade, 1u);

    // The material is already attached, so its place at index 0 is made active.
    EXPECT_TRUE(spShape->AddAndActivateMaterialByName(NiFixedString("Geo.Registered"), 9));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0u);
    // An unknown name also returns true and leaves no material active, which the index 0xFFFFFFFF
    // stands for. Callers cannot tell from the result whether the name was found.
    EXPECT_TRUE(spShape->AddAndActivateMaterialByName(NiFixedString("Geo.Nothing")));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);
}

TEST(MaterialHelpers, TextureTransformMappings)
{
    struct Case
    {
        unsigned int m_uiMap;
        unsigned int m_uiMapping;
        unsigned int m_uiInstance;
        const char* m_pcName;
    };
    // Maps 8 to 12 share mapping 65 and maps 13 to 15 share 61, and the instance tells them apart
    // by counting from the first of the group: map 10 gives 10 - 8 = 2 and map 15 gives 15 - 13 =
    // 2. The names serve only as failure messages.
    const Case akCases[] = {
        {0, 92, 0, "TexTransformParallax"}, {1, 37, 0, "TexTransformBase"},    {2, 88, 0, "TexTransformNormal"},
        {3, 41, 0, "TexTransformDark"},     {4, 45, 0, "TexTransformDetail"},  {5, 57, 0, "TexTransformBump"},
        {6, 49, 0, "TexTransformGloss"},    {7, 53, 0, "TexTransformGlow"},    {8, 65, 0, "TexTransformShader"},
        {10, 65, 2, "TexTransformShader"},  {12, 65, 4, "TexTransformShader"}, {13, 61, 0, "TexTransformDecal"},
        {15, 61, 2, "TexTransformDecal"}};
    for (const Case& c : akCases)
    {
        // The instance starts at 99 so that an expected 0 must really have been written.
        unsigned int uiMapping = 0, uiInstance = 99;
        ASSERT_TRUE(NiStandardMaterial::GetTextureTransformMapping(c.m_uiMap, uiMapping, uiInstance)) << c.m_uiMap;
        EXPECT_EQ(uiMapping, c.m_uiMapping) << c.m_pcName;
        EXPECT_EQ(uiInstance, c.m_uiInstance) << c.m_pcName;
    }
    // 16 is the first index past the decal maps. The call fails and leaves both outputs alone.
    unsigned int uiMapping = 7, uiInstance = 8;
    EXPECT_FALSE(NiStandardMaterial::GetTextureTransformMapping(16, uiMapping, uiInstance));
    EXPECT_EQ(uiMapping, 7u);
    EXPECT_EQ(uiInstance, 8u);
}

TEST(MaterialHelpers, FragmentNodesAndPassOffsets)
{
    NiFragmentMaterial::RenderPassDescriptor kPass;
    EXPECT_EQ(kPass.m_uiSrcBlendMode, 6u);
    EXPECT_EQ(kPass.m_uiDestBlendMode, 7u);
    EXPECT_TRUE(kPass.m_kObjectOffsets.empty());

    NiMaterialNodeLibraryPtr spLibrary = new NiMaterialNodeLibrary(7);
    EXPECT_EQ(spLibrary->GetVersion(), 7u);
    NiMaterialNodePtr spGone = new NiMaterialFragmentNode;
    spGone->SetName(NiFixedString("Lighting"));
    spLibrary->AddNode(spGone);
    // Raw pointers are enough here, since the library holds the nodes once they are added.
    NiMaterialFragmentNode* pkFirst = new NiMaterialFragmentNode;
    pkFirst->SetName(NiFixedString("Lighting"));
    pkFirst->SetType(NiFixedString("fragment"));
    pkFirst->SetDescription("first");
    spLibrary->AddNode(pkFirst);
    NiMaterialFragmentNode* pkSecond = new NiMaterialFragmentNode;
    pkSecond->SetName(NiFixedString("Lighting"));
    spLibrary->AddNode(pkSecond);
    // Removing leaves an empty slot in place and does not move the others up. A name search
    // therefore has to test each slot for null before reading its name.
    spLibrary->GetNodes().RemoveAt(0); // an emptied slot before them is skipped

    EXPECT_EQ(spLibrary->GetFragmentNode(NiFixedString("Lighting"), false), pkFirst);
    NiMaterialNodePtr spCopyA = spLibrary->GetFragmentNode(NiFixedString("Lighting"), true);
    // Each request makes a new clone, so two users of the same node never share one.
    NiMaterialNodePtr spCopyB = spLibrary->GetFragmentNode(NiFixedString("Lighting"), true);
    ASSERT_TRUE(spCopyA && spCopyB);
    EXPECT_NE(spCopyA, pkFirst);
    EXPECT_NE(spCopyA, spCopyB);
    NiMaterialFragmentNode* pkCopy = dynamic_cast<NiMaterialFragmentNode*>(static_cast<NiMaterialNode*>(spCopyA));
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_STREQ(pkCopy->GetDescription().GetText(), "first");
    EXPECT_TRUE(pkCopy->GetType() == NiFixedString("fragment"));
    // Asking for a clone of a missing node gives null; the search result has to be tested before
    // it is cloned.
    EXPECT_EQ(spLibrary->GetFragmentNode(NiFixedString("Shadow"), true), nullptr);

    NiShaderLibraryDescPtr spDesc = new NiShaderLibraryDesc;
    NiShaderDescPtr spShader = new NiShaderDesc;
    spDesc->AddShaderDesc(spShader);
    EXPECT_EQ(spDesc->GetShaderCount(), 1u);
    EXPECT_EQ(spDesc->GetShaderDesc(0), spShader);
}
