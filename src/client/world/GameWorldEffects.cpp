#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/FootMark.h"
#include "client/scene/Name.h"
#include "client/scene/Number.h"
#include "client/world/GameWorld.h"

void CGameWorld::AddFootMark(const NiPoint3& position, const NiPoint3& direction, int32_t leftFoot)
{
    CFootMark* mark = new CFootMark;
    mark->Init(position, direction, 4.0f, leftFoot);
    AddGameObject(mark);
}

CName* CGameWorld::CreateName(CCharacter* master, const std::string& name, const std::string& subName, int32_t nameKind,
                              int32_t nameType, bool gray, int32_t raceRelationState, bool typeFlag)
{
    if (name.empty() || !master)
        return nullptr;
    CName* plate = new CName;
    plate->Init(master, name, subName, nameKind, nameType, gray, true, raceRelationState, typeFlag);
    AddGameObject(plate);
    master->OnMessage(plate, ENTM_NAME_ATTACHED, 0, 0);
    return plate;
}

CName* CGameWorld::CreateLevelUpNotice(const std::string& text)
{
    // The local player is always a character.
    CCharacter* player = static_cast<CCharacter*>(GetPlayer());
    if (text.empty() || !player)
        return nullptr;
    CName* notice = new CName;
    notice->Init(player, text, "", 1, 3, false, false, 3, false);
    AddGameObject(notice);
    player->OnMessage(notice, ENTM_NAME_ATTACHED, 0, 0);
    return notice;
}

CNumber* CGameWorld::CreateNumber(CCharacter* master, int32_t value, const NiColor& color, bool critical, float scale,
                                  int32_t kind, bool positive, bool withSign, bool sinking)
{
    if (!master)
        return nullptr;
    CNumber* number = new CNumber;
    number->Init(value, master, color.r, color.g, color.b, critical, scale, kind, positive, withSign, sinking);
    AddGameObject(number);
    master->OnMessage(number, ENTM_NUMBER_ATTACHED, 0, 0);
    return number;
}
