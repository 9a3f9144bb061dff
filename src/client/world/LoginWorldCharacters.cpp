// The characters of the login scene: the one standing on the selection scene and the
// creation preview.
#include "client/world/LoginWorld.h"

#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/SelectPc.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/tables/PcShape.h"

namespace
{
// The appearance parts whose colours a new look repaints, in this order.
constexpr int32_t kLoginCustomizeColourParts[] = {0, 2, 4, 5};
// Where the look of a character record begins.
constexpr uint32_t kLoginCharacterLookOffset = 68;
} // namespace

// Shared by the selection scene and the creation preview. The caller owns the result and must
// delete it. The model is not attached to any node here; AddSelectCharacter does that for its own
// character.
CSelectPc* CLoginWorld::MakeSelectPc(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance)
{
    CSelectPc* pc = static_cast<CSelectPc*>(CEntity::Create(&CSelectPc::CreateEntity));
    if (!pc)
        return nullptr;
    pc->Init(position, direction, appearance);
    pc->OnMessage(this, ENTM_SET_ANIMATION, SELECT_STAND_ANIMATION, 0);
    return pc;
}

void CLoginWorld::AddSelectCharacter(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance)
{
    // On an empty list this does nothing. The old character goes before the new one is made, so a
    // failed creation leaves the scene empty.
    RemoveSelectCharacter(0);
    CSelectPc* pc = MakeSelectPc(position, direction, appearance);
    if (!pc)
        return;
    // Without a scene root or a model root, the character is still listed and updated, just not
    // attached.
    if (m_spDynamicObjRoot)
        if (CDynamicModelRootNode* root = pc->GetDynamicModelRootNode())
            m_spDynamicObjRoot->AttachChild(root);
    m_selectPcList.push_back(pc);
}

void CLoginWorld::RemoveSelectCharacter(size_t index)
{
    if (index >= m_selectPcList.size())
        return;
    CSelectPc* pc = m_selectPcList[index];
    // A parent node keeps its own reference to an attached child, so the model is taken off before
    // the character is deleted.
    if (m_spDynamicObjRoot)
        pc->DetachFromNode(m_spDynamicObjRoot);
    delete pc;
    m_selectPcList.erase(m_selectPcList.begin() + static_cast<std::ptrdiff_t>(index));
}

void CLoginWorld::ClearSelectCharacters()
{
    for (CSelectPc* pc : m_selectPcList)
    {
        if (m_spDynamicObjRoot)
            pc->DetachFromNode(m_spDynamicObjRoot);
        delete pc;
    }
    m_selectPcList.clear();
}

void CLoginWorld::SelectCharacter(int32_t index)
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const auto* list = info ? &info->GetCharacterList() : nullptr;
    // The negative test comes before the cast, which would turn -1 into a huge number. With two
    // characters, index 2 fails the size test.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
    {
        ClearSelectCharacters();
        return;
    }
    const SCharacterInfo& character = (*list)[static_cast<size_t>(index)];
    const SPcShape look = SPcShape::FromAppearanceRecord(character.record + kLoginCharacterLookOffset,
                                                         SCharacterInfo::SIZE - kLoginCharacterLookOffset);
    // With no slot for this tribe and gender, the function returns before touching the scene, so
    // the previous map and character stay.
    const SPcSlot* slot = info->GetSelectSlotInfo(look.GetTribeGenderType());
    if (!slot)
        return;
    // The map must come first: LoadMap clears the select characters and may replace the root node
    // that AddSelectCharacter attaches to.
    LoadMap(0, slot->mapName.c_str(), slot->cameraLookAt, slot->orthogonal != 0, slot->longitude, slot->latitude,
            slot->radius, slot->fov, slot->lightType);
    AddSelectCharacter(NiPoint3(slot->pos[0], slot->pos[1], slot->pos[2]),
                       NiPoint3(slot->rot[0], slot->rot[1], slot->rot[2]), look);
}

CSelectPc* CLoginWorld::SetCustomizeCharacter(const NiPoint3& position, const NiPoint3& direction,
                                              const SPcShape& appearance)
{
    // Deleting null is harmless on first use. If creation then fails, the member becomes null, not
    // a dangling pointer.
    delete m_pCustomizePc;
    m_pCustomizePc = MakeSelectPc(position, direction, appearance);
    return m_pCustomizePc;
}

void CLoginWorld::ApplyCustomizeAppearance(const SPcShape& appearance)
{
    if (!m_pCustomizePc)
        return;
    // The look travels as an address inside the message argument, so the appearance must stay
    // alive during these calls.
    const intptr_t look = reinterpret_cast<intptr_t>(&appearance);
    // The shape is set before the colours, so that the colours go onto the new look's parts.
    m_pCustomizePc->OnMessage(this, ENTM_SET_SHAPE, look, 0);
    for (int32_t part : kLoginCustomizeColourParts)
        m_pCustomizePc->OnMessage(this, ENTM_APPLY_COLOURS, look, part);
}
