#pragma once
// Helpers of the sorting and group-node tests: a renderer that only exists
// (every device operation does nothing) and geometry that records the order
// in which it is drawn.
#include "NifTestSupport.h"

#include "NullRendererBase.h"

#include <string>
#include <vector>

// The draw order of one test.
class DrawLog
{
public:
    std::vector<std::string> m_kNames;
};

// A geometry leaf with a bound that writes its name to a log when drawn.
class DrawnGeometry : public TestGeometry
{
public:
    DrawnGeometry(const char* pcName, const NiPoint3& kCenter, float fRadius, DrawLog* pkLog)
        : TestGeometry(kCenter, fRadius), m_pkLog(pkLog)
    {
        SetName(pcName);
    }
    void RenderImmediate(NiRenderer* pkRenderer) override
    {
        TestGeometry::RenderImmediate(pkRenderer);
        if (m_pkLog)
            m_pkLog->m_kNames.push_back(GetName().Exists() ? GetName().GetString() : "");
    }

    DrawLog* m_pkLog;
};

// A renderer whose device operations do nothing; constructing it makes it the
// renderer singleton. It records the cameras it was given.
class NullRenderer : public NullRendererBase
{
public:
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override
    {
        return reinterpret_cast<NiRenderTargetGroup*>(const_cast<NullRenderer*>(this));
    }
    void Do_SetCameraData(const NiPoint3& kLoc, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
                          const NiRect<float>&) override
    {
        m_kCameraLocations.push_back(kLoc);
    }

    std::vector<NiPoint3> m_kCameraLocations;
};
