/*
 * Sorts incoming messages by id: some go to the owned scene object and return its result, movement
 * ones go there with the result dropped, delayed ones are copied into a queue, and the rest yield
 * 0. UpdateBasic empties the due part of that queue before it advances the scene object, so a
 * message delivered this frame already affects this frame's update. The remaining methods pass
 * through to the scene object or return a neutral value when there is none, so they can be called
 * before SetSceneObject and after DeleteSceneObject.
 */
#include "client/objects/GameObject.h"

#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "engine/collision/NiPick.h"
#include "engine/main/NiNode.h"
#include "platform/os/Time.h"

#include <cmath>
#include <cstring>

ENTITY_IMPLEMENT_RTTI(CGameBaseObject, CEntity);
ENTITY_IMPLEMENT_RTTI(CGameObject, CGameBaseObject);

namespace
{
// How a held-back message is queued: the id it is delivered as and the record bytes copied
// (0: the first argument is the stamp and the entry carries one zero byte).
struct SGameObjectDelayRule
{
    int32_t received;
    int32_t delivered;
    uint32_t recordBytes;
};

// OnMessage reads exactly recordBytes from the sender's pointer, so a row must not name a type
// larger than the one really passed for that id.
constexpr SGameObjectDelayRule GAME_OBJECT_DELAY_RULES[] = {
    {ENTM_DELAY_START_MOVE_BY_PACKET, ENTM_START_MOVE_BY_PACKET, sizeof(SMoveRecord)},
    {ENTM_DELAY_STOP_MOVE_BY_PACKET, ENTM_STOP_MOVE_BY_PACKET, sizeof(SStopRecord)},
    {ENTM_DELAY_WARP_MOVE_BY_PACKET, ENTM_WARP_MOVE_BY_PACKET, sizeof(SStopRecord)},
    {ENTM_DELAY_JUMP_MOVE_BY_PACKET, ENTM_JUMP_MOVE_BY_PACKET, sizeof(SMoveRecord)},
    {ENTM_DELAY_KNOCK_BACK, ENTM_KNOCK_BACK, sizeof(SKnockRecord)},
    {ENTM_DELAY_KNOCK_BACK_2, ENTM_KNOCK_BACK_2, sizeof(SKnockRecord)},
    {ENTM_DELAY_FORCE_STAND, ENTM_FORCE_STAND, sizeof(SPositionRecord)},
    {ENTM_DELAY_NPC_MOVE, ENTM_NPC_MOVE, sizeof(SPositionRecord)},
    {ENTM_DELAY_SIT_DOWN, ENTM_SIT_DOWN, 0},
    {ENTM_DELAY_STAND_UP, ENTM_STAND_UP, 0},
};

// The copy in OnMessage has no bounds test of its own. A new row with too large a record therefore
// fails to build instead of writing past the entry's data.
constexpr bool GameObjectDelayRecordsFit()
{
    for (const SGameObjectDelayRule& rule : GAME_OBJECT_DELAY_RULES)
        if (rule.recordBytes > SDelayedMessage::MAX_RECORD_BYTES)
            return false;
    return true;
}
static_assert(GameObjectDelayRecordsFit(), "a held-back message's record fits its entry");

// The result points into the static table and stays valid; null means the id is not one to hold
// back.
const SGameObjectDelayRule* FindGameObjectDelayRule(int32_t id)
{
    for (const SGameObjectDelayRule& rule : GAME_OBJECT_DELAY_RULES)
        if (rule.received == id)
            return &rule;
    return nullptr;
}

// Ids whose handling is the scene object's; the result is returned.
bool IsSceneObjectMessage(int32_t id)
{
    if ((id >= 1 && id <= 8) || (id >= 85 && id <= 88) || (id >= 112 && id <= 114) || (id >= 206 && id <= 208) ||
        (id >= 213 && id <= 215))
        return true;
    switch (id)
    {
    case 11:
    case 12:
    case 31:
    case 32:
    case 42:
    case 49:
    case 58:
    case 77:
    case 99:
    case 101:
    case 103:
    case 104:
    case 132:
    case 133:
    case 137:
    case 146:
    case 147:
    case 170:
    case 171:
    case 175:
    case 196:
    case 197:
    case 199:
    case 201:
    case 210:
    case 211: return true;
    default: return false;
    }
}

} // namespace

// Messages still held back are dropped here, not delivered.
CGameObject::~CGameObject()
{
    DeleteSceneObject();
    m_delayedMessages.clear();
}

intptr_t CGameObject::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    // This test comes first, so an id listed there never reaches the movement or delay handling
    // below.
    if (IsSceneObjectMessage(id))
        return m_pSceneObject ? m_pSceneObject->OnMessage(sender, id, a1, a2) : 0;
    // Movement ids the scene object sees too; the result is dropped.
    if (CSceneObject::IsMoveMessage(id))
    {
        if (m_pSceneObject)
            m_pSceneObject->OnMessage(sender, id, a1, a2);
        return 0;
    }
    if (const SGameObjectDelayRule* rule = FindGameObjectDelayRule(id))
    {
        SDelayedMessage entry;
        entry.id = rule->delivered;
        entry.queuedAt = timeGetTime();
        if (rule->recordBytes == 0)
        {
            // The data array keeps its zero bytes, so the later delivery still passes a valid
            // pointer.
            entry.timeStamp = static_cast<uint32_t>(a1);
        }
        else
        {
            // Without this test the copy below would read from a null pointer; the message is
            // reported and dropped.
            if (a1 == 0)
            {
                SERVER_INPUT_REPORT("CGameObject::OnMessage: message %d without its record", id);
                return 0;
            }
            std::memcpy(entry.data.data(), reinterpret_cast<const void*>(a1), rule->recordBytes);
            // The first four bytes of a record are taken as its stamp, so a record type in the
            // table has to begin with it.
            std::memcpy(&entry.timeStamp, entry.data.data(), sizeof(entry.timeStamp));
        }
        // Room for the few held back at once (a move four times a second, a stop, a jump), made
        // with the first: a slow frame that holds one more than before makes the queue grow.
        if (m_delayedMessages.capacity() == 0)
            m_delayedMessages.reserve(DELAYED_MESSAGE_ROOM);
        m_delayedMessages.push_back(entry);
        return 0;
    }
    return 0;
}

// Looks only at the front entry, which keeps arrival order: with stamps 5000 and 4000 and the
// server clock at 4500, the second message waits behind the first.
void CGameObject::ProcessDelayedMessages()
{
    if (m_delayedMessages.empty())
        return;
    const uint32_t now = timeGetTime();
    // Without game info the local clock stands in for the server clock.
    const uint32_t server = CGameInfo::Exists() ? static_cast<uint32_t>(CGameInfo::Get()->GetServerTime()) : now;
    while (!m_delayedMessages.empty())
    {
        const SDelayedMessage& front = m_delayedMessages.front();
        // Signed differences: both clocks wrap every 49.7 days.
        const bool notDue = static_cast<int32_t>(front.timeStamp - server) > 0;
        const bool waited = static_cast<int32_t>(now - front.queuedAt) >= static_cast<int32_t>(MAX_MESSAGE_DELAY);
        if (notDue && !waited)
            break;
        // The handler may queue more messages: deliver from a copy taken off the queue.
        SDelayedMessage entry = m_delayedMessages.front();
        m_delayedMessages.pop_front();
        // The record lives in the local copy and is gone after this turn of the loop, so a handler
        // must not keep the pointer. The call is virtual, so an override receives the delivered
        // id.
        OnMessage(this, entry.id, reinterpret_cast<intptr_t>(entry.data.data()), 0);
    }
}

bool CGameObject::UpdateBasic(float dt, float t)
{
    ProcessDelayedMessages();
    if (m_pSceneObject)
        m_pSceneObject->Update(dt, t);
    return false;
}

bool CGameObject::Update(float dt, float t)
{
    // The qualified call runs this class's version even when a derived class overrides
    // UpdateBasic.
    return CGameObject::UpdateBasic(dt, t);
}

int32_t CGameObject::Render(CRenderer* renderer)
{
    if (m_pSceneObject)
        m_pSceneObject->Render(renderer);
    return 0;
}

void CGameObject::DetachFromNode(NiNode* parent)
{
    if (parent && m_pSceneObject && m_pSceneObject->GetDynamicModelRootNode())
        parent->DetachChild(m_pSceneObject->GetDynamicModelRootNode());
}

void CGameObject::SetPickRoot(NiPick* picker)
{
    if (picker && m_pSceneObject)
        picker->SetTarget(m_pSceneObject->GetDynamicModelRootNode());
}

// Only the sign of the dot product is used, so the direction need not have unit length. For an
// offset of (3, 4, 0), direction (1, 0, 0) gives 25 and (-1, 0, 0) gives -25.
float CGameObject::GetSignedDistance(const NiPoint3& origin, const NiPoint3& direction)
{
    const NiPoint3 v = GetPosition() - origin;
    const float s = v.Dot(direction);
    // On the plane through the origin the sign is undefined: the distance counts as 0.
    if (s == 0.0f)
        return 0.0f;
    return s > 0.0f ? v.SqrLength() : -v.SqrLength();
}

float CGameObject::GetBoundRadius()
{
    return m_pSceneObject ? m_pSceneObject->GetBoundRadius() : 0.0f;
}

void CGameObject::UpdateWorldData()
{
    if (m_pSceneObject)
        m_pSceneObject->UpdateWorldData();
}

int32_t CGameObject::UpdateShadow(bool throttled)
{
    return m_pSceneObject ? m_pSceneObject->UpdateShadow(throttled) : 0;
}

int32_t CGameObject::Reserved(float a, float b, float c, bool d, int32_t e)
{
    return m_pSceneObject ? m_pSceneObject->Reserved(a, b, c, d, e) : 0;
}

int32_t CGameObject::UpdateBodyTwist(float dt, float t, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7,
                                     float value)
{
    return m_pSceneObject ? m_pSceneObject->UpdateBodyTwist(dt, t, f1, f2, f3, f4, f5, f6, f7, value) : 0;
}

const NiPoint3& CGameObject::GetPosition()
{
    // The method returns a reference, so the fallback has to outlive the call.
    static const NiPoint3 origin(0, 0, 0);
    return m_pSceneObject ? m_pSceneObject->GetPosition() : origin;
}

void CGameObject::SetPosition(const NiPoint3& position)
{
    if (m_pSceneObject)
        m_pSceneObject->SetPosition(position);
}

bool CGameObject::IsReadyToDelete()
{
    // The question has a side effect: it tells the scene object to cancel its pending loads.
    return m_pSceneObject ? m_pSceneObject->CancelPendingLoads() : true;
}

bool CGameObject::IsInvisible()
{
    return m_pSceneObject ? m_pSceneObject->IsInvisible() : false;
}

NiPoint3 CGameObject::GetRightVector()
{
    if (!m_pSceneObject || !m_pSceneObject->GetDynamicModelRootNode())
        return NiPoint3(1, 0, 0);
    const NiPoint3 x = m_pSceneObject->GetDynamicModelRootNode()->GetWorldRotate().GetCol(0);
    // For an unrotated model, (1, 0, 0) crossed with (0, 0, 1) gives (0, -1, 0).
    return x.Cross(NiPoint3(0, 0, 1));
}

// Takes ownership. The previous scene object has to be deleted first, or its pointer would be
// lost.
void CGameObject::SetSceneObject(CSceneObject* sceneObject)
{
    // clang-format off
    KASSERT(0==m_pSceneObject);
    // clang-format on
    m_pSceneObject = sceneObject;
}

CDynamicModelRootNode* CGameObject::GetDynamicModelRootNode() const
{
    return m_pSceneObject ? m_pSceneObject->GetDynamicModelRootNode() : nullptr;
}

void CGameObject::DeleteSceneObject()
{
    delete m_pSceneObject;
    // Clearing the pointer makes a second call harmless and switches the forwarding methods to
    // their fallbacks.
    m_pSceneObject = nullptr;
}

float CGameObject::GetHeading() const
{
    return m_pSceneObject ? m_pSceneObject->GetTargetHeading() : 0.0f;
}

// Follows the target heading, so during a turn it can differ from GetCurrentDirection, which uses
// the heading reached so far.
NiPoint3 CGameObject::GetDirection() const
{
    float x = 0.0f, y = 0.0f;
    AngleToDirection(-GetHeading(), x, y);
    return NiPoint3(x, y, 0.0f);
}

NiPoint3 CGameObject::GetCurrentDirection() const
{
    float x = 0.0f, y = 0.0f;
    AngleToDirection(m_pSceneObject ? -m_pSceneObject->GetHeading() : 0.0f, x, y);
    return NiPoint3(x, y, 0.0f);
}

// Measures the heading from the model's world rotation instead of the stored one. A tilted model
// gives a cross product shorter than 1, hence the normalising; the cast is needed because
// GetRightVector is not const.
float CGameObject::GetModelHeading() const
{
    NiPoint3 right = const_cast<CGameObject*>(this)->GetRightVector();
    right.z = 0.0f;
    right.Unitize();
    return -DirectionToAngle(right.x, right.y);
}
