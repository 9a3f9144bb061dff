// The render layer's renderer over a test Direct3D object: creation with the layer's values,
// frame starts that precache before the scene and recover a lost device and tell the
// application, the statistics texts, Recreate on a new size, and screenshots of render target 0
// in the five file formats.
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "datagen/SampleFont.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "platform/os/Time.h"
#include "support/EngineArray.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the renderer against a test Direct3D object made from an adapter list that a test may
// change, and judges it by return values, the device's call log and the counts of two device
// hooks. SetUp installs the creation function, Make sets the hooks and creates the device, Frame
// runs one frame, and TearDown undoes it in reverse. What the plain function pointers must reach
// is static, so SetUp resets it for each test. Tests with a table of cases call TearDown and SetUp
// themselves to get a new device for each case.
class RenderLayerRenderer : public testing::Test
{
protected:
    // Runs when the engine asks for Direct3D, so changes to the adapter list between SetUp and
    // Make still count. The object is kept in s_made, through which tests read the creation calls
    // and choose the result of resets.
    static IDirect3D9* Create(UINT)
    {
        if (!s_adapters)
            return nullptr;
        s_made = new D3D9TestDirect3D(*s_adapters);
        return s_made;
    }
    static void Lost() { s_lost++; }
    static void Reset() { s_reset++; }
    void SetUp() override
    {
        // The engine is started only if it was not running, and TearDown shuts it down only in
        // that case, so an engine started elsewhere is left as it was.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        // A Direct3D object held from before is let go first; otherwise the engine could go on
        // using it and not ask Create for one with this test's adapters.
        NiDX9Renderer::ReleaseDirect3D9();
        adapters = {D3D9StandardTestAdapter()};
        s_adapters = &adapters;
        s_made = nullptr;
        s_lost = s_reset = 0;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
    }
    void TearDown() override
    {
        // The renderer goes first, while the engine and Direct3D still exist: as a member it would
        // otherwise be destroyed only after TearDown had shut the engine down.
        renderer.Destroy();
        SetDeviceLostHook(nullptr);
        SetDeviceResetHook(nullptr);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        s_adapters = nullptr;
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    // False when no device could be made, and also when the renderer already has one. The hooks
    // are set before the creation, so a test that counts them from a later moment must zero the
    // counters itself.
    bool Make(int32_t width = 640, int32_t height = 480, const std::string& fontPath = "")
    {
        SetDeviceLostHook(&Lost);
        SetDeviceResetHook(&Reset);
        SRendererDesc desc;
        desc.width = width;
        desc.height = height;
        desc.fontPath = fontPath;
        return renderer.Create(desc);
    }
    // Needs a device: after a failed creation GetEngineRenderer is null, so neither this nor Count
    // may be used.
    IDirect3DDevice9* Device() const { return renderer.GetEngineRenderer()->GetD3DDevice(); }
    unsigned int Count(const char* prefix) const
    {
        unsigned int n = 0;
        // rfind with position 0 matches only at the start of the entry. Calls that failed count
        // too, as a refused BeginScene is also in the log.
        for (const std::string& call : D3D9GetCallLog(Device()))
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // One frame as the game runs it; whether the frame began.
    bool Frame()
    {
        // A frame that did not begin goes to RecoverBeginFrame and is neither ended nor displayed.
        if (!renderer.BeginFrame())
        {
            renderer.RecoverBeginFrame();
            return false;
        }
        if (renderer.BeginCamera(nullptr, 7))
            renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        return true;
    }

    static std::vector<D3D9TestAdapter>* s_adapters;
    static D3D9TestDirect3D* s_made;
    static int s_lost, s_reset;
    bool m_bEngineStarted = false;
    std::vector<D3D9TestAdapter> adapters;
    CRenderer renderer;
};
std::vector<D3D9TestAdapter>* RenderLayerRenderer::s_adapters = nullptr;
D3D9TestDirect3D* RenderLayerRenderer::s_made = nullptr;
int RenderLayerRenderer::s_lost = 0;
int RenderLayerRenderer::s_reset = 0;

TEST_F(RenderLayerRenderer, CreatesAHardwareDeviceWithTheLayersValues)
{
    ASSERT_TRUE(Make(800, 600)) << NiDX9Renderer::GetLastErrorString();
    CDX9Renderer* engine = renderer.GetEngineRenderer();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(NiIsKindOf(CDX9Renderer, engine));
    EXPECT_EQ(NiRenderer::GetRenderer(), engine);
    // 0x44 is 0x40 for hardware vertex processing plus 0x4 for multithreaded.
    EXPECT_EQ(s_made->Calls().front(), "CreateDevice(1, 0x44, 1) -> ok") << "hardware vertex processing, multithreaded";
    EXPECT_EQ(engine->GetBehaviorFlags() & D3DCREATE_MULTITHREADED, unsigned(D3DCREATE_MULTITHREADED));
    const D3DPRESENT_PARAMETERS& params = engine->GetPresentParams();
    EXPECT_EQ(params.BackBufferWidth, 800u);
    EXPECT_EQ(params.BackBufferHeight, 600u);
    EXPECT_TRUE(params.Windowed);
    EXPECT_EQ(params.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(params.PresentationInterval, unsigned(D3DPRESENT_INTERVAL_IMMEDIATE));
    EXPECT_EQ(renderer.GetWidth(), 800);
    EXPECT_EQ(renderer.GetHeight(), 600);
    EXPECT_FALSE(Make()) << "a second creation keeps the first device";
    EXPECT_EQ(renderer.GetEngineRenderer(), engine);
}

TEST_F(RenderLayerRenderer, FullScreenSizesBecomeADisplayModeOfTheAdapter)
{
    // Only the width asked for chooses the mode: 700 x 900 gets 800 x 600 although 600 is less
    // than 900. A width beyond the widest mode, such as 1440, falls back to 640 x 480.
    struct Case
    {
        int32_t width, height;
        int32_t gotWidth, gotHeight;
    };
    // The adapter has 640 x 480, 800 x 600 and 1024 x 768.
    const Case cases[] = {
        {800, 600, 800, 600},
        {1000, 700, 1024, 768},
        {700, 900, 800, 600}, // the smallest mode at least as wide, not the last

        {1440, 900, 640, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The test's own SetUp has already run, so each case first takes down what is there; the
        // last case is left for the final TearDown. Without this the second Create would be
        // refused, as a device would already exist.
        TearDown();
        SetUp();
        SRendererDesc desc;
        desc.width = c.width;
        desc.height = c.height;
        desc.fullScreen = true;
        ASSERT_TRUE(renderer.Create(desc)) << NiDX9Renderer::GetLastErrorString();
        EXPECT_EQ(renderer.GetWidth(), c.gotWidth);
        EXPECT_EQ(renderer.GetHeight(), c.gotHeight);
        EXPECT_FALSE(renderer.GetEngineRenderer()->GetPresentParams().Windowed);
    }
}

TEST_F(RenderLayerRenderer, WithoutADeviceFramesRunAndTheSizeAskedForStays)
{
    // Changed after SetUp but before Make, so the Direct3D object is built from an adapter that
    // refuses the hardware device.
    adapters[0].hal.refused = true;
    EXPECT_FALSE(Make(1024, 768));
    EXPECT_EQ(renderer.GetEngineRenderer(), nullptr);
    EXPECT_EQ(renderer.GetWidth(), 1024);
    // Frame still answers true, so a caller's loop goes on without a device.
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer.Recreate(800, 600), 0u);
    EXPECT_FALSE(renderer.SaveScreenShot("x.bmp", 0));
}

TEST_F(RenderLayerRenderer, FramesClearAndPresentTheBackBuffer)
{
    ASSERT_TRUE(Make());
    // Drops the calls made during creation, so the counts below are those of one frame.
    D3D9ClearCallLog(Device());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Count("BeginScene"), 1u);
    EXPECT_EQ(Count("Clear"), 1u);
    EXPECT_EQ(Count("EndScene"), 1u);
    EXPECT_EQ(Count("Present"), 1u);
    EXPECT_EQ(renderer.GetFrameCount(), 1u);
}

// Milliseconds, set by hand: the time source is a plain function without arguments, so its value
// has to be a global.
DWORD g_statisticsClock = 0;
DWORD StatisticsClock()
{
    return g_statisticsClock;
}

// The statistics pair changes only more than 500 ms after its last update, with the frame rate
// of the calls since then.
TEST_F(RenderLayerRenderer, TheStatisticsTextsChangeEveryHalfSecondWithTheRateOfTheCallsBetween)
{
    TempDir dir;
    const std::vector<uint8_t> font = datagen::EncodeSampleDebugFont();
    ASSERT_FALSE(font.empty());
    const std::string fontPath = dir.Write("CourierNew10.NFF", std::string(font.begin(), font.end()));
    // The texts' strings are asked, never drawn: the font's page needs no device texture.
    const bool preload = NiSourceTexture::GetUsePreloading();
    // Put back right after Make and before its result is asserted, so a failed creation does not
    // leave preloading off for later tests.
    NiSourceTexture::SetUsePreloading(false);
    const bool made = Make(640, 480, fontPath);
    NiSourceTexture::SetUsePreloading(preload);
    ASSERT_TRUE(made);
    ASSERT_NE(renderer.GetInfoText(), nullptr);
    OsSetTimeSource(&StatisticsClock);
    // Far past any earlier update: the first of these two calls starts the clock (or updates),
    // the second updates and starts the next half second.
    for (const DWORD start : {9000000u, 10000000u})
    {
        g_statisticsClock = start;
        renderer.UpdateInfoTexts(NiPoint3(0, 0, 0), 0.0f, nullptr);
    }
    // A copy, so the later comparisons are with the text of this moment and not with whatever the
    // renderer holds by then.
    const std::string first = renderer.GetInfoText();
    EXPECT_NE(first.find(" pos(0.00 0.00 0.00)"), std::string::npos) << first;
    const NiPoint3 position(1.0f, 2.0f, 3.0f);
    // About 7.85 radians; less a whole turn of 6.28 this leaves 1.57, the 90.00 degrees expected
    // below.
    const float heading = 1.5707964f + 6.2831855f; // a quarter turn past a whole one
    for (const DWORD later : {100u, 300u, 500u})
    {
        // At exactly 500 ms the text must still stand, as the limit has to be passed. These three
        // calls change nothing visible but count towards the rate shown at 800 ms.
        g_statisticsClock = 10000000 + later;
        renderer.UpdateInfoTexts(position, heading, nullptr);
        EXPECT_EQ(renderer.GetInfoText(), first) << later << " ms: not yet";
    }
    g_statisticsClock = 10000000 + 800;
    renderer.UpdateInfoTexts(position, heading, nullptr);
    // The time source outlives the test, so the real clock is put back once the last timed call is
    // made.
    OsSetTimeSource(nullptr);
    // Four calls in 800 ms: 5 a second.
    EXPECT_STREQ(renderer.GetInfoText(),
                 " pos(1.00 2.00 3.00) deg(90.00) radian(1.57)\n campos(0.00 0.00 0.00) room(0) "
                 "potal(0) \n5.0 FPS");
    EXPECT_STREQ(renderer.GetInfoText2(), "5.0 FPS pos(1.00 2.00 3.00)\n deg(90.00) radian(1.57) campos(0.00 0.00 "
                                          "0.00) room(0) potal(0)");
}

// The uploads queued for precaching go before the scene begins: a frame start whose scene
// cannot begin has still packed them.
TEST_F(RenderLayerRenderer, TheFrameStartPrecachesBeforeTheSceneBegins)
{
    ASSERT_TRUE(Make());
    CDX9Renderer* engine = renderer.GetEngineRenderer();
    auto* data = new NiTriShapeData(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                                    nullptr, 0, 0, 1, EngineArray<unsigned short>({0, 1, 2}));
    data->SetConsistency(NiGeometryData::STATIC);
    NiPointer<NiTriShape> shape = new NiTriShape(data);
    // The shape has no parent to take states from, so both are attached by hand before it is
    // queued.
    shape->SetPropertyState(new NiPropertyState);
    shape->SetEffectState(new NiDynamicEffectState);
    shape->Update(0.0f);
    ASSERT_TRUE(engine->PrecacheGeometry(shape, 0, 0));
    ASSERT_EQ(engine->GetPrecacheQueueLength(), 1u);
    // A scene left open makes the next one fail to begin.
    ASSERT_EQ(Device()->BeginScene(), D3D_OK);
    // Cleared after the scene opened by hand, so the one BeginScene counted below is the
    // renderer's own failed attempt.
    D3D9ClearCallLog(Device());
    EXPECT_FALSE(renderer.BeginFrame());
    EXPECT_EQ(Count("BeginScene"), 1u);
    EXPECT_EQ(engine->GetPrecacheQueueLength(), 0u) << "packed before the scene was asked for";
    // Closes the scene opened by hand; success also shows that the failed frame start left it
    // open.
    EXPECT_EQ(Device()->EndScene(), D3D_OK);
}

TEST_F(RenderLayerRenderer, ALostDeviceIsResetAtTheNextFrameStartAndTheApplicationTold)
{
    ASSERT_TRUE(Make());
    // Lost and not yet resettable: frames run without a scene and without the hooks.
    D3D9MarkDeviceLost(Device(), false);
    // Not cleared again until the reset is to succeed, so the later check for no BeginScene covers
    // the two frames here and the one whose reset fails.
    D3D9ClearCallLog(Device());
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(Count("BeginScene"), 0u);
    EXPECT_EQ(Count("Present"), 0u);
    EXPECT_EQ(s_lost, 0);
    EXPECT_TRUE(renderer.GetEngineRenderer()->IsDeviceLost());

    // Resettable, but the reset fails: the frame still runs, without a scene, and the
    // application hears of the loss only through the notification.
    D3D9MarkDeviceLost(Device(), true);
    // Every reset now fails, although the device reports that it can be reset.
    s_made->resetResult = [](const D3DPRESENT_PARAMETERS&) { return D3DERR_DEVICELOST; };
    EXPECT_TRUE(Frame());
    EXPECT_EQ(s_lost, 2) << "once directly, once before the reset";
    EXPECT_EQ(s_reset, 0);
    EXPECT_EQ(Count("BeginScene"), 0u);

    // The next frame start tries again and succeeds.
    s_made->resetResult = nullptr;
    D3D9ClearCallLog(Device());
    const unsigned int resets = renderer.GetEngineRenderer()->GetResetCounter();
    EXPECT_TRUE(Frame());
    EXPECT_EQ(renderer.GetEngineRenderer()->GetResetCounter(), resets + 1);
    // The counters are not zeroed between the frames: two from the failed attempt and two from
    // this one.
    EXPECT_EQ(s_lost, 4);
    EXPECT_EQ(s_reset, 2) << "once after the reset's notification, once directly";
    EXPECT_FALSE(renderer.GetEngineRenderer()->IsDeviceLost());
    EXPECT_EQ(Count("BeginScene"), 1u);
    EXPECT_EQ(Count("Present"), 1u);
}

TEST_F(RenderLayerRenderer, RecreateAnswersTwoOneOrZero)
{
    struct Case
    {
        const char* name;
        bool refuseNew, refuseOld;
        unsigned int answer;
        int32_t width;
    };
    // In the second case 800 is refused and 640 accepted, so the answer is 1 and the width stays
    // 640. In the third both are refused, and the former size is still reported although there is
    // no usable device.
    const Case cases[] = {
        {"the new size", false, false, 2, 800},
        {"back to the former size", true, false, 1, 640},
        {"no device", true, true, 0, 640},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Make(640, 480));
        // The width tells the two attempts apart. The case is captured by value because the test
        // device keeps this function until TearDown, when the table no longer exists.
        s_made->resetResult = [c](const D3DPRESENT_PARAMETERS& p) {
            const bool refused = p.BackBufferWidth == 800 ? c.refuseNew : c.refuseOld;
            return refused ? D3DERR_DEVICELOST : D3D_OK;
        };
        s_lost = s_reset = 0;
        EXPECT_EQ(renderer.Recreate(800, 600), c.answer);
        EXPECT_EQ(renderer.GetWidth(), c.width);
        EXPECT_EQ(int32_t(renderer.GetEngineRenderer()->GetPresentParams().BackBufferWidth), c.width);
        // The application hears of a reset through the notification only.
        EXPECT_GE(s_lost, 1);
        // One successful reset gives one notification, even after a refused first attempt. A frame
        // start that resets the device gives two, as it also calls the hook directly.
        EXPECT_EQ(s_reset, c.answer == 0 ? 0 : 1);
    }
    EXPECT_EQ(renderer.Recreate(0, 600), 0u);
}

TEST_F(RenderLayerRenderer, ScreenshotsInTheFiveFormats)
{
    ASSERT_TRUE(Make(64, 32));
    ASSERT_TRUE(Frame());
    TempDir dir;
    struct Case
    {
        int32_t format;
        const char* name;
        // A std::string because the start of the .tga file contains zero bytes: its length is
        // given as 3, where a plain literal would end at the first zero.
        std::string start;
    };
    const Case cases[] = {
        {0, "shot.bmp", "BM"},      {1, "shot.jpg", "\xFF\xD8"}, {2, "shot.tga", std::string("\0\0\x02", 3)},
        {3, "shot.png", "\x89PNG"}, {4, "shot.dds", "DDS "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        EXPECT_TRUE(renderer.SaveScreenShot(path.c_str(), c.format));
        // Only the leading bytes are compared, enough to tell that the format number chose the
        // right kind of file; the pixels are not checked.
        EXPECT_EQ(ReadWholeFile(path).substr(0, c.start.size()), c.start);
        EXPECT_EQ(renderer.GetLastScreenShot(), path);
    }
    // Formats run from 0 to 4, so 5 and -1 are refused. A missing folder makes the save fail and
    // is not created.
    EXPECT_FALSE(renderer.SaveScreenShot(dir.File("shot.ppm").c_str(), 5));
    EXPECT_FALSE(renderer.SaveScreenShot(dir.File("shot.x").c_str(), -1));
    EXPECT_FALSE(renderer.SaveScreenShot(dir.File("no/such/folder/shot.bmp").c_str(), 0));
}
} // namespace
