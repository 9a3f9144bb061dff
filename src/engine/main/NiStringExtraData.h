#pragma once

#include "engine/main/NiExtraData.h"

// One fixed-string value.
class NiStringExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiStringExtraData);

public:
    NiStringExtraData();
    explicit NiStringExtraData(const NiFixedString& kString);
    ~NiStringExtraData() override;

    const NiFixedString& GetValue() const { return m_kString; }
    void SetValue(const NiFixedString& kString) { m_kString = kString; }

protected:
    NiFixedString m_kString;
};
