// The sample effects: every row of the effect table that shows a model has a timed model that
// loads back as one node whose controllers end at the row's length (looping rows loop); the
// effects loaded at start-up, the ids the characters play by number and one row per motion
// exist; the scene textures are 32 x 32 DDS files; malformed table rows are refused.
#include "datagen/SampleEffects.h"
#include "datagen/SampleParticles.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/ByteOrder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace
{
// Writes the sample effects once for the whole suite into a temporary folder and reads the same
// effect table into rows, so the tests can hold the files on disk against the rows behind them.
// The folder, the writer's count and error, and the rows are static and no test changes them, so
// the fixture's tests can run in any order. Models come back through the engine's stream, and a
// recursive walk gathers the timing of their controllers. The row reader's refusals are tested
// apart, without the fixture.
const char* const effectTablePath = KESTRAVA_SOURCE_DIR "/data/xmls/effectInfo.xml";

class SampleEffects : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiStartUpEngine(nullptr);
        ms_dir = new TempDir;
        ms_error = new std::string;
        // The outcome is kept rather than asserted here: the tests that need the files ask for a
        // count above 0 and print ms_error when it is not.
        ms_written = datagen::WriteSampleEffects(ms_dir->Path().string(), effectTablePath, *ms_error);
        ms_rows = new std::vector<datagen::SampleEffectRow>;
        std::string error;
        datagen::ReadEffectRows(ReadWholeFile(effectTablePath), *ms_rows, error);
    }
    static void TearDownTestSuite()
    {
        delete ms_dir;
        delete ms_error;
        delete ms_rows;
        NiShutDownEngine();
    }
    // Null when the file does not load, holds other than one top-level object, or its object is
    // not a node. The returned smart pointer keeps the model alive after the local stream is gone.
    static NiNodePtr LoadEffect(const std::string& file)
    {
        NiStream stream;
        if (!stream.Load(ms_dir->File("models/eff/" + file).c_str()) || stream.GetObjectCount() != 1)
            return nullptr;
        return NiDynamicCast(NiNode, stream.GetObjectAt(0));
    }

    static TempDir* ms_dir;
    static std::string* ms_error;
    static int ms_written;
    static std::vector<datagen::SampleEffectRow>* ms_rows;
};
TempDir* SampleEffects::ms_dir = nullptr;
std::string* SampleEffects::ms_error = nullptr;
int SampleEffects::ms_written = 0;
std::vector<datagen::SampleEffectRow>* SampleEffects::ms_rows = nullptr;

// The latest end key time of the controllers below an object, and whether one loops.
void ControllerEnd(NiAVObject* object, float& end, bool& loops)
{
    // Both results accumulate over the whole tree, so the caller starts them at 0 and false:
    // controllers ending at 0.5 and 1.5 give 1.5, and one looping controller is enough to set
    // loops.
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
    {
        end = std::max(end, controller->GetEndKeyTime());
        loops = loops || controller->GetCycleType() == NiTimeController::LOOP;
    }
    // A node's child array can have empty slots, hence the null check; an object that is not a
    // node ends the recursion.
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            if (node->GetAt(i))
                ControllerEnd(node->GetAt(i), end, loops);
}

TEST_F(SampleEffects, EveryModelRowHasATimedModel)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    ASSERT_FALSE(ms_rows->empty());
    for (const datagen::SampleEffectRow& row : *ms_rows)
    {
        // No model is asked of these two motions, though the next test still wants a row for each
        // of them.
        if (row.motion == 8 || row.motion == 9)
            continue;
        SCOPED_TRACE(row.fileName);
        if (datagen::IsSampleParticleFile(row.fileName))
        {
            // The particle writer's file: this writer leaves it alone.
            EXPECT_FALSE(LoadEffect(row.fileName));
            continue;
        }
        NiNodePtr model = LoadEffect(row.fileName);
        // Asserted, not expected, because ControllerEnd dereferences the object at once.
        ASSERT_TRUE(model);
        float end = 0.0f;
        bool loops = false;
        ControllerEnd(model, end, loops);
        EXPECT_FLOAT_EQ(end, datagen::SampleEffectLength(row));
        EXPECT_GT(end, 0.0f) << "an effect without an end would vanish at once";
        EXPECT_EQ(loops, row.loop);
    }
    // These files are only asked to load; no row, and so no length, is looked up for them.
    for (const std::string& file : datagen::PreloadedEffectFiles())
        EXPECT_TRUE(LoadEffect(file)) << file;
}

TEST_F(SampleEffects, TheTableHoldsTheEffectsPlayedByNumberAndEveryMotion)
{
    std::set<int> ids;
    std::set<int> motions;
    for (const datagen::SampleEffectRow& row : *ms_rows)
    {
        // Sets drop duplicates, so a count is 0 or 1: several rows may share a motion, and a
        // failure below means that the number is missing.
        ids.insert(row.id);
        motions.insert(row.motion);
    }
    for (int id : {3, 7, 8, 30, 31, 2003, 2004, 2005, 2025, 2026})
        EXPECT_EQ(ids.count(id), 1u) << id;
    for (int motion = 0; motion <= 9; motion++)
        EXPECT_EQ(motions.count(motion), 1u) << motion;
}

TEST_F(SampleEffects, SceneTexturesAreSmallDdsFiles)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    const std::vector<std::string> files = datagen::SampleSceneTextureFiles(*ms_rows);
    // This checks only the list of names; the loop after it opens every listed file, so together
    // they prove that the needed textures are on disk.
    for (const char* needed :
         {"footMark_L.dds", "footMark_R.dds", "number_0.dds", "number_c9.dds", "number_+.dds", "number_-.dds",
          "number_m.dds", "number_a.dds", "number_g.dds", "shadow.dds", "select.dds", "ground_select.dds",
          "move_dest.dds", "eff_trail.dds", "eff_decal_ring.dds"})
        EXPECT_NE(std::find(files.begin(), files.end(), needed), files.end()) << needed;
    for (const std::string& file : files)
    {
        const std::string bytes = ReadWholeFile(ms_dir->File("textures/" + file));
        // A DDS file starts with a 4-byte magic and a 124-byte header, 128 bytes in all; the check
        // also keeps the reads at offsets 12 and 16 inside the string.
        ASSERT_GE(bytes.size(), 128u) << file;
        EXPECT_EQ(bytes.substr(0, 4), "DDS ") << file;
        const uint8_t* header = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(ReadLE32(header + 12), 32u) << file; // height
        EXPECT_EQ(ReadLE32(header + 16), 32u) << file; // width
    }
}

TEST(SampleEffectRows, MalformedRowsAreRefused)
{
    struct Case
    {
        const char* xml;
        size_t rows; // when read
        bool read;
    };
    // An empty table is valid and gives no rows. The refused rows lack motion, fileName or typeId,
    // or have an empty fileName.
    const Case cases[] = {
        {"<EffectInfo/>", 0, true},
        {"<EffectInfo><effect typeId=\"5\" fileName=\"a.nif\" motion=\"0\" loop=\"1\"/></EffectInfo>", 1, true},
        {"<EffectInfo><effect typeId=\"5\" fileName=\"a.nif\"/></EffectInfo>", 0, false},
        {"<EffectInfo><effect typeId=\"5\" motion=\"0\"/></EffectInfo>", 0, false},
        {"<EffectInfo><effect fileName=\"a.nif\" motion=\"0\"/></EffectInfo>", 0, false},
        {"<EffectInfo><effect typeId=\"5\" fileName=\"\" motion=\"0\"/></EffectInfo>", 0, false},
    };
    for (const Case& c : cases)
    {
        std::vector<datagen::SampleEffectRow> rows;
        std::string error;
        EXPECT_EQ(datagen::ReadEffectRows(c.xml, rows, error), c.read) << c.xml;
        if (c.read)
            EXPECT_EQ(rows.size(), c.rows) << c.xml;
        else
            EXPECT_FALSE(error.empty()) << c.xml;
    }
    std::vector<datagen::SampleEffectRow> rows;
    std::string error;
    // An effect element with no EffectInfo around it is read as well, and its attributes arrive
    // unchanged in the row.
    ASSERT_TRUE(
        datagen::ReadEffectRows("<effect typeId=\"12\" fileName=\"e/x.nif\" motion=\"8\" loop=\"1\" />", rows, error));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, 12);
    EXPECT_EQ(rows[0].fileName, "e/x.nif");
    EXPECT_EQ(rows[0].motion, 8);
    EXPECT_TRUE(rows[0].loop);
}
} // namespace
