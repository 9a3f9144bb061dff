#include "client/ui/core/UIManager.h"

#include "client/game/GameInfo.h"

UIManager* UIManager::ms_pUIManager = nullptr;

void UIManager::Create()
{
    if (!ms_pUIManager)
        ms_pUIManager = new UIManager();
}

void UIManager::Destroy()
{
    delete ms_pUIManager;
    ms_pUIManager = nullptr;
}

UIManager* UIManager::Get()
{
    return ms_pUIManager;
}

void UIManager::SendEvent(int32_t uiid, int32_t eventId)
{
    m_sentEvents.emplace_back(uiid, eventId);
}

void UIManager::ShowNotifyText(const char* text)
{
    m_notifyText = text ? text : "";
}

void UIManager::PlaySound(int32_t soundId)
{
    m_lastSound = soundId;
}

namespace
{
// Puts the names in place of the "%s" marks of a text that comes from the data: "%%" gives
// "%", every other mark is kept as it stands. The text is never a printf format.
std::string FillNames(const char* format, const std::string* names, size_t count)
{
    std::string out;
    size_t used = 0;
    for (const char* p = format; *p; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            if (used < count)
                out += names[used];
            ++used;
            ++p;
        }
        else if (p[0] == '%' && p[1] == '%')
        {
            out += '%';
            ++p;
        }
        else
            out += *p;
        if (out.size() > 1023)
        {
            out.resize(1023);
            break;
        }
    }
    return out;
}
} // namespace

const char* GetStringText(int32_t stringId, std::string& text)
{
    CGameInfo* gameInfo = CGameInfo::Get();
    if (!gameInfo)
        return "no_text";
    int32_t messageId = gameInfo->FindSystemMessageId(stringId);
    if (messageId == 10)
    {
        std::string names[2];
        gameInfo->GetPartyInvitation(names[0], names[1]);
        text = FillNames(gameInfo->GetString(stringId), names, 2);
        return text.c_str();
    }
    if (messageId == 11)
    {
        std::string names[1] = {gameInfo->GetGuildInfo()->guildName};
        text = FillNames(gameInfo->GetString(stringId), names, 1);
        return text.c_str();
    }
    return gameInfo->GetString(stringId);
}
