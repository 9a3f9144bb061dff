/*
 * Leaves evaluation to the base class and lets the derived classes say what to evaluate.
 * NiBSplineInterpolator keeps the time range, the spline data and the basis, while a derived class
 * answers by channel number for dimension and control point handle. A time is first normalised
 * against the range and the result is then evaluated channel by channel. The compact classes
 * derive from the full ones and inherit their Update, so they differ through virtual functions
 * such as UsesCompactControlPoints and GetCompactRange. Macros write the repeated members of the
 * one-channel classes.
 */
#pragma once
// Interpolators that evaluate uniform cubic B-splines instead of keys: float, point, colour and
// transform, each in a full form (float control points) and a compact form (signed 16-bit
// control points with a per-channel offset and half range). The spline data is shared; the
// basis is evaluated once per new time for all channels of an interpolator.
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiInterpolator.h"

NiSmartPointer(NiBSplineInterpolator);

// Abstract: GetChannelCount, GetDimension, GetControlHandle and SetControlHandle are left pure, so
// a new value type has to supply at least these four. Channel numbers start at 0 and run up to
// GetChannelCount() - 1.
class NiBSplineInterpolator : public NiInterpolator
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    // Marks a channel without a control point handle and is the default for the handle arguments
    // below. It is 65535 held in an unsigned int, not the largest value of that type, so compare
    // with this constant and not with ~0u or -1.
    static constexpr unsigned int INVALID_HANDLE = 0xFFFF;

    ~NiBSplineInterpolator() override;

    virtual unsigned short GetChannelCount() const = 0;
    virtual unsigned int GetControlPointCount(unsigned short usChannel) const;
    // The number of floats that make up one value of the channel. A buffer passed to
    // EvaluateChannel therefore needs this much room, for example 3 floats for a point and 4 for a
    // colour.
    virtual int GetDimension(unsigned short usChannel) const = 0;
    virtual int GetDegree(unsigned short usChannel) const;
    virtual bool GetChannelPosed(unsigned short usChannel) const;
    // Tells the two storage forms apart. The compact classes override it to return true and must
    // override GetCompactRange with it, since the 16-bit control points mean nothing without their
    // offset and half range.
    virtual bool UsesCompactControlPoints() const;
    virtual unsigned int GetAllocatedSize(unsigned short usChannel) const;
    virtual unsigned int GetControlHandle(unsigned short usChannel) const = 0;
    // Changes only which control points the channel refers to. The handle has meaning within the
    // spline data of this interpolator, so a handle taken from one NiBSplineData can't be used
    // with another.
    virtual void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) = 0;

    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }
    // Stores both ends as given, without ordering or checking them. Equal ends are accepted: the
    // range then spans no time and NormalizeTime gives 0.
    void SetTimeRange(float fStartTime, float fEndTime)
    {
        m_fStartTime = fStartTime;
        m_fEndTime = fEndTime;
    }
    // Hands out a plain pointer that holds no reference, so a caller that keeps it beyond the life
    // of this interpolator needs a smart pointer of its own. The pointer is not const, and a
    // change made through it reaches every interpolator that shares the data.
    NiBSplineData* GetData() const { return m_spData; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasisData; }

protected:
    // Protected because the class is a base only. Neither time has an initialiser in the class, so
    // the constructor has to give both a value.
    NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasisData);
    // The shared part of cloning. A derived class that adds members, such as a pose value, a
    // handle or a compact range, has to copy those itself.
    void CopyMembers(NiBSplineInterpolator* pkDest, NiCloningProcess& kCloning);

    // The offset and half range of a compact channel; the full classes have none.
    virtual void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const;
    // The normalised time; 0 when the interpolator spans no time.
    float NormalizeTime(float fTime) const;
    // Evaluates a channel at normalised time u; false (out untouched) when the channel has no
    // usable control points.
    bool EvaluateChannel(float fU, float* pfOut, unsigned short usChannel) const;

    // The range that NormalizeTime measures a time against. It belongs to this interpolator and
    // not to the shared spline data, so two interpolators can play the same curve over different
    // spans.
    float m_fStartTime;
    float m_fEndTime;
    // Counted references: the spline data and the basis stay alive for as long as an interpolator
    // uses them, and no destructor here has to delete them.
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

// The stream and clone members of an interpolator of one channel, and its constructor from the
// spline data, the channel's handle and the basis.
#define NiDeclareBSplineOneChannelStream(classname)                                                                    \
    NiDeclareRTTI;                                                                                                     \
    NiDeclareStream;                                                                                                   \
    NiDeclareViewerStrings;                                                                                            \
    NiDeclareClone(classname);                                                                                         \
                                                                                                                       \
public:                                                                                                                \
    explicit classname(NiBSplineData* pkData = nullptr, unsigned int uiHandle = INVALID_HANDLE,                        \
                       NiBSplineBasisData* pkBasisData = nullptr);

// The members of an interpolator of one channel of the given value type and dimension: its
// pose value and the control point handle of the channel.
#define NiDeclareBSplineOneChannel(classname, valuetype, dimension, valuemember, handlemember)                         \
    NiDeclareBSplineOneChannelStream(classname);                                                                       \
                                                                                                                       \
    bool Update(float fTime, NiObjectNET* pkInterpTarget, valuetype& kValue) override;                                 \
                                                                                                                       \
    unsigned short GetChannelCount() const override                                                                    \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    int GetDimension(unsigned short usChannel) const override                                                          \
    {                                                                                                                  \
        return usChannel == 0 ? dimension : 0;                                                                         \
    }                                                                                                                  \
    unsigned int GetControlHandle(unsigned short usChannel) const override;                                            \
    void SetControlHandle(unsigned int uiHandle, unsigned short usChannel) override;                                   \
                                                                                                                       \
    const valuetype& GetPoseValue() const                                                                              \
    {                                                                                                                  \
        return valuemember;                                                                                            \
    }                                                                                                                  \
    void SetPoseValue(const valuetype& kValue)                                                                         \
    {                                                                                                                  \
        valuemember = kValue;                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    valuetype valuemember;                                                                                             \
    unsigned int handlemember

// One channel of dimension 1. GetDimension(0) gives 1, and another channel number gives 0 instead
// of failing.
class NiBSplineFloatInterpolator : public NiBSplineInterpolator
{
    // The macro ends inside the declaration of the handle member, so the semicolon here completes
    // that member and can't be dropped.
    NiDeclareBSplineOneChannel(NiBSplineFloatInterpolator, float, 1, m_fFloatValue, m_kFloatCPHandle);

public:
    // Lets code that accepts interpolators by value type test this one before it calls the float
    // form of Update.
    bool IsFloatValueSupported() const override { return true; }
};

class NiBSplinePoint3Interpolator : public NiBSplineInterpolator
{
    NiDeclareBSplineOneChannel(NiBSplinePoint3Interpolator, NiPoint3, 3, m_kPoint3Value, m_kPoint3CPHandle);

public:
    bool IsPoint3ValueSupported() const override { return true; }
};

// The single channel carries all four colour components, so they share one handle and, in the
// compact form, one offset and half range.
class NiBSplineColorInterpolator : public NiBSplineInterpolator
{
    NiDeclareBSplineOneChannel(NiBSplineColorInterpolator, NiColorA, 4, m_kColorAValue, m_kColorACPHandle);

public:
    bool IsColorValueSupported() const override { return true; }
};

// Written out by hand because the macros cover one channel only. Its three channels have separate
// handles, so translation, rotation and scale can each be animated or left without a curve.
class NiBSplineTransformInterpolator : public NiBSplineInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineTransformInterpolator);

public:
    // These numbers are the usChannel arguments of the virtual functions, and the compact class
    // orders its ranges by them. Renumbering them, or adding one, means changing GetChannelCount
    // and that array as well.
    enum Channel : unsigned short
    {
        POSITION = 0,
        ROTATION = 1,
        SCALE = 2
    };

    // With every argument defaulted this is also the default constructor, which gives an
    // interpolator without data and with three invalid handles. Being explicit, it keeps a bare
    // NiBSplineData pointer from turning into an interpolator unnoticed.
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

    // Returns a reference to the member, so it is valid only while the interpolator lives and
    // shows later calls of SetPoseValue. Copy it to keep the value.
    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& kPose) { m_kTransformValue = kPose; }

protected:
    // One transform for all three channels. Its translation, rotation and scale have their own
    // validity, so a pose can hold some of them and lack the rest.
    NiQuatTransform m_kTransformValue;
    unsigned int m_kTransCPHandle;
    unsigned int m_kRotCPHandle;
    unsigned int m_kScaleCPHandle;
};

// The members of the compact form of a one-channel interpolator: the channel's offset and half range.
#define NiDeclareBSplineCompactOneChannel(classname)                                                                   \
    NiDeclareBSplineOneChannelStream(classname);                                                                       \
                                                                                                                       \
    bool UsesCompactControlPoints() const override                                                                     \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    void SetCompactRange(float fOffset, float fHalfRange)                                                              \
    {                                                                                                                  \
        m_afRange[0] = fOffset;                                                                                        \
        m_afRange[1] = fHalfRange;                                                                                     \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;                  \
                                                                                                                       \
    float m_afRange[2]

// Takes the pose value, the handle and Update from the full class and adds only the range. An
// offset of 10 with a half range of 2 covers values from 8 to 12, so control points outside that
// span can't be represented.
class NiBSplineCompFloatInterpolator : public NiBSplineFloatInterpolator
{
    // This macro declares SetCompactRange as a plain member, not a virtual one. A caller holding a
    // pointer to the full class has to get to the compact type before it can set the range.
    NiDeclareBSplineCompactOneChannel(NiBSplineCompFloatInterpolator);
};

class NiBSplineCompPoint3Interpolator : public NiBSplinePoint3Interpolator
{
    NiDeclareBSplineCompactOneChannel(NiBSplineCompPoint3Interpolator);
};

// The one range has to cover all four components: with red in 0 to 1 and alpha in 0 to 3, it must
// span 0 to 3, an offset of 1.5 and a half range of 1.5.
class NiBSplineCompColorInterpolator : public NiBSplineColorInterpolator
{
    NiDeclareBSplineCompactOneChannel(NiBSplineCompColorInterpolator);
};

// Keeps a separate range for each channel, because translation, rotation and scale differ widely
// in size and a common range would waste the 16 bits of the smaller ones.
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
    // Channel c owns entries 2c and 2c + 1 of the array below: ROTATION is 1, so its offset is
    // entry 2 and its half range entry 3. SetCompactRange has to follow the same layout.
    void GetCompactRange(unsigned short usChannel, float& fOffset, float& fHalfRange) const override;

    // Translation offset, half range, rotation offset, half range, scale offset, half range.
    float m_afRange[6];
};
