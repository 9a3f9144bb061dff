#pragma once
// Control points of uniform cubic B-spline animation, shared by every interpolator that refers
// to them, and the cubic basis that weights four neighbouring control points for a time.
// Channels find their run of control points by a handle (an index in floats, or in 16-bit
// values for the compact form).
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiObject.h"

#include <cstdint>

class NiBSplineBasisData;
NiSmartPointer(NiBSplineData);
NiSmartPointer(NiBSplineBasisData);

class NiBSplineBasisData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBSplineBasisData);

public:
    NiBSplineBasisData();
    ~NiBSplineBasisData() override;

    int GetQuantity() const { return m_iQuantity; }
    // Control points per channel; a spline needs at least four.
    void SetQuantity(int iQuantity);

    // Weights of the four acting control points at normalised time u; minimum and maximum
    // are the first and last acting control point. Needs a quantity of at least four.
    void Compute(float fTime, int& iMin, int& iMax);
    float GetValue(int i) const { return m_afValue[i]; }
    unsigned int GetComputeCount() const { return m_uiComputeCount; }

protected:
    int m_iQuantity;
    float m_afValue[4];
    float m_fLastTime;
    int m_iLastMin;
    int m_iLastMax;
    unsigned int m_uiComputeCount;
};

class NiBSplineData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiBSplineData();
    ~NiBSplineData() override;

    void SetControlPoints(const float* pfPoints, unsigned int uiCount);
    void SetCompactControlPoints(const int16_t* psPoints, unsigned int uiCount);
    const float* GetControlPoints() const { return m_pfControlPoints; }
    const int16_t* GetCompactControlPoints() const { return m_psCompactControlPoints; }
    unsigned int GetControlPointCount() const { return m_uiControlPointCount; }
    unsigned int GetCompactControlPointCount() const { return m_uiCompactControlPointCount; }

    // The spline value at normalised time u into iDimension floats. False (out untouched) when
    // the basis has fewer than four control points or the channel's control points do not lie
    // inside the array.
    bool GetValueDegree3(float fTime, float* pfOut, int iDimension, NiBSplineBasisData* pkBasis,
                         unsigned int uiHandle) const;
    bool GetCompactValueDegree3(float fTime, float* pfOut, int iDimension, NiBSplineBasisData* pkBasis,
                                unsigned int uiHandle, float fOffset, float fHalfRange) const;

protected:
    static bool FitsIn(unsigned int uiCount, int iDimension, const NiBSplineBasisData* pkBasis, unsigned int uiHandle);

    float* m_pfControlPoints;
    int16_t* m_psCompactControlPoints;
    unsigned int m_uiControlPointCount;
    unsigned int m_uiCompactControlPointCount;
};
