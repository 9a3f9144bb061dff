#pragma once

#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

class NiVisibleArray;

NiSmartPointer(NiRenderListProcessor);

// Turns a culled list of geometry into draw calls. The base class draws
// every entry at once, in list order; subclasses may fill the output list
// with a rearranged one instead.
class NiRenderListProcessor : public NiRefObject
{
    NiDeclareRootRTTI(NiRenderListProcessor);

public:
    NiRenderListProcessor();
    ~NiRenderListProcessor() override;

    virtual void ProcessListBeforeRender(NiVisibleArray* pkInput, NiVisibleArray& kOutput, void* pvData);
    virtual void ProcessListAfterRender(NiVisibleArray& kOutput, void* pvData);

    // The instance made at library start-up.
    static NiRenderListProcessor* GetDefault() { return ms_spDefault; }
    static void _SDMInit();
    static void _SDMShutdown();

protected:
    static NiRenderListProcessorPtr ms_spDefault;
};
