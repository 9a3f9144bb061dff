// The option windows' script functions.
#include "client/script/LuaGlueOptions.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/render/Renderer.h"
#include "client/script/LuaGlueMissing.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueWindows.h"
#include "client/sound/BgmPlayer.h"
#include "client/sound/SoundHelperEx.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Ids handed to ShowMessageBoxById: the first by MakeQuitMessageBox, the second by ChangedSystem
// after the graphics options were applied.
constexpr int32_t kOptionsQuitBox = 6;
constexpr int32_t kOptionsAppliedBox = 7;
constexpr int32_t kOptionsLobbyMessage = 216;
constexpr int32_t kOptionsLobbyPacket = 110;
// Modes narrower than this are never offered.
constexpr int32_t kOptionsMinWidth = 1024;

// Shared between the init functions, which fill the lists, and the select functions, which turn a
// combo position back into a mode index or multisample type. A list and its combo box must be
// filled in the same steps, or a pick would store the value of another item.
struct SOptionsState
{
    // Combo item -> index in the display-mode list, and combo item -> multisample type.
    std::vector<int32_t> resolutionRemapIndex;
    std::vector<int32_t> multiSampleDeque;
    // Not owned: whoever sets it keeps the object alive until another pointer or null is set. Null
    // means that the renderer and the application window are asked.
    const LuaGlue::SOptionsDisplay* display = nullptr;
};

SOptionsState& Options()
{
    // Built on first use and kept until the program ends, so references handed out by the
    // accessors below stay valid while the contents change.
    static SOptionsState state;
    return state;
}

// Null until the UI manager exists. Callers test for it, so the script functions can run without a
// UI and just leave out the window work.
UIManager* OptionsUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

CRenderer* OptionsRenderer()
{
    CGameApp* app = CGameApp::Get();
    return app ? app->GetRenderer() : nullptr;
}

int32_t OptionsModeCount()
{
    // The substitute display is asked first, so the menu works without a renderer. With neither of
    // them the count is 0 and no mode is offered.
    if (const LuaGlue::SOptionsDisplay* display = Options().display)
        return static_cast<int32_t>(display->modes.size());
    CRenderer* renderer = OptionsRenderer();
    return renderer ? renderer->GetDisplayModeCount() : 0;
}

// Only the first half of the renderer's list is offered: the modes of its first bit depth.
int32_t OptionsOfferedCount()
{
    // Whole-number division: 10 modes offer the indices 0 to 4, and 7 modes offer 0 to 2. The
    // first half of the list must therefore hold one complete set of sizes.
    return OptionsModeCount() / 2;
}

// The size of a mode; 0 x 0 for an index outside the list.
void OptionsMode(int32_t index, int32_t& width, int32_t& height)
{
    // Cleared first, so a caller without a renderer reads 0 x 0. That width is below
    // kOptionsMinWidth, so such a mode is neither listed nor stored.
    width = 0;
    height = 0;
    if (const LuaGlue::SOptionsDisplay* display = Options().display)
    {
        if (index >= 0 && index < static_cast<int32_t>(display->modes.size()))
        {
            width = display->modes[size_t(index)].first;
            height = display->modes[size_t(index)].second;
        }
        // With a substitute display the renderer isn't asked, even for an index outside the list.
        return;
    }
    if (CRenderer* renderer = OptionsRenderer())
        renderer->GetDisplayMode(index, width, height);
}

void OptionsWindowSize(int32_t& width, int32_t& height)
{
    // The size stays 0 x 0 when there is neither a substitute display nor an application.
    width = 0;
    height = 0;
    if (const LuaGlue::SOptionsDisplay* display = Options().display)
    {
        width = display->windowWidth;
        height = display->windowHeight;
    }
    else if (CGameApp* app = CGameApp::Get())
    {
        width = app->GetWidth();
        height = app->GetHeight();
    }
}

std::vector<int32_t> OptionsMultiSampleTypes(bool windowed)
{
    // The substitute list is the same for windowed and full screen; the flag matters just to the
    // renderer.
    if (const LuaGlue::SOptionsDisplay* display = Options().display)
        return display->multiSampleTypes;
    std::vector<int32_t> types;
    if (CRenderer* renderer = OptionsRenderer())
        renderer->GetMultiSampleTypes(types, windowed);
    return types;
}

// The index of the running window's size among the offered modes, -1 when it is none of them.
int32_t OptionsWindowModeIndex()
{
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    OptionsWindowSize(windowWidth, windowHeight);
    const int32_t n = OptionsOfferedCount();
    // The first match wins, so a size that is listed more than once gives its lowest index.
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t width = 0;
        int32_t height = 0;
        OptionsMode(i, width, height);
        if (width == windowWidth && height == windowHeight)
            return i;
    }
    return -1;
}

// A copy of the chosen record with the change, stored (the applied record takes its grass and
// post-effect flags).
void OptionsStore(const std::function<void(SGraphicOptions&)>& change)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    SGraphicOptions copy = *info->GetGraphicOptions();
    // The change runs here, before the function returns, so callers may pass lambdas that hold
    // their locals by reference. Without game info it isn't run at all and nothing is stored.
    change(copy);
    info->SetGraphicOptions(copy);
}

// Stores the resolution of the mode when it is wide enough to be offered.
void OptionsStoreResolution(int32_t index)
{
    int32_t width = 0;
    int32_t height = 0;
    OptionsMode(index, width, height);
    // Also stops a mode that gave no size: its width of 0 is below 1024, so the record keeps its
    // old resolution.
    if (width < kOptionsMinWidth)
        return;
    // Index, width and height change in one store, so the record doesn't mix the index of one mode
    // with the size of another.
    OptionsStore([&](SGraphicOptions& o) {
        o.screenMode = index;
        o.width = width;
        o.height = height;
    });
}

void OptionsBackToSystemMenu(int32_t uiid)
{
    if (UIManager* ui = OptionsUi())
    {
        ui->CloseWindow(uiid);
        ui->ShowWindow(UIID_SYSTEM_MENU, true);
    }
}

void OptionsPlaySound(int32_t sound)
{
    if (UIManager* ui = OptionsUi())
        ui->PlaySound(sound);
}

UIRadioButton* OptionsRadio(UIWindow* window, const char* name)
{
    return LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", name);
}

// Checks the radio button of the flag's side; "pRadio" when it is missing.
void SetOptionRadioPair(UIWindow* window, bool flag, const char* onName, const char* offName)
{
    // Just the button of the chosen side is looked up and checked; the other one isn't touched
    // here.
    UIRadioButton* pRadio = OptionsRadio(window, flag ? onName : offName);
    KASSERT(pRadio);
    if (pRadio)
        pRadio->SetCheck(true);
}

// Both buttons of a pair looked up, each reported by its own pointer name; false when one is
// missing.
bool OptionsCheckPair(UIWindow* window, bool flag, const char* onName, const char* offName, const char* onExpression,
                      const char* offExpression)
{
    UIRadioButton* on = OptionsRadio(window, onName);
    UIRadioButton* off = OptionsRadio(window, offName);
    // Both look-ups are evaluated before the test. Joined in one condition, a missing first button
    // would keep the second from being reported.
    const bool foundOn = LUAGLUE_FOUND(on, onExpression);
    const bool foundOff = LUAGLUE_FOUND(off, offExpression);
    if (!foundOn || !foundOff)
        return false;
    (flag ? on : off)->SetCheck(true);
    return true;
}

// A detail of 0 (high) to 2 (low) over its three buttons; another value checks none.
bool OptionsCheckDetail(UIWindow* window, int32_t value, const char* high, const char* middle, const char* low)
{
    // The order of the names is the meaning of the value: position 0 is high, 1 is middle and 2 is
    // low.
    const char* names[3] = {high, middle, low};
    UIRadioButton* buttons[3] = {};
    bool found = true;
    for (int i = 0; i < 3; ++i)
    {
        buttons[i] = OptionsRadio(window, names[i]);
        // The look-up stands left of the && so that it runs for each button, even after an earlier
        // one was missing.
        found = LUAGLUE_FOUND(buttons[i], "pRadiobutton") && found;
    }
    if (!found)
        return false;
    // A value outside 0 to 2 still returns true, so one odd stored detail doesn't end the
    // initialization of the groups that follow.
    if (value >= 0 && value <= 2)
        buttons[value]->SetCheck(true);
    return true;
}

bool OptionsFillResolutions(UIWindow* window, const SGraphicOptions& copy)
{
    UIComboBox* resolutionCombo = LuaGlueFindControl<UIComboBox>(window, "UIComboBox", "screenSizeComboBox");
    KASSERT(resolutionCombo);
    if (!resolutionCombo)
        return false;
    // This function only appends to the list, so GraphicMenuInit has to clear it beforehand. The
    // combo box itself is cleared here.
    std::vector<int32_t>& remap = Options().resolutionRemapIndex;
    // Every init lists the modes anew: items of an earlier init would point past the list.
    resolutionCombo->ClearItems();
    const int32_t n = OptionsOfferedCount();
    for (int32_t j = 0; j < n; ++j)
    {
        int32_t width = 0;
        int32_t height = 0;
        OptionsMode(j, width, height);
        if (width < kOptionsMinWidth)
            continue;
        resolutionCombo->AddItem((std::to_string(width) + " * " + std::to_string(height)).c_str());
        // Item and list entry are added together. With offered widths 800, 1024 and 1280 the list
        // becomes {1, 2}, and a screenMode of 2 selects item 1.
        remap.push_back(j);
        if (j == copy.screenMode)
            resolutionCombo->SetCurSel(static_cast<int>(remap.size()) - 1);
    }
    return true;
}

bool OptionsFillMultisample(UIWindow* window, const SGraphicOptions& copy)
{
    UIComboBox* multisampleCombo = LuaGlueFindControl<UIComboBox>(window, "UIComboBox", "Multi_Sampling_ComboBox");
    KASSERT(multisampleCombo);
    if (!multisampleCombo)
        return false;
    std::vector<int32_t>& types = Options().multiSampleDeque;
    types.clear();
    multisampleCombo->ClearItems();
    // The supported types can differ between a window and full screen, so the record's own mode is
    // asked for.
    const std::vector<int32_t> supported = OptionsMultiSampleTypes(copy.fullScreen == 0);
    for (size_t k = 0; k < supported.size(); ++k)
    {
        const int32_t type = supported[k];
        // Odd types are left out, which is why a combo position can't serve as the type. Supported
        // types {0, 2, 3, 4} give the items "None", "x2" and "x4" and the list {0, 2, 4}.
        if (type % 2 != 0)
            continue;
        const std::string label = k == 0 ? std::string("None") : std::string("x").append(std::to_string(type));
        multisampleCombo->AddItem(label.c_str());
        types.push_back(type);
    }
    const auto chosen = std::find(types.begin(), types.end(), copy.multiSampleType);
    // A stored type that isn't offered shows item 0. The record keeps its own value until the
    // player picks an item.
    multisampleCombo->SetCurSel(chosen == types.end() ? 0 : static_cast<int>(chosen - types.begin()));
    return true;
}

bool OptionsCheckGraphicRadios(UIWindow* window, const SGraphicOptions& o)
{
    // The groups are filled from left to right and the first one with a missing button ends the
    // chain, so the groups after it stay as they were.
    return OptionsCheckPair(window, o.fullScreen, "graphicFullon", "graphicFulloff", "pFullOnRadiobutton",
                            "pFullOffRadiobutton") &&
           OptionsCheckPair(window, o.shadow, "ShadowHigh", "ShadowLow", "pShadowHighRadiobutton",
                            "pShadowLowRadiobutton") &&
           OptionsCheckPair(window, o.postEffect, "shadeOn", "shadeOff", "pShadeOnRadiobutton",
                            "pShadeOffRadiobutton") &&
           OptionsCheckPair(window, o.silShader, "shade2On", "shade2Off", "pShade2OnRadiobutton",
                            "pShade2OffRadiobutton") &&
           OptionsCheckPair(window, o.grass, "grassOn", "grassOff", "pGrassOnRadiobutton", "pGrassOffRadiobutton") &&
           OptionsCheckDetail(window, o.splittingReduceCount, "SplittingHigh", "SplittingMiddle", "SplittingLow") &&
           OptionsCheckDetail(window, o.lightmapReduceCount, "LightmapHigh", "LightmapMiddle", "LightmapLow") &&
           OptionsCheckDetail(window, o.textureReduceCount, "ModelTextureHigh", "ModelTextureMiddle",
                              "ModelTextureLow") &&
           OptionsCheckPair(window, o.antialiasing, "AntiAliasingOn", "AntiAliasingOff", "pAntialiasingOnRadiobutton",
                            "pAntialiasingOffRadiobutton");
}

// A volume label: the volume in per cent, truncated, and "%".
void OptionsVolumeLabel(UIWindow* window, const char* name, float percent, bool reportAsBg)
{
    UIStaticText* pText = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", name);
    // The flag picks just the pointer name used in the report; the text is written the same way
    // for both labels.
    if (!LUAGLUE_FOUND(pText, reportAsBg ? "pBgVolumeText" : "pSoundEffectVolumeText"))
        return;
    pText->SetText((std::to_string(static_cast<int32_t>(percent)) + "%").c_str());
}

// The step of a volume in per cent, held to 0 to 100; a volume that is no number counts as 0.
float OptionsSteppedVolume(float volume, int32_t step)
{
    // A NaN would pass through std::clamp unchanged, since its comparisons are false, and would
    // then reach the conversion to a whole number for the label. Infinity counts as 0 too.
    const float current = std::isfinite(volume) ? volume : 0.0f;
    const float v = current * 100.0f + static_cast<float>(step);
    // Steps are percentage points: 0.5 with a step of 10 gives 60, and 0.95 with the same step is
    // held at 100. A step of 0 just brings a stored volume into range.
    return std::clamp(v, 0.0f, 100.0f);
}

void OptionsSetVolume(UILuaObject* frame, int32_t step, bool music)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    SSoundOptions record = *info->GetSoundOptions();
    // Refers into the local copy, so the assignment further down changes the record that is handed
    // back to the game info.
    float& volume = music ? record.bgSoundVolume : record.effectSoundVolume;
    const float v = OptionsSteppedVolume(volume, step);
    // The running volume follows only while its switch is on. With the switch off the new level is
    // stored and shown but stays silent until OptionsSwitchSound turns the sound on.
    if (music && record.bgSound)
    {
        SetBgmVolume(v / 100.0f);
        PrintConsole("SetBgSound %f", v / 100.0f);
    }
    else if (!music && record.effectSound)
        SetEffectVolume(v / 100.0f);
    // The record keeps a fraction from 0 to 1 while the label shows per cent: a v of 60 is stored
    // as 0.6.
    volume = v / 100.0f;
    info->SetSoundOptions(record);
    PrintConsole("SetBgSound3 %f", v / 100.0f);
    // The effect label reports its look-up as the music label's, as the window always has.
    OptionsVolumeLabel(LuaGlueWindowOf(frame), music ? "bgVolume" : "soundEffectVolume", v, true);
}

void OptionsSwitchSound(int32_t on, bool music)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    SSoundOptions record = *info->GetSoundOptions();
    // Switching off plays at 0 but leaves the stored level alone. With a level of 0.7, off sends 0
    // and a later on sends 0.7 again.
    const float volume = on ? (music ? record.bgSoundVolume : record.effectSoundVolume) : 0.0f;
    if (music)
    {
        SetBgmVolume(volume);
        if (on)
            PrintConsole("SetBgSound %f", volume);
        record.bgSound = on != 0;
    }
    else
    {
        SetEffectVolume(volume);
        record.effectSound = on != 0;
    }
    info->SetSoundOptions(record);
}

void OptionsAutoLooting(UIWindow* window, CGameInfo* info, bool on)
{
    // Stored before the buttons are looked up, so the choice is kept even when the window lacks
    // one of them.
    info->SetAutoLootOption(on);
    UIRadioButton* pRadioOn = OptionsRadio(window, "AutoLooting_shift");
    KASSERT(pRadioOn);
    UIRadioButton* pRadioOff = OptionsRadio(window, "AutoLooting_always");
    KASSERT(pRadioOff);
    if (!pRadioOn || !pRadioOff)
        return;
    if (on)
    {
        // The buttons take the mouse again before one is checked from the stored shift setting,
        // which switching auto-loot off didn't change.
        pRadioOn->SetIgnoreHitTest(false);
        pRadioOff->SetIgnoreHitTest(false);
        SetOptionRadioPair(window, info->IsAutoLootShiftOnly() != 0, "AutoLooting_shift", "AutoLooting_always");
        return;
    }
    // With auto-loot off neither choice applies: both buttons are cleared and ignore the mouse
    // until it is switched on again.
    pRadioOn->SetCheck(false);
    pRadioOff->SetCheck(false);
    pRadioOn->SetIgnoreHitTest(true);
    pRadioOff->SetIgnoreHitTest(true);
}

// The quick-slot row's check box: value true checks it, false flips it; the row follows.
void OptionsQuickSlotRow(UIWindow* window, const char* name, bool value, bool ctrl)
{
    UICheckBox* pCheckBox = LuaGlueFindControl<UICheckBox>(window, "UICheckBox", name);
    KASSERT(pCheckBox);
    CGameInfo* info = LuaGlueGameInfo();
    if (!pCheckBox || !info)
        return;
    // A false value means "flip", not "off": a checked box becomes unchecked and an unchecked one
    // checked. A caller that just wants to show a stored state must not pass false.
    const bool state = value || !pCheckBox->GetCheck();
    pCheckBox->SetCheck(state);
    if (ctrl)
        info->SetQuickSlotCtrlVisibility(state ? 1 : 0);
    else
        info->SetQuickSlotAltVisibility(state ? 1 : 0);
}
} // namespace

namespace LuaGlue
{
void SetOptionsDisplay(const SOptionsDisplay* display)
{
    // Keeps the pointer and copies nothing, so later changes to the caller's object are seen by
    // the menu.
    Options().display = display;
}

const std::vector<int32_t>& OptionsResolutionRemap()
{
    // The live list and not a snapshot: the next GraphicMenuInit clears and refills it under
    // anyone who still holds the reference.
    return Options().resolutionRemapIndex;
}

const std::vector<int32_t>& OptionsMultiSampleList()
{
    return Options().multiSampleDeque;
}

void systemMenu_Init()
{}

void MakeQuitMessageBox()
{
    if (UIManager* ui = OptionsUi())
        ui->ShowMessageBoxById(-1, -1, kOptionsQuitBox, 1);
}

void systemMenu_ClickedGoLobby()
{
    // The message to the player and the packet each depend on their own singleton, so one goes out
    // even when the other has no receiver.
    if (CGameWorld::Exists())
        CGameWorld::Get()->SendMessageToPlayer(kOptionsLobbyMessage, 0, 0);
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kOptionsLobbyPacket);
}

void systemMenu_Close()
{
    if (UIManager* ui = OptionsUi())
        ui->CloseWindow(UIID_SYSTEM_MENU);
}

void systemMenu_Exit()
{}

void GraphicMenuInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Comes before the record is copied, so the menu shows what the sync leaves in it. The call
    // passes false here and true where ChangedSystem applies the edits.
    info->SyncGraphicOptions(false);
    SGraphicOptions copy = *info->GetGraphicOptions();
    // The last offered mode, index 4 of 5, is what the combo box shows when the running window has
    // none of the offered sizes. In that case it isn't stored.
    copy.screenMode = OptionsOfferedCount() - 1;
    // OptionsFillResolutions only appends. Without this a second opening would double the list,
    // and its positions would no longer match the combo items.
    Options().resolutionRemapIndex.clear();
    const int32_t current = OptionsWindowModeIndex();
    if (current >= 0)
    {
        copy.screenMode = current;
        info->SetGraphicOptions(copy);
    }
    // Each step needs its controls, and the first failure ends the initialization; the quality
    // buttons below are then not hidden.
    if (!OptionsFillResolutions(window, copy) || !OptionsFillMultisample(window, copy) ||
        !OptionsCheckGraphicRadios(window, copy))
        return;
    for (const char* name : {"qualityHigh", "qualityMiddle", "qualityLow"})
    {
        UIRadioButton* pRadio = OptionsRadio(window, name);
        KASSERT(pRadio);
        if (!pRadio)
            return;
        pRadio->SetShow(false);
    }
}

// Like the four switches after it, this takes any value but 0 as on and edits the chosen record
// through OptionsStore. ChangedSystem is what syncs the edits.
void ChangedShadow(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.shadow = value != 0; });
}

void ChangedGrass(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.grass = value != 0; });
}

void ChangedPostEffect(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.postEffect = value != 0; });
}

void ChangedSilShader(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.silShader = value != 0; });
}

void AntialiasingChanged(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.antialiasing = value != 0; });
}

// The three detail values are stored as given, without a range check. OptionsCheckDetail has
// buttons for 0 to 2; another value would leave its group unchecked.
void TerrainSplittingTextureDetailChanged(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.splittingReduceCount = value; });
}

void TerrainLightmapTextureDetailChanged(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.lightmapReduceCount = value; });
}

void ModelTextureDetailChanged(int32_t value)
{
    OptionsStore([&](SGraphicOptions& o) { o.textureReduceCount = value; });
}

void ChangeScreen(int32_t value)
{
    const int32_t n = OptionsOfferedCount();
    // Whether the running window already has the size of an offered mode. If it does, switching to
    // full screen leaves the stored resolution alone.
    const bool known = OptionsWindowModeIndex() >= 0;
    int32_t width = 0;
    int32_t height = 0;
    OptionsMode(n - 1, width, height);
    OptionsStore([&](SGraphicOptions& o) {
        // A freely sized window, say 1300 x 700, matches no mode, so full screen takes the last
        // offered one. Going back to a window changes just the flag.
        if (value != 0 && !known)
        {
            o.screenMode = n - 1;
            o.width = width;
            o.height = height;
        }
        o.fullScreen = value != 0;
    });
}

void SelectResolution(UILuaObject* frame)
{
    UIComboBox* resolutionCombo =
        LuaGlueFindControl<UIComboBox>(LuaGlueWindowOf(frame), "UIComboBox", "screenSizeComboBox");
    KASSERT(resolutionCombo);
    if (!resolutionCombo)
        return;
    const std::vector<int32_t>& resolutionRemapIndex = Options().resolutionRemapIndex;
    const int comboIndex = resolutionCombo->GetCurSel();
    // clang-format off
    KASSERT(comboIndex>=0 && comboIndex<int(resolutionRemapIndex.size()));
    // clang-format on
    if (comboIndex < 0 || comboIndex >= static_cast<int>(resolutionRemapIndex.size()))
        return;
    const int32_t n = OptionsOfferedCount();
    // The list dates from the last init, so the index is held to the modes offered now. The inner
    // max keeps the upper bound at 0 when no mode is left, as std::clamp needs bounds in order.
    OptionsStoreResolution(std::clamp(resolutionRemapIndex[size_t(comboIndex)], 0, std::max(0, n - 1)));
}

void SelectMultisample(UILuaObject* frame)
{
    UIComboBox* multisampleCombo =
        LuaGlueFindControl<UIComboBox>(LuaGlueWindowOf(frame), "UIComboBox", "Multi_Sampling_ComboBox");
    KASSERT(multisampleCombo);
    if (!multisampleCombo)
        return;
    const std::vector<int32_t>& multiSampleDeque = Options().multiSampleDeque;
    const int comboIndex = multisampleCombo->GetCurSel();
    // clang-format off
    KASSERT(comboIndex>=0 && comboIndex<int(multiSampleDeque.size()));
    // clang-format on
    if (comboIndex < 0 || comboIndex >= static_cast<int>(multiSampleDeque.size()))
        return;
    // The type comes from the list and not from the position: with the list {0, 2, 4}, item 2
    // stores 4.
    const int32_t type = multiSampleDeque[size_t(comboIndex)];
    OptionsStore([&](SGraphicOptions& o) { o.multiSampleType = type; });
}

void ResolutionUp(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    const int32_t n = OptionsOfferedCount();
    // Added in 64 bits, so a stored index at the top of the 32-bit range can't overflow. At the
    // last of 5 modes the step stays on 4.
    const int64_t index = std::min<int64_t>(int64_t(info->GetGraphicOptions()->screenMode) + 1, n - 1);
    OptionsStoreResolution(static_cast<int32_t>(index));
}

void ResolutionDown(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Held at 0. A step onto a mode narrower than kOptionsMinWidth is dropped by
    // OptionsStoreResolution, so the record stays on the mode it had.
    const int64_t index = std::max<int64_t>(int64_t(info->GetGraphicOptions()->screenMode) - 1, 0);
    OptionsStoreResolution(static_cast<int32_t>(index));
}

void ChangedSystem()
{
    // Synced before the menu closes and the message box reports it.
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SyncGraphicOptions(true);
    OptionsBackToSystemMenu(UIID_GRAPHIC_MENU);
    if (UIManager* ui = OptionsUi())
        ui->ShowMessageBoxById(-1, -1, kOptionsAppliedBox, 0);
}

void CloseGraphicMenu()
{
    // Closes without SyncGraphicOptions(true), which is what sets this apart from ChangedSystem.
    OptionsPlaySound(1);
    OptionsBackToSystemMenu(UIID_GRAPHIC_MENU);
}

void ClickGraphicDefaultSeting()
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // A reference to the applied record, not a copy: the defaults are written straight into it,
    // then handed on as the chosen record, and the sync follows once both hold them. A detail of 0
    // is the high one.
    SGraphicOptions& applied = *info->GetAppliedGraphicOptions();
    applied.width = 1440;
    applied.height = 900;
    applied.fullScreen = 1;
    applied.grass = 1;
    applied.postEffect = 1;
    applied.shadow = 1;
    applied.silShader = 1;
    applied.antialiasing = 1;
    applied.multiSampleType = 0;
    applied.screenMode = 0;
    applied.splittingReduceCount = 0;
    applied.lightmapReduceCount = 0;
    applied.textureReduceCount = 0;
    info->SetGraphicOptions(applied);
    info->SyncGraphicOptions(true);
}

void SoundMenuInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    info->SyncSoundOptions(false);
    const SSoundOptions& record = *info->GetSoundOptions();
    UIStaticText* pBgVolumeText = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "bgVolume");
    KASSERT(pBgVolumeText);
    UIStaticText* pSoundEffectVolumeText =
        LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "soundEffectVolume");
    KASSERT(pSoundEffectVolumeText);
    // Both labels are tested before anything is written, so a window that lacks one keeps its
    // texts and buttons as they were.
    if (!pBgVolumeText || !pSoundEffectVolumeText)
        return;
    // A step of 0 changes no volume; it brings a stored value that is out of range or no number
    // into 0 to 100 for the label.
    OptionsVolumeLabel(window, "bgVolume", OptionsSteppedVolume(record.bgSoundVolume, 0), true);
    OptionsVolumeLabel(window, "soundEffectVolume", OptionsSteppedVolume(record.effectSoundVolume, 0), false);
    if (!OptionsCheckPair(window, record.bgSound, "bgOn", "bgOff", "pBgmOnRadiobutton", "pBgmOffRadiobutton"))
        return;
    OptionsCheckPair(window, record.effectSound, "soundEffectOn", "soundEffectOff", "pSoundEffectOnRadiobutton",
                     "pSoundEffectOffRadiobutton");
}

// The step is in percentage points and may be negative: -10 takes a level of 50 per cent to 40.
void SetBgSound(UILuaObject* frame, int32_t step)
{
    OptionsSetVolume(frame, step, true);
}

void SetEffectSound(UILuaObject* frame, int32_t step)
{
    OptionsSetVolume(frame, step, false);
}

void ChangedBgmSound(int32_t on)
{
    OptionsSwitchSound(on, true);
}

void ChangedEffectSound(int32_t on)
{
    OptionsSwitchSound(on, false);
}

void ChangedSoundSystem()
{
    // The edits are synced before the window closes. CloseSoundMenu has no such call.
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SyncSoundOptions(true);
    OptionsBackToSystemMenu(UIID_SOUND_MENU);
    OptionsPlaySound(0);
}

void CloseSoundMenu()
{
    OptionsPlaySound(1);
    // The switches go back to the running ones; the edited volume levels stay.
    ChangedBgmSound(g_bgSound);
    ChangedEffectSound(g_effectSound);
    OptionsBackToSystemMenu(UIID_SOUND_MENU);
}

void SetDefaultSoundMenu(UILuaObject* frame)
{
    // The switches come first, so the levels set next also reach the running sound. A step of 100
    // gives full volume from any level of 0 or more: 30 + 100 is held at 100.
    ChangedBgmSound(1);
    ChangedEffectSound(1);
    SetEffectSound(frame, 100);
    SetBgSound(frame, 100);
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SyncSoundOptions(true);
    OptionsPlaySound(0);
}

void SystemMenuSetInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // The argument runs the other way round than for graphics and sound: opening this menu passes
    // true, and applying it passes false.
    info->SyncOptionFlags(true);
    // A copy, because the item clicks below write to the game info while the remaining flags are
    // still being read.
    const SOptionFlags saved = *info->GetOptionFlags();
    SetOptionRadioPair(window, saved.mouseMove, "mouseMoveOn", "mouseMoveOff");
    SetOptionRadioPair(window, saved.leftClickAttack, "LButton_Attack_on", "LButton_Attack_off");
    SetOptionRadioPair(window, saved.whisperPopup, "1_1_ChatBox_on", "1_1_ChatBox_off");
    // The pair is about hiding, so a shown helmet checks "Hide_off".
    SetOptionRadioPair(window, saved.showHelmet, "Hide_off", "Hide_on");
    SystemMenuSetItemClick(frame, 5, saved.autoLooting != 0);
    // Called just for a set flag, since a false value would flip the check box instead of clearing
    // it.
    if (saved.quickSlotCtrlVisibility)
        SystemMenuSetItemClick(frame, 6, true);
    if (saved.quickSlotAltVisibility)
        SystemMenuSetItemClick(frame, 7, true);
    SetOptionRadioPair(window, saved.autoLooting, "AutoLooting_on", "AutoLooting_off");
    SetOptionRadioPair(window, saved.playerName, "Name_Show_on", "Name_Show_off");
    SetOptionRadioPair(window, saved.pcName, "PC_Show_on", "PC_Show_off");
    SetOptionRadioPair(window, saved.villagerName, "NPC_Show_1_on", "NPC_Show_1_off");
    SetOptionRadioPair(window, saved.merchantName, "NPC_Show_2_on", "NPC_Show_2_off");
    SetOptionRadioPair(window, saved.monsterName, "Monster_Show_on", "Monster_Show_off");
}

void SystemMenuSetItemClick(UILuaObject* frame, int32_t item, bool value)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Each item is written to the game info at once; ChangedSystemMenuSet later syncs the flags. A
    // number without a case changes no option but still plays the sound.
    const uint8_t flag = value ? 1 : 0;
    switch (item)
    {
    case 0: info->SetMouseMove(flag); break;
    case 2: info->SetLeftClickAttack(flag); break;
    case 3: info->SetWhisperPopup(flag); break;
    // The item means "hide the helmet" while the option means "show it", so the value is turned
    // round.
    case 4: info->SetShowHelmet(value ? 0 : 1); break;
    case 5: OptionsAutoLooting(window, info, value); break;
    case 6: OptionsQuickSlotRow(window, "Slot_Ctrl", value, true); break;
    case 7: OptionsQuickSlotRow(window, "Slot_Alt", value, false); break;
    case 8: info->SetAutoLootShiftOnly(value); break;
    case 9: info->SetShowPlayerName(flag); break;
    case 10: info->SetShowPcName(flag); break;
    case 11: info->SetShowVillagerName(flag); break;
    case 12: info->SetShowMerchantName(flag); break;
    case 13: info->SetShowMonsterName(flag); break;
    default: break;
    }
    if (UIManager* ui = OptionsUi())
        ui->PlayWindowSound(UIID_SYSTEM_MENU_SET, true);
}

void ChangedSystemMenuSet()
{
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SyncOptionFlags(false);
    CheckButtonClose(UIID_SYSTEM_MENU_SET);
}

void CloseSystemMenuSet()
{
    if (UIManager* ui = OptionsUi())
        ui->ShowWindow(UIID_SYSTEM_MENU, true);
    OptionsPlaySound(1);
}

void ClickDefault(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    info->SetMouseMove(1);
    info->SetMouseClickSwap(0);
    info->SetLeftClickAttack(1);
    info->SetWhisperPopup(1);
    info->SetShowHelmet(1);
    info->SetShowMonsterName(1);
    info->SetShowVillagerName(1);
    info->SetShowMerchantName(1);
    info->SetShowPcName(1);
    info->SetShowPlayerName(1);
    info->SetQuickSlotAltVisibility(1);
    info->SetQuickSlotCtrlVisibility(1);
    info->SetAutoLootOption(true);
    info->SetAutoLootShiftOnly(true);
    // Follows the last setter, so the sync sees the whole set of defaults.
    info->SyncOptionFlags(false);
    // Last on purpose: whatever the window reads again when it is shown already finds the
    // defaults.
    LuaGlueWindowOf(frame)->OnShowed();
}
} // namespace LuaGlue
