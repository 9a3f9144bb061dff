#include "engine/main/NiCamera.h"

NiImplementRTTI(NiCamera, NiAVObject);

NiCamera::NiCamera()
{
    m_kViewFrustum.m_fLeft = -0.5f;
    m_kViewFrustum.m_fRight = 0.5f;
    m_kViewFrustum.m_fTop = 0.5f;
    m_kViewFrustum.m_fBottom = -0.5f;
    m_kViewFrustum.m_fNear = 1.0f;
    m_kViewFrustum.m_fFar = 2.0f;
    m_kViewFrustum.m_bOrtho = false;
}

NiCamera::~NiCamera() {}
