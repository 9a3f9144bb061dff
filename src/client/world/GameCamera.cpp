#include "client/world/GameCamera.h"

#include "client/tables/PreloadTables.h"

void CGameCamera::Init()
{
    if (!m_spCamera)
        m_spCamera = new NiCamera;
    if (!m_spWave)
    {
        m_spWave = new CWaveController;
        m_spWave->SetTarget(m_spCamera);
    }
    SetWaveMotionActive(CWaveControllerInfo::ms_active);
}

void CGameCamera::SetWaveMotionActive(bool active)
{
    m_bWaveMotionActive = active;
    if (m_spWave)
        m_spWave->SetEnabled(active);
}
