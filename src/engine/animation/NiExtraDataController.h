#pragma once
// Controllers of values kept as named extra data on a scene object: one float, one element of
// a float array, three elements of a float array as a point, or a colour. The controller names
// the extra data and finds it on its target whenever the target changes and after loading;
// extra data of another class under that name is left alone.
#include "engine/animation/NiInterpController.h"
#include "engine/main/NiExtraData.h"
#include "engine/main/NiFixedString.h"

NiSmartPointer(NiExtraDataController);

class NiExtraDataController : public NiSingleInterpController
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;

public:
    NiExtraDataController() = default;
    explicit NiExtraDataController(const NiFixedString& kExtraDataName) : m_kExtraDataName(kExtraDataName) {}
    ~NiExtraDataController() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    const char* GetCtlrID() override;

    const NiFixedString& GetExtraDataName() const { return m_kExtraDataName; }
    void SetExtraDataName(const NiFixedString& kName);
    NiExtraData* GetExtraData() const { return m_spExtraData; }

protected:
    void CopyMembers(NiExtraDataController* pkDest, NiCloningProcess& kCloning);
    void FindExtraData();
    // The shared start of every update: the value's time, or false when this update is skipped.
    bool BeginUpdate(float fTime, float& fScaledTime);

    NiFixedString m_kExtraDataName;
    NiExtraDataPtr m_spExtraData;
};

NiSmartPointer(NiFloatExtraDataController);

class NiFloatExtraDataController : public NiExtraDataController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiFloatExtraDataController);

public:
    NiFloatExtraDataController() = default;
    explicit NiFloatExtraDataController(const NiFixedString& kName) : NiExtraDataController(kName) {}

    void Update(float fTime) override;
    NiDeclareInterpolatorUse;

protected:
    float GetTargetValue() const;
};

NiSmartPointer(NiFloatsExtraDataController);

class NiFloatsExtraDataController : public NiExtraDataController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiFloatsExtraDataController);

public:
    NiFloatsExtraDataController() = default;
    NiFloatsExtraDataController(const NiFixedString& kName, int32_t iIndex)
        : NiExtraDataController(kName), m_iFloatsExtraDataIndex(iIndex)
    {}

    void Update(float fTime) override;
    const char* GetCtlrID() override;
    NiDeclareInterpolatorUse;

    int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(int32_t iIndex);

protected:
    float GetTargetValue() const;

    int32_t m_iFloatsExtraDataIndex = -1;
    NiFixedString m_kCtlrID;
};

NiSmartPointer(NiFloatsExtraDataPoint3Controller);

class NiFloatsExtraDataPoint3Controller : public NiExtraDataController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiFloatsExtraDataPoint3Controller);

public:
    NiFloatsExtraDataPoint3Controller() = default;
    NiFloatsExtraDataPoint3Controller(const NiFixedString& kName, int32_t iIndex)
        : NiExtraDataController(kName), m_iFloatsExtraDataIndex(iIndex)
    {}

    void Update(float fTime) override;
    const char* GetCtlrID() override;
    NiDeclareInterpolatorUse;

    int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(int32_t iIndex);

protected:
    NiPoint3 GetTargetValue() const;

    int32_t m_iFloatsExtraDataIndex = -1;
    NiFixedString m_kCtlrID;
};

NiSmartPointer(NiColorExtraDataController);

class NiColorExtraDataController : public NiExtraDataController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiColorExtraDataController);

public:
    NiColorExtraDataController() = default;
    explicit NiColorExtraDataController(const NiFixedString& kName) : NiExtraDataController(kName) {}

    void Update(float fTime) override;
    NiDeclareInterpolatorUse;

protected:
    NiColorA GetTargetValue() const;
};
