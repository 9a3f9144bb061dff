#pragma once
// Produces one animated value (bool, float, point, colour, quaternion or transform) for a time.
// Controllers, sequences and blends own interpolators and ask them for values; an interpolator
// supports exactly one value type and answers false when it has no value, so that the caller
// leaves its target alone.
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/main/NiObject.h"

#include <cfloat>

class NiAVObjectPalette;
class NiObjectNET;

NiSmartPointer(NiInterpolator);

class NiInterpolator : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    static constexpr float INVALID_FLOAT = -FLT_MAX;
    static constexpr uint8_t INVALID_BOOL = 2;

    NiInterpolator();
    ~NiInterpolator() override;

    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue);
    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, NiColorA& kValue);
    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue);
    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue);
    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, float& fValue);
    virtual bool Update(float fTime, NiObjectNET* pkInterpTarget, bool& bValue);

    virtual bool IsBoolValueSupported() const;
    virtual bool IsFloatValueSupported() const;
    virtual bool IsQuaternionValueSupported() const;
    virtual bool IsPoint3ValueSupported() const;
    virtual bool IsColorValueSupported() const;
    virtual bool IsTransformValueSupported() const;

    virtual void Collapse();
    virtual void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const;
    virtual void GuaranteeTimeRange(float fStartTime, float fEndTime);
    // A new interpolator restricted to [start, end] with start moved to 0.
    virtual NiInterpolator* GetSequenceInterpolator(float fStartTime, float fEndTime);
    virtual bool ResolveDependencies(NiAVObjectPalette* pkPalette);
    virtual bool SetUpDependencies();
    virtual bool AlwaysUpdate() const;

    float GetLastTime() const { return m_fLastTime; }
    // Forgets the last update, as a new interpolator has none: the next update computes its value.
    void ResetLastTime() { m_fLastTime = INVALID_FLOAT; }

protected:
    void CopyMembers(NiInterpolator* pkDest, NiCloningProcess& kCloning);
    // True when an update at this time may return the stored value.
    bool TimeHasChanged(float fTime) const { return m_fLastTime != fTime; }

    float m_fLastTime;
};

NiSmartPointer(NiKeyBasedInterpolator);

// Base of the interpolators whose values come from key arrays, with uniform access to the
// arrays by channel.
class NiKeyBasedInterpolator : public NiInterpolator
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiKeyBasedInterpolator();
    ~NiKeyBasedInterpolator() override;

    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    virtual unsigned short GetKeyChannelCount() const = 0;
    virtual unsigned int GetKeyCount(unsigned short usChannel) const = 0;
    virtual NiAnimationKey::KeyType GetKeyType(unsigned short usChannel) const = 0;
    virtual NiAnimationKey::KeyContent GetKeyContent(unsigned short usChannel) const = 0;
    virtual void* GetKeyArray(unsigned short usChannel) const = 0;
    virtual uint8_t GetKeyStride(unsigned short usChannel) const = 0;
    virtual bool GetChannelPosed(unsigned short usChannel) const = 0;

    void* GetKeyAt(unsigned int uiIndex, unsigned short usChannel) const;
    void FillDerivedValues(unsigned short usChannel);

protected:
    void CopyMembers(NiKeyBasedInterpolator* pkDest, NiCloningProcess& kCloning);
};
