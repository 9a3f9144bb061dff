// The program itself (the application over the build's sample data, in the game mode on the
// sample world) with what the server brings into sight: the fade-in of the mode change, then
// another player and a monster made by the enter-sight packet handlers, their name plates
// taken away and shown again by the game state's options, the selection circle under the
// monster once the player chooses it, and a number rising over it when the player's hit lands.
// Each is looked for in the program's own frames: the pixels where it stands change with it.
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/render/DX9Renderer.h"
#include "platform/d3d9/D3D9.h"
#include "client/render/Renderer.h"
#include "client/scene/Decal.h"
#include "client/scene/Name.h"
#include "client/scene/Number.h"
#include "client/scene/ScreenFade.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiTriShape.h"
#include "platform/os/FileSystem.h"
#include "platform/os/MessageBox.h"
#include "support/SurfaceImage.h"
#include "support/TempDir.h"
#include "support/net/PacketWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr uint64_t kInSightPc = 0x700000003ull;
constexpr uint64_t kInSightMonster = 0x700000012ull;

// The frame's colours, top row first, RGBA.
using SInSightImage = ScreenImage;

// A box of the frame, in pixels from the top left.
struct SInSightBox
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Pixels of the box whose colour differs by more than a little in any channel.
int InSightDifferingPixels(const SInSightImage& a, const SInSightImage& b, const SInSightBox& box)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, a.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, a.width); ++x)
        {
            const size_t at = 4 * (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x));
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c])) > 24)
                {
                    ++count;
                    break;
                }
        }
    return count;
}

double InSightBrightness(const SInSightImage& image)
{
    double sum = 0.0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
    return image.rgba.empty() ? 0.0 : sum / (3.0 * static_cast<double>(image.rgba.size() / 4));
}

// The screen box of a scene graph's bound: its centre projected, as wide as its radius seen
// from the camera, at least a few pixels.
SInSightBox InSightBoxOf(const NiBound& bound, int minimum = 6)
{
    CGameCamera* camera = CGameApp::Get()->GetCamera();
    float cx = 0.0f, cy = 0.0f, ex = 0.0f, ey = 0.0f;
    if (!camera->WorldToScreen(bound.GetCenter(), cx, cy))
        return {};
    const NiPoint3 up(0.0f, 0.0f, bound.GetRadius());
    camera->WorldToScreen(bound.GetCenter() + up, ex, ey);
    const int r = std::max(minimum, static_cast<int>(std::abs(ey - cy) + 0.5f));
    return {static_cast<int>(cx) - r, static_cast<int>(cy) - r, static_cast<int>(cx) + r, static_cast<int>(cy) + r};
}

SInSightImage InSightFrame()
{
    SInSightImage image;
    ReadBackBufferImage(CGameApp::Get()->GetRenderer()->GetEngineRenderer()->GetD3DDevice(), image);
    return image;
}

std::vector<uint8_t> InSightPcPacket(const NiPoint3& at)
{
    PacketWriter w(251, true);
    w.Id64(kInSightPc).Vec3(at.x, at.y, at.z).Vec3(0, -1, 0).Zeros(4);
    // The look: the name, the first tribe's male with nothing worn (-1 in every equipment field).
    w.Text("Ayla", 28).Zeros(20);
    for (int i = 0; i < 60; ++i)
        w.U8(0xFF);
    w.Zeros(12).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
    w.U8(0).Zeros(11);
    w.F32(1.0f).F32(1.0f).U8(0).U8(0).U8(0).U8(0).Zeros(4);
    w.U32(0).U8(0).Text("Wanderers", 248 - 197);
    return w.Finish();
}

std::vector<uint8_t> InSightMonsterPacket(const NiPoint3& at)
{
    PacketWriter w(253, true);
    w.Id64(kInSightMonster).Vec3(at.x, at.y, at.z).Vec3(0, -1, 0).Text("Wolf", 32).I32(-1).Zeros(4);
    w.F32(1.0f).F32(1.0f).U32(3).U8(0).U8(0).U8(0).Zeros(1).U32(0);
    w.U8(0).Text("", 3).U32(0).U8(0);
    return w.Finish();
}

// What the frames showed, step by step; filled by the frame hook.
struct SInSightRun
{
    int gameFrames = 0;
    int step = 0;
    int stepFrame = 0;
    float firstFadeAlpha = -1.0f;
    double firstBrightness = -1.0;
    double fadedInBrightness = -1.0;
    bool fadeActiveAtFirst = false;
    int fadeFrames = 0;
    SInSightImage empty, named, unnamed, unselected, unselectedAgain, selected, beforeHit, afterHit;
    SInSightBox pcPlate, monsterPlate, mark, number;
    bool madeBoth = false;
    size_t pcPlates = 0, monsterPlates = 0, platesWhileOff = 1, platesAgain = 0;
    bool marked = false;
    unsigned int markTriangles = 0;
    bool numbered = false;
    std::vector<std::string> failures;
    bool noDevice = false;
    bool finished = false;
};
SInSightRun* g_inSight = nullptr;

CCharacter* InSightCharacter(uint64_t id)
{
    return dynamic_cast<CCharacter*>(CGameWorld::Get()->FindGameObjectById(id));
}

CName* InSightPlate(uint64_t id)
{
    if (CCharacter* character = InSightCharacter(id))
        for (CGameBaseObject* object : character->GetNames())
            if (auto* name = dynamic_cast<CName*>(object); name && name->IsPermanent() && name->GetRoot())
                return name;
    return nullptr;
}

size_t InSightPlateCount(uint64_t id)
{
    CCharacter* character = InSightCharacter(id);
    return character ? character->GetNames().size() : 0;
}

void InSightNext(SInSightRun& run)
{
    ++run.step;
    run.stepFrame = 0;
}

// One step of the run a frame; the frame just drawn is the one read.
void InSightFrameHook(CAppMode* mode)
{
    SInSightRun& run = *g_inSight;
    CGameApp* app = CGameApp::Get();
    if (run.gameFrames > 2000)
    {
        run.failures.push_back("the run did not finish in 2000 frames (step " + std::to_string(run.step) + ")");
        app->Quit();
        return;
    }
    if (!dynamic_cast<CGameMode*>(mode) || !CGameWorld::Exists() || !CGameWorld::Get()->GetPlayer())
        return;
    if (!app->GetRenderer() || !app->GetRenderer()->GetEngineRenderer())
    {
        run.noDevice = true;
        run.finished = true;
        app->Close();
        return;
    }
    ++run.gameFrames;
    ++run.stepFrame;
    CGameWorld* world = CGameWorld::Get();
    CGameInfo* info = CGameInfo::Get();
    CScreenFade* fade = CScreenFade::Get();
    CCharacter* player = dynamic_cast<CCharacter*>(world->GetPlayer());
    switch (run.step)
    {
    case 0: // the mode change's fade-in over the first frames
        if (run.stepFrame == 1)
        {
            run.fadeActiveAtFirst = fade->IsActive() && fade->IsFadeIn();
            run.firstFadeAlpha = fade->GetAlpha();
            run.firstBrightness = InSightBrightness(InSightFrame());
        }
        if (fade->IsActive())
            ++run.fadeFrames;
        // Past the fade, and the player's body had time to load.
        if (!fade->IsActive() && run.stepFrame >= 30)
        {
            run.fadedInBrightness = InSightBrightness(InSightFrame());
            InSightNext(run);
        }
        break;
    case 1: { // the frame without them, then the two come into sight before the camera
        run.empty = InSightFrame();
        info->SetShowPcName(1);
        info->SetShowMonsterName(1);
        NiCamera* camera = app->GetCamera()->GetNiCamera();
        NiPoint3 ahead = camera->GetWorldDirection();
        ahead.z = 0.0f;
        ahead.Unitize();
        NiPoint3 right = camera->GetWorldRightVector();
        right.z = 0.0f;
        right.Unitize();
        const NiPoint3 p = player->GetPosition();
        CSeparateHandler& handler = CNetworkMgr::Get()->GetSeparateHandler();
        const std::vector<uint8_t> pc = InSightPcPacket(p + ahead * 45.0f - right * 22.0f);
        const std::vector<uint8_t> monster = InSightMonsterPacket(p + ahead * 45.0f + right * 22.0f);
        handler.Dispatch(pc.data(), static_cast<uint32_t>(pc.size()));
        handler.Dispatch(monster.data(), static_cast<uint32_t>(monster.size()));
        run.madeBoth = InSightCharacter(kInSightPc) && InSightCharacter(kInSightMonster);
        if (!run.madeBoth)
        {
            run.failures.push_back("the enter-sight packets made no characters");
            app->Close();
            run.finished = true;
            return;
        }
        InSightNext(run);
        break;
    }
    case 2: // their bodies load; the plates are shown, then the options take them away
        if (run.stepFrame < 40)
            break;
        run.named = InSightFrame();
        run.pcPlates = InSightPlateCount(kInSightPc);
        run.monsterPlates = InSightPlateCount(kInSightMonster);
        if (CName* plate = InSightPlate(kInSightPc))
            run.pcPlate = InSightBoxOf(plate->GetRoot()->GetWorldBound());
        if (CName* plate = InSightPlate(kInSightMonster))
            run.monsterPlate = InSightBoxOf(plate->GetRoot()->GetWorldBound());
        info->SetShowPcName(0);
        info->SetShowMonsterName(0);
        InSightNext(run);
        break;
    case 3: // without plates; then on again
        if (run.stepFrame < 3)
            break;
        run.unnamed = InSightFrame();
        run.platesWhileOff = InSightPlateCount(kInSightPc) + InSightPlateCount(kInSightMonster);
        info->SetShowPcName(1);
        info->SetShowMonsterName(1);
        InSightNext(run);
        break;
    case 4: // two frames unselected, then the player chooses the monster as a click does
        if (run.stepFrame == 3)
            run.unselectedAgain = InSightFrame();
        if (run.stepFrame < 4)
            break;
        run.unselected = InSightFrame();
        run.platesAgain = InSightPlateCount(kInSightPc) + InSightPlateCount(kInSightMonster);
        {
            uint64_t id = kInSightMonster;
            world->GetPlayer()->OnMessage(nullptr, ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&id),
                                          reinterpret_cast<intptr_t>(InSightCharacter(kInSightMonster)));
        }
        InSightNext(run);
        break;
    case 5: // the circle under the monster; then the player's hit lands on it
        if (run.stepFrame < 3)
            break;
        run.selected = InSightFrame();
        if (CSelectionDecal* mark = InSightCharacter(kInSightMonster)->GetSelectionMark())
        {
            run.marked = true;
            if (NiTriShape* shape = mark->GetTerrainShape())
                run.markTriangles = shape->GetTriangleCount();
            if (mark->GetRootNode())
                run.mark = InSightBoxOf(mark->GetRootNode()->GetWorldBound());
        }
        run.beforeHit = run.selected;
        {
            SPcHitRecord hit;
            hit.value = 250;
            hit.hitKind = 2;
            InSightCharacter(kInSightMonster)
                ->OnMessage(world->GetPlayer(), ENTM_DAMAGED_BY_SKILL, reinterpret_cast<intptr_t>(&hit), 0);
        }
        InSightNext(run);
        break;
    case 6: // the number, a few frames into its rise
        if (run.stepFrame < 4)
            break;
        run.afterHit = InSightFrame();
        for (CGameBaseObject* object : InSightCharacter(kInSightMonster)->GetNumbers())
            if (auto* number = dynamic_cast<CNumber*>(object); number && number->GetRoot())
            {
                run.numbered = true;
                run.number = InSightBoxOf(number->GetRoot()->GetWorldBound(), 10);
            }
        run.finished = true;
        app->Close();
        InSightNext(run);
        break;
    default: break;
    }
}

class SceneInSightProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = std::filesystem::current_path();
        m_program = std::string(KESTRAVA_BINARY_DIR) + "/src/kestrava";
        if (!std::filesystem::exists(std::string(KESTRAVA_BINARY_DIR) + "/src/data/xmls/ModelsInfo.xml"))
            GTEST_SKIP() << "the build's sample data is not there (build the program first)";
        setenv("XDG_CONFIG_HOME", (m_config.Path() / "config").c_str(), 1);
        OsSetModuleFileName(m_program);
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        SetAssertionRecorder([this](const char* expression, const char* text, const char* file, int32_t line) {
            m_reports.push_back(std::string(expression) + " " + (text ? text : "") + " (" + (file ? file : "") + ":" +
                                std::to_string(line) + ")");
        });
    }
    void TearDown() override
    {
        CAppMode::SetFrameHook(nullptr);
        SetAssertionRecorder(AssertionRecorder());
        OsSetMessageBoxHook(nullptr);
        OsSetModuleFileName("");
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::current_path(m_cwd);
    }
    TempDir m_config;
    std::filesystem::path m_cwd;
    std::string m_program;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(SceneInSightProgram, PlatesCircleAndNumbersShowInTheGameFrame)
{
    SInSightRun run;
    g_inSight = &run;
    CAppMode::SetFrameHook(InSightFrameHook);
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-s sample_11.xml 0 0 294 world.area 0 h"));
        app.Run();
    }
    g_inSight = nullptr;
    if (run.noDevice)
        GTEST_SKIP() << "no drawing device";
    for (const std::string& failure : run.failures)
        ADD_FAILURE() << failure;
    ASSERT_TRUE(run.finished);

    // The mode change: the game frame comes out of black over the fade-in.
    EXPECT_TRUE(run.fadeActiveAtFirst);
    EXPECT_GT(run.firstFadeAlpha, 0.8f);
    EXPECT_GT(run.fadeFrames, 1);
    EXPECT_LT(run.firstBrightness + 20.0, run.fadedInBrightness)
        << "first game frame " << run.firstBrightness << ", after the fade " << run.fadedInBrightness;

    // The name plates: one each, gone while the options are off, one each again.
    EXPECT_EQ(run.pcPlates, 1u);
    EXPECT_EQ(run.monsterPlates, 1u);
    EXPECT_EQ(run.platesWhileOff, 0u);
    EXPECT_EQ(run.platesAgain, 2u);
    ASSERT_FALSE(run.pcPlate.Empty());
    ASSERT_FALSE(run.monsterPlate.Empty());
    auto boxText = [](const SInSightBox& b) {
        return std::to_string(b.left) + "," + std::to_string(b.top) + " to " + std::to_string(b.right) + "," +
               std::to_string(b.bottom);
    };
    SCOPED_TRACE("plates at " + boxText(run.pcPlate) + " and " + boxText(run.monsterPlate) + ", circle at " +
                 boxText(run.mark) + ", number at " + boxText(run.number));
    EXPECT_GT(InSightDifferingPixels(run.named, run.unnamed, run.pcPlate), 10);
    EXPECT_GT(InSightDifferingPixels(run.named, run.unnamed, run.monsterPlate), 10);
    EXPECT_GT(InSightDifferingPixels(run.empty, run.named, run.pcPlate), 10);

    // The selection circle lies on the ground under the monster and is drawn: its box changes
    // far more than between two frames without it.
    ASSERT_TRUE(run.marked);
    EXPECT_GT(run.markTriangles, 0u);
    ASSERT_FALSE(run.mark.Empty());
    const int markNoise = InSightDifferingPixels(run.unselectedAgain, run.unselected, run.mark);
    const int markShown = InSightDifferingPixels(run.unselected, run.selected, run.mark);
    EXPECT_GT(markShown, markNoise + 20) << "noise " << markNoise;

    // The number rises over the monster.
    ASSERT_TRUE(run.numbered);
    ASSERT_FALSE(run.number.Empty());
    EXPECT_GT(InSightDifferingPixels(run.beforeHit, run.afterHit, run.number), 3);

    if (const char* dump = std::getenv("KESTRAVA_IN_SIGHT_DUMP"))
        for (const auto& [name, image] : {std::pair<const char*, const SInSightImage*>{"named", &run.named},
                                          {"unnamed", &run.unnamed},
                                          {"selected", &run.selected},
                                          {"hit", &run.afterHit}})
        {
            std::ofstream out(std::string(dump) + "/" + name + ".ppm", std::ios::binary);
            out << "P6 " << image->width << " " << image->height << " 255\n";
            for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
                out.write(reinterpret_cast<const char*>(&image->rgba[i]), 3);
        }
    // The sample tables lack a few rows this run asks for (a sound of the monster model, the
    // hit's skill 0, a weapon of a character wearing none): shown, not failed; anything else
    // reported fails.
    for (const std::string& report : m_reports)
    {
        if (report.find("/client/tables/") != std::string::npos)
            std::printf("sample table report: %s\n", report.c_str());
        else
            ADD_FAILURE() << "assertion: " << report;
    }
}
