// The texture palette's keys and blank texture, and the texture-change tables applied to
// models.
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A 2 x 2 24-bit BMP of white pixels.
std::string TexturePaletteBmp()
{
    // The file header (14 bytes) and the info header (40 bytes) make 54 bytes. They start as
    // zeros, so a field not written below stays 0.
    std::string bmp = std::string("BM") + std::string(52, '\0');
    // Writes a 32-bit value low byte first, as BMP stores its numbers.
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Two pixels of 3 bytes make 6, and BMP rows are padded to a multiple of 4, hence 8. The file
    // size is then 54 + 2 * 8 = 70.
    const uint32_t rowBytes = 8; // 6 bytes padded to 4
    put32(2, 54 + 2 * rowBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    // The plane count and, below, the bits per pixel are 16-bit fields. Both values fit the low
    // byte, so the high byte can stay 0.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, 2 * rowBytes);
    // Both rows are alike, so it does not matter that BMP stores the bottom row first.
    for (int row = 0; row < 2; row++)
        bmp += std::string(6, '\xFF') + std::string(2, '\0');
    return bmp;
}

// Builds a shape without vertices whose base texture has just a file name; that is enough for code
// that looks at names and properties. The parent holds the shape, so the returned raw pointer is
// good for as long as the parent keeps it.
NiTriShape* TexturePaletteShape(const char* textureName, NiNode* parent)
{
    NiTriShape* shape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString(textureName)));
    shape->AttachProperty(texturing);
    parent->AttachChild(shape);
    return shape;
}

// The shape must have a texturing property, as those of TexturePaletteShape do. A base texture
// that is absent or of another class gives the empty string.
std::string TexturePaletteBaseName(NiAVObject* shape)
{
    NiTexturingProperty* texturing =
        static_cast<NiTexturingProperty*>(shape->GetProperty(NiTexturingProperty::GetType()));
    NiSourceTexture* texture = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
    return texture ? texture->GetFilename().GetString() : "";
}

// Gives each test a fresh palette, zip manager and identifier table over a temporary folder. SetUp
// saves the global settings it replaces and TearDown restores them, so the tests do not depend on
// their order.
class TexturePaletteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The smart pointer keeps the former converter alive while another one is installed in its
        // place.
        m_savedConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_preload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false); // no renderer here
        m_savedTextures = CDataPath::GetTextureDir();
        std::string models;
        // Asking for the path of an empty name yields the model folder itself, which TearDown
        // gives back to SetModelPath.
        m_savedModels = CDataPath::GetModelPath("", models);
        // Written before the palette is created. The pixels are white, so the zero bytes that the
        // blank texture test expects differ from what the file holds.
        m_dir.Write("textures/empty.bmp", TexturePaletteBmp());
        CDataPath::SetTexturePath((m_dir.Path() / "textures").string().append("/").c_str());
        CDataPath::SetModelPath((m_dir.Path() / "models").string().append("/").c_str());
        CZipManager::Create();
        CTexturePalette::Create();
        // The identifiers are kept outside the fixture and count up from 0. Without clearing them,
        // the numbers expected below would depend on which tests ran before.
        ClearTextureChangeIds();
        // Keeps the expression text of each reported assertion, so that a test can check which
        // ones were raised, or that none were.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is removed before the fixture goes away.
        SetAssertionRecorder({});
        ClearTextureChangeIds();
        // The palette and the zip manager go in the reverse order of their creation, and both
        // before the engine is shut down.
        CTexturePalette::Destroy();
        CZipManager::Destroy();
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        CDataPath::SetModelPath(m_savedModels.c_str());
        NiSourceTexture::SetUsePreloading(m_preload);
        NiImageConverter::SetImageConverter(m_savedConverter);
        // Members are destroyed after TearDown has returned. Letting go of the converter here
        // keeps the fixture from holding an engine object past the shutdown below.
        m_savedConverter = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    static CTexturePalette& Palette() { return *CTexturePalette::Get(); }

    TempDir m_dir;
    bool m_engineStarted = false;
    bool m_preload = true;
    NiImageConverterPtr m_savedConverter;
    std::string m_savedTextures;
    std::string m_savedModels;
    // Expressions of the assertions reported since SetUp, in order.
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(TexturePaletteTest, KeysAreLowerCasedAndAbsolutePathsReduced)
{
    // A relative name keeps its folder and is just lower-cased, while an absolute path longer than
    // 4 characters, with a drive or a leading slash, is cut down to its file name.
    struct
    {
        const char* name;
        const char* key;
    } cases[] = {
        {"Stone.DDS", "stone.dds"},
        {"Textures\\Stone.DDS", "textures\\stone.dds"},
        {"C:\\Game\\Data\\Textures\\Stone.DDS", "stone.dds"},
        {"c:\\a", "c:\\a"}, // exactly 4 characters: kept whole
        {"/home/game/data/textures/Grass.dds", "grass.dds"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTexturePalette::NormaliseKey(c.name), c.key) << c.name;
}

TEST_F(TexturePaletteTest, OneTexturePerNameWhateverItsCaseOrFolder)
{
    // No such file is written to the temporary folder: the name alone yields a texture object, and
    // its file name is the lower-cased key.
    NiTexture* first = Palette().FindOrLoadTexture("Rock_A.dds");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Palette().FindOrLoadTexture("rock_a.dds"), first);
    EXPECT_EQ(static_cast<NiSourceTexture*>(first)->GetFilename(), NiFixedString("rock_a.dds"));

    NiPointer<NiSourceTexture> placed = NiSourceTexture::Create(NiFixedString("x"));
    // The key stored is "wall.dds", which is why the other folder and the bare name below find the
    // same texture.
    Palette().SetTexture("C:\\Data\\Textures\\Wall.DDS", placed);
    // The smart pointer's conversion is called by name to hand the macro a plain pointer to
    // compare.
    EXPECT_EQ(Palette().GetTexture("C:\\Data\\Textures\\Wall.DDS", nullptr), placed.operator NiSourceTexture*());
    // The engine's lookup, as a NIF load asks it, normalises the same way.
    NiTexturePalette* engineView = &Palette();
    EXPECT_EQ(engineView->GetTexture("D:\\Other\\WALL.dds", nullptr), placed.operator NiSourceTexture*());
    EXPECT_EQ(engineView->GetTexture("wall.dds", nullptr), placed.operator NiSourceTexture*());
}

TEST_F(TexturePaletteTest, TheBlankTextureAnswersTheEmptyNameAfterClearing)
{
    // The empty name is looked up without loading anything first: creating the palette already
    // registered the blank texture.
    NiSourceTexture* blank = NiDynamicCast(NiSourceTexture, Palette().GetTexture("", nullptr));
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(blank->GetSourcePixelData(), nullptr);
    const NiPixelData& pixels = *blank->GetSourcePixelData();
    for (size_t i = 0; i < pixels.GetSizeInBytes(0); i++)
        EXPECT_EQ(pixels.GetPixels(0)[i], 0) << "byte " << i << " cleared";
    Palette().FindOrLoadTexture("a.dds");
    // The blank texture counts as an entry, so one loaded texture makes 2. Clearing drops both and
    // registers the blank one again, which leaves 1.
    EXPECT_EQ(Palette().GetCount(), 2u);
    Palette().ClearTextures();
    EXPECT_EQ(Palette().GetCount(), 1u);
    EXPECT_NE(Palette().GetTexture("", nullptr), nullptr) << "registered again";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TexturePaletteTest, ChangeIdentifiersInOrderOfFirstUse)
{
    // A new file name takes the next number and a known one gives back its own, with letter case
    // ignored: 0, 1, then 0 again.
    EXPECT_EQ(GetTextureChangeId("armor_red.xml"), 0);
    EXPECT_EQ(GetTextureChangeId("armor_blue.xml"), 1);
    EXPECT_EQ(GetTextureChangeId("ARMOR_RED.xml"), 0);
    // The same file under two sub-folders is one file name.
    NiNodePtr root = new NiNode;
    m_dir.Write("models/a/helm.xml", "<changes><t name=\"x.dds\" changeName=\"y.dds\"/></changes>");
    m_dir.Write("models/b/helm.xml", "<changes><t name=\"x.dds\" changeName=\"z.dds\"/></changes>");
    // The first call gives "helm.xml" the identifier 2. The second, with another folder, finds
    // that name and takes no new one, so 3 is still free afterwards.
    ApplyTextureChangeInfo(root, "helm.xml", "a/");
    ApplyTextureChangeInfo(root, "helm.xml", "b/");
    EXPECT_EQ(GetTextureChangeId("helm.xml"), 2);
    ApplyTextureChangeInfo(root, "missing.xml", nullptr);
    EXPECT_EQ(GetTextureChangeId("other.xml"), 3) << "a missing file takes no identifier";
}

TEST_F(TexturePaletteTest, ChangeFilesReplaceBaseTexturesAndMarkTheGeometry)
{
    NiNodePtr root = new NiNode;
    // One name is an absolute path and the other has a relative folder. The table below uses bare
    // file names, so a match shows that folders are left out of the comparison.
    NiTriShape* body = TexturePaletteShape("C:\\Data\\textures\\body_a.dds", root);
    NiTriShape* face = TexturePaletteShape("textures\\face.dds", root);
    // The element names differ on purpose, as just the attributes count. "body_a.dds" appears
    // twice to show which entry is used, and the last entry has no changeName.
    m_dir.Write("models/red.xml", "<TextureChange>"
                                  "<Item name=\"body_a.dds\" changeName=\"body_red.dds\"/>"
                                  "<Other name=\"body_a.dds\" changeName=\"second.dds\"/>"
                                  "<Item name=\"face.dds\"/>"
                                  "</TextureChange>");
    ApplyTextureChangeInfo(root, "red.xml", nullptr);
    EXPECT_EQ(TexturePaletteBaseName(body), "body_red.dds") << "the first changeName of a name wins";
    NiTexturingProperty* faceTexturing =
        static_cast<NiTexturingProperty*>(face->GetProperty(NiTexturingProperty::GetType()));
    EXPECT_EQ(faceTexturing->GetBaseTexture(), Palette().GetTexture("", nullptr))
        << "a missing changeName is the empty name: the blank texture";
    // The extra data "mtc" records which change file was applied. "red.xml" is the first file of
    // this test, hence the value 0.
    NiIntegerExtraData* mtc = NiDynamicCast(NiIntegerExtraData, body->GetExtraData(NiFixedString("mtc")));
    ASSERT_NE(mtc, nullptr);
    EXPECT_EQ(mtc->GetValue(), 0);
    EXPECT_EQ(body->GetModelData()->GetConsistency(), NiGeometryData::MUTABLE);

    // Changed again: one "mtc" with the new identifier.
    ApplyTextureChanges(root, {{"body_red.dds", "body_blue.dds"}}, 5);
    EXPECT_EQ(TexturePaletteBaseName(body), "body_blue.dds");
    // A lookup by name returns a single entry and would hide a duplicate, so the whole list is
    // walked and counted.
    unsigned int count = 0;
    for (unsigned int i = 0; i < body->GetExtraDataSize(); i++)
        count += body->GetExtraDataAt(i)->GetName() == NiFixedString("mtc") ? 1 : 0;
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(static_cast<NiIntegerExtraData*>(body->GetExtraData(NiFixedString("mtc")))->GetValue(), 5);
    ApplyTextureChanges(root, {{"body_blue.dds", "plain.dds"}}, -1);
    EXPECT_EQ(static_cast<NiIntegerExtraData*>(body->GetExtraData(NiFixedString("mtc")))->GetValue(), 5)
        << "id -1 adds nothing";
}

TEST_F(TexturePaletteTest, TextureLetterSwap)
{
    NiNodePtr root = new NiNode;
    NiTriShape* hair = TexturePaletteShape("C:\\Data\\textures\\hair_a.dds", root);
    NiTriShape* upper = TexturePaletteShape("hair_A.dds", root);
    NiTriShape* shortName = TexturePaletteShape("a.dd", root);
    NiTriShape* other = TexturePaletteShape("boot_a.dds", root);
    NiTriShape* numbered = TexturePaletteShape("pm_hair01a.dds", root);
    // The letter replaced is the one just before the four-character extension: in
    // "pm_hair01a.dds", 14 characters long, it is the one at index 9.
    ChangeTextureLetter(root, "hair", 'b');
    EXPECT_EQ(TexturePaletteBaseName(numbered), "pm_hair01b.dds") << "the text anywhere in the name";
    EXPECT_EQ(TexturePaletteBaseName(hair), "hair_b.dds") << "folder dropped";
    // The upper-case 'A' is left alone, although the name contains the text.
    EXPECT_EQ(TexturePaletteBaseName(upper), "hair_A.dds");
    EXPECT_EQ(TexturePaletteBaseName(shortName), "a.dd");
    EXPECT_EQ(TexturePaletteBaseName(other), "boot_a.dds") << "the name lacks the text";
}
