// The local player's movement reports: which report a state update leads to, and the records
// handed to the network manager.
#include "client/objects/Player.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/SceneObject.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "engine/main/NiMath.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cstdio>
#include <new>

// A state update is bracketed by two calls: SaveFrameStart stores the heading, state, velocity and
// blocked flag, and UpdateMovementReports later compares the new values with them and picks at
// most one report. Move, jump, stop, sit and stand reports go out at once, while heading changes
// wait in a queue that Update flushes at intervals. The senders and the queue share
// m_lastReportTime, the server time of the latest report, so a queued heading older than a later
// report is dropped. The file also keeps the target, the input locks and the collider in step with
// the player's life.
ENTITY_IMPLEMENT_RTTI(CPlayer, CPc);

namespace
{

// The angles of the backward moves are written as the jump's direction type compares them.
constexpr float kPlayerBackLeftAngle = NI_PI / 2 + NI_PI / 4;
constexpr float kPlayerBackRightAngle = 3 * NI_PI / 2 - NI_PI / 4;

bool PlayerIsJumpState(int32_t s)
{
    return s == CST_JUMP || s == CST_SWIM_JUMP || s == CST_VEHICLE_JUMP;
}

// The range test relies on the swim states being contiguous in the enumeration. CST_SWIM_JUMP is
// both a water and a jump state.
bool PlayerIsWaterState(int32_t s)
{
    return (s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP) || s == CST_RIDE_SWIM;
}

// The record's address travels as an integer. The senders pass locals, so it is valid only during
// this call. Without a network manager nothing is sent.
void PlayerSend(int type, const void* record)
{
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(type, reinterpret_cast<intptr_t>(record), 0);
}

} // namespace

CPlayer::CPlayer() = default;

CEntity* CPlayer::CreateEntity()
{
    return new (std::nothrow) CPlayer;
}

CPlayer::~CPlayer()
{
    // A target that goes first tells the player (message 44), so one still held is alive: it
    // forgets the player before the player's memory goes.
    if (CGameObject* target = m_pActionTarget)
    {
        // The member is cleared before the message, so anything the target does in reply finds no
        // target held here.
        m_pActionTarget = nullptr;
        target->OnMessage(this, ENTM_SELECTION_RELEASED, 0, 0);
    }
}

void CPlayer::Init(const NiPoint3& position, const NiPoint3& direction, const SPcShape& shape)
{
    CPc::Init(position, direction, 0, shape);
    if (m_pSceneObject && !m_pSceneObject->GetABVRoot())
        m_pSceneObject->CreateABVRoot();
    m_fsm.ChangeState(CST_STAND);
    m_prevStateId = 0;
    FaceDirection(direction);
}

bool CPlayer::UpdateBasic(float, float)
{
    KASSERT_TEXT(false, "do not use !!");
    return false;
}

bool CPlayer::Update(float dt, float t)
{
    UpdateHeadingReport(dt);
    UpdateMoveTo();
    UpdateFollow();
    for (auto it = m_inputLocks.begin(); it != m_inputLocks.end();)
    {
        it->delay -= dt;
        if (it->delay > 0.0f)
        {
            ++it;
            continue;
        }
        // The delay is now zero or negative, and the overshoot shortens the lock: 0.05 s left in a
        // 0.1 s frame gives -0.05, so a 1.0 s lock becomes 0.95 s. Taking the maximum makes
        // overlapping locks merge instead of adding up.
        m_inputLockTime = std::max(m_inputLockTime, it->duration + it->delay);
        it = m_inputLocks.erase(it);
    }
    m_inputLockTime = std::max(0.0f, m_inputLockTime - dt);
    m_sitToggleCooldown = std::max(0.0f, m_sitToggleCooldown - dt);
    // Runs after the countdowns, so the state handlers see this frame's lock time and sit
    // cooldown.
    CPc::Update(dt, t);
    UpdateSoundListener();
    return false;
}

void CPlayer::OnRemove()
{
    if (CGameObject* target = m_pActionTarget)
    {
        m_pActionTarget = nullptr;
        target->OnMessage(this, ENTM_SELECTION_RELEASED, 0, 0);
    }
    // Goes through OnMessage to SuspendControl, which ends automatic running and following before
    // the base class removes the object.
    OnMessage(this, ENTM_SUSPEND_CONTROL, 0, 0);
    CPc::OnRemove();
}

void CPlayer::AttachCollider()
{
    if (!m_pSceneObject)
        return;
    if (!m_pSceneObject->GetABVRoot())
        m_pSceneObject->CreateABVRoot();
    if (CGameWorld::Exists())
        CGameWorld::Get()->GetCollisionManager()->SetCollider(m_pSceneObject);
}

// The collider is registered again after the base call, because the scene object and its volumes
// may differ once the model has changed. ResetModel does the same.
void CPlayer::SetModelById(int32_t modelId)
{
    CPc::SetModelById(modelId);
    AttachCollider();
}

void CPlayer::ResetModel(const SPcShape* appearance)
{
    CPc::ResetModel(appearance);
    AttachCollider();
}

int32_t CPlayer::GetCurrentStateId() const
{
    return m_fsm.GetCurrentStateId();
}

NiPoint3 CPlayer::GetFacingDirection() const
{
    NiPoint3 d(0, 0, 0);
    AngleToDirection(-m_heading, d.x, d.y);
    return d;
}

uint32_t CPlayer::ServerTime() const
{
    const CGameInfo* info = CGameInfo::Get();
    return info ? static_cast<uint32_t>(info->GetServerTimeWithLatency()) : 0;
}

// Back wins over forward and left over right when both flags are set. Back with left gives 90 + 45
// = 135 degrees, back with right 270 - 45 = 225, forward with right 315; forward alone or no flag
// gives 0.
float CPlayer::GetMoveDirectionAngle() const
{
    if (m_bMoveBack)
    {
        if (m_bMoveLeft)
            return kPlayerBackLeftAngle;
        return m_bMoveRight ? kPlayerBackRightAngle : NI_PI;
    }
    if (m_bMoveLeft)
        return m_bMoveForward ? NI_PI / 4 : NI_PI / 2;
    if (m_bMoveRight)
        return m_bMoveForward ? 7 * NI_PI / 4 : 3 * NI_PI / 2;
    return 0.0f;
}

void CPlayer::SaveFrameStart()
{
    m_prevHeading = m_heading;
    m_prevStateId = m_fsm.GetStateId();
    m_prevMoveVelocity = m_moveVelocity;
    m_prevBlocked = m_blocked;
}

bool CPlayer::CanToggleSitFrom(int32_t state) const
{
    const bool allowed = state == CST_STAND || state == CST_LANDING || state == CST_SIT_DOWN || state == CST_STAND_UP;
    return allowed && !GetCombatFlag();
}

// While the player pushes against an obstacle, the first blocked frame sends one stop and the
// following blocked frames send nothing. An unblocked frame sends a move.
void CPlayer::ReportBlocked(bool inWater)
{
    if (!m_blocked)
        SendMoveReport(inWater);
    else if (!m_prevBlocked)
        SendStopReport(inWater);
}

void CPlayer::UpdateMovementReports()
{
    const int32_t s = m_fsm.GetStateId();
    const bool inWater = PlayerIsWaterState(s);
    const bool moveChanged = m_moveVelocity != m_prevMoveVelocity;
    const bool stands = m_moveVelocity == NiPoint3(0, 0, 0);
    // A state change is handled first and ends the decision, so a heading change in the same
    // update is not queued. A change to a state without its own branch reports only if the
    // velocity changed too.
    if (s != m_prevStateId)
    {
        if (PlayerIsJumpState(s))
        {
            // Entering a jump state without upward speed sends no jump report.
            if (m_vertVelocity > 0.0f)
                SendJumpReport(inWater);
        }
        else if (s >= CST_KNOCK_AND_FLOWN_BEGIN && s <= CST_DEATH_MOTION)
            StampKnockReport();
        else if (s == CST_SIT_DOWN)
        {
            if (CanToggleSitFrom(m_prevStateId))
                SendSitReport();
        }
        else if (s == CST_STAND_UP)
        {
            if (CanToggleSitFrom(m_prevStateId))
                SendStandReport();
        }
        else if (moveChanged)
        {
            if (stands)
                SendStopReport(inWater);
            else
                ReportBlocked(inWater);
        }
        return;
    }
    if (moveChanged)
    {
        if (stands)
            SendStopReport(inWater);
        else if (!PlayerIsJumpState(s) && !(s >= CST_KNOCK_AND_FLOWN_BEGIN && s <= CST_KNOCK_AND_FLOWN_END))
            ReportBlocked(inWater);
        return;
    }
    if (m_horzVelocity == 0.0f)
    {
        if (m_heading != m_prevHeading)
            QueueHeadingReport();
        return;
    }
    // The unsigned difference stays right when the millisecond tick wraps. Only SendMoveReport
    // restarts this interval; jump and stop reports leave it alone.
    if (timeGetTime() - m_lastMoveReportTick > MOVE_REPORT_REPEAT_MS && !PlayerIsJumpState(s))
        ReportBlocked(inWater);
}

NiPoint3 CPlayer::ReportDirection(const NiPoint3& v) const
{
    // A zero vector has no direction: the facing goes out rather than a division by zero.
    if (m_horzVelocity == 0.0f || v == NiPoint3(0, 0, 0))
        return GetFacingDirection();
    return v / v.Length();
}

void CPlayer::SendMoveReport(bool inWater)
{
    m_lastMoveReportTick = timeGetTime();
    SMoveInfo r;
    r.time = ServerTime();
    const NiPoint3& p = GetPosition();
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
    const NiPoint3 moveDir = ReportDirection(m_moveVelocity);
    char text[128];
    snprintf(text, sizeof(text), "moveDir(%f %f %f) len(%f)", moveDir.x, moveDir.y, moveDir.z, moveDir.Length());
    KASSERT_TEXT(AlmostSame(moveDir.Length(), 1.0f), text);
    r.vdx = moveDir.x;
    r.vdy = moveDir.y;
    r.vdz = moveDir.z;
    r.moveValue = m_moveVelocity.Length();
    r.angle = GetMoveDirectionAngle();
    r.state = inWater ? 3 : (m_bWalkMode ? 2 : 1);
    m_lastReportTime = r.time;
    PlayerSend(PACKET_CS_MOVE, &r);
    UIManager* ui = UIManager::Get();
    if (!ui)
        return;
    for (int32_t uiid : {UIID_MENU, UIID_COLLECT, UIID_MONSTER_COLLECT})
        if (ui->IsWindowShowed(uiid))
            ui->CloseWindow(uiid);
    // The looting window is not closed here; the server is told instead, again with each move
    // report while the window stays up.
    if (ui->IsWindowShowed(UIID_LOOTING))
        PlayerSend(PACKET_CS_END_LOOTING, nullptr);
    if (ui->IsWindowShowed(UIID_NPC_INFO_MENU))
        ui->CloseWindow(UIID_NPC_INFO_MENU);
}

void CPlayer::SendJumpReport(bool inWater)
{
    SMoveInfo r;
    r.time = ServerTime();
    const NiPoint3& p = GetPosition();
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
    const NiPoint3 ground(m_moveVelocity.x, m_moveVelocity.y, 0.0f);
    const NiPoint3 moveDir = ReportDirection(ground);
    KASSERT(AlmostSame(moveDir.Length(), 1.0f));
    r.vdx = moveDir.x;
    r.vdy = moveDir.y;
    r.vdz = moveDir.z;
    // A jump on the spot reports speed 0 with the facing as its direction, so the direction alone
    // does not mean movement.
    r.moveValue = ground == NiPoint3(0, 0, 0) ? 0.0f : ground.Length();
    r.angle = GetMoveDirectionAngle();
    r.state = inWater ? 3 : 1;
    m_lastReportTime = r.time;
    PlayerSend(PACKET_CS_JUMP, &r);
    if (UIManager* ui = UIManager::Get(); ui && ui->IsWindowShowed(UIID_LOOTING))
        PlayerSend(PACKET_CS_END_LOOTING, nullptr);
}

void CPlayer::SendStopReport(bool inWater)
{
    SMoveInfo r;
    r.time = ServerTime();
    const NiPoint3& p = GetPosition();
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
    const NiPoint3 facing = GetFacingDirection();
    r.vdx = facing.x;
    r.vdy = facing.y;
    r.vdz = facing.z;
    r.stopFlag = inWater ? 1 : 0;
    m_lastReportTime = r.time;
    PlayerSend(PACKET_CS_STOP, &r);
}

void CPlayer::SendSitReport()
{
    m_lastReportTime = ServerTime();
    PlayerSend(PACKET_CS_SIT, nullptr);
}

void CPlayer::SendStandReport()
{
    m_lastReportTime = ServerTime();
    PlayerSend(PACKET_CS_STAND_UP, nullptr);
}

// The sign is turned, so falling at -120 reports 120. The report time is not stamped, so a fall
// does not outdate a queued heading.
void CPlayer::SendFallReport()
{
    const float speed = -m_vertVelocity;
    PlayerSend(HEADER_CS_FELL_PC, &speed);
}

void CPlayer::QueueHeadingReport()
{
    KASSERT(0 == m_horzVelocity);
    SMoveInfo r;
    r.time = ServerTime();
    const NiPoint3 moveDir = GetFacingDirection();
    KASSERT(AlmostSame(moveDir.Length(), 1.0f));
    // In a heading report the x, y and z fields carry the facing direction, not the position.
    r.x = moveDir.x;
    r.y = moveDir.y;
    r.z = moveDir.z;
    m_lastReportTime = r.time;
    m_headingReports.push_back(r);
}

// Sends nothing: the stamp alone makes headings queued before the knock too old to be sent.
void CPlayer::StampKnockReport()
{
    m_lastReportTime = ServerTime();
}

// The timer keeps growing while the queue is empty, so the first turn after a pause goes out on
// the next update and later ones at least 0.2 s apart. Only the newest entry matters. Queueing
// stamps m_lastReportTime itself, hence the >= test: queued at 5000 with no later report gives 0
// and is sent, but a move at 5100 gives -100 and drops it.
void CPlayer::UpdateHeadingReport(float dt)
{
    m_headingReportTimer += dt;
    if (m_headingReportTimer < HEADING_REPORT_PERIOD || m_headingReports.empty())
        return;
    m_headingReportTimer = 0.0f;
    const SMoveInfo newest = m_headingReports.back();
    m_headingReports.clear();
    // Stamps compared by signed difference, so the comparison holds across the clock's wrap.
    if (static_cast<int32_t>(newest.time - m_lastReportTime) >= 0)
        PlayerSend(PACKET_CS_DIRECTION, &newest);
}
