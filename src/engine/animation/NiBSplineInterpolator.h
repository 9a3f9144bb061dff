#pragma once
// Interpolators that evaluate uniform cubic B-splines instead of keys: float, point, colour and
// transform, each in a full form (float control points) and a compact form (signed 16-bit
// control points with a per-channel offset and half range). The spline data is shared; the
// basis is evaluated once per new time for all channels of an interpolator.
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiInterpolator.h"

NiSmartPointer(NiBSplineInterpolator);

class NiBSplineInterpolator : public NiInterpolator
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    static constexpr unsigned int INVALID_HANDLE = 0xFFFF;

    ~NiBSplineInterpolator() override;

    virtual unsigned short GetChannelCount() const = 0;
    virtual unsigned int GetControlPointCount(unsigned short usChannel) const;
    virtual int GetDimension(unsigned short usChannel) const = 0;
    virtual int GetDegree(unsigned short usChannel) const;
    virtual bool GetChannelPosed(unsigned short usChannel) const;
    virtual bool UsesCompactControlPoints() const;
    virtual unsigned int GetAllocatedSize(unsigned short usChannel) const;
    virtual unsigned int GetControlHandle(unsigned short usChannel) const = 0;
    virtual void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) = 0;

    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }
    void SetTimeRange(float fStartTime, float fEndTime)
    {
        m_fStartTime = fStartTime;
        m_fEndTime = fEndTime;
    }
    NiBSplineData* GetData() const { return m_spData; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasisData; }

protected:
    NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasisData);
    void CopyMembers(NiBSplineInterpolator* pkDest, NiCloningProcess& kCloning);

    // The offset and half range of a compact channel; the full classes have none.
    virtual void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const;
    // The normalised time; 0 when the interpolator spans no time.
    float NormalizeTime(float fTime) const;
    // Evaluates a channel at normalised time u; false (out untouched) when the channel has no
    // usable control points.
    bool EvaluateChannel(float fU, float* pfOut, unsigned short usChannel) const;

    float m_fStartTime;
    float m_fEndTime;
    NiBSplineDataPtr m_spData;
    NiBSplineBasisDataPtr m_spBasisData;
};

NiSmartPointer(NiBSplineFloatInterpolator);
NiSmartPointer(NiBSplinePoint3Interpolator);
NiSmartPointer(NiBSplineColorInterpolator);
NiSmartPointer(NiBSplineTransformInterpolator);
NiSmartPointer(NiBSplineCompFloatInterpolator);
NiSmartPointer(NiBSplineCompPoint3Interpolator);
NiSmartPointer(NiBSplineCompColorInterpolator);
NiSmartPointer(NiBSplineCompTransformInterpolator);

class NiBSplineFloatInterpolator : public NiBSplineInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineFloatInterpolator);

public:
    explicit NiBSplineFloatInterpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                        NiBSplineBasisData* pkBasisData = nullptr);

    bool Update(float fTime, NiObjectNET* pkInterpTarget, float& fValue) override;
    bool IsFloatValueSupported() const override { return true; }

    unsigned short GetChannelCount() const override { return 1; }
    int GetDimension(unsigned short usChannel) const override { return usChannel == 0 ? 1 : 0; }
    unsigned int GetControlHandle(unsigned short usChannel) const override;
    void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) override;

    float GetPoseValue() const { return m_fFloatValue; }
    void SetPoseValue(float fValue) { m_fFloatValue = fValue; }

protected:
    float m_fFloatValue;
    unsigned int m_kFloatCPHandle;
};

class NiBSplinePoint3Interpolator : public NiBSplineInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplinePoint3Interpolator);

public:
    explicit NiBSplinePoint3Interpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                         NiBSplineBasisData* pkBasisData = nullptr);

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;
    bool IsPoint3ValueSupported() const override { return true; }

    unsigned short GetChannelCount() const override { return 1; }
    int GetDimension(unsigned short usChannel) const override { return usChannel == 0 ? 3 : 0; }
    unsigned int GetControlHandle(unsigned short usChannel) const override;
    void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) override;

    const NiPoint3& GetPoseValue() const { return m_kPoint3Value; }
    void SetPoseValue(const NiPoint3& kValue) { m_kPoint3Value = kValue; }

protected:
    NiPoint3 m_kPoint3Value;
    unsigned int m_kPoint3CPHandle;
};

class NiBSplineColorInterpolator : public NiBSplineInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineColorInterpolator);

public:
    explicit NiBSplineColorInterpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                        NiBSplineBasisData* pkBasisData = nullptr);

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiColorA& kValue) override;
    bool IsColorValueSupported() const override { return true; }

    unsigned short GetChannelCount() const override { return 1; }
    int GetDimension(unsigned short usChannel) const override { return usChannel == 0 ? 4 : 0; }
    unsigned int GetControlHandle(unsigned short usChannel) const override;
    void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) override;

    const NiColorA& GetPoseValue() const { return m_kColorAValue; }
    void SetPoseValue(const NiColorA& kValue) { m_kColorAValue = kValue; }

protected:
    NiColorA m_kColorAValue;
    unsigned int m_kColorACPHandle;
};

class NiBSplineTransformInterpolator : public NiBSplineInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineTransformInterpolator);

public:
    enum Channel : unsigned short
    {
        POSITION = 0,
        ROTATION = 1,
        SCALE = 2
    };

    explicit NiBSplineTransformInterpolator(NiBSplineData* pkData = nullptr,
                                            unsigned int uiTransHandle = INVALID_HANDLE,
                                            unsigned int uiRotHandle = INVALID_HANDLE,
                                            unsigned int uiScaleHandle = INVALID_HANDLE,
                                            NiBSplineBasisData* pkBasisData = nullptr);

    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }

    unsigned short GetChannelCount() const override { return 3; }
    int GetDimension(unsigned short usChannel) const override;
    bool GetChannelPosed(unsigned short usChannel) const override;
    unsigned int GetControlHandle(unsigned short usChannel) const override;
    void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) override;

    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& kPose) { m_kTransformValue = kPose; }

protected:
    NiQuatTransform m_kTransformValue;
    unsigned int m_kTransCPHandle;
    unsigned int m_kRotCPHandle;
    unsigned int m_kScaleCPHandle;
};

class NiBSplineCompFloatInterpolator : public NiBSplineFloatInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineCompFloatInterpolator);

public:
    explicit NiBSplineCompFloatInterpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                            NiBSplineBasisData* pkBasisData = nullptr);

    bool UsesCompactControlPoints() const override { return true; }
    void SetCompactRange(float fOffset, float fHalfRange)
    {
        m_afRange[0] = fOffset;
        m_afRange[1] = fHalfRange;
    }

protected:
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;

    float m_afRange[2];
};

class NiBSplineCompPoint3Interpolator : public NiBSplinePoint3Interpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineCompPoint3Interpolator);

public:
    explicit NiBSplineCompPoint3Interpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                             NiBSplineBasisData* pkBasisData = nullptr);

    bool UsesCompactControlPoints() const override { return true; }
    void SetCompactRange(float fOffset, float fHalfRange)
    {
        m_afRange[0] = fOffset;
        m_afRange[1] = fHalfRange;
    }

protected:
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;

    float m_afRange[2];
};

class NiBSplineCompColorInterpolator : public NiBSplineColorInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineCompColorInterpolator);

public:
    explicit NiBSplineCompColorInterpolator(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,
                                            NiBSplineBasisData* pkBasisData = nullptr);

    bool UsesCompactControlPoints() const override { return true; }
    void SetCompactRange(float fOffset, float fHalfRange)
    {
        m_afRange[0] = fOffset;
        m_afRange[1] = fHalfRange;
    }

protected:
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;

    float m_afRange[2];
};

class NiBSplineCompTransformInterpolator : public NiBSplineTransformInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineCompTransformInterpolator);

public:
    explicit NiBSplineCompTransformInterpolator(NiBSplineData* pkData = nullptr,
                                                unsigned int uiTransHandle = INVALID_HANDLE,
                                                unsigned int uiRotHandle = INVALID_HANDLE,
                                                unsigned int uiScaleHandle = INVALID_HANDLE,
                                                NiBSplineBasisData* pkBasisData = nullptr);

    bool UsesCompactControlPoints() const override { return true; }
    // Offset and half range of one channel (translation, rotation, scale).
    void SetCompactRange(unsigned short usChannel, float fOffset, float fHalfRange);

protected:
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;

    // Translation offset, half range, rotation offset, half range, scale offset, half range.
    float m_afRange[6];
};
