// The game proxy of targets and objects.
#include "client/net/GameProxy.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <string>

void GameProxySetTarget(uint64_t objectId)
{
    if (!CGameInfo::Exists() || !CGameWorld::Exists())
        return;
    const int32_t type = CGameWorld::Get()->GetObjectType(objectId);
    CGameInfo::Get()->SetTargetId(static_cast<int64_t>(objectId));
    UIManager* ui = UIManager::Get();
    if (ui == nullptr)
        return;
    if (type == OBJECT_KIND_MONSTER || type == OBJECT_KIND_VILLAGER || type == OBJECT_KIND_PC)
    {
        ui->CloseWindow(UIID_COLLECT_TARGET);
        ui->OpenWindow(UIID_TARGET);
    }
    else if (type == OBJECT_KIND_COLLECT)
    {
        ui->CloseWindow(UIID_TARGET);
        ui->OpenWindow(UIID_COLLECT_TARGET);
    }
}

void GameProxyClearTarget()
{
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetTargetId(-1);
    if (UIManager* ui = UIManager::Get())
    {
        ui->CloseWindow(UIID_TARGET);
        ui->CloseWindow(UIID_COLLECT_TARGET);
    }
}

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
