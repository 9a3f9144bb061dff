// The casting bar's script functions.
#include "client/script/LuaGlueSkillGage.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "platform/os/Time.h"

#include <string>

namespace
{
constexpr int32_t kSkillGageCount = 11;

uint32_t s_skillGageStartTick = 0;

UIGage* SkillGageOf(UIWindow* window, int32_t attr)
{
    return LuaGlueFindControl<UIGage>(window, "UIGage", ("gage" + std::to_string(attr)).c_str());
}

// The casting attribute of the cast, reported when the skill table gave one outside 0 to 10.
bool SkillGageAttr(int32_t& skillCastingAttr)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return false;
    skillCastingAttr = info->GetCastingAttr();
    // clang-format off
    KASSERT(skillCastingAttr>=0 && skillCastingAttr<=10);
    // clang-format on
    return skillCastingAttr >= 0 && skillCastingAttr <= 10;
}
} // namespace

namespace LuaGlue
{
uint32_t GetSkillGageStartTick()
{
    return s_skillGageStartTick;
}

void InitSkillGage(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    int32_t attr = 0;
    if (!window || !SkillGageAttr(attr))
        return;
    for (int32_t i = 0; i < kSkillGageCount; ++i)
    {
        UIGage* pGage = SkillGageOf(window, i);
        KASSERT(pGage);
        if (!pGage)
            continue;
        if (i == attr)
            pGage->SetPercent(0.0f);
        pGage->SetShow(i == attr);
    }
    s_skillGageStartTick = static_cast<uint32_t>(timeGetTime());
}

// The elapsed time is taken unsigned, so the clock's wrap does not end a cast early. A cast
// without a casting time is full at once and the bar closes.
void UpdateSkillGage(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    int32_t attr = 0;
    if (!window || !SkillGageAttr(attr))
        return;
    UIGage* pGage = SkillGageOf(window, attr);
    KASSERT(pGage);
    UIStaticText* pSkillTime = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "skillTime");
    KASSERT(pSkillTime);
    if (!pGage || !pSkillTime)
        return;
    const int64_t maxTick = LuaGlueGameInfo()->GetCastingTime();
    const int64_t elapsed = static_cast<uint32_t>(static_cast<uint32_t>(timeGetTime()) - s_skillGageStartTick);
    double percent = 100.0;
    int64_t secondsLeft = -1;
    if (maxTick > 0)
    {
        percent = static_cast<double>(elapsed) * 100.0 / static_cast<double>(maxTick);
        secondsLeft = (maxTick - elapsed) / 1000;
    }
    const std::string text = std::to_string(secondsLeft + 1) + KTEXT("초");
    if (percent > 100.0 || maxTick <= 0)
    {
        percent = 100.0;
        if (UIManager::IsCreated())
            UIManager::Get()->CloseWindow(UIID_SKILL_CAST_BAR);
    }
    pSkillTime->SetText(text.c_str());
    pGage->SetPercent(static_cast<float>(percent));
}
} // namespace LuaGlue
