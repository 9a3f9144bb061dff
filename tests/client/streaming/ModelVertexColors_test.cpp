// Model vertex-colours files: keys, meshes paired with a model's geometries in order, counts
// that disagree, geometries that cannot take colours, and damaged files.
#include "client/streaming/ModelVertexColors.h"

#include "datagen/SectionMapFiles.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Filled by MvcCapture, which gets no context argument and so needs a list at file scope. It
// outlives a test, so SetUp clears it, and a test clears it again before each step whose lines it
// counts.
std::vector<std::string> g_mvcLines;

void MvcCapture(OsLogLevel, const char* text)
{
    // The tests check for exactly one line, so unrelated engine or platform lines must not get in.
    // Two patterns are needed because a line from applying colours need not contain "Mvc".
    if (std::strstr(text, "Mvc") || std::strstr(text, "Colors::Apply"))
        g_mvcLines.push_back(text);
}

// A shape of n vertices with colours (all 0.5) and, unless told otherwise, normals, and its
// own vertex colour property.
NiTriShape* MvcShape(unsigned short n, bool normals = true)
{
    // Nothing here frees these arrays: they pass to the NiTriShape, whose geometry data owns them
    // from then on. They therefore come from the engine's allocator and not from new[] or a
    // vector.
    auto* v = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * n));
    auto* c = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * n));
    NiPoint3* nm = normals ? static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * n)) : nullptr;
    for (unsigned short i = 0; i < n; ++i)
    {
        v[i] = NiPoint3(i, 0, 0);
        c[i] = NiColorA(0.5f, 0.5f, 0.5f, 0.5f);
        if (nm)
            nm[i] = NiPoint3(0, 0, 1);
    }
    auto* t = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    // The one triangle uses vertices 0, 1 and 2, so n must be at least 3.
    t[0] = 0, t[1] = 1, t[2] = 2;
    auto* shape = new NiTriShape(n, v, nm, c, nullptr, 0, 0, 1, t);
    // ApplyVertexColors leaves a geometry without this property unchanged, so every shape starts
    // with one and a test removes it where that case is wanted.
    shape->AttachProperty(new NiVertexColorProperty);
    // Returned without a reference held: the caller attaches the shape to a node or puts it in a
    // smart pointer, or it is never released.
    return shape;
}

std::vector<float> MvcColors(size_t n, float base)
{
    std::vector<float> out;
    for (size_t i = 0; i < n; ++i)
        out.insert(out.end(), {base + i, 0.25f, 0.75f, 1.0f});
    return out;
}

class ModelVertexColorsTest : public ::testing::Test
{
protected:
    TempDir dir;
    // True if the engine was already running before this test; TearDown then leaves it running for
    // whoever started it.
    bool m_bStarted = false;
    void SetUp() override
    {
        m_bStarted = NiStaticDataManager::IsStarted();
        if (!m_bStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        g_mvcLines.clear();
        OsSetLogCapture(MvcCapture);
    }
    void TearDown() override
    {
        // Taken out before the engine shuts down, so lines logged during shutdown do not reach the
        // list.
        OsSetLogCapture(nullptr);
        if (!m_bStarted)
            NiShutDownEngine();
    }
    // An ASSERT in a helper ends the helper alone: if the write fails, the test is marked failed
    // but goes on with an object that has loaded nothing.
    void Load(CModelVertexColors& colors, const std::vector<uint8_t>& bytes)
    {
        const std::string path = dir.File("m.mvc");
        ASSERT_TRUE(datagen::WriteSectionMapFile(path, bytes));
        colors.Load(path.c_str());
    }
};

} // namespace

TEST_F(ModelVertexColorsTest, MeshesPairWithTheModelsGeometriesInOrder)
{
    CModelVertexColors colors;
    Load(colors, datagen::MvcBytes(
                     {{7, {MvcColors(3, 1), MvcColors(3, 10), MvcColors(3, 20)}}, {8, {}}, {7, {MvcColors(3, 99)}}}));
    // Three entries are written, with keys 7, 8 and 7. The bases 1 and 99 tell the two entries of
    // key 7 apart when the colours are applied below.
    EXPECT_EQ(2u, colors.GetCount()) << "the first entry of a key stays";

    NiNodePtr model = new NiNode;
    NiTriShape* a = MvcShape(3);
    NiTriShape* b = MvcShape(3);
    model->AttachChild(a);
    model->AttachChild(b);
    // A key that is not in the file returns false, leaves the colours at 0.5 and logs nothing,
    // which the count of one line further down depends on.
    EXPECT_FALSE(colors.ApplyVertexColors(5, model));
    EXPECT_EQ(0.5f, a->GetModelData()->GetColors()[0].r);

    // Three meshes on two geometries: reported, the two pairs applied.
    ASSERT_TRUE(colors.ApplyVertexColors(7, model));
    EXPECT_EQ(1.0f, a->GetModelData()->GetColors()[0].r);
    // Vertex 2 of the second mesh: base 10 + 2 = 12. The third mesh, base 20, has no geometry left
    // to go to.
    EXPECT_EQ(12.0f, b->GetModelData()->GetColors()[2].r);
    EXPECT_EQ(0.75f, b->GetModelData()->GetColors()[1].b);
    EXPECT_EQ(NiGeometryData::VOLATILE, a->GetModelData()->GetConsistency());
    auto* property = static_cast<NiVertexColorProperty*>(a->GetProperty(NiProperty::VERTEX_COLOR));
    // Applying also switches the property, so that the new colours act as the ambient and diffuse
    // material colour under lighting; with other modes they could be stored and still not show.
    EXPECT_EQ(NiVertexColorProperty::SOURCE_AMB_DIFF, property->GetSourceMode());
    EXPECT_EQ(NiVertexColorProperty::LIGHTING_E_A_D, property->GetLightingMode());
    ASSERT_EQ(1u, g_mvcLines.size());
    EXPECT_NE(std::string::npos, g_mvcLines[0].find("geomList.size() == numMesh"));

    // No mesh for two geometries: reported, nothing changed.
    g_mvcLines.clear();
    NiNodePtr other = new NiNode;
    NiTriShape* c = MvcShape(3);
    other->AttachChild(c);
    other->AttachChild(MvcShape(3));
    // True means that the key was found, not that a colour changed: key 8 exists with an empty
    // mesh list.
    EXPECT_TRUE(colors.ApplyVertexColors(8, other));
    EXPECT_EQ(0.5f, c->GetModelData()->GetColors()[0].r);
    EXPECT_EQ(1u, g_mvcLines.size());
}

TEST_F(ModelVertexColorsTest, GeometriesThatCannotTakeTheColoursKeepTheirOwn)
{
    CModelVertexColors colors;
    Load(colors, datagen::MvcBytes({{1, {MvcColors(3, 1)}}, {2, {MvcColors(2, 1)}}, {3, {MvcColors(5, 1)}}}));
    // No normals: unchanged.
    NiTriShape* noNormals = MvcShape(3, false);
    // The shape itself is passed as the model, so the search for geometries has to include the
    // object it starts from and not just its children.
    EXPECT_TRUE(colors.ApplyVertexColors(1, noNormals));
    EXPECT_EQ(0.5f, noNormals->GetModelData()->GetColors()[0].r);
    // No vertex colour property: unchanged.
    NiTriShape* noProperty = MvcShape(3);
    noProperty->RemoveProperty(NiProperty::VERTEX_COLOR);
    EXPECT_TRUE(colors.ApplyVertexColors(1, noProperty));
    EXPECT_EQ(0.5f, noProperty->GetModelData()->GetColors()[0].r);
    // Fewer colours than vertices: the stored ones only, reported.
    g_mvcLines.clear();
    NiTriShape* more = MvcShape(3);
    EXPECT_TRUE(colors.ApplyVertexColors(2, more));
    // Key 2 stores reds 1 and 2 for three vertices: vertex 1 gets 2, and vertex 2 keeps its 0.5.
    EXPECT_EQ(2.0f, more->GetModelData()->GetColors()[1].r);
    EXPECT_EQ(0.5f, more->GetModelData()->GetColors()[2].r);
    ASSERT_EQ(1u, g_mvcLines.size());
    EXPECT_NE(std::string::npos, g_mvcLines[0].find("m_colors.size() == numVertex"));
    // More colours than vertices: the vertices' worth.
    NiTriShape* fewer = MvcShape(3);
    EXPECT_TRUE(colors.ApplyVertexColors(3, fewer));
    // Key 3 stores reds 1 to 5; the three vertices take 1, 2 and 3, and the last two must not be
    // written past the array.
    EXPECT_EQ(3.0f, fewer->GetModelData()->GetColors()[2].r);
    // No reference was held on the shapes until here. The array takes one on each and drops it at
    // the end of the scope, which frees them.
    NiObjectPtr keep[] = {noNormals, noProperty, more, fewer};
}

TEST_F(ModelVertexColorsTest, DamagedFilesKeepTheModelsReadWhole)
{
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t models;
        // Part of the one line expected in the log, or null where the file must load without any
        // line.
        const char* report;
    };
    std::vector<uint8_t> cut = datagen::MvcBytes({{1, {MvcColors(3, 1)}}, {2, {MvcColors(3, 1)}}});
    // Four bytes are one float, the last alpha of the second model. Its vertex count then asks for
    // more than is left, so that model is dropped as a whole and the first one stays.
    cut.resize(cut.size() - 4);
    std::vector<uint8_t> bigCount = datagen::MvcBytes({{1, {MvcColors(1, 1)}}});
    // Sets all four bytes of the model count. The one model that is really there must still be
    // read, and the huge count must not be taken at its word.
    bigCount[11] = bigCount[12] = bigCount[13] = bigCount[14] = 0xFF;
    std::vector<uint8_t> bigMeshes = datagen::MvcBytes({{1, {MvcColors(1, 1)}}});
    bigMeshes[19] = 0x7F; // 127 meshes
    std::vector<uint8_t> otherMagic = datagen::MvcBytes({{1, {}}});
    otherMagic[0] = 'X';
    const std::vector<SCase> cases = {
        {"count 0", datagen::MvcBytes({}), 0, nullptr},
        {"cut in the second model", cut, 1, "vertex count past the file"},
        {"count past the file", bigCount, 1, "is more than the file holds"},
        {"mesh count past the file", bigMeshes, 0, "mesh count past the file"},
        {"another magic", otherMagic, 0, nullptr},
        {"three bytes", {'M', 'v', 'c'}, 0, "the header is cut"},
    };
    for (const SCase& c : cases)
    {
        g_mvcLines.clear();
        // A new object for each case, so models from the case before cannot add to the count.
        CModelVertexColors colors;
        Load(colors, c.bytes);
        EXPECT_EQ(c.models, colors.GetCount()) << c.what;
        if (!c.report)
        {
            EXPECT_TRUE(g_mvcLines.empty()) << c.what;
            continue;
        }
        // Fatal, because the next line reads element 0.
        ASSERT_EQ(1u, g_mvcLines.size()) << c.what;
        EXPECT_NE(std::string::npos, g_mvcLines[0].find(c.report)) << c.what << ": " << g_mvcLines[0];
    }
    CModelVertexColors missing;
    missing.Load(dir.File("none.mvc").c_str());
    EXPECT_EQ(0u, missing.GetCount());
}
