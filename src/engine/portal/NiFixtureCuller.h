#pragma once

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiTPointerMap.h"

class NiGeometry;

// The culler of a room group: every visible geometry reaches it through the
// virtual append and enters the visible array once per pass, however many
// portals lead to it.
class NiFixtureCuller : public NiCullingProcess
{
public:
    NiFixtureCuller();
    ~NiFixtureCuller() override;

    using NiCullingProcess::Process;
    void Process(const NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkVisibleSet) override;
    void AppendVirtual(NiGeometry& kVisible) override;

protected:
    NiTPointerMap<NiGeometry*, int> m_kGeometrySet;
};
