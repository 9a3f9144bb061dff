// The character-status window's script functions.
#include "client/script/LuaGlueStatusPoints.h"

#include "client/script/LuaGlueEquip.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"

namespace
{
// Handles the stat controls and popups of the character status window. The combat stat setters
// answer a fixed 1 and change nothing, while the four life stat setters share LuaGlueLifePoint and
// differ only in the stat and the function name they pass. The experience popups open through
// StatusPointsShowOnce, which leaves a window that is already showing alone, so a second click has
// no effect.
void StatusPointsShowOnce(int32_t uiid)
{
    if (!UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    if (!ui->IsWindowShowed(uiid))
        ui->ShowWindow(uiid, true);
}
} // namespace

namespace LuaGlue
{
void InitCharacterStatus(UILuaObject*)
{}

void SendCombStatusPoint()
{}

void SendLifeStatusPoint()
{
    uiEquip_SendLifeStatusPoint();
}

// Combat stats are not handed out from this window.
int32_t SetStrPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

int32_t SetIntPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

int32_t SetDexPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

int32_t SetAgiPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

int32_t SetVitPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

int32_t SetSpiPoint(UILuaObject*, UILuaObject*, bool)
{
    return 1;
}

// Returns whatever LuaGlueLifePoint answers, and plus is handed on unchanged.
int32_t SetIdeaPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Idea, "SetIdeaPoint");
}

int32_t SetSencePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Sense, "SetSencePoint");
}

int32_t SetCraftPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Craft, "SetCraftPoint");
}

int32_t SetMindPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Mind, "SetMindPoint");
}

void SetButtonMode(UILuaObject* frame, int32_t kind, bool show)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    // Only kind 1 selects the combat button; any other value, 0 and 2 alike, selects the life one.
    if (auto* button =
            LuaGlueFindControl<UIImageButton>(window, "UIImageButton", kind == 1 ? "confcomb" : "lifeconfcomb"))
        button->SetShow(show);
    // The refresh does not depend on the button being found, only on the window.
    if (window)
        window->DoRefresh();
}

void ChangedStatus(UILuaObject* frame)
{
    if (UIWindow* window = LuaGlueWindowOf(frame))
        window->DoRefresh();
}

void ChangedStatusLv(UILuaObject*)
{}

void ChangedStatusFinal(UILuaObject*)
{}

void ClickedCombatExp()
{
    StatusPointsShowOnce(UIID_COMBAT_EXP_POPUP);
}

void ClickedLifeExp()
{
    StatusPointsShowOnce(UIID_LIFE_EXP_POPUP);
}
} // namespace LuaGlue
