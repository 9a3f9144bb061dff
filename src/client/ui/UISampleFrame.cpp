/*
 * Builds an 800 by 600 window in code and fills it with sample controls. BuildControls makes the
 * frame, its background, a close button and a tab control, then hands each tab page to one of the
 * page builders, which place controls at fixed pixel positions. Messages that reach the frame are
 * sorted in SendUIMessage: a click may delete the frame, and Enter in the edit opens a message box
 * whose answer arrives in OnMessageBoxReturn. The frame can also take a background from a layout,
 * which is held apart from the wallpaper control made in code.
 */
#include "client/ui/UISampleFrame.h"

#include "client/tables/TableUtil.h"
#include "client/ui/UIDescription.h"
#include "client/ui/UIFieldView.h"
#include "client/ui/UIGrid.h"
#include "client/ui/UIScreenGage.h"
#include "client/ui/UITreeView.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMenuItem.h"
#include "client/ui/core/UIMenuItemSeperator.h"
#include "client/ui/core/UIMultiLineEditor.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/ui/core/UITab.h"
#include "client/ui/core/UITabpage.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIXmlLayout.h"

#include <cstdio>
#include <string>

namespace
{
// Message ids compared in SendUIMessage. They must match what the controls send, or the frame
// passes the messages on to its base class.
constexpr int kSampleFrameEditEnter = 27;
constexpr int kSampleFrameRadioState = 28;
constexpr int kSampleFramePageCount = 4;

// Makes a control, creates it under the parent and returns it, so the caller can chain one setter
// or keep the pointer for several. Create comes before any setter, so the setters work on a
// control that has its parent and size. T needs a default constructor and the five-argument
// Create.
template <typename T>
T* SampleFrameMake(UIWindow* parent, int x, int y, int width, int height)
{
    auto* control = new T;
    control->Create(x, y, width, height, parent);
    return control;
}

// The second text is optional and is passed on as null when left out.
void SampleFrameTextButton(UIWindow* parent, int x, int y, const char* text, const char* text2 = nullptr)
{
    auto* button = SampleFrameMake<UITextButton>(parent, x, y, 100, 40);
    button->SetButtonTexts(text, text2);
}

void SampleFrameImageButton(UIWindow* parent, int x, int y)
{
    SampleFrameMake<UIImageButton>(parent, x, y, 100, 40)
        ->SetImages("button1.bmp", "button2.bmp", "button3.bmp", "button4.bmp", "button5.bmp");
}
} // namespace

void UISampleFrame::BuildControls()
{
    // The frame is created first because the controls below take it as their parent.
    UIFrame::Create(0, 0, 800, 600);
    SetName("sampleframe");
    SampleFrameMake<UIWallpaper>(this, 0, 0, 800, 600)->SetWallpaper("wallpaper.bmp", 0, 0, false);
    // The button fills the right end of the strip above the tab control: 784 + 16 = 800, and its
    // height of 16 stays within the 20 pixels left free.
    auto* close = SampleFrameMake<UITextButton>(this, 784, 0, 16, 16);
    close->SetName("close");
    close->SetButtonText("X");
    close->SetTextColor(0, 0, 0);
    // This id comes back as the first argument of the click message, where SendUIMessage compares
    // it with kCloseCommand.
    close->SetCommandId(kCloseCommand);

    m_tab = SampleFrameMake<UITab>(this, 0, 20, 800, 580);
    m_tab->SetWallpaper("wallpaper.bmp", 0, 0, false);
    // The page count is set before SetPage is called with the indexes 0 to 3.
    m_tab->SetNumTab(kSampleFramePageCount);
    const char* const tabImages[kSampleFramePageCount] = {"tabImage1.bmp", "tabImage2.bmp", "tabImage3.bmp",
                                                          "tabImage3.bmp"};
    for (int i = 0; i < kSampleFramePageCount; ++i)
    {
        auto* page = SampleFrameMake<UITabpage>(m_tab, 0, 0, 800, 580);
        page->SetTabImage(tabImages[i]);
        m_tab->SetPage(page, i);
        // A further page needs a higher kSampleFramePageCount, a picture in tabImages and a case
        // here. Without the case, default would build the fourth page's controls a second time.
        switch (i)
        {
        case 0: BuildFirstPage(page); break;
        case 1: BuildSecondPage(page); break;
        case 2: BuildThirdPage(page); break;
        default: BuildFourthPage(page); break;
        }
    }
    // Indexes start at 0, so the frame opens on page 3, the last one.
    m_tab->SetCurTab(kSampleFramePageCount - 1);
}

void UISampleFrame::BuildFirstPage(UIWindow* page)
{
    SampleFrameMake<UIContainer>(page, 400, 400, 400, 200)->SetWallpaper("wallpaper.bmp", 0, 0, false);
    auto* button = SampleFrameMake<UITextButton>(page, 0, 0, 100, 40);
    button->SetButtonText("Button");
    // Id 0 differs from kCloseCommand, so a click on this button does not close the frame.
    button->SetCommandId(0);
    SampleFrameImageButton(page, 100, 0);
    SampleFrameTextButton(page, 0, 40, "Button");
    SampleFrameImageButton(page, 100, 40);
    const char* const checks[] = {"check 1", "check 2", "check 3"};
    // The rows are 30 apart: the check boxes stand at y 40, 70 and 100, and the radio buttons go
    // on at 130, 160 and 190. The last one ends at 210, where the multi-line editor begins.
    for (int i = 0; i < 3; ++i)
        SampleFrameMake<UICheckBox>(page, 200, 40 + 30 * i, 120, 20)->SetDescText(checks[i], 0, 0);
    for (int i = 0; i < 3; ++i)
        SampleFrameMake<UIRadioButton>(page, 200, 130 + 30 * i, 120, 20)->SetDescText("radio button 1", 0, 0);
    // The pointer is kept because SendUIMessage reads the typed text through it. It stays null
    // until this page is built.
    m_editControl = SampleFrameMake<UISingleLineEditControl>(page, 0, 380, 400, 20);
    SampleFrameMake<UIMultiLineEditor>(page, 0, 210, 400, 170);
    SampleFrameMake<UIScrollbar>(page, 786, 40, 14, 300);
    auto* list = SampleFrameMake<UIListBox>(page, 470, 40, 300, 300);
    for (int i = 0; i < 50; ++i)
    {
        char text[64];
        // The longest text, "listbox item 49", has 15 characters and fits the buffer; snprintf
        // would cut a longer one.
        std::snprintf(text, sizeof text, "%s %d", "listbox item", i);
        list->AddItem(text);
    }
    SampleFrameMake<UISlider>(page, 340, 40, 120, 20)->SetRange(0, 10);
    SampleFrameMake<UIGage>(page, 340, 70, 120, 20);
}

void UISampleFrame::BuildSecondPage(UIWindow* page)
{
    SampleFrameTextButton(page, 0, 80, "Button", "second line");
    SampleFrameImageButton(page, 100, 80);
    auto* combo = SampleFrameMake<UIComboBox>(page, 0, 130, 200, 20);
    combo->AddItem("combo item");
    // The entry is added first, so that index 0 exists when it is selected.
    combo->SetCurSel(0);
    SampleFrameMake<UIMenuItem>(page, 0, 200, 200, 20)->SetText(KTEXT("메뉴아이템"));
    SampleFrameMake<UIMenuItemSeperator>(page, 0, 220, 200, 10)->SetBgColor(255, 255, 0, 0);
    SampleFrameMake<UIStaticText>(page, 0, 40, 160, 20)->SetText("Static Text");
    // The text holds a slash and an n between its lines, not the newline escape.
    SampleFrameMake<UIStaticTextMultiline>(page, 240, 40, 160, 120)
        ->SetText("Static Text Multiline/nline 2/nline 3/nline 4/nline 5/nline 6/nline 7/nline 8/nline 9/nline "
                  "10/nline 11/nline 12");
}

void UISampleFrame::BuildThirdPage(UIWindow* page)
{
    SampleFrameTextButton(page, 0, 120, "Button");
    SampleFrameImageButton(page, 100, 120);
    // These go on with the row begun by the two buttons above: each is 100 wide, so five buttons
    // stand side by side from x 0 to 500.
    for (int x : {200, 300, 400})
        SampleFrameTextButton(page, x, 120, "Button");
    SampleFrameMake<UIStaticTextMultilineNoScroll>(page, 40, 200, 100, 40)
        ->SetText("Static Text Multiline No Scroll/nline 2/nline 3/nline 4/nline 5/n");
    auto* tiled = SampleFrameMake<UIWallpaperTiled>(page, 150, 200, 100, 100);
    for (int cell = 0; cell < UIWallpaperTiled::PIECE_COUNT; ++cell)
    {
        // Counted row by row in a three by three grid, 0, 2, 6 and 8 are the corners. Cell 4, the
        // middle, gets the same picture as the edges.
        const bool corner = cell == 0 || cell == 2 || cell == 6 || cell == 8;
        tiled->SetWallpaper(cell, corner ? "icon_money_00.bmp" : "gageMid.bmp", 0, 0, false);
    }
}

void UISampleFrame::BuildFourthPage(UIWindow* page)
{
    SampleFrameMake<UITreeView>(page, 10, 50, 200, 150)->AddDummyList(5);
    SDescription description;
    const char* const texts[] = {KTEXT("메인"), KTEXT("서브"), "4/5", "123/43920", "test text 1", "test text 2"};
    // The bound must match the length of the texts array above.
    for (int i = 0; i < 6; ++i)
        description.texts[i] = texts[i];
    for (const char* entry : {"tabImage1", "tabImage2", "tabImage3"})
    {
        SItemData item;
        item.name = entry;
        item.imageName = std::string(entry) + ".bmp";
        description.items.push_back(item);
    }
    // The description is handed over once its texts and items are filled in.
    SampleFrameMake<UIDescription>(page, 250, 50, 200, 190)->SetDescription(description);
    auto* fields = SampleFrameMake<UIFieldView>(page, 10, 250, 250, 200);
    fields->SetFieldName(0, "field 0");
    fields->SetFieldName(1, "field 1");
    // Both indexes go into the text, so a swapped row and column would show: row 3, column 1 reads
    // "test 3,1".
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 2; ++column)
            fields->SetText(row, column, ("test " + std::to_string(row) + "," + std::to_string(column)).c_str());
    auto* gauge = SampleFrameMake<UIScreenGage>(page, 570, 300, 130, 130);
    gauge->SetWallpaper("130-b.tga", 0, 0, false);
    gauge->SetImageName("ui/130.tga");
    gauge->SetPercent(70.0f);
    auto* grid = SampleFrameMake<UIGrid>(page, 500, 50, 300, 150);
    grid->SetText(0, 0, KTEXT("c가나다라"));
}

int UISampleFrame::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // Each click ends here with 0, whatever its id, and does not reach the base class.
    if (messageId == UIMSG_CLICKED)
    {
        // Nothing of the frame may be used after DeleteWindow, so the method goes straight to its
        // return.
        if (a == kCloseCommand && UIManager::IsCreated())
            UIManager::Get()->DeleteWindow(this);
        return 0;
    }
    if (messageId == kSampleFrameEditEnter)
    {
        // An empty text stands in when no edit has been built, as in a frame loaded from a layout
        // without BuildControls.
        ShowModalMessageBox(40, 40, m_editControl ? m_editControl->GetText() : "", 1);
        return 0;
    }
    if (messageId == kSampleFrameRadioState)
        return 0;
    return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
}

// This picture comes from OnXmlLoaded. BuildControls leaves it empty and uses a wallpaper control
// instead, so for a frame built in code this draws nothing.
void UISampleFrame::Draw()
{
    if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
}

int UISampleFrame::Process(float elapsed)
{
    // The loop runs over a copy of the list, because a child may add or remove windows while it is
    // processed, which would invalidate an iterator into the live list.
    const std::list<UIWindow*> children = GetChildren();
    for (UIWindow* child : children)
        child->Process(elapsed);
    return 1;
}

void UISampleFrame::OnMessageBoxReturn(UIWindow*, int messageId, int result)
{
    PrintConsole("UISampleFrame::OnMessageBoxReturn result=%d messageId=%d", result, messageId);
}

void UISampleFrame::OnXmlLoaded(TiXmlElement* root)
{
    UIXmlFrame::OnXmlLoaded(root);
    // The element name must stay the same as in WriteFrameXml, or a saved background is not found
    // again.
    LoadWallpaperXml(root, m_wallpaper, "UIXmlFrame", 0);
}

void UISampleFrame::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    SaveWallpaperXml(root, m_wallpaper, "UIXmlFrame");
}
