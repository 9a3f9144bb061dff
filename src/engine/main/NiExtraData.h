#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"

NiSmartPointer(NiExtraData);

// A named value attached to a named object.
class NiExtraData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiExtraData();
    explicit NiExtraData(const NiFixedString& kName);
    ~NiExtraData() override;

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }

    virtual bool IsStreamable() const;
    virtual bool IsCloneable() const;

protected:
    void CopyMembers(NiExtraData* pkDest, NiCloningProcess& kCloning);

    NiFixedString m_kName;
};
