#pragma once
// Controllers that move a scene object by writing its local translation, rotation and scale.
// The transform controller takes the transform from an interpolator (key-based, B-spline or a
// blend). The path, look-at and roll controllers are the older forms that hold their own data;
// loading turns them into transform controllers with path and look-at interpolators, so they
// only run themselves where that conversion does not reach them.
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiPathInterpolator.h"

class NiAVObject;

NiSmartPointer(NiTransformController);

class NiTransformController : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiTransformController);

public:
    NiTransformController();
    ~NiTransformController() override;

    void Update(float fTime) override;
    bool IsTransformController() const override { return true; }
    NiDeclareInterpolatorUse;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;

    // Writes the valid parts of a transform into an object (the scale as its absolute value).
    static void ApplyTransform(NiAVObject* pkTarget, const NiQuatTransform& kValue);
};

NiSmartPointer(NiPathController);

class NiPathController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiPathController);

public:
    NiPathController();
    ~NiPathController() override;

    void Update(float fTime) override;
    bool IsTransformController() const override { return true; }
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

    NiPosData* GetPathData() const { return m_spPathData; }
    NiFloatData* GetPctData() const { return m_spPctData; }
    void SetPathData(NiPosData* pkData);
    void SetPctData(NiFloatData* pkData);
    void RefreshArcLengths() { m_kCurve.RefreshArcLengths(m_spPathData); }
    // The curve settings: path flags, bank direction and angle, smoothing, follow axis.
    NiPathCurve& GetCurve() { return m_kCurve; }
    const NiPathCurve& GetCurve() const { return m_kCurve; }

protected:
    NiPathCurve m_kCurve;
    NiPosDataPtr m_spPathData;
    NiFloatDataPtr m_spPctData;
    unsigned int m_uiLastPctIdx;
};

NiSmartPointer(NiLookAtController);

class NiLookAtController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiLookAtController);

public:
    enum : uint16_t
    {
        FLIP_MASK = 0x0001,
        AXIS_MASK = 0x0006,
        AXIS_POS = 1
    };

    NiLookAtController();
    ~NiLookAtController() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;
    void Update(float fTime) override;
    bool IsTransformController() const override { return true; }
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }
    uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }
    void SetLookAtFlags(uint16_t usFlags) { m_usLookAtFlags = usFlags; }
    bool GetFlip() const { return (m_usLookAtFlags & FLIP_MASK) != 0; }
    uint16_t GetAxis() const { return static_cast<uint16_t>((m_usLookAtFlags & AXIS_MASK) >> AXIS_POS); }

protected:
    uint16_t m_usLookAtFlags;
    NiAVObject* m_pkLookAt;
};

NiSmartPointer(NiFloatController);

// A controller of one float channel of its own key data.
class NiFloatController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    NiFloatController();
    ~NiFloatController() override;

    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* pkData)
    {
        m_spFloatData = pkData;
        m_uiLastIdx = 0;
    }

protected:
    void CopyMembers(NiFloatController* pkDest, NiCloningProcess& kCloning);
    // The keys at the scaled time; false without keys.
    bool GetValue(float& fValue);

    NiFloatDataPtr m_spFloatData;
    unsigned int m_uiLastIdx;
};

NiSmartPointer(NiRollController);

class NiRollController : public NiFloatController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiRollController);

public:
    NiRollController();
    ~NiRollController() override;

    void Update(float fTime) override;
    bool IsTransformController() const override { return true; }
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;
};
