#pragma once
// Moves an object along a curve of position keys. The path keys' times are positions along the
// path (0 to 1); float keys over real time say how far along the path the object is. The object
// may turn to follow the curve, bank in turns, face backwards, and travel at constant speed
// along the arc length.
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyData.h"
#include "engine/main/NiMatrix3.h"

// The curve walk shared by the path interpolator and the older path controller: the settings,
// the arc-length table and the path segment search, over a path data object the owner holds.
class NiPathCurve
{
public:
    enum Flags : uint16_t
    {
        ARC_LENGTHS_DIRTY = 0x01,
        OPEN_CURVE = 0x02,
        CURVE_FRAME = 0x04,
        BANK = 0x08,
        CONSTANT_SPEED = 0x10,
        FOLLOW = 0x20,
        FLIP = 0x40,
        ALL_FLAGS = 0x7F
    };

    NiPathCurve() = default;
    ~NiPathCurve();
    NiPathCurve(const NiPathCurve&) = delete;
    NiPathCurve& operator=(const NiPathCurve&) = delete;

    // The settings (not the arc lengths or the cached index).
    void CopySettings(const NiPathCurve& kSource);
    // The arc-length table and total length of another curve over the same path.
    void CopyArcLengths(const NiPathCurve& kSource);
    bool SettingsEqual(const NiPathCurve& kOther) const;
    bool ArcLengthsEqual(const NiPathCurve& kOther) const;
    // Forgets the arc lengths (the path changed); they are out of date again.
    void ResetArcLengths();

    // The cumulative length at each path key, when the total is not known yet.
    void ComputeArcLengths(const NiPosData* pkPath);
    // Computes the arc lengths when they are out of date, and clears that flag.
    void RefreshArcLengths(const NiPosData* pkPath);
    void ComputeMaxCurvature(const NiPosData* pkPath);

    // The stream record of the owner: the settings, then the links of the path and
    // percentage data (the follow axis is two bytes either way it is signed).
    void LoadSettings(NiStream& kStream);
    void SaveSettings(NiStream& kStream, NiPosData* pkPath, NiFloatData* pkPct) const;
    // Takes the path and percentage data the links name and brings the curve up to date
    // with the path.
    void LinkPath(NiStream& kStream, NiPosDataPtr& spPath, NiFloatDataPtr& spPct);
    static void RegisterPath(NiStream& kStream, NiPosData* pkPath, NiFloatData* pkPct);

    // The segment (i, j) and its parameter u for a fraction of the path. The path has keys.
    void FindSegment(float fPercent, const NiPosData& kPath, unsigned int& uiI, unsigned int& uiJ, float& fU);
    NiPoint3 Position(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU) const;
    // The rotation that turns the follow axis along the curve (columns: local axes).
    NiMatrix3 FollowRotation(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU) const;

    bool GetFlag(uint16_t usFlag) const { return (m_usFlags & usFlag) != 0; }
    void SetFlag(uint16_t usFlag, bool bOn)
    {
        m_usFlags = static_cast<uint16_t>(bOn ? (m_usFlags | usFlag) : (m_usFlags & ~usFlag));
    }

    uint16_t m_usFlags = ARC_LENGTHS_DIRTY | OPEN_CURVE;
    int32_t m_iBankDir = 1;
    float m_fMaxBankAngle = 0.0f;
    float m_fSmoothing = 0.0f;
    uint16_t m_usFollowAxis = 0;
    float m_fMaxCurvature = 0.0f;
    float* m_pfArcLengths = nullptr;
    unsigned int m_uiNumArcLengths = 0;
    float m_fTotalLength = -1.0f;
    unsigned int m_uiLastPathIdx = 0;

private:
    void FindSegmentByKeyTime(float fPercent, const NiPosData& kPath, unsigned int& uiI, float& fU);
    void FindSegmentByArcLength(float fPercent, const NiPosData& kPath, unsigned int& uiI, float& fU) const;
    void BlendNormalAtEnds(const NiPosData& kPath, unsigned int uiI, unsigned int uiJ, float fU, NiPoint3& kNormal,
                           float& fCurvature) const;
};

NiSmartPointer(NiPathInterpolator);

class NiPathInterpolator : public NiKeyBasedInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPathInterpolator);

public:
    enum Channel : unsigned short
    {
        PATH = 0,
        PERCENTAGE = 1
    };

    NiPathInterpolator();
    NiPathInterpolator(NiPosData* pkPathData, NiFloatData* pkPctData);
    ~NiPathInterpolator() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override {}
    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    NiInterpolator* GetSequenceInterpolator(float fStartTime, float fEndTime) override;

    unsigned short GetKeyChannelCount() const override { return 2; }
    unsigned int GetKeyCount(unsigned short usChannel) const override;
    NiAnimationKey::KeyType GetKeyType(unsigned short usChannel) const override;
    NiAnimationKey::KeyContent GetKeyContent(unsigned short usChannel) const override;
    void* GetKeyArray(unsigned short usChannel) const override;
    uint8_t GetKeyStride(unsigned short usChannel) const override;
    bool GetChannelPosed(unsigned short) const override { return false; }

    void* GetPathKeys(unsigned int& uiNumKeys, NiAnimationKey::KeyType& eType, uint8_t& ucSize) const;
    void RefreshArcLengths() { m_kCurve.RefreshArcLengths(m_spPathData); }

    NiPosData* GetPathData() const { return m_spPathData; }
    NiFloatData* GetPctData() const { return m_spPctData; }
    void SetPathData(NiPosData* pkData);
    void SetPctData(NiFloatData* pkData);

    uint16_t GetFlags() const { return m_kCurve.m_usFlags; }
    // Bits 0x02 to 0x40; setting constant speed does not compute the arc lengths by itself.
    void SetFlags(uint16_t usFlags) { m_kCurve.m_usFlags = static_cast<uint16_t>(usFlags & NiPathCurve::ALL_FLAGS); }
    void SetFlag(uint16_t usFlag, bool bOn) { m_kCurve.SetFlag(usFlag, bOn); }
    int32_t GetBankDir() const { return m_kCurve.m_iBankDir; }
    void SetBankDir(int32_t iDir) { m_kCurve.m_iBankDir = iDir; }
    float GetMaxBankAngle() const { return m_kCurve.m_fMaxBankAngle; }
    void SetMaxBankAngle(float fAngle) { m_kCurve.m_fMaxBankAngle = fAngle; }
    float GetSmoothing() const { return m_kCurve.m_fSmoothing; }
    void SetSmoothing(float fSmoothing) { m_kCurve.m_fSmoothing = fSmoothing; }
    uint16_t GetFollowAxis() const { return m_kCurve.m_usFollowAxis; }
    void SetFollowAxis(uint16_t usAxis) { m_kCurve.m_usFollowAxis = usAxis; }
    float GetMaxCurvature() const { return m_kCurve.m_fMaxCurvature; }
    void SetMaxCurvature(float fCurvature) { m_kCurve.m_fMaxCurvature = fCurvature; }
    float GetTotalPathLength() const { return m_kCurve.m_fTotalLength; }
    const float* GetArcLengths() const { return m_kCurve.m_pfArcLengths; }

protected:
    NiPathCurve m_kCurve;
    unsigned int m_uiLastPctIdx;
    NiPosDataPtr m_spPathData;
    NiFloatDataPtr m_spPctData;
    NiQuatTransform m_kPose;
};
