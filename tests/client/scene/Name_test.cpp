// Floating names over the sample name table and a null device: the record chosen by kind, type
// and flag; measured lines and the quad; the text drawn into the scratch surface (centring,
// grey, the 512-pixel cut); expiry, riding, the master's messages; the class-wide set and the
// device reset.
#include "NameNumberTestSupport.h"
#include "SceneTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/Name.h"
#include "client/tables/NameInfo.h"
#include "client/ui/core/DxUtilForUI.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/DataPath.h"
#include "client/scene/Number.h"
#include "client/world/GameWorld.h"
#include "platform/d3d9/D3D9Extras.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The device source set in SetUp is a lambda without captures and cannot reach fixture members, so
// the device sits in a function static. Returning a reference lets SetUp assign it and TearDown
// clear it.
IDirect3DDevice9*& NameTestDevice()
{
    static IDirect3DDevice9* device = nullptr;
    return device;
}

class NameTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.Windowed = TRUE;
        NameTestDevice() = D3D9CreateNullDevice(pp);
        D3D9SetCallRecording(NameTestDevice(), false);
        // The source must be in place before Create, and the device before the source is asked for
        // it.
        UIDeviceManager::SetDeviceSource([]() { return NameTestDevice(); });
        UIDeviceManager::Create();
        std::string saved;
        CDataPath::GetDataPath("", saved);
        // The data path is shared by the whole process, so the old one is kept for TearDown.
        m_savedDataPath = saved;
        // Built from the source directory, the path does not depend on where the test is started.
        // The closing slash is added by hand.
        CDataPath::SetDataPath(
            ((std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data").lexically_normal().string() + "/").c_str());
        // This comes after the path switch, so that the tables are those of the sample data.
        CGameInfo::Create();
        CName::CreateTextSurface();
        // Reports made during set-up are dropped here, because the tests compare the complete list
        // of reports.
        TakeReports();
        m_master = std::make_unique<CTestMaster>();
        // This height becomes the height offset of the names, the 18 that the position checks add
        // to z.
        m_master->SetHeight(18.0f);
    }
    void TearDown() override
    {
        // The order matters: names hold a plain pointer to the master and go first, then the
        // master, then the shared surface and tables, and the device is released only after
        // everything made from it.
        m_names.clear();
        m_master.reset();
        CName::DestroyStatics();
        CGameInfo::Destroy();
        CDataPath::SetDataPath(m_savedDataPath.c_str());
        UIDeviceManager::Destroy();
        UIDeviceManager::SetDeviceSource(nullptr);
        NameTestDevice()->Release();
        NameTestDevice() = nullptr;
        SceneTest::TearDown();
    }
    // The reference stays valid when further names are made, since the vector holds pointers and
    // only those move. It ends with m_names.clear(). The defaults give a permanent plate of kind
    // 0.
    CName& Make(const std::string& name, const std::string& subName = "", int32_t kind = 0, int32_t type = 0,
                bool gray = false, bool permanent = true, int32_t relation = 0, bool typeFlag = false)
    {
        m_names.push_back(std::make_unique<CName>());
        m_names.back()->Init(m_master.get(), name, subName, kind, type, gray, permanent, relation, typeFlag);
        return *m_names.back();
    }
    // Alpha is the top byte of the 32-bit pixel: 0x80FFFFFF gives 0x80.
    static uint8_t AlphaAt(int x, int y) { return GetSurfacePixel(CName::GetTextSurface(), x, y) >> 24; }
    // The leftmost and rightmost column with drawn text in the rows [top, bottom); -1 for none.
    static std::pair<int, int> InkColumns(int top, int bottom)
    {
        int left = -1;
        int right = -1;
        for (int y = top; y < bottom; y++)
            for (int x = 0; x < CName::TEXT_SURFACE_WIDTH; x++)
                if (AlphaAt(x, y) != 0)
                {
                    // The test for a negative left takes the first hit whatever its column. Pixels
                    // at x = 7 and then, a row below, at x = 3 give {3, 7}.
                    left = left < 0 || x < left ? x : left;
                    right = x > right ? x : right;
                }
        return {left, right};
    }

    std::string m_savedDataPath;
    std::unique_ptr<CTestMaster> m_master;
    std::vector<std::unique_ptr<CName>> m_names;
};

TEST_F(NameTest, TheRecordIsChosenByKindTypeAndFlag)
{
    const CGameInfo* info = CGameInfo::Get();
    const struct
    {
        int32_t kind;
        int32_t type;
        bool typeFlag;
        const SNameInfo* expected;
    } cases[] = {
        {0, 1, false, info->GetNameInfo(0, 1, 0)},
        {1, 0, false, info->GetNameInfo(1, 0, 0)},
        {1, 0, true, info->GetNameInfo(1, 1, 0)},
        {1, 3, false, info->GetNameInfo(1, 4, 0)},
        {1, 5, true, info->GetNameInfo(1, 6, 0)},
        {1, 6, false, nullptr},
        {1, -1, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type << " flag " << c.typeFlag);
        CName& name = Make("Arin", "", c.kind, c.type, false, true, 0, c.typeFlag);
        // A null expectation selects the checks for a name that was refused its record; the colour
        // check below needs a record to compare with.
        if (!c.expected)
        {
            // No record: the name stops after storing its arguments, has nothing to draw, and
            // still ends when its master goes.
            EXPECT_EQ(name.GetRoot(), nullptr);
            EXPECT_EQ(name.GetMaster(), m_master.get());
            CRenderer renderer;
            name.Render(&renderer);
            EXPECT_TRUE(renderer.GetSceneLists().billboardEffects.empty());
            // A name without a record is not finished by that alone; only the message about its
            // master ends it.
            EXPECT_FALSE(name.Update(0.1f, 0.0f));
            name.OnMessage(m_master.get(), ENTM_NAME_MASTER_GONE, 0, 0);
            EXPECT_TRUE(name.Update(0.1f, 0.0f));
            continue;
        }
        ASSERT_NE(name.GetRoot(), nullptr);
        EXPECT_EQ(name.GetDrawnColor(), c.expected->textColor);
    }
}

TEST_F(NameTest, LinesAreMeasuredAndTheQuadStandsOnItsAnchor)
{
    const SNameInfo* record = CGameInfo::Get()->GetNameInfo(0, 0, 0);
    ASSERT_NE(record, nullptr);
    const struct
    {
        const char* name;
        const char* subName;
    } cases[] = {{"Arin", ""}, {"Arin", "Guild of the Long Road"}, {"Bartholomew the Wanderer", "Ox"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " / " + c.subName);
        CName& name = Make(c.name, c.subName);
        ASSERT_GT(name.GetNameWidth(), 0);
        ASSERT_GT(name.GetNameHeight(), 0);
        // An empty second line takes no height at all, so a single-line texture is exactly as high
        // as the name.
        EXPECT_EQ(name.GetSubNameHeight() > 0, c.subName[0] != 0);
        // The lines are stacked, so the texture takes the wider width and the sum of both heights.
        EXPECT_EQ(name.GetTextureWidth(), std::max(name.GetNameWidth(), name.GetSubNameWidth()));
        EXPECT_EQ(name.GetTextureHeight(), name.GetNameHeight() + name.GetSubNameHeight());
        // Two lines double the height of the quad, which keeps each line near the size it has
        // alone.
        const float size = c.subName[0] ? 2.0f * record->nameSize : record->nameSize;
        // The quad keeps the proportions of the texture. For a texture of 80 by 20 and a size of
        // 2, half is 80 / 20 / 2 * 2 = 4, so the quad is 8 wide and 2 high.
        const float half =
            static_cast<float>(name.GetTextureWidth()) / static_cast<float>(name.GetTextureHeight()) / 2.0f * size;
        const NiPoint3* vertices = name.GetGeometry()->GetModelData()->GetVertices();
        EXPECT_NEAR(vertices[0].x, -half, 1e-5f);
        EXPECT_NEAR(vertices[0].y, size, 1e-5f);
        // The lower edge lies at y = 0, so the quad grows upwards from its anchor and a second
        // line does not push it down into the master.
        EXPECT_EQ(vertices[1].y, 0.0f);
        EXPECT_NEAR(vertices[4].x, half, 1e-5f);
        EXPECT_STREQ(name.GetGeometry()->GetName(), "NameGeometry");
        EXPECT_EQ(name.GetRoot()->GetScale(), 5.0f);
        EXPECT_EQ(name.GetHeightOffset(), 18.0f);

        // The text in the scratch surface: the narrower line centred over the wider one, the
        // second line on top.
        const int subHeight = name.GetSubNameHeight();
        const int nameTop = name.GetTextureHeight() - subHeight;
        // Without a second line nameTop equals the texture height, which would leave no rows to
        // search, so the search starts at row 0 instead.
        const auto nameInk = InkColumns(subHeight > 0 ? nameTop : 0, name.GetTextureHeight());
        // The widths are halved separately, in whole pixels, and the test has to round the same
        // way: for 100 and 41 this gives 50 - 20 = 30, where halving the difference would give 29.
        const int nameX =
            name.GetSubNameWidth() > name.GetNameWidth() ? name.GetSubNameWidth() / 2 - name.GetNameWidth() / 2 : 0;
        // These are bounds and not exact columns, because a glyph need not fill its measured width
        // up to the edge.
        EXPECT_GE(nameInk.first, nameX);
        EXPECT_LE(nameInk.second, nameX + name.GetNameWidth());
        if (subHeight > 0)
        {
            const auto subInk = InkColumns(0, subHeight);
            const int subX =
                name.GetSubNameWidth() < name.GetNameWidth() ? name.GetNameWidth() / 2 - name.GetSubNameWidth() / 2 : 0;
            EXPECT_GE(subInk.first, subX);
            EXPECT_LE(subInk.second, subX + name.GetSubNameWidth());
        }
        // The surface is shared by all names, so text left over from another name would show up
        // here too.
        EXPECT_EQ(InkColumns(name.GetTextureHeight(), CName::TEXT_SURFACE_HEIGHT).first, -1) << "nothing below";
    }
}

TEST_F(NameTest, GreyNamesAndLinesWiderThanTheClip)
{
    CName& gray = Make("Arin", "", 0, 0, true);
    EXPECT_EQ(gray.GetDrawnColor(), CName::GRAY_COLOR);
    // The point lies far from the short text, so it shows what the surface is filled with: the
    // text colour, with no alpha.
    EXPECT_EQ(GetSurfacePixel(CName::GetTextSurface(), 1000, 500), CName::GRAY_COLOR) << "filled, alpha 0";

    const std::string longName(120, 'W');
    CName& wide = Make(longName);
    // The measured width is not cut, only the drawing is. The check makes sure the line really is
    // long enough for the cut to matter.
    ASSERT_GT(wide.GetNameWidth(), CName::LINE_CLIP_SIZE);
    const auto ink = InkColumns(0, wide.GetNameHeight());
    EXPECT_LT(ink.second, CName::LINE_CLIP_SIZE) << "cut 512 pixels after its start";
    // The 40 pixels leave room for a gap at the last letter, while still showing that the text
    // runs on to the cut and does not stop early.
    EXPECT_GT(ink.second, CName::LINE_CLIP_SIZE - 40);
}

TEST_F(NameTest, ExpiryRidingAndTheMastersMessages)
{
    m_master->m_position = NiPoint3(1, 2, 3);
    CName& plate = Make("Arin");
    CName& notice = Make("Level up", "", 1, 3, false, false, 3);
    // The plate has relation 0 and the notice relation 3, which lifts the notice by 5.
    EXPECT_EQ(notice.GetHeightOffset(), plate.GetHeightOffset() + 5.0f);

    plate.Expire();
    EXPECT_FALSE(plate.Update(3.0f, 0.0f)) << "a permanent plate ignores Expire";
    EXPECT_EQ(plate.GetPosition(), NiPoint3(1, 2, 3 + 18.0f));
    // Riding adds 8 to the height, and the name picks it up at its next update: 3 + 18 + 8 = 29.
    m_master->RideVehicle(4);
    EXPECT_FALSE(plate.Update(0.1f, 0.0f));
    EXPECT_EQ(plate.GetPosition(), NiPoint3(1, 2, 3 + 18.0f + 8.0f));
    plate.ForceExpire();
    EXPECT_TRUE(plate.Update(0.1f, 0.0f));

    EXPECT_FALSE(notice.Update(1.0f, 0.0f));
    // The limit is strict. Steps of 1.0 add up to exactly 2.0 in floating point, so the name lives
    // on until the small step that follows.
    EXPECT_FALSE(notice.Update(1.0f, 0.0f)) << "exactly 2 s is not past its life";
    EXPECT_TRUE(notice.Update(0.01f, 0.0f));

    // Master gone: the name ends at its next update and does not send 63.
    CName& third = Make("Arin");
    third.OnMessage(m_master.get(), ENTM_NAME_MASTER_GONE, 0, 0);
    EXPECT_TRUE(third.Update(0.0f, 0.0f));
    // The master was already let go, so this must not send it a message; the count of 2 further
    // down depends on that.
    third.OnRemove();
    // With no master left, a second notice of its going is reported.
    third.OnMessage(nullptr, ENTM_NAME_MASTER_GONE, 0, 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"m_pMaster"});
    plate.OnRemove();
    notice.OnRemove();
    m_names.clear();
    // One message each from plate and notice. Destroying them after OnRemove does not send a
    // second one, and the third name sent none.
    EXPECT_EQ(m_master->CountOf(ENTM_NAME_DETACHED), 2);

    CName& again = Make("Arin");
    // A name belongs to one master for its life: Init on a name that already has one is reported.
    again.Init(m_master.get(), "Arin", "", 0, 0, false, true, 0, false);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==m_pMaster"});
}

// The master's messages 61 and 62 reach the names it keeps: 61 ends the notices, 62 every name.
TEST_F(NameTest, TheMasterExpiresItsNames)
{
    CName& plate = Make("Arin");
    CName& notice = Make("Level up", "", 1, 3, false, false, 3);
    // As the world's name makers do.
    m_master->OnMessage(&plate, ENTM_NAME_ATTACHED, 0, 0);
    // Make only calls Init, which does not tell the master, so the messages are sent by hand; the
    // master passes expiry on only to names it has been told about.
    m_master->OnMessage(&notice, ENTM_NAME_ATTACHED, 0, 0);
    m_master->OnMessage(nullptr, ENTM_EXPIRE_NAMES, 0, 0);
    EXPECT_TRUE(notice.Update(0.01f, 0.0f)) << "the notice ends at its next update";
    EXPECT_FALSE(plate.Update(0.01f, 0.0f)) << "the plate is permanent";
    m_master->OnMessage(nullptr, ENTM_FORCE_EXPIRE_NAMES, 0, 0);
    EXPECT_TRUE(plate.Update(0.01f, 0.0f));
    // The names leave the master before they are destroyed, so it is not left holding pointers to
    // them.
    plate.OnRemove();
    notice.OnRemove();
    m_names.clear();
}

TEST_F(NameTest, NamesAreHiddenWithTheirMasterAndRedrawnAfterADeviceReset)
{
    CName& name = Make("Arin");
    EXPECT_EQ(CName::GetNames().count(&name), 1u);
    CRenderer renderer;
    m_master->m_bInvisible = true;
    name.Render(&renderer);
    // An invisible master keeps the name out of the draw list altogether; once visible again, it
    // adds a single entry.
    EXPECT_TRUE(renderer.GetSceneLists().billboardEffects.empty());
    m_master->m_bInvisible = false;
    name.Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().billboardEffects.size(), 1u);

    // A reset makes the scratch surface anew and every registered name draws its text again.
    CName& gray = Make("Arin", "", 0, 0, true);
    // The surface is wiped first, so any text found after the reset can only come from a new
    // drawing.
    FillSurface(CName::GetTextSurface(), 0);
    CName::OnLostDeviceAll();
    CName::OnResetDeviceAll();
    ASSERT_NE(CName::GetTextSurface(), nullptr);
    EXPECT_NE(InkColumns(0, gray.GetNameHeight()).first, -1);

    name.DetachFromMaster();
    EXPECT_EQ(CName::GetNames().count(&name), 0u);
    // One name still exists at this point, and TearDown calls DestroyStatics again, so the call
    // has to work with living names and a second time with nothing left.
    CName::DestroyStatics();
    EXPECT_TRUE(CName::GetNames().empty());
    EXPECT_EQ(CName::GetTextSurface(), nullptr);
}
} // namespace

namespace
{
TEST_F(NameTest, TheWorldMakesNamePlatesNoticesAndNumbersAndTellsTheMaster)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    EXPECT_EQ(world->CreateFloatingName(m_master.get(), "", "", 0, 0, false, 0, false), nullptr) << "no text, no plate";
    CName* plate = world->CreateFloatingName(m_master.get(), "Arin", "", 0, 0, false, 0, false);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsPermanent());
    EXPECT_EQ(m_master->CountOf(ENTM_NAME_ATTACHED), 1);
    // The notice belongs to the local player, so without one there is nobody to attach it to.
    EXPECT_EQ(world->CreateLevelUpNotice("Level up"), nullptr) << "no local player yet";
    // This fixture does not make the number templates, and the world's number needs them for its
    // glyphs.
    CNumber::CreateTemplates();
    CNumber* number =
        world->CreateFloatingNumber(m_master.get(), 12, NiColor(1, 0, 0), false, 1.0f, -1, true, false, false);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetGlyphs().size(), 2u);
    EXPECT_EQ(m_master->CountOf(ENTM_NUMBER_ATTACHED), 1);
    // The world's objects go before the templates and before the master, which lives until
    // TearDown.
    world->DeleteAllGameObjects();
    CNumber::DestroyTemplates();
    CGameWorld::Destroy();
}
} // namespace
