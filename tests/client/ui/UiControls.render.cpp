// The interface's controls drawn on the drawing device through the program's own path (the
// window surfaces uploaded and drawn by UIManager::Draw inside a renderer frame) against
// reference images in tests/data/render (KESTRAVA_UPDATE_RENDER=1 rewrites them). The windows
// come from the sample layouts as datagen packs them, a handful of controls per picture.
#include "client/render/PostEffectFileScope.h"
#include "client/render/RenderReference.h"
#include "client/render/PostEffect.h"
#include "client/app/GameApp.h"
#include "client/objects/GameObject.h"
#include "client/scene/Morpher.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/input/InputFrameState.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UIGameFrame.h"
#include "client/game/ItemData.h"
#include "client/ui/UIItem.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/world/GameWorld.h"
#include "client/ui/UIScreenGage.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIMultiLineEditor.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UISpriteSheet.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UITab.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/UiArchive.h"
#include "support/InitialisedSeamlessWorld.h"
#include "support/TempDir.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "client/render/RenderServices.h"
#include "client/render/TextureUtil.h"
#include "engine/system/NiFile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <string>

namespace
{
SInputFrameState& UiRenderInput()
{
    static SInputFrameState input;
    return input;
}

IDirect3DDevice9*& UiRenderDevice()
{
    static IDirect3DDevice9* device = nullptr;
    return device;
}

class UiControlsRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        // The program's own start-up: its image converter reads the DDS pictures, the engine's
        // files come through the archives.
        StartUpEngine();
        InstallZFileHooks();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetAccessFunc(nullptr);
        ShutDownEngine();
    }
    void SetUp() override
    {
        // The interface files as datagen packs them (with the cursor images).
        const std::filesystem::path source(KESTRAVA_SOURCE_DIR);
        const std::string data = m_dir.Path().string() + "/";
        ASSERT_GT(datagen::WriteUiArchive((source / "data/ui").string(), m_dir.File("ui.ref")), 100);
        CDataPath::GetDataPath("", m_dataPath);
        CDataPath::GetUIPath("", m_uiPath);
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(data.c_str());
        CZipManager::Get()->RegisterZip(m_dir.File("ui.ref").c_str(), false);
        CDataPath::SetDataPath(data.c_str());
        CDataPath::SetUIPath((data + "ui\\").c_str());
        CDataPath::SetUIXmlPath((data + "ui\\uixml\\").c_str());
        UiRenderInput() = SInputFrameState{};
        UiRenderInput().cursorX = UiRenderInput().cursorY = -100;
        SetInputFrameSource([]() { return UiRenderInput(); });
        m_bHostExisted = LuaScriptHost::Exists();
        if (!m_bHostExisted)
            LuaScriptHost::Create();
    }
    void TearDown() override
    {
        SetInputFrameSource(nullptr);
        if (!m_bHostExisted)
            LuaScriptHost::Destroy();
        CDataPath::SetDataPath(m_dataPath.c_str());
        CDataPath::SetUIPath(m_uiPath.c_str());
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        CZipManager::Destroy();
    }
    // A device of the given size with the interface on it; the windows the set-up opens, one
    // frame drawn over a dark grey clear, the back buffer read.
    RenderReferenceImage Draw(int width, int height, const std::function<void()>& setUp)
    {
        CRenderer renderer;
        SRendererDesc desc;
        desc.width = width;
        desc.height = height;
        if (!renderer.Create(desc))
            return RenderReferenceImage{};
        RenderReferenceImage image = DrawOn(renderer, setUp, nullptr);
        renderer.Destroy();
        return image;
    }
    // The same on a renderer that exists already; `inFrame` runs after the frame has begun and
    // before the interface is drawn, where the game updates its interface; `inCamera` runs in
    // the camera bracket just before the interface, where the game world ends its scene (the
    // post effect).
    RenderReferenceImage DrawOn(CRenderer& renderer, const std::function<void()>& setUp,
                                const std::function<void()>& inFrame, const std::function<void()>& inCamera = nullptr)
    {
        RenderReferenceImage image;
        UiRenderDevice() = renderer.GetEngineRenderer()->GetD3DDevice();
        UIDeviceManager::SetDeviceSource([]() { return UiRenderDevice(); });
        UIDeviceManager::Create();
        UIManager::Create();
        UIManager::Get()->SetResolution(renderer.GetWidth(), renderer.GetHeight());
        UIDeviceManager::Get()->ShowCursor(false);
        setUp();
        renderer.SetBackgroundColor(0.2f, 0.2f, 0.2f);
        CCamera camera;
        // The game world draws the interface last inside its camera bracket.
        if (renderer.BeginFrame())
        {
            if (inFrame)
                inFrame();
            if (renderer.BeginCamera(&camera, 7))
            {
                if (inCamera)
                    inCamera();
                UIManager::Get()->Draw(&renderer);
                image = ReadRenderBackBuffer(UiRenderDevice());
            }
            renderer.EndCamera();
            renderer.EndFrame();
            renderer.DisplayFrame();
        }
        // What the test holds of the engine's objects goes while the device still exists.
        m_sheet.reset();
        UIManager::Get()->Clear();
        UIManager::Destroy();
        UIDeviceManager::Destroy();
        UIDeviceManager::SetDeviceSource(nullptr);
        UiRenderDevice() = nullptr;
        return image;
    }
    // A sample layout as a game frame at (x, y).
    static UIGameFrame* Open(const char* layout, int x, int y)
    {
        auto* frame = new UIGameFrame;
        if (!frame->LoadXml(layout))
        {
            delete frame;
            ADD_FAILURE() << layout;
            return nullptr;
        }
        UIManager::Get()->AddWindow(frame);
        frame->Move(x, y);
        return frame;
    }

    // One interface frame with the pointer at (x, y) and the left button state (2 pressed, 1
    // released).
    static void PointAt(int x, int y, int left = 0)
    {
        UiRenderInput().cursorX = x;
        UiRenderInput().cursorY = y;
        UiRenderInput().left = left;
        bool outside = false;
        UIManager::Get()->Update(0.016f, outside);
    }
    template <typename T>
    static T* Find(UIWindow* frame, const char* className, const char* name)
    {
        auto* control = dynamic_cast<T*>(frame ? frame->FindControl(className, name) : nullptr);
        if (!control)
            ADD_FAILURE() << className << " " << name;
        return control;
    }

    // A control of an "Object" element in the window.
    template <typename T>
    static T* Build(UIWindow* parent, const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto* control =
            document.Error() ? nullptr : dynamic_cast<T*>(CreateControlFromXml(parent, document.RootElement()));
        if (!control)
            ADD_FAILURE() << xml;
        return control;
    }

    std::unique_ptr<UISpriteSheet> m_sheet;
    TempDir m_dir;
    std::string m_dataPath, m_uiPath, m_xmlPath;
    bool m_bHostExisted = false;
};

TEST_F(UiControlsRender, TheLayoutOfAllControlsAsLoaded)
{
    const RenderReferenceImage image = Draw(400, 580, [] { Open("allcontrols.xml", 0, 0); });
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_controls_loaded"));
}

// The same layout after use: a disabled image button, the
// animated button flashing, the boxes checked, a list row and a tab chosen, the combo box open
// with a choice shown, the multi-line text and the text area scrolled, tree lines under an expanded root, the
// mini-map arrow turned, and a pop-up menu with a separator and the pointer over its first row.
TEST_F(UiControlsRender, TheLayoutOfAllControlsInUse)
{
    const RenderReferenceImage image = Draw(400, 580, [] {
        UIGameFrame* frame = Open("allcontrols.xml", 0, 0);
        ASSERT_NE(frame, nullptr);
        Find<UIButton>(frame, "UIImageButton", "image_button")->Enable(false);
        Find<UIAniButton>(frame, "UIAniButton", "ani_button")->SetAni(true);
        Find<UICheckBox>(frame, "UICheckBox", "check")->SetCheck(true);
        Find<UIRadioButton>(frame, "UIRadioButton", "radio2")->SetCheck(true);
        Find<UIListBox>(frame, "UIListBox", "list")->SetCurSel(2);
        Find<UITab>(frame, "UITab", "tab")->SetCurTab(2);
        Find<UIStaticTextMultiline>(frame, "UIStaticTextMultiline", "multiline")->Scroll(1);
        auto* area = Find<UIMultiLineEditControl>(frame, "UIMultiLineEditControl", "text");
        area->SetText("\xC3\xB9 \xC1\xD9 first line\r\nsecond\r\nthird\r\nfourth\r\nfifth"); // 첫 줄
        area->SetFirstLine(1);
        auto* tree = Find<UITreeControl>(frame, "UITreeControl", "tree_control");
        UITreeControlItem* root = tree->AddRootItem("\xC1\xF6\xBF\xAA", nullptr, 1); // 지역
        tree->AddItem(root, "first", nullptr, 2);
        UITreeControlItem* second = tree->AddItem(root, "second", nullptr, 3);
        tree->AddItem(second, "inner", nullptr, 4);
        tree->AddRootItem("other", nullptr, 5);
        tree->ExpandAll();
        Find<UIMiniMapArrow>(frame, "UIMiniMapArrow", "minimap_arrow")
            ->SetArrow("ui/MiniMap/UI_play_miniMap_location_me_IMG.dds", 0.785f);
        auto* combo = Find<UIComboBox>(frame, "UIComboBox", "combo");
        for (const char* item : {"\xC7\xCF\xB3\xAA", "two", "three"}) // 하나
            combo->AddItem(item);
        combo->SetCurSel(1);
        // A click opens the drop-down.
        PointAt(185, 165);
        PointAt(185, 165, 2);
        PointAt(185, 165, 1);
        UIMenu* menu = UIManager::Get()->OpenMenuFor(250, 470, nullptr);
        ASSERT_NE(menu, nullptr);
        menu->AddItem("\xB0\xC5\xB7\xA1"); // 거래
        menu->AddSeparator();
        menu->AddItem("\xB0\xF8\xB0\xDD"); // 공격
        // The pointer over the menu's first row.
        PointAt(270, 480);
    });
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_controls_in_use"));
}

// Controls that show values, built in code on a sample panel: a plain and a masked edit field,
// the text area with its scroll bar, three-part bar gauges at 0, 35 and 100 percent and single-picture gauges cut from the
// right, the left and the bottom,
// a slider part way, the pulsing icon, rich text with colours, the chat history with coloured
// lines, the round gauge at 60 percent and one frame of the sprite sheet.
TEST_F(UiControlsRender, ValuesOfEditsGaugesSlidersAndTexts)
{
    const RenderReferenceImage image = Draw(400, 300, [this] {
        UIGameFrame* frame = Open("rendervalues.xml", 0, 0);
        ASSERT_NE(frame, nullptr);

        auto* plain = new UISingleLineEditControl;
        plain->Create(10, 10, 180, 22, frame);
        plain->SetText("\xC7\xD1\xB1\xDB Korean"); // 한글
        auto* masked = new UISingleLineEditControl;
        masked->Create(10, 40, 180, 22, frame);
        masked->SetMaskChar('*');
        masked->SetText("secret");
        auto* editor = new UIMultiLineEditor;
        editor->Create(10, 70, 180, 60, frame);
        editor->GetEditControl()->SetText("first line\r\nsecond line\r\nthird\r\nfourth");

        // Three-part bars from the left at 0, 35 and 100 percent; one picture cut from the
        // right, from the left and from the bottom.
        for (int i = 0; i < 3; ++i)
        {
            auto* bar = new UIGage;
            bar->Create(210, 10 + 14 * i, 100, 10, frame);
            bar->SetPattern(1);
            bar->SetGageImages("gage\\gage_left.tga", "gage\\gage_middle.tga", "gage\\gage_right.tga");
            bar->SetWallpaper("gage\\gage_back.tga", 0, 0, false);
            bar->SetPercent(i == 0 ? 0.0f : i == 1 ? 35.0f : 100.0f);
        }
        const struct
        {
            int pattern, y, width, height;
            const char* picture;
            float percent;
        } pictures[] = {{2, 52, 100, 10, "controls\\tab_strip.tga", 35.0f},
                        {3, 66, 100, 10, "controls\\tab_strip.tga", 70.0f},
                        {0, 10, 16, 16, "controls\\check_on.tga", 50.0f}};
        for (const auto& p : pictures)
        {
            auto* cut = new UIGage;
            cut->Create(p.pattern == 0 ? 316 : 210, p.y, p.width, p.height, frame);
            cut->SetPattern(p.pattern);
            cut->SetGageImages(nullptr, p.picture, nullptr);
            cut->SetPercent(p.percent);
        }
        auto* slider = new UISlider;
        slider->Create(210, 80, 120, 16, frame);
        slider->SetWallpaper("gage\\gage_back.tga", 0, 3, false);
        slider->SetIndicatorImage("controls\\thumb_top.tga");
        slider->SetRange(3, 10);

        auto* icon = new UIAlphaAniIcon;
        icon->Create(340, 10, 32, 32, frame);
        icon->SetImage("controls\\btn_flash2.tga");
        icon->Start();

        auto* rich = new UIStaticTextOptional;
        rich->Create(10, 140, 380, 20, frame);
        rich->SetText("{{color:FF4040}}red {{color:40FF40}}green {{color:8080FF}}blue \xC7\xD1\xB1\xDB");
        auto* chat = new UIChatHistory;
        chat->Create(10, 170, 250, 120, frame);
        chat->SetText("{{color:FFFF00}}[notice] server restarts at 6");
        chat->SetText("player: \xBE\xC8\xB3\xE7"); // 안녕
        chat->SetText("{{color:80FFFF}}whisper: a long line of chat that wraps onto the next line of the history");

        auto* round = new UIScreenGage;
        round->Create(300, 170, 64, 64, frame);
        round->SetImageName("ui/gage/gauge_disc.tga");
        round->SetPercent(60.0f);
        // Frame 5 of the 4 x 2 sprite sheet (second row, second column: five dots) on a
        // window's own quad.
        auto* sprite = Build<UIWindow>(frame, "<Object class=\"UIContainer\" name=\"sprite\" x=\"300\" y=\"240\" "
                                              "width=\"48\" height=\"48\" ownsurface=\"1\" renderedTexture=\"1\"/>");
        ASSERT_NE(sprite, nullptr);
        m_sheet = std::make_unique<UISpriteSheet>();
        ASSERT_TRUE(m_sheet->SetTexture("sprite_sheet.tga", 64, 64));
        m_sheet->SetGeometry(UIDeviceManager::Get()->GetRenderedElement(sprite->GetSurfaceId()));
        m_sheet->SetFrame(5);
        // The round gauge joins the manager's list when its window is shown and is placed when
        // the window moves, as a window opened from its layout is.
        frame->SetShow(false);
        frame->SetShow(true);
        frame->Move(0, 0);
    });
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_controls_values"));
}

// The game's windows and slots: item slots with an icon, a count and their cool-time and
// disabled gauges (alone and together), the mini-map view's circle (a map without a picture
// leaves it untextured) at its window's place and size, the mini-map arrow at four headings,
// the buff grid with its time labels, and, from their sample layouts, the
// nine-piece frame of the tooltip and the yes/no message box.
TEST_F(UiControlsRender, GameSlotsViewsAndFramedWindows)
{
    CGameWorld::Create();
    // The mini-map shows an initialised seamless world only.
    auto seamless = std::make_unique<InitialisedSeamlessWorld>();
    seamless->Get()->SetAreaInfo(8, 0.0f, 0.0f);
    seamless->Get()->SetCurrentSectionMap(0);
    const RenderReferenceImage image = Draw(400, 300, [] {
        UIGameFrame* frame = Open("rendervalues.xml", 0, 0);
        ASSERT_NE(frame, nullptr);
        const std::string slot =
            "<Object class=\"UIItem\" name=\"slot\" x=\"0\" y=\"0\" width=\"32\" height=\"32\">"
            "<UIItem imagename1=\"controls\\check_off.tga\" imagename2=\"controls\\check_on.tga\" "
            "imagename3=\"ui\\controls\\btn_disabled.tga\"><Font fontheight=\"12\"/>"
            "<Object class=\"UIVertexGage\" name=\"gauge\" x=\"0\" y=\"0\" width=\"32\" height=\"32\" "
            "ownsurface=\"1\" renderedTexture=\"1\"><UIVertexGage gageType=\"0\" "
            "imageName=\"ui\\gage\\gauge_disc.tga\"/></Object></UIItem></Object>";
        SItemData item;
        item.typeId = 1050;
        item.itemType = 50;
        item.count = 7;
        item.imageName = "controls\\btn_flash2.tga";
        const struct
        {
            float coolTime, disabled;
        } slots[] = {{0.0f, 0.0f}, {40.0f, 0.0f}, {0.0f, 100.0f}, {65.0f, 30.0f}};
        int x = 10;
        for (const auto& c : slots)
        {
            auto* made = Build<UIItem>(frame, slot);
            if (!made)
                return;
            made->Move(x, 10);
            made->SetItem(&item);
            made->SetCoolTime(c.coolTime);
            made->SetDisableGauge(c.disabled);
            x += 40;
        }
        Build<UIWindow>(frame, "<Object class=\"UIMiniMapView\" name=\"map\" x=\"10\" y=\"60\" width=\"96\" "
                               "height=\"96\" ownsurface=\"1\" renderedTextureCircle=\"1\"/>");
        // The arrow at four headings.
        x = 120;
        for (float heading : {0.0f, 1.5707964f, 3.1415927f, -0.7853982f})
        {
            auto* arrow = new UIMiniMapArrow;
            arrow->Create(x, 60, 24, 24, frame);
            arrow->SetArrow("", heading);
            x += 32;
        }
        // The buff grid: 2 x 4 slots of 20 pixels with their time labels, fed 6 buffs.
        auto* buffs = new UIBufIconSet;
        buffs->Create(250, 60, 100, 60, frame);
        TiXmlDocument grid;
        grid.Parse(
            "<Object><UIBufIconSet slotHeight=\"2\" slotWidth=\"4\" slotSizeWidth=\"20\" "
            "slotSizeHeight=\"20\" aniStartTime=\"10\" arrange=\"0\"><UIAlphaAniIcon alphaAniType=\"1\" defaultEmittance=\"1 1 1\"/>"
            "<UIStaticText><Font fontheight=\"10\"/></UIStaticText></UIBufIconSet></Object>");
        buffs->LoadClassXml(grid.RootElement());
        const char* pictures[] = {"controls\\check_on.tga", "controls\\radio_on.tga", "controls\\btn_flash1.tga"};
        for (int key = 1; key <= 6; ++key)
            buffs->SetBuff(pictures[key % 3], "buff", key, 30.0 * key, key == 2 ? 3 : 1);
        Open("UIToolTip.xml", 190, 130);
        Open("mes_yesno.xml", 90, 175);
        PointAt(-100, -100);
    });
    seamless.reset();
    CGameWorld::Destroy();
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_game_controls"));
}

// The tree control of the sample layout with its outline pictures, opened by clicks: a root
// open over a child that has children of its own and a last child, and a closed root; branch
// connectors where a sibling follows, corners on the last children, the vertical line beside
// the grandchildren (their parent has a sibling below) and the board of the row chosen.
TEST_F(UiControlsRender, TreeLinesOfAnOpenOutline)
{
    const RenderReferenceImage image = Draw(170, 120, [] {
        // The tree sits at (170, 360) in the layout: at (10, 10) on this device.
        UIGameFrame* frame = Open("allcontrols.xml", -160, -350);
        ASSERT_NE(frame, nullptr);
        auto* tree = Find<UITreeControl>(frame, "UITreeControl", "tree_control");
        ASSERT_NE(tree, nullptr);
        UITreeControlItem* root = tree->AddRootItem("\xC1\xF6\xBF\xAA", nullptr, 1); // 지역
        UITreeControlItem* first = tree->AddItem(root, "first", nullptr, 2);
        tree->AddItem(first, "inner one", nullptr, 3);
        tree->AddItem(first, "inner two", nullptr, 4);
        tree->AddItem(root, "last", nullptr, 5);
        tree->AddRootItem("closed", nullptr, 6);
        tree->AddItem(tree->GetRootItems().back(), "hidden", nullptr, 7);
        // Clicks on the root's expander, on the first child's, then on the board of the second
        // grandchild (the fourth row).
        for (const auto& [x, y] : {std::pair{16, 20}, std::pair{28, 36}, std::pair{100, 68}})
        {
            PointAt(x, y);
            PointAt(x, y, 2);
            PointAt(x, y, 1);
        }
        PointAt(-100, -100);
        EXPECT_TRUE(root->IsExpanded());
        EXPECT_TRUE(first->IsExpanded());
        // The first child has a sibling below: its line passes both grandchildren.
        for (UITreeControlItem* inner : first->GetChildItems())
            EXPECT_EQ(inner->GetLineLevels(), std::vector<int>{1});
        int value = 0;
        void* data = nullptr;
        tree->GetSelectedData(data, value);
        EXPECT_EQ(value, 4);
    });
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_tree_lines"));
}

// A game object that draws two crossed upright squares in its own colour, seen from both sides.
class CRenderedViewSquares : public CGameObject
{
public:
    explicit CRenderedViewSquares(const NiColor& colour)
    {
        m_root = new NiNode;
        const float h = 2.0f;
        const NiPoint3 planes[2][4] = {{{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}},
                                       {{0, -h, -h}, {0, h, -h}, {0, -h, h}, {0, h, h}}};
        for (const auto& corners : planes)
        {
            auto* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
            std::copy(corners, corners + 4, points);
            auto* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 12));
            const unsigned short both[12] = {0, 1, 2, 2, 1, 3, 2, 1, 0, 3, 1, 2};
            std::copy(both, both + 12, indices);
            auto* shape = new NiTriShape(new NiTriShapeData(4, points, nullptr, nullptr, nullptr, 0, 0, 4, indices));
            m_root->AttachChild(shape);
        }
        auto* material = new NiMaterialProperty;
        material->SetEmittance(colour);
        material->SetDiffuseColor(NiColor(0, 0, 0));
        material->SetAmbientColor(NiColor(0, 0, 0));
        m_root->AttachProperty(material);
        m_root->UpdateProperties();
        m_root->Update(0.0f);
    }
    int32_t Render(CRenderer* renderer) override
    {
        renderer->RenderScene(m_root);
        ++renders;
        return 1;
    }
    NiNodePtr m_root;
    int renders = 0;
};

// The game world runs the post effect (the data folder's passes, the game's default chain of
// both blurs and the glow) over its scene just before it draws the interface: the windows drawn
// then look as they do without the post effect. The passes' screen quads must leave the depth
// buffer alone, or the windows drawn after them fail the depth test and are not seen. The dark
// clear is under the glow's threshold, so the whole frame is the same.
TEST_F(UiControlsRender, WindowsDrawnAfterThePostEffectLookAsWithoutIt)
{
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = 400;
    desc.height = 300;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    const auto open = [] { Open("allcontrols.xml", 0, 0); };
    const RenderReferenceImage without = DrawOn(renderer, open, nullptr);
    RenderReferenceImage with;
    {
        PostEffectFileScope effectFile(renderer.GetEngineRenderer());
        ASSERT_TRUE(effectFile.Loaded());
        CPostEffectManager manager;
        ASSERT_TRUE(manager.IsCreated()) << "a pass shader is missing";
        with = DrawOn(renderer, open, nullptr, [&manager] { manager.Render(0.0f); });
    }
    renderer.Destroy();
    ASSERT_EQ(without.width, 400);
    ASSERT_EQ(with.width, 400);
    // The windows are drawn at all: most of the frame is not the clear's grey.
    size_t drawn = 0;
    for (int y = 0; y < without.height; ++y)
        for (int x = 0; x < without.width; ++x)
            drawn += (without.Argb(x, y) & 0xFFFFFF) != 0x333333 ? 1 : 0;
    EXPECT_GT(drawn, static_cast<size_t>(without.width * without.height / 2));
    EXPECT_EQ(CountDifferingPixels(with, without, 2), 0u);
}

// The rendered-texture view drawn through the program's renderer, one view per "bgColor" case:
// opaque black behind a red object, transparent white with no object (only the clear, the panel
// shows through), and a half-transparent blue behind a green object turned by the camera drag.
TEST_F(UiControlsRender, RenderedTextureViewsByBackgroundColour)
{
    CGameApp app; // the view draws with the program's renderer
    app.InstallDeviceHooks();
    CRenderer* renderer = app.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    SRendererDesc desc;
    desc.width = 240;
    desc.height = 90;
    RenderReferenceImage image;
    std::unique_ptr<CRenderedViewSquares> red, green;
    if (renderer->Create(desc))
    {
        std::vector<UIRenderedTexturesView*> views;
        image = DrawOn(
            *renderer,
            [&] {
                UIGameFrame* frame = Open("rendervalues.xml", 0, 0);
                ASSERT_NE(frame, nullptr);
                red = std::make_unique<CRenderedViewSquares>(NiColor(1.0f, 0.1f, 0.1f));
                green = std::make_unique<CRenderedViewSquares>(NiColor(0.1f, 1.0f, 0.2f));
                const char* backgrounds[] = {"1 0 0 0", "0 1 1 1", "0.5 0.1 0.2 0.9"};
                CGameObject* objects[] = {red.get(), nullptr, green.get()};
                for (int i = 0; i < 3; ++i)
                {
                    auto* view = Build<UIRenderedTexturesView>(
                        frame, "<Object class=\"UIRenderedTexturesView\" name=\"view" + std::to_string(i) + "\" x=\"" +
                                   std::to_string(12 + 76 * i) +
                                   "\" y=\"13\" width=\"64\" height=\"64\" "
                                   "ownsurface=\"1\" renderedTexture=\"1\" extraDynamicTexture=\"0\">"
                                   "<UIRenderedTexturesView bgColor=\"" +
                                   backgrounds[i] + "\" renderEveryFrame=\"0\" /></Object>");
                    ASSERT_NE(view, nullptr);
                    view->SetRenderObject(objects[i]);
                    view->SetCamera(NiPoint3(0.0f, 0.0f, 0.0f), 0.6f, 0.3f, 12.0f, 64.0f, 64.0f, 0.8f, false);
                    views.push_back(view);
                }
                views[2]->SetCameraRot(60.0f, 0.0f);
            },
            [] {
                bool outside = false;
                UIManager::Get()->Update(0.016f, outside);
            });
        if (image.width != 0)
        {
            EXPECT_EQ(red->renders, 1);
            EXPECT_EQ(green->renders, 1);
        }
        red.reset();
        green.reset();
        renderer->Destroy();
    }
    delete renderer;
    SetDeviceLostHook(nullptr);
    SetDeviceResetHook(nullptr);
    CMorpher::SetMorphEndCallback(nullptr);
    if (image.width == 0)
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    EXPECT_TRUE(MatchesRenderReference(image, "ui_rendered_texture_views"));
}
} // namespace
