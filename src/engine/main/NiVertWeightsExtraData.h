#pragma once

#include "engine/main/NiExtraData.h"

// Obsolete extra data that old files may still hold; it has no fields, and
// the named object that carries it drops it after linking.
class NiVertWeightsExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiVertWeightsExtraData);

public:
    NiVertWeightsExtraData();
    ~NiVertWeightsExtraData() override;
};
