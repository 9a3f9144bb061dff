/*
 * Moves a camera by an offset that grows along one of its axes over a number of cycles taken from
 * a table. SetMotion picks the motion while nothing runs, Start loads its delay and cycle count,
 * and Update counts down the delay, then runs the cycles and has ComputeOffset work out the
 * displacement. Stop clears the run state but keeps the chosen motion.
 */
#include "client/util/WaveController.h"

#include "client/tables/PreloadTables.h"
#include "client/util/Assert.h"
#include "engine/main/NiCamera.h"

NiImplementRTTI(CWaveController, NiTimeController);

CWaveController::CWaveController()
    : m_fDistanceOffset(0.0f),
      m_kOffset(0.0f, 0.0f, 0.0f),
      m_bDirection(false),
      m_fElapsed(0.0f),
      m_iMotion(0),
      m_fDelay(0.0f),
      m_iRepeat(0)
{
    SetActive(false);
    SetBit(false, ENABLED_MASK);
}

CWaveController::~CWaveController()
{}

bool CWaveController::IsTargetTypeValid(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiCamera, pkTarget);
}

bool CWaveController::IsPlaying() const
{
    return m_pkTarget && GetActive() && m_iMotion != 0 && IsEnabled();
}

void CWaveController::SetMotion(int32_t iMotion)
{
    if (!GetActive())
        m_iMotion = iMotion;
}

void CWaveController::SetEnabled(bool bEnabled)
{
    if (IsEnabled() == bEnabled)
        return;
    // Stop must come before the bit changes, because it does nothing unless IsPlaying, which needs
    // the bit. SetMotion(0) comes after SetActive(false), as it is ignored while active.
    if (GetActive())
        Stop();
    SetBit(bEnabled, ENABLED_MASK);
    SetActive(false);
    SetMotion(0);
}

void CWaveController::Start(float)
{
    if (!m_pkTarget || GetActive())
        return;
    if (m_iMotion == 0 || !IsEnabled())
        return;
    NiObjectNET* pkObject = m_pkTarget;
    KASSERT(NiIsKindOf(NiCamera, pkObject));
    const SWaveMotion& kMotion = CWaveControllerInfo::GetMotion(m_iMotion);
    m_kOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    SetActive(true);
    m_fElapsed = 0.0f;
    m_fDistanceOffset = 0.0f;
    m_fDelay = kMotion.fDelay;
    m_iRepeat = kMotion.iCount;
    // With bChangeDir a new start also flips the direction left by the last run.
    m_bDirection = kMotion.bChangeDir ? !m_bDirection : false;
}

void CWaveController::Stop()
{
    if (!IsPlaying())
        return;
    SetActive(false);
    m_fElapsed = 0.0f;
    m_fDistanceOffset = 0.0f;
    m_fDelay = 0.0f;
    m_iRepeat = 0;
    m_kOffset = NiPoint3(0.0f, 0.0f, 0.0f);
}

void CWaveController::Update(float fTime)
{
    if (!IsPlaying())
        return;
    // The frame that uses up the delay still returns, so the motion begins on the next frame and
    // the excess time is dropped.
    if (m_fDelay > 0.0f)
    {
        m_fDelay -= fTime;
        return;
    }
    const SWaveMotion& kMotion = CWaveControllerInfo::GetMotion(m_iMotion);
    m_fElapsed += fTime;
    if (m_fElapsed > kMotion.fRange)
    {
        // The offset keeps its last value for this frame.
        if (--m_iRepeat == 0)
        {
            Stop();
            return;
        }
        m_fElapsed = 0.0f;
        if (kMotion.bChangeDir)
            m_bDirection = !m_bDirection;
        return;
    }
    ComputeOffset(m_fElapsed);
}

void CWaveController::ComputeOffset(float fTime)
{
    const SWaveMotion& kMotion = CWaveControllerInfo::GetMotion(m_iMotion);
    // With bRestore the time is mirrored at half the range: for a range of 2, time 1.5 counts as
    // 0.5, so the offset shrinks back towards zero.
    if (kMotion.bRestore && fTime > kMotion.fRange * 0.5f)
        fTime = kMotion.fRange - fTime;

    // The camera's world frame: view direction, up and right are the rotation's columns.
    NiAVObject* pkObject = NiDynamicCast(NiAVObject, m_pkTarget);
    if (!pkObject)
        return;
    const NiMatrix3& kRot = pkObject->GetWorldRotate();
    NiPoint3 kAxis;
    switch (kMotion.dir)
    {
    case AXIS_LEFT: kAxis = -kRot.GetCol(2); break;
    case AXIS_RIGHT: kAxis = kRot.GetCol(2); break;
    case AXIS_UP: kAxis = kRot.GetCol(1); break;
    case AXIS_DOWN: kAxis = -kRot.GetCol(1); break;
    case AXIS_FRONT: kAxis = kRot.GetCol(0); break;
    case AXIS_BACK: kAxis = -kRot.GetCol(0); break;
    default: KASSERT(0); return;
    }
    if (m_bDirection && kMotion.bChangeDir)
        kAxis = -kAxis;
    m_kOffset = kAxis * (fTime * kMotion.fLength);
}
