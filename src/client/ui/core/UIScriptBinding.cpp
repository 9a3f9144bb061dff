/*
 * Makes windows and the UI manager usable from Lua. Binding builds the class tables in the Lua
 * state, fills in the class's methods and stores a userdata box under a global name. A call from a
 * script then reaches MethodThunk, which checks the box's class tag, finds the window by its
 * handle and runs the matching UIScript function. Boxes and method blocks keep plain pointers to
 * class names, so those names have to come from the static tables here.
 */
#include "client/ui/core/UIScriptBinding.h"

#include "client/ui/UIChatHistory.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/UIAniButton.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/core/UIAniGage.h"
#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/ui/core/UIXmlFrame.h"
// Game slots, gauges and wallpaper toggles.
#include "client/ui/UIFieldView.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIIndexImageButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIScreenGage.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/UIWallpaperTiledToggle.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/ui/UIXmlAniIcon.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace
{
// Pairs a control type id with the Lua class its object is bound as. Several ids may share one
// class, as 6, 7 and 8 do.
struct SLuaClassOfType
{
    int id;
    const char* luaClass;
};

// Also a source of names for UIScriptStableName: a class listed here but not in kScriptClasses can
// still be bound, with no methods of its own.
constexpr SLuaClassOfType kLuaClassOfType[] = {
    {1, "UITextButton"},
    {2, "UIImageButton"},
    {3, "UIImageRadioButton"},
    {4, "UIAniButton"},
    {6, "UIEditControl"},
    {7, "UIEditControl"},
    {8, "UIEditControl"},
    {12, "UITabpage"},
    {13, "UIContainer"},
    {14, "UIListBox"},
    {17, "UICheckBox"},
    {18, "UIRadioButton"},
    {19, "UIComboBox"},
    {20, "UIGage"},
    {21, "UIAniGage"},
    {25, "UIStaticText"},
    {26, "UIStaticTextOptional"},
    {35, "UIStaticTextMultiline"},
    {36, "UIStaticTextMultilineOptional"},
    {38, "UIStaticTextClick"},
    {39, "UIChatHistory"},
    {40, "UIStaticTextMultilineNoScroll"},
    {41, "UIStaticTextMultilineNoScrollOptional"},
    {44, "UITalkBalloon"},
    {49, "UIItem"},
    {50, "UIIcon"},
    {53, "UIStaticToggleText"},
    {59, "UIFieldView"},
    {62, "UIWallpaperToggle"},
    {63, "UIWallpaperTiledToggle"},
    {66, "UIScreenGage"},
    {70, "UIRenderedTexturesView"},
    {71, "UIMiniMapView"},
    {72, "UIMiniMapArrow"},
    {75, "UIVertexGage"},
    {77, "UIIndexImageButton"},
    {81, "UIXmlAniIcon"},
    {92, "UIGuildListBoxItem"},
    {97, "UIStaticTextToolTip"},
};

// Control type ids whose controls are not bound, silently.
constexpr int kUnboundControlTypes[] = {5, 15, 22, 52, 69, 85};

// One method as scripts call it. The function gets the window already found, reads its arguments
// from the Lua stack and returns how many results it has pushed.
struct SUIScriptMethodEntry
{
    const char* name;
    UIScriptMethod method;
};

// Every window-less case ends in a Lua error, so a method never acts on a missing window.
template <typename T>
T* UIScriptCast(lua_State* state, UIWindow* window, const char* what)
{
    // luaL_error does not return, so callers can use the result without a null test. It also
    // leaves the calling function at once, so no code after a failed cast runs.
    T* typed = dynamic_cast<T*>(window);
    if (!typed)
        luaL_error(state, "the object is no %s", what);
    return typed;
}

// Works on any window, so there is no cast. The window is not null, because MethodThunk refuses
// the call when the handle finds none.
int UIScriptDoRefresh(lua_State*, UIWindow* window)
{
    window->DoRefresh();
    return 0;
}
// Stack index 1 is the object itself, so the script's first argument is at 2. The functions below
// follow the same pattern: read the arguments, cast the window, call the method.
int UIScriptSetDragMove(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIFrame>(state, window, "frame")->SetDragMove(flag);
    return 0;
}
int UIScriptIsDragMove(lua_State* state, UIWindow* window)
{
    LuaBinder::PushBool(state, UIScriptCast<UIFrame>(state, window, "frame")->IsDragMove() ? 1 : 0);
    return 1;
}
// Passes on a window only if it is its own root; for a child, null goes to the manager instead.
// The window may be gone after the call, so nothing may use it afterwards.
int UIScriptDeleteMe(lua_State*, UIWindow* window)
{
    if (UIManager::IsCreated())
        UIManager::Get()->DeleteWindow(window->GetRootWindow() == window ? window : nullptr);
    return 0;
}
int UIScriptGetMinimize(lua_State* state, UIWindow* window)
{
    LuaBinder::PushBool(state, UIScriptCast<UIGameFrame>(state, window, "game frame")->GetMinimize() ? 1 : 0);
    return 1;
}
int UIScriptSetMinimize(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIGameFrame>(state, window, "game frame")->SetMinimize(flag, 0);
    return 0;
}
int UIScriptSetPickCheckByAlpha(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIGameFrame>(state, window, "game frame")->SetPickCheckByAlpha(flag);
    return 0;
}
int UIScriptEnable(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIButton>(state, window, "button")->Enable(flag);
    return 0;
}
// Shared by the tables of UIStaticText, UIStaticTextClick and UIStaticToggleText; the cast to
// UIStaticText has to succeed for all of them.
int UIScriptStaticSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIStaticText>(state, window, "static text")->SetText(text);
    return 0;
}
int UIScriptOptionalSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIStaticTextOptional>(state, window, "rich static text")->SetText(text);
    return 0;
}
int UIScriptBalloonSetTalkStTime(lua_State* state, UIWindow* window)
{
    // The times are unsigned millisecond clocks (a script's "TimeGetTime"); the balloon keeps their bits.
    const uint32_t t = LuaBinder::ReadUnsigned(state, 2);
    UIScriptCast<UITalkBalloon>(state, window, "talk balloon")->SetTalkStartTime(static_cast<int32_t>(t));
    return 0;
}
int UIScriptBalloonGetTalkStTime(lua_State* state, UIWindow* window)
{
    // Turns the kept bits back into the unsigned clock: 3000000000 is held as -1294967296 and
    // comes out as 3000000000 again.
    LuaBinder::PushUnsigned(
        state, static_cast<uint32_t>(UIScriptCast<UITalkBalloon>(state, window, "talk balloon")->GetTalkStartTime()));
    return 1;
}
int UIScriptBalloonSetTalkEndTime(lua_State* state, UIWindow* window)
{
    const uint32_t t = LuaBinder::ReadUnsigned(state, 2);
    UIScriptCast<UITalkBalloon>(state, window, "talk balloon")->SetTalkEndTime(static_cast<int32_t>(t));
    return 0;
}
int UIScriptBalloonGetTalkEndTime(lua_State* state, UIWindow* window)
{
    LuaBinder::PushUnsigned(
        state, static_cast<uint32_t>(UIScriptCast<UITalkBalloon>(state, window, "talk balloon")->GetTalkEndTime()));
    return 1;
}
// The data index of a clickable or toggle text.
int UIScriptSetDataIndex(lua_State* state, UIWindow* window)
{
    const int32_t index = LuaBinder::ReadInt(state, 2);
    // The click text is tried with a plain cast that may fail, and the toggle text with
    // UIScriptCast, so the Lua error comes up only when the window is neither.
    if (auto* click = dynamic_cast<UIStaticTextClick*>(window))
        click->SetDataIndex(index);
    else
        UIScriptCast<UIStaticToggleText>(state, window, "toggle text")->SetDataIndex(index);
    return 0;
}
int UIScriptGetDataIndex(lua_State* state, UIWindow* window)
{
    if (auto* click = dynamic_cast<UIStaticTextClick*>(window))
        LuaBinder::PushInt(state, click->GetDataIndex());
    else
        LuaBinder::PushInt(state, UIScriptCast<UIStaticToggleText>(state, window, "toggle text")->GetDataIndex());
    return 1;
}
int UIScriptToggleSetSelect(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIStaticToggleText>(state, window, "toggle text")->SetSelect(flag);
    return 0;
}
int UIScriptChatSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIChatHistory>(state, window, "chat history")->SetText(text);
    return 0;
}
int UIScriptCheckSetCheck(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UICheckBox>(state, window, "check box")->SetCheck(flag);
    return 0;
}
// Gives the number 1 or 0, not a Lua boolean. In Lua 0 counts as true, so a script has to compare
// the result with a number.
int UIScriptCheckGetCheck(lua_State* state, UIWindow* window)
{
    LuaBinder::PushInt(state, UIScriptCast<UICheckBox>(state, window, "check box")->GetCheck() ? 1 : 0);
    return 1;
}
// Does the same as a click that checks the button: the parent is told, and setting true also
// unchecks the rest of the group.
int UIScriptRadioSetCheck(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIRadioButton>(state, window, "radio button")->SetCheck(flag);
    return 0;
}
int UIScriptListAddItem(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIListBox>(state, window, "list box")->AddItem(text);
    return 0;
}
int UIScriptListClearItem(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIListBox>(state, window, "list box")->ClearItem();
    return 0;
}
int UIScriptListGetCurItem(lua_State* state, UIWindow* window)
{
    LuaBinder::PushInt(state, UIScriptCast<UIListBox>(state, window, "list box")->GetCurItem());
    return 1;
}
int UIScriptMultilineSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIStaticTextMultiline>(state, window, "multi-line text")->SetText(text);
    return 0;
}
int UIScriptNoScrollSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIStaticTextMultilineNoScroll>(state, window, "multi-line text")->SetText(text);
    return 0;
}
// SetText is virtual, so a multi-line control bound as UIEditControl runs its own version and
// splits the text into lines.
int UIScriptEditSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIEditControl>(state, window, "edit control")->SetText(text);
    return 0;
}
int UIScriptEditGetText(lua_State* state, UIWindow* window)
{
    LuaBinder::PushString(state, UIScriptCast<UIEditControl>(state, window, "edit control")->GetText());
    return 1;
}
// One function for several tables: edit controls, icons and toggle texts each list it under the
// same name.
int UIScriptInvalidate(lua_State*, UIWindow* window)
{
    window->Invalidate();
    return 0;
}
int UIScriptAcquireFocus(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIEditControl>(state, window, "edit control")->AcquireFocus();
    return 0;
}
int UIScriptStateFocus(lua_State* state, UIWindow* window)
{
    LuaBinder::PushBool(state, UIScriptCast<UIEditControl>(state, window, "edit control")->StateFocus() ? 1 : 0);
    return 1;
}
int UIScriptHided(lua_State*, UIWindow* window)
{
    window->SetShow(false);
    return 0;
}
int UIScriptShowed(lua_State*, UIWindow* window)
{
    window->SetShow(true);
    return 0;
}
// A manager method: MethodThunk passes a null window to these, so the parameter stays unnamed and
// unused.
int UIScriptSetFocusEditNull(lua_State*, UIWindow*)
{
    // The manager is looked up at each call and not taken from the box, so a call with no manager
    // does nothing.
    if (UIManager::IsCreated())
        UIManager::Get()->SetFocusEdit(nullptr);
    return 0;
}
int UIScriptDragSuccess(lua_State*, UIWindow*)
{
    if (UIManager::IsCreated())
        UIManager::Get()->DragSuccess();
    return 0;
}

// Gauges.
int UIScriptGageSetGageImage(lua_State* state, UIWindow* window)
{
    // The three image names come in the order left, middle, right at stack places 2, 3 and 4.
    const char* left = LuaBinder::ReadString(state, 2);
    const char* middle = LuaBinder::ReadString(state, 3);
    const char* right = LuaBinder::ReadString(state, 4);
    UIScriptCast<UIGage>(state, window, "gauge")->SetGageImages(left, middle, right);
    return 0;
}
// Listed for both UIGage and UIAniGage, so the cast asks for the common UIGage.
int UIScriptGageSetPercent(lua_State* state, UIWindow* window)
{
    const float percent = LuaBinder::ReadFloat(state, 2);
    UIScriptCast<UIGage>(state, window, "gauge")->SetPercent(percent);
    return 0;
}
int UIScriptGageSetAni(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIAniGage>(state, window, "animated gauge")->SetAni(flag);
    return 0;
}
int UIScriptAniButtonSetAni(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIAniButton>(state, window, "animated button")->SetAni(flag);
    return 0;
}
int UIScriptMiniMapZoomIn(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIMiniMapView>(state, window, "mini-map view")->ZoomIn();
    return 0;
}
int UIScriptMiniMapZoomOut(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIMiniMapView>(state, window, "mini-map view")->ZoomOut();
    return 0;
}
int UIScriptMiniMapArrowMove(lua_State* state, UIWindow* window)
{
    const int32_t x = LuaBinder::ReadInt(state, 2);
    const int32_t y = LuaBinder::ReadInt(state, 3);
    UIScriptCast<UIMiniMapArrow>(state, window, "mini-map arrow")->Move(x, y);
    return 0;
}
int UIScriptRenderedViewSetCameraRot(lua_State* state, UIWindow* window)
{
    const float x = LuaBinder::ReadFloat(state, 2);
    const float y = LuaBinder::ReadFloat(state, 3);
    UIScriptCast<UIRenderedTexturesView>(state, window, "rendered-texture view")->SetCameraRot(x, y);
    return 0;
}
int UIScriptRenderedViewGetCameraRotX(lua_State* state, UIWindow* window)
{
    const float x = UIScriptCast<UIRenderedTexturesView>(state, window, "rendered-texture view")->GetCameraRotX();
    // Converting a float outside the int32_t range, or one that is not a number, is undefined in
    // C++, so such angles give 0. Others lose their fraction towards zero: 12.7 gives 12 and -12.7
    // gives -12.
    LuaBinder::PushInt(state, std::isfinite(x) && std::fabs(x) < 2.0e9f ? static_cast<int32_t>(x) : 0);
    return 1;
}
constexpr SUIScriptMethodEntry kRenderedViewMethods[] = {{"SetCameraRot", UIScriptRenderedViewSetCameraRot},
                                                         {"GetCameraRotX", UIScriptRenderedViewGetCameraRotX}};
constexpr SUIScriptMethodEntry kMiniMapViewMethods[] = {{"ZoomInMiniMap", UIScriptMiniMapZoomIn},
                                                        {"ZoomOutMiniMap", UIScriptMiniMapZoomOut}};
constexpr SUIScriptMethodEntry kMiniMapArrowMethods[] = {{"Move", UIScriptMiniMapArrowMove}};
constexpr SUIScriptMethodEntry kGageMethods[] = {{"SetGageImage", UIScriptGageSetGageImage},
                                                 {"SetPercent", UIScriptGageSetPercent}};
constexpr SUIScriptMethodEntry kAniGageMethods[] = {{"SetPercent", UIScriptGageSetPercent},
                                                    {"SetAni", UIScriptGageSetAni}};

// Game slots, gauges and wallpaper toggles.
int UIScriptVertexGageSetPercent(lua_State* state, UIWindow* window)
{
    const float percent = LuaBinder::ReadFloat(state, 2);
    UIScriptCast<UIVertexGage>(state, window, "vertex gauge")->SetPercent(percent);
    return 0;
}
// Despite its name, the screen gauge's SetWallpaperMode takes a number and sets the percentage,
// while the two wallpaper toggles read a boolean under the same method name.
int UIScriptScreenGageSetWallpaperMode(lua_State* state, UIWindow* window)
{
    const float percent = LuaBinder::ReadFloat(state, 2);
    UIScriptCast<UIScreenGage>(state, window, "screen gauge")->SetPercent(percent);
    return 0;
}
int UIScriptToggleSetWallpaperMode(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIWallpaperToggle>(state, window, "wallpaper toggle")->SetWallpaperMode(flag);
    return 0;
}
int UIScriptTiledToggleSetWallpaperMode(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIWallpaperTiledToggle>(state, window, "tiled wallpaper toggle")->SetWallpaperMode(flag);
    return 0;
}
int UIScriptItemResetItem(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIItem>(state, window, "item slot")->ResetItem();
    return 0;
}
// The argument is read as a bound object; the one bound object that carries an item record is
// an item slot, whose record is the one it designates. Any other object (or a slot whose window
// is gone) is refused before the slot changes.
int UIScriptItemSetItem(lua_State* state, UIWindow* window)
{
    LuaObjectBox* source = LuaBinder::ReadBox(state, 2);
    // The tag is compared by text and may be null, so null is tested first; strcmp must not get
    // it.
    const bool slotObject = source->m_classTag && std::strcmp(source->m_classTag, "UIItem") == 0;
    if (!slotObject)
        return luaL_error(state, "SetItem takes an item slot, not a %s object",
                          source->m_classTag ? source->m_classTag : "?");
    // The window is looked up through the handle, since the box may have outlived its window. The
    // cast also turns away a handle whose window is not an item slot.
    UIItem* from = dynamic_cast<UIItem*>(UIWindow::FromHandle(source->m_handle));
    if (!from)
        return luaL_error(state, "the item slot given to SetItem has no window");
    UIItem* slot = UIScriptCast<UIItem>(state, window, "item slot");
    // Setting a slot to its own item is left out and still counts as success.
    if (slot != from)
    {
        // The record is copied to a local first, so SetItem does not read from the source slot
        // while the target changes. The pointer is valid for this call only.
        const SItemData record = *from->GetItemData();
        slot->SetItem(&record);
    }
    return 0;
}
constexpr SUIScriptMethodEntry kVertexGageMethods[] = {{"SetPercent", UIScriptVertexGageSetPercent}};
constexpr SUIScriptMethodEntry kScreenGageMethods[] = {{"SetWallpaperMode", UIScriptScreenGageSetWallpaperMode}};
constexpr SUIScriptMethodEntry kWallpaperToggleMethods[] = {{"SetWallpaperMode", UIScriptToggleSetWallpaperMode}};
constexpr SUIScriptMethodEntry kTiledToggleMethods[] = {{"SetWallpaperMode", UIScriptTiledToggleSetWallpaperMode}};
// Taking an item needs another slot as argument; emptying a slot needs none.
constexpr SUIScriptMethodEntry kItemMethods[] = {{"SetItem", UIScriptItemSetItem},
                                                 {"ResetItem", UIScriptItemResetItem}};

// Icons.
int UIScriptIconSetText(lua_State* state, UIWindow* window)
{
    const char* text = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIIcon>(state, window, "icon")->SetText(text);
    return 0;
}
int UIScriptIconSetIconImage(lua_State* state, UIWindow* window)
{
    const char* name = LuaBinder::ReadString(state, 2);
    UIScriptCast<UIIcon>(state, window, "icon")->SetIconImage(name);
    return 0;
}
int UIScriptIconSetToggle(lua_State* state, UIWindow* window)
{
    const bool flag = LuaBinder::ReadBool(state, 2);
    UIScriptCast<UIIcon>(state, window, "icon")->SetToggle(flag);
    return 0;
}
int UIScriptAniIconStartAni(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIXmlAniIcon>(state, window, "animated icon")->StartAni();
    return 0;
}
int UIScriptAniIconStopAni(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIXmlAniIcon>(state, window, "animated icon")->StopAni();
    return 0;
}
// The argument is a number here, not a flag as in the SetAni methods of the gauge and the button.
int UIScriptAniIconSetLoof(lua_State* state, UIWindow* window)
{
    const int32_t loop = LuaBinder::ReadInt(state, 2);
    UIScriptCast<UIXmlAniIcon>(state, window, "animated icon")->SetLoof(loop);
    return 0;
}
int UIScriptAniIconPauseAni(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIXmlAniIcon>(state, window, "animated icon")->PauseAni();
    return 0;
}
int UIScriptAniIconResumeAni(lua_State* state, UIWindow* window)
{
    UIScriptCast<UIXmlAniIcon>(state, window, "animated icon")->ResumeAni();
    return 0;
}
int UIScriptIndexButtonGetIndex(lua_State* state, UIWindow* window)
{
    LuaBinder::PushInt(state, UIScriptCast<UIIndexImageButton>(state, window, "index button")->GetIndex());
    return 1;
}
// Column first and then the text, while SetText below takes row, column and text.
int UIScriptFieldViewSetFieldName(lua_State* state, UIWindow* window)
{
    const int32_t column = LuaBinder::ReadInt(state, 2);
    const char* text = LuaBinder::ReadString(state, 3);
    UIScriptCast<UIFieldView>(state, window, "field view")->SetFieldName(column, text);
    return 0;
}
int UIScriptFieldViewSetText(lua_State* state, UIWindow* window)
{
    const int32_t row = LuaBinder::ReadInt(state, 2);
    const int32_t column = LuaBinder::ReadInt(state, 3);
    const char* text = LuaBinder::ReadString(state, 4);
    UIScriptCast<UIFieldView>(state, window, "field view")->SetText(row, column, text);
    return 0;
}
int UIScriptFieldViewGetText(lua_State* state, UIWindow* window)
{
    const int32_t column = LuaBinder::ReadInt(state, 2);
    // The text is kept in a local string so that the pointer from c_str() holds until PushString
    // is done with it.
    const std::string text = UIScriptCast<UIFieldView>(state, window, "field view")->GetText(column);
    LuaBinder::PushString(state, text.c_str());
    return 1;
}
constexpr SUIScriptMethodEntry kFieldViewMethods[] = {{"SetFieldName", UIScriptFieldViewSetFieldName},
                                                      {"SetText", UIScriptFieldViewSetText},
                                                      {"GetText", UIScriptFieldViewGetText}};
constexpr SUIScriptMethodEntry kIndexButtonMethods[] = {{"GetIndex", UIScriptIndexButtonGetIndex}};
// SetText and Invalidate appear in other tables too. That causes no clash, because each class gets
// its own table and its own method block.
constexpr SUIScriptMethodEntry kIconMethods[] = {{"SetText", UIScriptIconSetText},
                                                 {"SetIconImage", UIScriptIconSetIconImage},
                                                 {"SetToggle", UIScriptIconSetToggle},
                                                 {"Invalidate", UIScriptInvalidate}};
constexpr SUIScriptMethodEntry kXmlAniIconMethods[] = {{"StartAni", UIScriptAniIconStartAni},
                                                       {"StopAni", UIScriptAniIconStopAni},
                                                       {"SetLoof", UIScriptAniIconSetLoof},
                                                       {"PauseAni", UIScriptAniIconPauseAni},
                                                       {"ResumeAni", UIScriptAniIconResumeAni}};

// Entries here run without a window, so a method added to this table must not use its window
// parameter.
constexpr SUIScriptMethodEntry kManagerMethods[] = {{"SetFocusEditNull", UIScriptSetFocusEditNull},
                                                    {"DragSuccess", UIScriptDragSuccess}};
constexpr SUIScriptMethodEntry kXmlFrameMethods[] = {{"DoRefresh", UIScriptDoRefresh},
                                                     {"SetDragMove", UIScriptSetDragMove},
                                                     {"IsDragMove", UIScriptIsDragMove},
                                                     {"DeleteMe", UIScriptDeleteMe}};
// Repeats the four entries of kXmlFrameMethods, because UIScriptBuildClass registers the list of
// the one class it is given. A method added to the plain frame has to be added here as well if
// game frames should have it.
constexpr SUIScriptMethodEntry kGameFrameMethods[] = {{"DoRefresh", UIScriptDoRefresh},
                                                      {"SetDragMove", UIScriptSetDragMove},
                                                      {"IsDragMove", UIScriptIsDragMove},
                                                      {"DeleteMe", UIScriptDeleteMe},
                                                      {"GetMinimize", UIScriptGetMinimize},
                                                      {"SetMinimize", UIScriptSetMinimize},
                                                      {"SetPickCheckByAlpha", UIScriptSetPickCheckByAlpha}};
constexpr SUIScriptMethodEntry kButtonMethods[] = {{"Enable", UIScriptEnable}};
constexpr SUIScriptMethodEntry kAniButtonMethods[] = {{"Enable", UIScriptEnable}, {"SetAni", UIScriptAniButtonSetAni}};
constexpr SUIScriptMethodEntry kStaticTextMethods[] = {{"SetText", UIScriptStaticSetText}};
constexpr SUIScriptMethodEntry kMultilineMethods[] = {{"SetText", UIScriptMultilineSetText}};
constexpr SUIScriptMethodEntry kNoScrollMethods[] = {{"SetText", UIScriptNoScrollSetText}};
constexpr SUIScriptMethodEntry kChatHistoryMethods[] = {{"SetText", UIScriptChatSetText}};
constexpr SUIScriptMethodEntry kOptionalTextMethods[] = {{"SetText", UIScriptOptionalSetText}};
// Both kinds of data index go through the same two functions, which find out for themselves
// whether the window is a click text or a toggle text.
constexpr SUIScriptMethodEntry kClickTextMethods[] = {
    {"SetText", UIScriptStaticSetText}, {"SetDataIndex", UIScriptSetDataIndex}, {"GetDataIndex", UIScriptGetDataIndex}};
constexpr SUIScriptMethodEntry kToggleTextMethods[] = {{"SetText", UIScriptStaticSetText},
                                                       {"SetDataIndex", UIScriptSetDataIndex},
                                                       {"GetDataIndex", UIScriptGetDataIndex},
                                                       {"SetSelect", UIScriptToggleSetSelect},
                                                       {"Invalidate", UIScriptInvalidate}};
constexpr SUIScriptMethodEntry kTalkBalloonMethods[] = {{"SetTalkStTime", UIScriptBalloonSetTalkStTime},
                                                        {"GetTalkStTime", UIScriptBalloonGetTalkStTime},
                                                        {"SetTalkEndTime", UIScriptBalloonSetTalkEndTime},
                                                        {"GetTalkEndTime", UIScriptBalloonGetTalkEndTime}};
constexpr SUIScriptMethodEntry kCheckBoxMethods[] = {{"SetCheck", UIScriptCheckSetCheck},
                                                     {"GetCheck", UIScriptCheckGetCheck}};
constexpr SUIScriptMethodEntry kRadioMethods[] = {{"SetCheck", UIScriptRadioSetCheck}};
constexpr SUIScriptMethodEntry kListBoxMethods[] = {
    {"AddItem", UIScriptListAddItem}, {"ClearItem", UIScriptListClearItem}, {"GetCurItem", UIScriptListGetCurItem}};
// Used for the control types 6, 7 and 8, which all map to UIEditControl.
constexpr SUIScriptMethodEntry kEditMethods[] = {{"SetText", UIScriptEditSetText},
                                                 {"GetText", UIScriptEditGetText},
                                                 {"Invalidate", UIScriptInvalidate},
                                                 {"AcquireFocus", UIScriptAcquireFocus},
                                                 {"StateFocus", UIScriptStateFocus}};
constexpr SUIScriptMethodEntry kContainerMethods[] = {{"Hided", UIScriptHided}, {"Showed", UIScriptShowed}};

// A Lua class name with its method list. The list is a pointer and a count, so arrays of different
// lengths fit into one table.
struct SUIScriptClass
{
    const char* luaClass;
    const SUIScriptMethodEntry* methods;
    size_t count;
};

// Takes the length from the array's type, so the count cannot drift from the list when a method is
// added.
template <size_t N>
constexpr SUIScriptClass UIScriptClassOf(const char* name, const SUIScriptMethodEntry (&methods)[N])
{
    return SUIScriptClass{name, methods, N};
}

// The classes whose windows exist here have their methods; the other Lua classes are bound
// with their own (empty) class tables.
const SUIScriptClass kScriptClasses[] = {
    UIScriptClassOf("UIManager", kManagerMethods),
    UIScriptClassOf("UIXmlFrame", kXmlFrameMethods),
    UIScriptClassOf("UIGameFrame", kGameFrameMethods),
    // Buttons.
    UIScriptClassOf("UITextButton", kButtonMethods),
    UIScriptClassOf("UIImageButton", kButtonMethods),
    UIScriptClassOf("UIAniButton", kAniButtonMethods),
    UIScriptClassOf("UIStaticText", kStaticTextMethods),
    UIScriptClassOf("UIStaticTextMultiline", kMultilineMethods),
    UIScriptClassOf("UIStaticTextMultilineNoScroll", kNoScrollMethods),
    UIScriptClassOf("UICheckBox", kCheckBoxMethods),
    UIScriptClassOf("UIRadioButton", kRadioMethods),
    UIScriptClassOf("UIListBox", kListBoxMethods),
    UIScriptClassOf("UIEditControl", kEditMethods),
    UIScriptClassOf("UIContainer", kContainerMethods),
    UIScriptClassOf("UIGage", kGageMethods),
    UIScriptClassOf("UIAniGage", kAniGageMethods),
    // Rich-text statics and the talk balloon.
    UIScriptClassOf("UIStaticTextOptional", kOptionalTextMethods),
    UIScriptClassOf("UIStaticTextToolTip", kOptionalTextMethods),
    UIScriptClassOf("UIStaticTextMultilineOptional", kMultilineMethods),
    UIScriptClassOf("UIStaticTextMultilineNoScrollOptional", kNoScrollMethods),
    UIScriptClassOf("UITalkBalloon", kTalkBalloonMethods),
    UIScriptClassOf("UIStaticTextClick", kClickTextMethods),
    UIScriptClassOf("UIStaticToggleText", kToggleTextMethods),
    UIScriptClassOf("UIChatHistory", kChatHistoryMethods),
    // Game slots, gauges and wallpaper toggles.
    UIScriptClassOf("UIVertexGage", kVertexGageMethods),
    UIScriptClassOf("UIScreenGage", kScreenGageMethods),
    UIScriptClassOf("UIWallpaperToggle", kWallpaperToggleMethods),
    UIScriptClassOf("UIWallpaperTiledToggle", kTiledToggleMethods),
    UIScriptClassOf("UIItem", kItemMethods),
    UIScriptClassOf("UIIcon", kIconMethods),
    UIScriptClassOf("UIIndexImageButton", kIndexButtonMethods),
    UIScriptClassOf("UIXmlAniIcon", kXmlAniIconMethods),
    // The mini-map.
    UIScriptClassOf("UIMiniMapView", kMiniMapViewMethods),
    UIScriptClassOf("UIMiniMapArrow", kMiniMapArrowMethods),
    UIScriptClassOf("UIRenderedTexturesView", kRenderedViewMethods),
    // The sortable table.
    UIScriptClassOf("UIFieldView", kFieldViewMethods),
};

// The name a class tag points at for its whole life (box tags are compared by text).
const char* UIScriptStableName(const char* luaClass)
{
    // Swaps a name that may belong to the caller or to Lua for the equal literal in the static
    // tables. "UITabpage", for one, is found in the second loop; a name in neither table gives
    // null, and BindWindowObject then binds nothing.
    for (const SUIScriptClass& c : kScriptClasses)
        if (std::strcmp(c.luaClass, luaClass) == 0)
            return c.luaClass;
    for (const SLuaClassOfType& c : kLuaClassOfType)
        if (std::strcmp(c.luaClass, luaClass) == 0)
            return c.luaClass;
    return nullptr;
}

// Expects the target table on top of the stack and leaves it there. After the key and the function
// are pushed the table is at -3, and lua_rawset takes both off again.
void UIScriptRawSetFunction(lua_State* state, const char* key, lua_CFunction function)
{
    lua_pushstring(state, key);
    lua_pushcfunction(state, function);
    lua_rawset(state, -3);
}

// Runs the class's binding steps: the tables, the parent, the constructor and the methods.
void UIScriptBuildClass(lua_State* state, const char* luaClass)
{
    // The base table has to exist before SetClassParent, which reads it from the globals. Each run
    // makes new tables and replaces the globals, while a box made earlier keeps the table it was
    // given as metatable.
    LuaBinder::RegisterClass(state, "LuaClassBase");
    LuaBinder::RegisterClass(state, luaClass);
    LuaBinder::SetClassParent(state, luaClass);
    LuaBinder::SetClassConstructor(state, luaClass);
    // A class without an entry in kScriptClasses passes through this loop with nothing registered
    // and keeps a table without methods.
    for (const SUIScriptClass& c : kScriptClasses)
        if (std::strcmp(c.luaClass, luaClass) == 0)
            for (size_t i = 0; i < c.count; ++i)
                LuaBinder::RegisterMethod(state, c.luaClass, c.methods[i].name, c.methods[i].method);
}
} // namespace

// For an object made by a script: this box owns the UILuaObject, unlike the plain box of
// PushObject, which is given a pointer to something that lives elsewhere.
LuaOwnedObjectBox::LuaOwnedObjectBox(UILuaObject* object)
{
    m_pObject = object;
}

LuaOwnedObjectBox::~LuaOwnedObjectBox()
{
    // The pointer is cast back first, because the box keeps it without its type.
    delete static_cast<UILuaObject*>(m_pObject);
}

namespace LuaBinder
{
// Makes the class table and stores it as a global. The same table serves as the metatable of the
// class's boxes, which is why the index, newindex and collect functions are put into it.
void RegisterClass(lua_State* state, const char* name)
{
    if (!state || !name)
        return;
    lua_pushstring(state, name);
    lua_newtable(state);
    // ConstructObject reads this name back to find the tag for a new object.
    lua_pushstring(state, "__name");
    lua_pushstring(state, name);
    lua_rawset(state, -3);
    UIScriptRawSetFunction(state, "__index", ClassIndex);
    UIScriptRawSetFunction(state, "__newindex", ClassNewIndex);
    UIScriptRawSetFunction(state, "__gc", CollectObject);
    RegisterClassTable(state, -1);
    // Takes the name pushed at the start and the table as key and value, so nothing between may
    // leave an extra value on the stack.
    lua_settable(state, LUA_GLOBALSINDEX);
}

// Puts the LuaClassBase table into the class under "__parent". If the class has no table yet
// nothing is set, and the pop removes what PushGlobal left in either case.
void SetClassParent(lua_State* state, const char* luaClass)
{
    PushGlobal(state, luaClass);
    if (lua_istable(state, -1))
    {
        lua_pushstring(state, "__parent");
        PushGlobal(state, "LuaClassBase");
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
}

// Gives the class table a metatable of its own with a "__call" entry. Writing UIItem() in a script
// then runs ConstructObject with the UIItem table as first argument.
void SetClassConstructor(lua_State* state, const char* luaClass)
{
    PushGlobal(state, luaClass);
    if (lua_istable(state, -1))
    {
        lua_newtable(state);
        UIScriptRawSetFunction(state, "__call", ConstructObject);
        lua_setmetatable(state, -2);
    }
    lua_pop(state, 1);
}

// Stores a closure under the method name, with the function and the class name in a userdata block
// as its upvalue. Lua owns the block and keeps it as long as the closure. A missing class table,
// name or function leaves the class as it was.
void RegisterMethod(lua_State* state, const char* luaClass, const char* methodName, UIScriptMethod method)
{
    PushGlobal(state, luaClass);
    if (lua_istable(state, -1) && methodName && method)
    {
        lua_pushstring(state, methodName);
        auto* block = static_cast<UIScriptMethodBlock*>(lua_newuserdata(state, sizeof(UIScriptMethodBlock)));
        block->method = method;
        // The pointer is kept, not the text, so the name has to outlive the closure.
        block->luaClass = luaClass;
        // Takes the block off the stack and leaves the closure, so the method name is below it and
        // the class table at -3, as lua_rawset needs.
        PushMethodThunk(state);
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
}

// Expects the method block on top of the stack, where it becomes the closure's first upvalue.
// GetBoundMethod reads that same place.
void PushMethodThunk(lua_State* state)
{
    lua_pushcclosure(state, MethodThunk, 1);
}

// Has a meaning only while a closure from PushMethodThunk is running, since upvalue indices refer
// to the running function. An upvalue that is no userdata gives null.
const UIScriptMethodBlock* GetBoundMethod(lua_State* state)
{
    return static_cast<const UIScriptMethodBlock*>(lua_touserdata(state, lua_upvalueindex(1)));
}

// The one C function behind all registered methods. The class has to match exactly: a UIItem
// method called on a UIIcon object ends in an error that names both classes, even if the window
// could be cast.
int MethodThunk(lua_State* state)
{
    const UIScriptMethodBlock* block = GetBoundMethod(state);
    LuaObjectBox* box = ReadBox(state, 1);
    if (!block || !box->m_classTag || std::strcmp(box->m_classTag, block->luaClass) != 0)
        return luaL_error(state, "%s method called on a %s object", block ? block->luaClass : "?",
                          box->m_classTag ? box->m_classTag : "?");
    UIWindow* window = nullptr;
    // The manager is no window and its box has handle 0, so the lookup is left out and the method
    // gets null.
    if (std::strcmp(block->luaClass, "UIManager") != 0)
    {
        // Looked up anew at each call. A script may keep the object after its window is deleted;
        // the handle then finds nothing, and the call ends in a Lua error instead of using an old
        // pointer.
        window = UIWindow::FromHandle(box->m_handle);
        if (!window)
            return luaL_error(state, "the window of this %s object is gone", block->luaClass);
    }
    return block->method(state, window);
}

// Pushes exactly one value: nil when there is neither object nor handle, otherwise a box. A handle
// alone is enough, because methods find the window through it.
void PushObject(lua_State* state, const char* luaClass, void* object, uint64_t handle)
{
    if (!object && !handle)
    {
        lua_pushnil(state);
        return;
    }
    // The box is built inside memory that Lua owns and frees, so its destructor has to be run by
    // CollectObject and the memory must not be deleted.
    auto* box = new (lua_newuserdata(state, sizeof(LuaObjectBox))) LuaObjectBox;
    box->m_pObject = object;
    // Just the pointer is stored, so luaClass must last as long as the box. The binding functions
    // below pass names from the static tables or a literal.
    box->m_classTag = luaClass;
    box->m_handle = handle;
    PushGlobal(state, luaClass);
    // Without a class table the box stays on the stack with no metatable, and the value PushGlobal
    // left is removed.
    if (lua_istable(state, -1))
        lua_setmetatable(state, -2);
    else
        lua_pop(state, 1);
}

// With no object and no handle the value is nil, which removes a global of that name left by an
// earlier binding.
void SetGlobalObject(lua_State* state, const char* globalName, const char* luaClass, void* object, uint64_t handle)
{
    lua_pushstring(state, globalName);
    PushObject(state, luaClass, object, handle);
    lua_settable(state, LUA_GLOBALSINDEX);
}

// Calling a class table makes an object of the class without a window; the box owns it.
int ConstructObject(lua_State* state)
{
    // Through "__call" the first argument is the class table itself. Called with anything else,
    // the function gives no result.
    if (!lua_istable(state, 1))
        return 0;
    lua_pushstring(state, "__name");
    lua_rawget(state, 1);
    // The name on the stack belongs to Lua and may be collected after the pop, so the tag is taken
    // from the static tables. An unknown name leaves the tag null, and MethodThunk refuses such an
    // object.
    const char* tag = lua_isstring(state, -1) ? UIScriptStableName(lua_tostring(state, -1)) : nullptr;
    lua_pop(state, 1);
    // The userdata is made first: a failed allocation raises before the object exists.
    void* block = lua_newuserdata(state, sizeof(LuaOwnedObjectBox));
    auto* box = new (block) LuaOwnedObjectBox(new UILuaObject(nullptr));
    box->m_classTag = tag;
    // The class table that was called becomes the metatable, not the one now stored under the
    // global name, so the object fits its class even if the global has been replaced since.
    lua_pushvalue(state, 1);
    lua_setmetatable(state, -2);
    return 1;
}

// Runs the box's destructor when Lua collects it; Lua frees the memory. The size is compared
// before the magic is read, so a smaller block is not read past its end. A box type derived from
// LuaObjectBox has to keep the same size, or it is passed over here.
int CollectObject(lua_State* state)
{
    if (lua_isuserdata(state, 1) && !lua_islightuserdata(state, 1) && lua_objlen(state, 1) == sizeof(LuaObjectBox))
    {
        auto* box = static_cast<LuaObjectBox*>(lua_touserdata(state, 1));
        if (box->m_magic == LuaObjectBox::ms_magic)
            box->~LuaObjectBox();
    }
    return 0;
}
} // namespace LuaBinder

// Has three outcomes. Id 17 gives "UICheckBox" with known true; id 5 gives null with known true, a
// control left unbound on purpose; an id in neither table, such as 100, gives null with known
// false, so the caller can tell it from the second case.
const char* GetLuaClassOfControlType(int controlTypeId, bool& known)
{
    for (const SLuaClassOfType& c : kLuaClassOfType)
        if (c.id == controlTypeId)
        {
            known = true;
            return c.luaClass;
        }
    known = false;
    for (int id : kUnboundControlTypes)
        if (id == controlTypeId)
            known = true;
    return nullptr;
}

// Binds a window under a global name. A null state, name or class, or a class in neither table,
// changes nothing. A null window still builds the class tables and then sets the global to nil.
void BindWindowObject(lua_State* state, const char* globalName, const char* luaClass, UIWindow* window)
{
    const char* stable = luaClass ? UIScriptStableName(luaClass) : nullptr;
    if (!state || !globalName || !stable)
        return;
    // The tables come first: PushObject looks up the class table by its global name to make it the
    // box's metatable.
    UIScriptBuildClass(state, stable);
    // The handle is what later calls go by. PeekLuaObject may give null without harm to the
    // binding, because a handle other than 0 still gets a box.
    LuaBinder::SetGlobalObject(state, globalName, stable, window ? window->PeekLuaObject() : nullptr,
                               window ? window->GetHandle() : 0);
}

// Binds the manager by pointer with handle 0, so the pointer alone decides between a box and nil.
// If the manager does not exist yet, the global becomes nil and the binding has to be made again
// once it does.
void BindManagerObject(lua_State* state, const char* globalName)
{
    if (!state || !globalName)
        return;
    UIScriptBuildClass(state, "UIManager");
    LuaBinder::SetGlobalObject(state, globalName, "UIManager", UIManager::IsCreated() ? UIManager::Get() : nullptr, 0);
}
