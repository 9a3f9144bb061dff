#pragma once
// Watches the frame times and decides once per frame whether the frame is light enough to carry
// extra main-thread work (the release of deleted objects' resources). A frame is refused only
// when it is the slowest of the last six, takes 0.016 s or more, and its frame rate lies both
// more than 10 % below the best rate seen and in the lowest fifth of the range seen. Main
// thread only; reset at every map load.
#include <cstdint>

class CAttachMgr
{
public:
    static constexpr int32_t FRAME_RING = 6;

    static void Create();
    static void Destroy();
    static CAttachMgr* Get();
    static bool Exists() { return ms_attachMgr != nullptr; }

    void Reset();
    // t: the frame step in seconds. A step that is not above 0 (or not finite) is attachable
    // and changes no statistic.
    void Update(float t);
    bool IsAttachable() const { return m_attachable; }

    float GetMaxFps() const { return m_maxFps; }
    float GetMinFps() const { return m_minFps; }
    float GetMaxFrameTime() const { return m_maxFrameTime; }
    float GetMinFrameTime() const { return m_minFrameTime; }
    uint32_t GetFrameCount() const { return m_frameCount; }

private:
    CAttachMgr() { Reset(); }

    float m_frameTimes[FRAME_RING];
    int32_t m_frameIndex;
    bool m_attachable;
    float m_maxFrameTime;
    float m_minFrameTime;
    float m_maxFps;
    float m_minFps;
    uint32_t m_frameCount;

    static CAttachMgr* ms_attachMgr;
};
