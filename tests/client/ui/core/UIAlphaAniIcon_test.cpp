// The pulsing icon (alpha and colour steps, stop, pause while hidden, count label, layout read
// back) and the sprite sheet's frames on a screen quad of the recording device's renderer.
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UISpriteSheet.h"
#include "client/ui/core/UIStaticText.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiScreenElementsData.h"

#include <filesystem>
#include <memory>

// Builds icons from layout text and moves time forward through the window manager, so the
// animation is driven by the same update call as the other controls.
class UIAlphaAniIconTest : public UiWidgetPixelFixture
{
protected:
    UIAlphaAniIcon* MakeIcon(const std::string& attributes, const std::string& children = "")
    {
        TiXmlElement element =
            Parsed("<Object><UIAlphaAniIcon " + attributes + ">" + children + "</UIAlphaAniIcon></Object>");
        auto* icon = new UIAlphaAniIcon;
        // The order matters for what follows: window attributes first, then creation at 32 x 32
        // inside the frame, then the class attributes and children, which can rely on the created
        // window.
        icon->LoadWindowXml(&element);
        icon->Create(0, 0, 32, 32, frame);
        icon->LoadClassXml(&element);
        return icon;
    }
    void Step(float seconds) { UIManager::Get()->Update(seconds, pressedOutside); }
};

TEST_F(UIAlphaAniIconTest, AlphaRunsATriangleBetweenZeroAndTheDefault)
{
    UIAlphaAniIcon* icon =
        MakeIcon("alphaAniType=\"1\" updateInterval=\"0.1\" updateAlpha=\"0.25\" defaultAlpha=\"1\"");
    EXPECT_TRUE(icon->IsOwnSurface());
    EXPECT_TRUE(icon->IsStopped());
    // Five intervals pass while the icon is stopped, and none of them may change the alpha or be
    // made up for after Start.
    Step(0.5f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f); // stopped: nothing
    icon->Start();
    // Each interval moves the alpha by 0.25, and the direction turns at 0 and again at the default
    // of 1. Both limits are reached exactly and shown for one step.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
    for (float alpha : expected)
    {
        Step(0.1f);
        EXPECT_FLOAT_EQ(icon->GetAlpha(), alpha);
    }
    // Hidden, it keeps its alpha and resumes from there.
    icon->SetShow(false);
    // Two updates longer than the interval pass while hidden. Neither may move the alpha, nor be
    // caught up on once the icon is shown again.
    Step(0.2f);
    Step(0.2f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 0.75f);
    icon->SetShow(true);
    // The last step before hiding went down from 1 to 0.75, so the next one continues down to 0.5.
    Step(0.1f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 0.5f);
    // The step is subtracted from the alpha: positive while fading out, negative while coming
    // back.
    EXPECT_FLOAT_EQ(icon->GetAlphaStep(), 0.25f);
    Step(0.1f);
    Step(0.1f);
    Step(0.1f); // 0, the step turns
    Step(0.1f);
    EXPECT_FLOAT_EQ(icon->GetAlphaStep(), -0.25f);
    // Stopping halfway up restores both the default alpha and the downward step, so the next Start
    // begins the same way as the first.
    icon->Stop();
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(icon->GetAlphaStep(), 0.25f);
}

TEST_F(UIAlphaAniIconTest, EmittancePulsesBetweenBlackAndWhite)
{
    UIAlphaAniIcon* icon = MakeIcon(
        "emittanceAniType=\"1\" updateInterval=\"0\" updateEmittance=\"0.5\" defaultEmittance=\"0.9 0.2 0.2\"");
    icon->Start();
    struct Expect
    {
        float r, g;
    };
    // 1 - 0.5 = 0.5; 0 (step turns); 0.5; 1.0 >= 0.9: white (step turns).
    for (const Expect& e : {Expect{0.5f, 0.5f}, Expect{0.0f, 0.0f}, Expect{0.5f, 0.5f}, Expect{1.0f, 1.0f}})
    {
        // With an interval of 0 every update makes a step, however short the time passed.
        Step(0.016f);
        EXPECT_FLOAT_EQ(icon->GetEmittance().r, e.r);
        // Green follows red although its default is only 0.2: while pulsing, the channels share
        // one value and the icon runs through greys.
        EXPECT_FLOAT_EQ(icon->GetEmittance().g, e.g);
    }
    icon->Stop();
    // Stop brings back the default colour channel by channel, replacing the shared grey.
    EXPECT_FLOAT_EQ(icon->GetEmittance().r, 0.9f);
    EXPECT_FLOAT_EQ(icon->GetEmittance().g, 0.2f);
}

TEST_F(UIAlphaAniIconTest, CountLabelAndLayoutReadBack)
{
    UIAlphaAniIcon* icon = MakeIcon("imageFilename=\"buff.tga\" alphaAniType=\"1\" updateInterval=\"0.2\" "
                                    "updateAlpha=\"0.1\" defaultAlpha=\"0.8\" defaultEmittance=\"1 0.5 0.25\" "
                                    "updateEmittance=\"0.05\" emittanceAniType=\"1\"",
                                    "<UIStaticText><Font fontheight=\"10\"/></UIStaticText>");
    UIStaticText* label = icon->GetCountLabel();
    ASSERT_NE(label, nullptr);
    // The label takes the lower right of the 32 x 32 icon: it starts at half the width, and its
    // top is 32 less the font height of 10.
    EXPECT_EQ(label->GetX(), 16);
    EXPECT_EQ(label->GetY(), 22);
    EXPECT_EQ(label->GetWidth(), 16);
    EXPECT_EQ(label->GetHeight(), 10);
    EXPECT_TRUE(label->IsIgnoreHitTest());
    icon->SetText("3");
    EXPECT_EQ(std::string(label->GetText()), "3");
    // Saved, the icon carries what its layout gave (it used to save nothing).
    icon->SetImage("other.tga");
    icon->Start();
    // Saving happens after the image was changed and the animation started, so the text must come
    // from the layout's values and not from the current state.
    const std::string saved = Saved(icon);
    EXPECT_NE(saved.find("imageFilename=\"buff.tga\""), std::string::npos) << saved;
    TiXmlElement again = Parsed(saved);
    auto* copy = new UIAlphaAniIcon;
    copy->LoadWindowXml(&again);
    copy->Create(0, 0, 32, 32, frame);
    copy->LoadClassXml(&again);
    // Loading the saved text and saving again must give the same text, which catches an attribute
    // that is written but not read, or the reverse.
    EXPECT_EQ(Saved(copy), saved);
    ASSERT_NE(copy->GetCountLabel(), nullptr);
    EXPECT_EQ(copy->GetCountLabel()->GetHeight(), 10);

    // This control is never attached to a window, so the test owns it and frees it itself.
    std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId("UIAlphaAniIcon")));
    EXPECT_NE(dynamic_cast<UIAlphaAniIcon*>(made.get()), nullptr);
}

TEST_F(UIAlphaAniIconTest, SpriteSheetFramesAndTheirCorners)
{
    WriteTga("data/ui/sheet.tga", 256, 128, std::vector<uint32_t>(256 * 128, 0xFF808080));
    WriteTga("data/ui/narrow.tga", 100, 30, std::vector<uint32_t>(100 * 30, 0xFF808080));
    // The engine reads the sheets through an image converter.
    NiImageConverterPtr previous = NiImageConverter::GetImageConverter();
    // The converter is global to the engine. The previous one is kept in a smart pointer and put
    // back at the end, so later tests find it unchanged.
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    struct Case
    {
        const char* file;
        int32_t frameW, frameH;
        int32_t columns, rows;
        float uStep, vStep;
        int32_t frame;
        float u, v;
    };
    // Only whole frames count: 100 / 30 gives 3 columns with a step of 0.3. Frame 5 of 4 columns
    // is column 1, row 1, so (0.25, 0.5). Frame 9 falls in row 2, past the sheet, and gives v =
    // 1.0 without wrapping. A negative frame or a sheet with no whole column gives (0, 0), which
    // also avoids dividing by zero columns.
    const Case cases[] = {
        {"sheet.tga", 64, 64, 4, 2, 0.25f, 0.5f, 5, 0.25f, 0.5f},
        {"sheet.tga", 64, 64, 4, 2, 0.25f, 0.5f, -1, 0.0f, 0.0f},
        {"sheet.tga", 64, 64, 4, 2, 0.25f, 0.5f, 9, 0.25f, 1.0f},
        {"narrow.tga", 30, 30, 3, 1, 0.3f, 1.0f, 2, 0.6f, 0.0f},
        {"sheet.tga", 512, 64, 0, 2, 2.0f, 0.5f, 3, 0.0f, 0.0f},
        {"sheet.tga", 0, 64, 0, 2, 0.0f, 0.5f, 3, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        UISpriteSheet sheet;
        ASSERT_TRUE(sheet.SetTexture(c.file, c.frameW, c.frameH)) << c.file;
        EXPECT_EQ(sheet.GetColumns(), c.columns);
        EXPECT_EQ(sheet.GetRows(), c.rows);
        EXPECT_FLOAT_EQ(sheet.GetUStep(), c.uStep);
        EXPECT_FLOAT_EQ(sheet.GetVStep(), c.vStep);
        EXPECT_FLOAT_EQ(sheet.GetFrameUV(c.frame).x, c.u) << c.file << " frame " << c.frame;
        EXPECT_FLOAT_EQ(sheet.GetFrameUV(c.frame).y, c.v) << c.file << " frame " << c.frame;
    }
    // The sample sheet of the data folder: 4 x 2 frames of 64.
    std::filesystem::copy_file(std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/ui/sprite_sheet.tga",
                               folder.Path() / "data/ui/sprite_sheet.tga");
    UISpriteSheet sample;
    ASSERT_TRUE(sample.SetTexture("sprite_sheet.tga", 64, 64));
    EXPECT_EQ(sample.GetColumns(), 4);
    EXPECT_EQ(sample.GetRows(), 2);
    UISpriteSheet empty; // no sheet yet: every frame at (0, 0), a frame on no quad changes nothing
    EXPECT_FLOAT_EQ(empty.GetFrameUV(3).x, 0.0f);
    empty.SetFrame(3);

    // On a quad: vertex 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
    UISpriteSheet sheet;
    ASSERT_TRUE(sheet.SetTexture("sheet.tga", 64, 64));
    // One texture set and a single polygon of four vertices. The raw pointer is used below to read
    // the coordinates, and stays good because the quad keeps its data alive.
    auto* data = new NiScreenElementsData(false, false, 1);
    data->Insert(4);
    NiPointer<NiScreenElements> quad = new NiScreenElements(data);
    // Attaching the quad gives it the sheet's own texturing and alpha properties, the same objects
    // and not copies.
    sheet.SetGeometry(quad);
    EXPECT_EQ(quad->GetProperty(NiProperty::TEXTURING), sheet.GetTexturing());
    EXPECT_EQ(quad->GetProperty(NiProperty::ALPHA), sheet.GetAlpha());
    sheet.SetFrame(5);
    const NiPoint2* uv = data->GetTextureSet(0);
    // Frame 5 starts at (0.25, 0.5), and one step of (0.25, 0.5) leads to its far corner (0.5,
    // 1.0). The rows follow the vertex order, so a wrong order would turn or mirror the picture.
    const float expected[4][2] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(uv[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(uv[i].y, expected[i][1]) << i;
    }
    NiImageConverter::SetImageConverter(previous);
}
