#include "engine/system/NiLoaderThread.h"

int NiLoaderThread::Suspend()
{
    if (!m_hThread)
        return -1;
    // The platform offers no way to stop another thread from outside; a loader that is to
    // pause waits at its own pause point instead, so suspension reports failure here.
    return -1;
}
