#include "client/streaming/AttachMgr.h"

#include "client/util/Assert.h"
#include "client/util/Singleton.h"

#include <cmath>
#include <limits>

CAttachMgr* CAttachMgr::ms_attachMgr = nullptr;

void CAttachMgr::Create()
{
    KASSERT(0 == ms_attachMgr);
    if (ms_attachMgr)
        return;
    ms_attachMgr = new CAttachMgr;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CAttachMgr, ms_attachMgr)

void CAttachMgr::Reset()
{
    for (float& frameTime : m_frameTimes)
        frameTime = 1.0f;
    m_frameIndex = 0;
    m_attachable = true;
    m_maxFrameTime = -std::numeric_limits<float>::infinity();
    m_minFrameTime = std::numeric_limits<float>::infinity();
    m_maxFps = 0.0f;
    m_minFps = 0.0f;
    m_frameCount = 0;
}

void CAttachMgr::Update(float t)
{
    // A frame of no time would give an infinite rate that no later frame could approach.
    if (!(t > 0.0f) || !std::isfinite(t))
    {
        m_attachable = true;
        return;
    }
    m_frameTimes[m_frameIndex] = t;
    if (++m_frameIndex >= FRAME_RING)
        m_frameIndex = 0;
    bool notSlowest = false;
    for (float frameTime : m_frameTimes)
        notSlowest = notSlowest || frameTime > t;

    // Every 201 frames the extremes move 10 % of their distance towards each other, as long as
    // they are at least 20 frames per second apart.
    if (++m_frameCount > 200)
    {
        m_frameCount = 0;
        const float range = m_maxFps - m_minFps;
        if (range >= 20.0f)
        {
            const float d = 0.1f * range;
            m_maxFps -= d;
            m_minFps += d;
            m_maxFrameTime = 1.0f / m_minFps;
            m_minFrameTime = 1.0f / m_maxFps;
        }
    }
    const float fps = 1.0f / t;
    if (t > m_maxFrameTime)
    {
        m_maxFrameTime = t;
        m_minFps = fps;
    }
    if (t < m_minFrameTime)
    {
        m_minFrameTime = t;
        m_maxFps = fps;
    }
    m_attachable =
        m_maxFps - fps < 0.1f * m_maxFps || m_maxFps - fps < 0.8f * (m_maxFps - m_minFps) || t < 0.016f || notSlowest;
}
