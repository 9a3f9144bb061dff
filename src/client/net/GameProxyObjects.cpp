// The game proxy of targets and objects.
#include "client/net/GameProxy.h"

#include "client/game/GameInfo.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <string>

void GameProxyUpdateCoolTimes()
{
    if (CGameInfo::Exists())
        CGameInfo::Get()->UpdateCoolTimes();
}

void GameProxySetActionTarget(uint64_t objectId, uint64_t targetId)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->SetObjectActionTarget(objectId, targetId);
}

bool GameProxyPlayChatEmotion(uint64_t speakerId, const char* text)
{
    if (text == nullptr || text[0] != '/' || !CGameInfo::Exists() || !CGameWorld::Exists())
        return false;
    const char* end = strchr(text + 1, ' ');
    const std::string word = end ? std::string(text + 1, end) : std::string(text + 1);
    if (word.empty())
        return false;
    const CGameInfo::SEmotion* emotion = CGameInfo::Get()->FindEmotion(word);
    if (emotion == nullptr)
        return false;
    CGameWorld::Get()->PlayObjectEmotion(speakerId, emotion->emotion, emotion->value1, emotion->value2);
    return true;
}
