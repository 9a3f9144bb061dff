#pragma once
// Streamable holders of key arrays, shared by counted reference between interpolators. Each
// channel is (count, array, type, stride) over one key content and delegates every per-key
// operation to the key registry; a channel has an array exactly when its count is not 0.
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiObject.h"

class NiKeyChannel
{
public:
    NiKeyChannel() = default;
    NiKeyChannel(const NiKeyChannel&) = delete;
    NiKeyChannel& operator=(const NiKeyChannel&) = delete;

    // Takes the array (releasing the current one when bRelease); a null array or a count of 0
    // leaves the channel empty.
    void Set(NiAnimationKey::KeyContent eContent, void* pkKeys, unsigned int uiCount, NiAnimationKey::KeyType eType,
             bool bRelease);
    void Release(NiAnimationKey::KeyContent eContent);
    // The file form: count, then (type and keys) when not 0. A type that the content has no
    // key records for fails the load.
    void Load(NiStream& kStream, NiAnimationKey::KeyContent eContent, bool bTypeStored);
    void Save(NiStream& kStream, NiAnimationKey::KeyContent eContent) const;
    bool IsEqual(const NiKeyChannel& kOther, NiAnimationKey::KeyContent eContent) const;
    void GuaranteeKeysAtRange(NiAnimationKey::KeyContent eContent, float fStart, float fEnd);
    void CopyRangeInto(NiKeyChannel& kDest, NiAnimationKey::KeyContent eContent, float fStart, float fEnd) const;

    uint32_t m_uiNumKeys = 0;
    void* m_pkKeys = nullptr;
    NiAnimationKey::KeyType m_eType = NiAnimationKey::INTERP_NONE;
    uint8_t m_ucKeySize = 0;
};

// One channel of one content; DERIVED names the class (its own class record, base NiObject).
template <class DERIVED, NiAnimationKey::KeyContent CONTENT>
class NiTKeyData : public NiObject
{
public:
    ~NiTKeyData() override { m_kChannel.Release(CONTENT); }

    unsigned int GetNumKeys() const { return m_kChannel.m_uiNumKeys; }
    NiAnimationKey::KeyType GetType() const { return m_kChannel.m_eType; }
    uint8_t GetKeySize() const { return m_kChannel.m_ucKeySize; }
    void* GetAnim(unsigned int& uiNumKeys, NiAnimationKey::KeyType& eType, uint8_t& ucSize) const
    {
        uiNumKeys = m_kChannel.m_uiNumKeys;
        eType = m_kChannel.m_eType;
        ucSize = m_kChannel.m_ucKeySize;
        return m_kChannel.m_pkKeys;
    }
    void* GetKeys() const { return m_kChannel.m_pkKeys; }
    void SetKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType)
    {
        m_kChannel.Set(CONTENT, pkKeys, uiNumKeys, eType, true);
    }
    void GuaranteeKeysAtRange(float fStart, float fEnd) { m_kChannel.GuaranteeKeysAtRange(CONTENT, fStart, fEnd); }
    // A copy of the keys in [start, end], moved so that start is 0.
    NiPointer<DERIVED> GetSequenceData(float fStart, float fEnd)
    {
        NiObjectPtr spCopy = CreateDeepCopy();
        DERIVED* pkCopy = static_cast<DERIVED*>(static_cast<NiObject*>(spCopy));
        if (pkCopy && m_kChannel.m_uiNumKeys)
            m_kChannel.CopyRangeInto(pkCopy->m_kChannel, CONTENT, fStart, fEnd);
        return NiPointer<DERIVED>(pkCopy);
    }

    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        DERIVED* pkClone = new DERIVED;
        NiObject::CopyMembers(pkClone, kCloning);
        pkClone->m_kChannel.Set(
            CONTENT, NiAnimationKey::CopyKeys(CONTENT, m_kChannel.m_eType, m_kChannel.m_pkKeys, m_kChannel.m_uiNumKeys),
            m_kChannel.m_uiNumKeys, m_kChannel.m_eType, true);
        return pkClone;
    }
    void LoadBinary(NiStream& kStream) override
    {
        NiObject::LoadBinary(kStream);
        m_kChannel.Load(kStream, CONTENT, DERIVED::TypeIsStored(kStream));
    }
    void LinkObject(NiStream&) override {}
    bool RegisterStreamables(NiStream& kStream) override { return NiObject::RegisterStreamables(kStream); }
    void SaveBinary(NiStream& kStream) override
    {
        NiObject::SaveBinary(kStream);
        m_kChannel.Save(kStream, CONTENT);
    }
    bool IsEqual(NiObject* pkObject) override
    {
        return NiObject::IsEqual(pkObject) &&
               m_kChannel.IsEqual(static_cast<NiTKeyData*>(pkObject)->m_kChannel, CONTENT);
    }
    void GetViewerStrings(NiViewerStringsArray* pkStrings) override;

    static bool TypeIsStored(NiStream&) { return true; }

protected:
    NiKeyChannel m_kChannel;
};

NiSmartPointer(NiFloatData);

class NiFloatData : public NiTKeyData<NiFloatData, NiAnimationKey::KEY_FLOAT>
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();
    // Type 0 (none) leaves the data empty.
    void SetKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    // As SetKeys, but the current array is not released: the caller keeps it.
    void ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
};

NiSmartPointer(NiPosData);

class NiPosData : public NiTKeyData<NiPosData, NiAnimationKey::KEY_POSITION>
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();
    // As SetKeys, but the current array is not released: the caller keeps it.
    void ReplaceKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
};

NiSmartPointer(NiRotData);

class NiRotData : public NiTKeyData<NiRotData, NiAnimationKey::KEY_ROTATION>
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();
};

NiSmartPointer(NiColorData);

class NiColorData : public NiTKeyData<NiColorData, NiAnimationKey::KEY_COLOR>
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();
};

NiSmartPointer(NiBoolData);

class NiBoolData : public NiTKeyData<NiBoolData, NiAnimationKey::KEY_BOOL>
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();
    // Files before 10.1.0.104 carry no type: their bool keys are step keys.
    static bool TypeIsStored(NiStream& kStream);
};

NiSmartPointer(NiTransformData);

// Rotation, position and scale keys of one transform.
class NiTransformData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTransformData);

public:
    NiTransformData();
    ~NiTransformData() override;

    unsigned int GetNumRotKeys() const { return m_kRot.m_uiNumKeys; }
    unsigned int GetNumPosKeys() const { return m_kPos.m_uiNumKeys; }
    unsigned int GetNumScaleKeys() const { return m_kScale.m_uiNumKeys; }
    const NiKeyChannel& GetRotChannel() const { return m_kRot; }
    const NiKeyChannel& GetPosChannel() const { return m_kPos; }
    const NiKeyChannel& GetScaleChannel() const { return m_kScale; }

    void SetRotKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void SetPosKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void SetScaleKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void ReplacePosKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void ReplaceScaleKeys(void* pkKeys, unsigned int uiNumKeys, NiAnimationKey::KeyType eType);
    void GuaranteeKeysAtRange(float fStart, float fEnd);
    NiTransformDataPtr GetSequenceData(float fStart, float fEnd);

protected:
    NiKeyChannel m_kRot;
    NiKeyChannel m_kPos;
    NiKeyChannel m_kScale;
};
