#pragma once
// Named moments of an animation ("start", "end", "morph:" keys and the animators' cues), held
// by a sequence as extra data in file order.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiExtraData.h"
#include "engine/main/NiFixedString.h"

class NiStream;

class NiTextKey : public NiMemObject
{
public:
    NiTextKey() : m_fTime(0.0f) {}
    NiTextKey(float fTime, const NiFixedString& kText) : m_fTime(fTime), m_kText(kText) {}

    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }
    const NiFixedString& GetText() const { return m_kText; }
    void SetText(const NiFixedString& kText) { m_kText = kText; }

    void LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream);
    void RegisterStreamables(NiStream& kStream);

protected:
    float m_fTime;
    NiFixedString m_kText;
};

NiSmartPointer(NiTextKeyExtraData);

class NiTextKeyExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTextKeyExtraData);

public:
    NiTextKeyExtraData();
    // Takes a copy of the keys.
    NiTextKeyExtraData(const NiTextKey* pkKeys, unsigned int uiNumKeys);
    ~NiTextKeyExtraData() override;

    NiTextKey* GetKeys(unsigned int& uiNumKeys) const
    {
        uiNumKeys = m_uiNumKeys;
        return m_pkKeys;
    }
    unsigned int GetNumKeys() const { return m_uiNumKeys; }
    // Replaces the keys with a copy of the given ones.
    void SetKeys(const NiTextKey* pkKeys, unsigned int uiNumKeys);

protected:
    void FreeKeys();

    unsigned int m_uiNumKeys;
    NiTextKey* m_pkKeys;
};
