#include "engine/system/NiSystemDesc.h"

#include "platform/os/Sync.h"

namespace
{
NiSystemDesc* g_pkSystemDesc = nullptr;
const NiSystemDesc g_kFallback;
} // namespace

const NiSystemDesc& NiSystemDesc::GetSystemDesc()
{
    return g_pkSystemDesc ? *g_pkSystemDesc : g_kFallback;
}

void NiSystemDesc::InitSystemDesc()
{
    if (g_pkSystemDesc)
        return;
    g_pkSystemDesc = new NiSystemDesc;
    DWORD uiProcessors = OsGetProcessorCount();
    g_pkSystemDesc->m_uiNumberOfProcessors = uiProcessors ? uiProcessors : 1;
    // The one clock of the program (timeGetTime) counts milliseconds.
    g_pkSystemDesc->m_fPerformanceCounterHz = 1000.0f;
}

void NiSystemDesc::ShutdownSystemDesc()
{
    delete g_pkSystemDesc;
    g_pkSystemDesc = nullptr;
}
