#pragma once
// A transform whose rotation turns one local axis of the animated object towards another
// object of the scene (optionally rolled about that axis), with translation and scale from
// sub-interpolators. It reads the scene on every update, so it always updates; copied into
// another scene it keeps the target's name until the target is found there again.
#include "engine/animation/NiInterpolator.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMatrix3.h"

class NiAVObject;

NiSmartPointer(NiLookAtInterpolator);

class NiLookAtInterpolator : public NiInterpolator
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiLookAtInterpolator);

public:
    enum Axis : uint16_t
    {
        X = 0,
        Y = 1,
        Z = 2
    };
    enum : uint16_t
    {
        FLIP_MASK = 0x0001,
        AXIS_MASK = 0x0006,
        AXIS_POS = 1
    };

    NiLookAtInterpolator();
    NiLookAtInterpolator(NiAVObject* pkLookAt, Axis eAxis, bool bFlip);
    ~NiLookAtInterpolator() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;
    bool Update(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;
    NiInterpolator* GetSequenceInterpolator(float fStartTime, float fEndTime) override;
    bool ResolveDependencies(NiAVObjectPalette* pkPalette) override;
    bool SetUpDependencies() override;
    bool AlwaysUpdate() const override { return true; }

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    // Also forgets the stored name.
    void SetLookAt(NiAVObject* pkLookAt);
    const NiFixedString& GetLookAtName() const { return m_kLookAtName; }
    bool GetFlip() const { return (m_usFlags & FLIP_MASK) != 0; }
    void SetFlip(bool bFlip);
    Axis GetAxis() const { return static_cast<Axis>((m_usFlags & AXIS_MASK) >> AXIS_POS); }
    void SetAxis(Axis eAxis);
    uint16_t GetFlags() const { return m_usFlags; }
    NiInterpolator* GetTranslateInterpolator() const { return m_aspInterps[TRANSLATE]; }
    NiInterpolator* GetRollInterpolator() const { return m_aspInterps[ROLL]; }
    NiInterpolator* GetScaleInterpolator() const { return m_aspInterps[SCALE]; }
    void SetTranslateInterpolator(NiInterpolator* pkInterp) { m_aspInterps[TRANSLATE] = pkInterp; }
    void SetRollInterpolator(NiInterpolator* pkInterp) { m_aspInterps[ROLL] = pkInterp; }
    void SetScaleInterpolator(NiInterpolator* pkInterp) { m_aspInterps[SCALE] = pkInterp; }
    const NiQuatTransform& GetPoseValue() const { return m_kPose; }

    // The rotation whose chosen axis points along the direction (towards it when flipped,
    // away from it otherwise), upright to the world's Z axis where it can be; the identity
    // for a direction shorter than the look-at tolerance. Axis values other than X, Y and Z
    // give the X form.
    static NiMatrix3 LookAtRotation(const NiPoint3& kDirection, uint16_t usAxis, bool bFlip, bool& bIdentity);
    // Look-at targets compared with their own equality test. A target that looks back (or an
    // ancestor of the looking object) would compare for ever: inside one such comparison,
    // further look-at targets are compared by name.
    static bool LookAtTargetsEqual(NiAVObject* pkA, NiAVObject* pkB);
    // The object looked at is held without a reference: after a load it stays alive only inside
    // a scene whose root the stream hands over. One outside the scene of the owner as the stream
    // places them (NiStream::SceneHoldsBeside; any of its scenes without an owner) is dropped and
    // kept by name only, to be found again in the scene the interpolator joins.
    void DropLookAtOutside(const NiStream& kStream, const NiAVObject* pkOwner);
    // DropLookAtOutside for the look-at interpolators an interpolator stands for: itself, or the
    // inputs of a blend interpolator (and of the blends among them). With bEveryScene, the objects
    // looked at are dropped wherever they stand, as for a sequence that a caller keeps alone.
    static void DropLookAtsIn(NiInterpolator* pkInterp, const NiStream& kStream, const NiAVObject* pkOwner,
                              bool bEveryScene = false);
    // The roll about the local Z axis: rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1).
    static NiMatrix3 RollRotation(float fAngle);

protected:
    enum
    {
        TRANSLATE = 0,
        ROLL = 1,
        SCALE = 2,
        NUM_INTERPS = 3
    };
    bool Invalidate(NiQuatTransform& kValue);

    uint16_t m_usFlags;
    NiAVObject* m_pkLookAt;
    NiFixedString m_kLookAtName;
    NiQuatTransform m_kPose;
    NiInterpolatorPtr m_aspInterps[NUM_INTERPS];
};
