#pragma once
// The character the user steers. So far it holds what its movement reports need: the frame's
// start values, the movement vector and heading, the blocked flag of the last collision move,
// and the reports themselves (move, jump, stop, heading, sit, stand), decided once per state
// update and handed to the network manager.
#include "client/net/ClientPackets.h"
#include "client/objects/Pc.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <vector>

class CPlayer : public CPc
{
public:
    ENTITY_DECLARE_RTTI;
    static constexpr const char* CLASS_NAME = "CPlayer";
    // Seconds between two flushes of the heading reports.
    static constexpr float HEADING_REPORT_PERIOD = 0.2f;
    // Milliseconds after which an unchanged movement is reported again.
    static constexpr uint32_t MOVE_REPORT_REPEAT_MS = 1000;

    CPlayer();
    ~CPlayer() override;

    // Flushes the heading reports, then runs the state update between the frame's start values
    // and its reports.
    bool Update(float dt, float t) override;

    // ---- movement reports
    void SaveFrameStart();
    void UpdateMovementReports();
    void SendMoveReport(bool inWater);
    void SendJumpReport(bool inWater);
    void SendStopReport(bool inWater);
    void SendSitReport();
    void SendStandReport();
    void QueueHeadingReport();
    void StampKnockReport();
    void UpdateHeadingReport(float dt);
    // The angle between the movement and the facing, from the four direction flags.
    float GetMoveDirectionAngle() const;

    // The facing direction: AngleToDirection(-heading), z = 0.
    NiPoint3 GetFacingDirection() const;
    int32_t GetCurrentStateId() const;

    // ---- what the steering sets (input, collision and tests)
    void SetMoveVelocity(const NiPoint3& v) { m_moveVelocity = v; }
    const NiPoint3& GetMoveVelocity() const { return m_moveVelocity; }
    void SetHeadingValue(float heading) { m_heading = heading; }
    float GetHeadingValue() const { return m_heading; }
    void SetBlocked(bool blocked) { m_blocked = blocked; }
    void SetWalkMode(bool walk) { m_bWalkMode = walk; }
    void SetMoveDirectionFlags(bool back, bool left, bool right, bool forward)
    {
        m_bMoveBack = back;
        m_bMoveLeft = left;
        m_bMoveRight = right;
        m_bMoveForward = forward;
    }
    uint32_t GetLastReportTime() const { return m_lastReportTime; }
    size_t GetQueuedHeadingReports() const { return m_headingReports.size(); }

protected:
    // The report rule of a frame whose collision move may have blocked the player.
    void ReportBlocked(bool inWater);
    bool CanToggleSitFrom(int32_t state) const;
    // The movement direction of a report: the vector normalised, the facing while not moving.
    NiPoint3 ReportDirection(const NiPoint3& v) const;
    uint32_t ServerTime() const;

    NiPoint3 m_prevMoveVelocity = NiPoint3(0, 0, 0);
    int32_t m_prevStateId = 0;
    float m_prevHeading = 0.0f;
    bool m_prevBlocked = false;
    bool m_blocked = false;
    NiPoint3 m_moveVelocity = NiPoint3(0, 0, 0);
    float m_heading = 0.0f;
    std::vector<SMoveInfo> m_headingReports;
    float m_headingReportTimer = HEADING_REPORT_PERIOD;
    uint32_t m_lastReportTime = 0;
    uint32_t m_lastMoveReportTick = 0;
};
