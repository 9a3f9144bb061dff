/*
 * Maps class names to numeric ids and ids to new objects. A name goes to GetControlTypeId, which
 * searches a sorted copy of the table, and the id it returns goes to CreateControlByTypeId, whose
 * switch picks the class. Table and switch are separate lists, so an id has to stand for the same
 * class in both. Frames have a numbering of their own in CreateFrameByTypeId, without a name
 * table. The objects are only constructed here: calling Create and looking after the returned raw
 * pointer are left to the caller.
 */
#include "client/ui/core/UIControlFactory.h"

#include "client/ui/UIChatHistory.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextLineFocus.h"
#include "client/ui/UIImeCandidateListBox.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticTextResize.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UIStaticTextToolTip.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UIAniGage.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UICharacterLabelSet.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIComboBoxListItem.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIListBoxItem.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMenuItem.h"
#include "client/ui/core/UIMenuItemSeperator.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIScrollbarButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UITab.h"
#include "client/ui/core/UITabpage.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIMultiLineEditor.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/ui/UIHtmlView.h"
// Game slots, gauges and wallpaper toggles.
#include "client/ui/UIComboBoxButton.h"
#include "client/ui/UIComboBoxEx.h"
#include "client/ui/UIComboBoxListEx.h"
#include "client/ui/UIComboBoxListItemEx.h"
#include "client/ui/UIFlashIcon.h"
#include "client/ui/UIGrid.h"
#include "client/ui/UIGuildListBox.h"
#include "client/ui/UIGuildListBoxItem.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIImageToggleButton.h"
#include "client/ui/UIIndexImageButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIItemListBox.h"
#include "client/ui/UIListBoxItemImageItem.h"
#include "client/ui/UIListBoxSkillItem.h"
#include "client/ui/UILootingListBox.h"
#include "client/ui/UILootingListBoxItem.h"
#include "client/ui/UIMenuItemEnable.h"
#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/UIScreenGage.h"
#include "client/ui/UISelectBox.h"
#include "client/ui/UISelectBoxItem.h"
#include "client/ui/UISingleLineEditControlSupportedTag.h"
#include "client/ui/UISkillListBoxItem.h"
#include "client/ui/UISkillListBox.h"
#include "client/ui/UISubmenu.h"
#include "client/ui/UISpriteImageButton.h"
#include "client/ui/UIUpdateFrameControl.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/UIWallpaperTiledToggle.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/UIDrag.h"
#include "client/ui/UIFieldView.h"
#include "client/ui/UIXmlEditTool.h"
#include "client/ui/UIClickBoardControl.h"
#include "client/ui/UIDescription.h"
#include "client/ui/UIQuestProcess.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/UITreeView.h"

// A control made here may own layout elements (the buff icon set's templates), which its
// construction destroys when a later member throws: the element type is complete here.
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
// One row of the name table. It holds just a pointer and a number, so copying rows into the sorted
// vector is cheap, and the copied pointers stay valid because they refer to string literals.
struct SControlTypePair
{
    // Compared with strcmp, so spelling and case have to match exactly: "uitab" does not find
    // "UITab".
    const char* name;
    // The case label in CreateControlByTypeId, not a position in the table: 41 stands before 38,
    // and 28, 32 to 34, 42, 45 and 46 do not occur. No row may use 0, which GetControlTypeId
    // returns for a name it does not find.
    int id;
};

// In the table's own order (not sorted by id or name).
constexpr SControlTypePair kControlTypes[] = {
    {"UITextButton", 1},
    {"UIImageButton", 2},
    {"UIImageRadioButton", 3},
    {"UIAniButton", 4},
    {"UIWallpaper", 5},
    {"UISingleLineEditControl", 6},
    {"UIMultiLineEditControl", 8},
    {"UIMultiLineEditor", 9},
    {"UIScrollbar", 10},
    {"UITab", 11},
    {"UITabpage", 12},
    {"UIContainer", 13},
    {"UIListBox", 14},
    {"UIItemListBox", 15},
    {"UISkillListBox", 16},
    {"UICheckBox", 17},
    {"UIRadioButton", 18},
    {"UIComboBox", 19},
    {"UIGage", 20},
    {"UIAniGage", 21},
    {"UISlider", 22},
    {"UIMenuItem", 23},
    {"UIMenuItemSeperator", 24},
    {"UIStaticText", 25},
    {"UIStaticTextOptional", 26},
    {"UIScrollbarButton", 27},
    {"UIListBoxItem", 29},
    {"UIListBoxSkillItem", 30},
    {"UIComboBoxListItem", 31},
    {"UIStaticTextMultiline", 35},
    {"UIStaticTextMultilineOptional", 36},
    {"UIStaticTextMultilineOptionalDynamicSize", 37},
    {"UIStaticTextMultilineNoScroll", 40},
    {"UIStaticTextMultilineNoScrollOptional", 41},
    {"UIStaticTextClick", 38},
    {"UIChatHistory", 39},
    {"UIWallpaperTiled", 43},
    {"UITalkBalloon", 44},
    {"UIListBoxItemImageItem", 47},
    {"UISkillListBoxItem", 48},
    {"UIItem", 49},
    {"UIIcon", 50},
    {"UIDrag", 51},
    {"UIImageToggleButton", 52},
    {"UIStaticToggleText", 53},
    {"UITreeView", 54},
    {"UITreeViewItem", 55},
    {"UITreeControl", 56},
    {"UITreeControlItem", 57},
    {"UIDescription", 58},
    {"UIFieldView", 59},
    {"UIResizeButton", 60},
    {"UIStaticTextResize", 61},
    {"UIWallpaperToggle", 62},
    {"UIWallpaperTiledToggle", 63},
    {"UISelectBox", 64},
    {"UISelectBoxItem", 65},
    {"UIScreenGage", 66},
    {"UIGrid", 67},
    {"UIMenuItemEnable", 68},
    {"UISpriteImageButton", 69},
    {"UIRenderedTexturesView", 70},
    {"UIMiniMapView", 71},
    {"UIMiniMapArrow", 72},
    {"UIFlashIcon", 73},
    {"UIUpdateFrameControl", 74},
    {"UIVertexGage", 75},
    {"UIQuestProcess", 76},
    {"UIIndexImageButton", 77},
    {"UIStaticTextLineFocus", 78},
    {"UIImeCandidateListBox", 79},
    {"UIImeCandidateListBoxItem", 80},
    {"UIXmlAniIcon", 81},
    {"UIAlphaAniIcon", 82},
    {"UIBufIconSet", 83},
    {"UIClickBoardControl", 84},
    {"UIComboBoxButton", 87},
    {"UIComboBoxEx", 85},
    {"UIComboBoxListItemEx", 86},
    {"UIControlSet", 88},
    {"UICharacterLabel", 89},
    {"UICharacterLabelSet", 90},
    {"UIGuildListBox", 91},
    {"UIGuildListBoxItem", 92},
    {"UIHtmlView", 93},
    {"UIPixelScrollPage", 94},
    {"UILootingListBox", 95},
    {"UILootingListBoxItem", 96},
    {"UISingleLineEditControlSupportedTag", 7},
    {"UIStaticTextToolTip", 97},
};

// Gives the rows in strcmp order for the binary search in GetControlTypeId. The reference is to a
// static, so it stays valid between calls and nothing is copied per lookup.
const std::vector<SControlTypePair>& ControlTypesByName()
{
    // Built once, on the first call. C++ guards the initialisation of a local static against
    // concurrent first calls, and the vector is const afterwards, so lookups need no lock.
    static const std::vector<SControlTypePair> sorted = [] {
        // kControlTypes is constexpr and cannot be sorted in place, hence the copy. A new row may
        // therefore go anywhere in the table.
        std::vector<SControlTypePair> v(std::begin(kControlTypes), std::end(kControlTypes));
        // This order and the comparison in GetControlTypeId have to agree: changing one alone, for
        // example to ignore case, would make the binary search miss names that are present. With
        // strcmp a name comes before its own extensions, so "UITab" stands ahead of "UITabpage".
        std::sort(v.begin(), v.end(),
                  [](const SControlTypePair& a, const SControlTypePair& b) { return std::strcmp(a.name, b.name) < 0; });
        return v;
    }();
    return sorted;
}
} // namespace

// Finds the name by binary search and returns its id, 11 for "UITab", or 0 when the name is null
// or not in the table.
int GetControlTypeId(const char* className)
{
    // strcmp needs a real string, so null is answered before the search.
    if (!className)
        return 0;
    const auto& sorted = ControlTypesByName();
    // Finds the first row whose name is not less than className, which need not be a match. The
    // lambda takes the row first and the key second, the order in which lower_bound passes them.
    auto found =
        std::lower_bound(sorted.begin(), sorted.end(), className,
                         [](const SControlTypePair& p, const char* key) { return std::strcmp(p.name, key) < 0; });
    // The end is tested first because it must not be dereferenced: "UIZ" sorts after the last
    // name, "UIXmlAniIcon", and stops there. "UITabp" stops at "UITabpage" instead, fails the
    // equality test and also gives 0.
    return found != sorted.end() && std::strcmp(found->name, className) == 0 ? found->id : 0;
}

// Makes the control for an id from the table, or returns null. A new control type needs a table
// row, a case here and the include of its header; with the row alone, its name resolves to an id
// that makes nothing.
UIControl* CreateControlByTypeId(int controlTypeId)
{
    switch (controlTypeId)
    {
    // Buttons, texts, lists, menus and tabs.
    case 1: return new UITextButton;
    case 2: return new UIImageButton;
    case 4: return new UIAniButton;
    case 10: return new UIScrollbar;
    case 11: return new UITab;
    case 12: return new UITabpage;
    case 14: return new UIListBox;
    case 17: return new UICheckBox;
    case 18: return new UIRadioButton;
    case 19: return new UIComboBox;
    case 23: return new UIMenuItem;
    case 24: return new UIMenuItemSeperator;
    case 25: return new UIStaticText;
    case 27: return new UIScrollbarButton;
    case 29: return new UIListBoxItem;
    case 31: return new UIComboBoxListItem;
    case 35: return new UIStaticTextMultiline;
    case 40: return new UIStaticTextMultilineNoScroll;
    // Cases are grouped by kind, not by number, and their order has no effect. A repeated label
    // does not compile, but a forgotten one shows only at run time, through the default.
    case 6: return new UISingleLineEditControl;
    case 8: return new UIMultiLineEditControl;
    case 9: return new UIMultiLineEditor;
    case 13: return new UIContainer;
    // Pictures, gauges, the slider, the pulsing icon and the buff set.
    case 5: return new UIWallpaper;
    case 43: return new UIWallpaperTiled;
    case 20: return new UIGage;
    case 21: return new UIAniGage;
    case 22: return new UISlider;
    case 82: return new UIAlphaAniIcon;
    case 83: return new UIBufIconSet;
    // The character label; the control set itself is abstract.
    case 89: return new UICharacterLabel;
    // The web page view.
    case 93: return new UIHtmlView;
    // Rich-text statics and the talk balloon.
    case 26: return new UIStaticTextOptional;
    case 97: return new UIStaticTextToolTip;
    case 36: return new UIStaticTextMultilineOptional;
    case 41: return new UIStaticTextMultilineNoScrollOptional;
    case 37: return new UIStaticTextMultilineOptionalDynamicSize;
    case 44: return new UITalkBalloon;
    // Clickable, toggle and resizing statics.
    case 38: return new UIStaticTextClick;
    case 53: return new UIStaticToggleText;
    case 61: return new UIStaticTextResize;
    case 78: return new UIStaticTextLineFocus;
    // The input method's candidate list and its rows.
    case 79: return new UIImeCandidateListBox;
    case 80: return new UIImeCandidateListBoxItem;
    // The chat history.
    case 39: return new UIChatHistory;
    case 7: return new UISingleLineEditControlSupportedTag;
    // Game slots, gauges and wallpaper toggles.
    case 15: return new UIItemListBox;
    case 49: return new UIItem;
    case 62: return new UIWallpaperToggle;
    case 63: return new UIWallpaperTiledToggle;
    case 66: return new UIScreenGage;
    case 74: return new UIUpdateFrameControl;
    case 75: return new UIVertexGage;
    case 50: return new UIIcon;
    case 73: return new UIFlashIcon;
    case 81: return new UIXmlAniIcon;
    case 3: return new UIImageRadioButton;
    case 52: return new UIImageToggleButton;
    case 60: return new UIResizeButton;
    case 69: return new UISpriteImageButton;
    case 77: return new UIIndexImageButton;
    case 91: return new UIGuildListBox;
    case 92: return new UIGuildListBoxItem;
    case 16: return new UISkillListBox;
    case 30: return new UIListBoxSkillItem;
    case 95: return new UILootingListBox;
    case 96: return new UILootingListBoxItem;
    case 64: return new UISelectBox;
    case 65: return new UISelectBoxItem;
    case 67: return new UIGrid;
    case 94: return new UIPixelScrollPage;
    case 47: return new UIListBoxItemImageItem;
    case 48: return new UISkillListBoxItem;
    case 68: return new UIMenuItemEnable;
    case 85: return new UIComboBoxEx;
    case 86: return new UIComboBoxListItemEx;
    case 87: return new UIComboBoxButton;
    // Trees.
    case 54: return new UITreeView;
    case 55: return new UITreeViewItem;
    case 56: return new UITreeControl;
    case 57: return new UITreeControlItem;
    // The mini-map and its arrows.
    case 71: return new UIMiniMapView;
    case 72: return new UIMiniMapArrow;
    // The rendered-texture view.
    case 70: return new UIRenderedTexturesView;
    // The quest-progress bubble.
    case 76: return new UIQuestProcess;
    // The character label set.
    case 90: return new UICharacterLabelSet;
    // The item description panel.
    case 58: return new UIDescription;
    // The sortable table with resizable columns.
    case 59: return new UIFieldView;
    // The click board's picture.
    case 84: return new UIClickBoardControl;
    // The resize grip.
    case 51: return new UIDrag;
    // Reached with 0, the answer for an unknown name, with gaps such as 28, and with 88, which has
    // a table row for UIControlSet but no case. The console gets a line that does not tell which
    // id it was, and the caller has to test for null before calling Create.
    default: PrintConsole("CONTROL_TYPE_UNKNOWN"); return nullptr;
    }
}

// Frame numbers are unrelated to control ids: 1 makes a UIXmlEditTool here but a UITextButton in
// CreateControlByTypeId. An id from GetControlTypeId therefore must not be passed in.
UIFrame* CreateFrameByTypeId(int frameType)
{
    switch (frameType)
    {
    case 1: return new UIXmlEditTool;
    case 3: return new UIMenu;
    case 5: return new UIComboBoxList;
    // 8 and 9 make the same class, and the number is not handed to the new object; a caller that
    // treats the two differently has to keep it.
    case 8:
    case 9: return new UIMessageBox;
    case 110: return new UIComboBoxListEx;
    case 106: return new UISubmenu;
    // Any other number, 0 and negatives included, makes a plain game frame. Unlike
    // CreateControlByTypeId, this function neither returns null nor prints, so a mistyped number
    // shows up only as the wrong kind of frame.
    default: return new UIGameFrame;
    }
}
