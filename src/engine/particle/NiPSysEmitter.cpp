/*
 * Starts new particles for a particle system: each gets a life span, a velocity, a colour, a
 * radius and a start position inside a box, sphere or cylinder. EmitParticles draws the random
 * values and takes a slot from NiPSysData, the volume layer finds the transform from the emitter
 * object to the particle system, and the shape picks a local point that PlaceInSystem carries over
 * together with the velocity. The filled slots wait past the active range until the particle data
 * resolves them. For cloning, streaming, comparison and viewer strings, a class calls its base
 * first and then handles its own fields, and loading must read them in the order saving wrote
 * them.
 */
#include "engine/particle/NiPSysEmitter.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <cmath>

// The second name is the direct base, so the chain must mirror the C++ inheritance. Only the three
// concrete shapes also get a create-object line; the two classes above them serve as bases.
NiImplementRTTI(NiPSysEmitter, NiPSysModifier);
NiImplementRTTI(NiPSysVolumeEmitter, NiPSysEmitter);
NiImplementRTTI(NiPSysBoxEmitter, NiPSysVolumeEmitter);
NiImplementCreateObject(NiPSysBoxEmitter);
NiImplementRTTI(NiPSysSphereEmitter, NiPSysVolumeEmitter);
NiImplementCreateObject(NiPSysSphereEmitter);
NiImplementRTTI(NiPSysCylinderEmitter, NiPSysVolumeEmitter);
NiImplementCreateObject(NiPSysCylinderEmitter);

namespace
{
// One full turn in radians, the unit std::sin and std::cos take.
constexpr float EMITTER_TWO_PI = 6.2831855f;
}

// With these defaults the life span is 0, so EmitParticles drops any entry whose age is above 0.
// Speed is 0 as well, and the colour is opaque white.
NiPSysEmitter::NiPSysEmitter()
    : m_fSpeed(0.0f),
      m_fSpeedVar(0.0f),
      m_fDeclination(0.0f),
      m_fDeclinationVar(0.0f),
      m_fPlanarAngle(0.0f),
      m_fPlanarAngleVar(0.0f),
      m_kInitialColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_fInitialRadius(1.0f),
      m_fRadiusVar(0.0f),
      m_fLifeSpan(0.0f),
      m_fLifeSpanVar(0.0f)
{}

// fRadiusVar comes last in the parameter list although the member sits next to the initial radius.
// The run of plain floats lets swapped arguments compile, so check the order at the call.
NiPSysEmitter::NiPSysEmitter(const NiFixedString& kName, uint32_t uiOrder, float fSpeed, float fSpeedVar,
                             float fDeclination, float fDeclinationVar, float fPlanarAngle, float fPlanarAngleVar,
                             const NiColorA& kInitialColor, float fInitialRadius, float fLifeSpan, float fLifeSpanVar,
                             float fRadiusVar)
    : NiPSysModifier(kName, uiOrder),
      m_fSpeed(fSpeed),
      m_fSpeedVar(fSpeedVar),
      m_fDeclination(fDeclination),
      m_fDeclinationVar(fDeclinationVar),
      m_fPlanarAngle(fPlanarAngle),
      m_fPlanarAngleVar(fPlanarAngleVar),
      m_kInitialColor(kInitialColor),
      m_fInitialRadius(fInitialRadius),
      m_fRadiusVar(fRadiusVar),
      m_fLifeSpan(fLifeSpan),
      m_fLifeSpanVar(fLifeSpanVar)
{}

NiPSysEmitter::~NiPSysEmitter() = default;

// Empty because emitting is driven through EmitParticles, which takes the number of particles and
// their ages from its caller; particles already alive are not touched here.
void NiPSysEmitter::Update(float, NiPSysData*)
{}

// Nothing to add per particle: EmitParticles has already written the starting values by the time
// it reports the new slot to the target.
void NiPSysEmitter::InitializeNewParticle(NiPSysData*, unsigned short)
{}

// Tries to start usNumParticles particles, where pfAges[i] is how long ago particle i was born as
// of fTime. pfAges must hold at least usNumParticles entries. Fewer particles may result, since
// entries that have outlived their life span are skipped and a full system ends the loop.
void NiPSysEmitter::EmitParticles(float fTime, unsigned short usNumParticles, const float* pfAges)
{
    NiPSysData* pkData = m_pkTarget ? m_pkTarget->GetPSysData() : nullptr;
    if (!pkData || !pfAges)
        return;
    // The array pointers are fetched once, so AddParticle has to leave the arrays in place while
    // the loop runs. Colours, radii and sizes are optional and tested before each write.
    NiPoint3* pkPositions = pkData->GetVertices();
    NiColorA* pkColors = pkData->GetColors();
    float* pfRadii = pkData->GetRadii();
    float* pfSizes = pkData->GetSizes();
    NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned short i = 0; i < usNumParticles; i++)
    {
        const float fAge = pfAges[i];
        // The variation is the full width of the range, half to each side: a life span of 2 with a
        // variation of 1 and a draw of 0.75 gives 2.25.
        const float fLifeSpan = m_fLifeSpan + (UnitRandom() - 0.5f) * m_fLifeSpanVar;
        // Tested before a slot is taken, so a particle that would already be dead costs none. An
        // age equal to the life span still passes.
        if (fLifeSpan < fAge)
            continue;
        const unsigned short usNew = pkData->AddParticle();
        // A full system gives no slot for the remaining entries either, so the loop stops instead
        // of skipping one.
        if (usNew == NiPSysData::INVALID_PARTICLE)
            return;
        // Speed uses the same half-to-each-side spread as the life span, while the two angles and
        // the radius scale SymmetricRandom by their variation directly.
        const float fSpeed = m_fSpeed + (UnitRandom() - 0.5f) * m_fSpeedVar;
        const float fDeclination = m_fDeclination + SymmetricRandom() * m_fDeclinationVar;
        const float fPlanar = m_fPlanarAngle + SymmetricRandom() * m_fPlanarAngleVar;
        // i counts entries of pfAges and usNew is the slot in the particle arrays; the two are
        // unrelated, so particle data must be indexed by usNew.
        NiParticleInfo& k = pkInfo[usNew];
        const float fSinDecl = std::sin(fDeclination);
        // Spherical direction times speed: declination is the angle from +Z and the planar angle
        // turns about Z, starting at +X. Declination 0 gives (0, 0, speed) whatever the planar
        // angle is; a quarter turn of declination with planar angle 0 gives (speed, 0, 0).
        k.m_kVelocity =
            NiPoint3(std::cos(fPlanar) * fSinDecl, std::sin(fPlanar) * fSinDecl, std::cos(fDeclination)) * fSpeed;
        // A slot may have held an earlier particle, so its old values have to be overwritten.
        // Generation 0 marks a particle that came from an emitter.
        k.m_usGeneration = 0;
        k.m_fAge = fAge;
        k.m_fLifeSpan = fLifeSpan;
        // The velocity must be complete before this call, because the volume emitters rotate it in
        // place from the emitter's space into the system's.
        ComputeInitialPositionAndVelocity(pkPositions[usNew], k.m_kVelocity);
        if (pkColors)
            pkColors[usNew] = m_kInitialColor;
        if (pfRadii)
            pfRadii[usNew] = m_fInitialRadius + SymmetricRandom() * m_fRadiusVar;
        if (pfSizes)
            pfSizes[usNew] = 1.0f;
        // Stamps the moment of birth: with fTime 10 and an age of 0.25 this is 9.75, so the time
        // since the last update equals the age.
        k.m_fLastUpdate = fTime - fAge;
        // Comes last so that whatever the target does with the new slot sees finished values.
        m_pkTarget->InitializeNewParticle(usNew);
    }
}

// A field added to this class also has to be added here, in LoadBinary, SaveBinary and IsEqual, or
// clones and saved files lose it without any error.
void NiPSysEmitter::CopyMembers(NiPSysEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_fSpeed = m_fSpeed;
    pkDest->m_fSpeedVar = m_fSpeedVar;
    pkDest->m_fDeclination = m_fDeclination;
    pkDest->m_fDeclinationVar = m_fDeclinationVar;
    pkDest->m_fPlanarAngle = m_fPlanarAngle;
    pkDest->m_fPlanarAngleVar = m_fPlanarAngleVar;
    pkDest->m_kInitialColor = m_kInitialColor;
    pkDest->m_fInitialRadius = m_fInitialRadius;
    pkDest->m_fRadiusVar = m_fRadiusVar;
    pkDest->m_fLifeSpan = m_fLifeSpan;
    pkDest->m_fLifeSpanVar = m_fLifeSpanVar;
}

void NiPSysEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fSpeed, m_fSpeedVar, m_fDeclination, m_fDeclinationVar, m_fPlanarAngle,
                       m_fPlanarAngleVar);
    m_kInitialColor.LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fInitialRadius);
    // Older files hold no radius variation, and reading one would shift every later field. The
    // member then keeps the value it had, 0 after the default constructor.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 3, 0, 2))
        NiStreamLoadBinary(kStream, m_fRadiusVar);
    NiStreamLoadFields(kStream, m_fLifeSpan, m_fLifeSpanVar);
}

NiImplementBaseStreamLinks(NiPSysEmitter, NiPSysModifier);

// Writes the radius variation unconditionally, which matches the newer branch of LoadBinary.
void NiPSysEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fSpeed, m_fSpeedVar, m_fDeclination, m_fDeclinationVar, m_fPlanarAngle,
                       m_fPlanarAngleVar);
    m_kInitialColor.SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fInitialRadius, m_fRadiusVar, m_fLifeSpan, m_fLifeSpanVar);
}

bool NiPSysEmitter::IsEqual(NiObject* pkObject)
{
    // The static_cast below checks nothing, so the base comparison has to come first and turn away
    // unsuitable objects. The floats are compared exactly, with no tolerance.
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysEmitter* pk = static_cast<NiPSysEmitter*>(pkObject);
    return m_fSpeed == pk->m_fSpeed && m_fSpeedVar == pk->m_fSpeedVar && m_fDeclination == pk->m_fDeclination &&
           m_fDeclinationVar == pk->m_fDeclinationVar && m_fPlanarAngle == pk->m_fPlanarAngle &&
           m_fPlanarAngleVar == pk->m_fPlanarAngleVar && m_kInitialColor == pk->m_kInitialColor &&
           m_fInitialRadius == pk->m_fInitialRadius && m_fRadiusVar == pk->m_fRadiusVar &&
           m_fLifeSpan == pk->m_fLifeSpan && m_fLifeSpanVar == pk->m_fLifeSpanVar;
}

void NiPSysEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysEmitter::ms_RTTI.GetName()),
                       NiViewerStringFloat("Speed", m_fSpeed), NiViewerStringFloat("Speed Variation", m_fSpeedVar),
                       NiViewerStringFloat("Declination", m_fDeclination),
                       NiViewerStringFloat("Declination Variation", m_fDeclinationVar),
                       NiViewerStringFloat("Planar Angle", m_fPlanarAngle),
                       NiViewerStringFloat("Planar Angle Variation", m_fPlanarAngleVar));
    pkStrings->Add(m_kInitialColor.GetViewerString("Initial Color"));
    NiViewerStringsAdd(pkStrings, NiViewerStringFloat("Initial Radius", m_fInitialRadius),
                       NiViewerStringFloat("Radius Variation", m_fRadiusVar),
                       NiViewerStringFloat("Life Span", m_fLifeSpan),
                       NiViewerStringFloat("Life Span Variation", m_fLifeSpanVar));
}

// ---------------------------------------------------------------------------
// Volume emitters

NiPSysVolumeEmitter::NiPSysVolumeEmitter() : m_pkEmitterObj(nullptr)
{}

// Fixes the modifier order to ORDER_EMITTER, so callers of the volume emitters do not choose it.
NiPSysVolumeEmitter::NiPSysVolumeEmitter(const NiFixedString& kName, NiAVObject* pkEmitterObj, float fSpeed,
                                         float fSpeedVar, float fDeclination, float fDeclinationVar, float fPlanarAngle,
                                         float fPlanarAngleVar, const NiColorA& kInitialColor, float fInitialRadius,
                                         float fLifeSpan, float fLifeSpanVar, float fRadiusVar)
    : NiPSysEmitter(kName, ORDER_EMITTER, fSpeed, fSpeedVar, fDeclination, fDeclinationVar, fPlanarAngle,
                    fPlanarAngleVar, kInitialColor, fInitialRadius, fLifeSpan, fLifeSpanVar, fRadiusVar),
      m_pkEmitterObj(pkEmitterObj)
{}

NiPSysVolumeEmitter::~NiPSysVolumeEmitter() = default;

// Called once per particle, so the transform is worked out again for each one. The derived shape
// then sets the position and turns the velocity.
void NiPSysVolumeEmitter::ComputeInitialPositionAndVelocity(NiPoint3& kPosition, NiPoint3& kVelocity)
{
    const NiTransform kEmitterToPSys = ObjectToSystem(m_pkEmitterObj);
    ComputeVolumeInitialPositionAndVelocity(kEmitterToPSys, kPosition, kVelocity);
}

// Returns the position but changes the velocity through its reference, so call it once per
// particle; a second call would rotate the velocity again. The velocity gets the rotation only,
// which keeps its speed and leaves out the emitter's translation. For an unrotated, unscaled
// emitter at (10, 0, 0), local point (1, 0, 0) becomes (11, 0, 0) and the velocity stays as it
// was.
NiPoint3 NiPSysVolumeEmitter::PlaceInSystem(const NiTransform& kEmitterToPSys, const NiPoint3& kLocal,
                                            NiPoint3& kVelocity)
{
    kVelocity = kEmitterToPSys.m_Rotate * kVelocity;
    return kEmitterToPSys * kLocal;
}

// Works on the pointer that LinkObject stored, so it has to run after linking.
void NiPSysVolumeEmitter::PostLinkObject(NiStream& kStream)
{
    NiPSysEmitter::PostLinkObject(kStream);
    ForgetObjectOnlyTheStreamHolds(m_pkEmitterObj, "emitter object", kStream);
}

// Leaves m_pkEmitterObj out; ProcessClone sets it, once the clone map can be asked about the
// object.
void NiPSysVolumeEmitter::CopyMembers(NiPSysVolumeEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysEmitter::CopyMembers(pkDest, kCloning);
}

void NiPSysVolumeEmitter::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysEmitter::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    // Acts only when the map holds a distinct clone of this emitter. The clone has the same class
    // as this object, which is what the unchecked cast relies on.
    if (kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone && pkClone != this)
        static_cast<NiPSysVolumeEmitter*>(pkClone)->m_pkEmitterObj = ClonedOrSame(m_pkEmitterObj, kCloning);
}

void NiPSysVolumeEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysEmitter::LoadBinary(kStream);
    // Reads the link's ID only, at the place where SaveBinary wrote it; LinkObject turns it into a
    // pointer later.
    kStream.ReadLinkID();
}

void NiPSysVolumeEmitter::LinkObject(NiStream& kStream)
{
    // Link IDs are handed back in the order they were read, so the base must take its own before
    // this class asks for the emitter object.
    NiPSysEmitter::LinkObject(kStream);
    NiObject* pkObject = kStream.GetObjectFromLinkID();
    m_pkEmitterObj = NiDynamicCast(NiAVObject, pkObject);
    // A null link is accepted silently. Only an object of the wrong type is logged, and the
    // emitter then carries on with a null emitter object.
    if (pkObject && !m_pkEmitterObj)
        OsLog(OsLogLevel::Debug, "Emitter \"%s\": its emitter object is not a scene object; ignored",
              m_kName.Exists() ? m_kName.GetString() : "");
}

// Adds nothing for the emitter object, so registering the emitter does not by itself pull that
// object into the stream.
bool NiPSysVolumeEmitter::RegisterStreamables(NiStream& kStream)
{
    return NiPSysEmitter::RegisterStreamables(kStream);
}

void NiPSysVolumeEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysEmitter::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkEmitterObj);
}

bool NiPSysVolumeEmitter::IsEqual(NiObject* pkObject)
{
    if (!NiPSysEmitter::IsEqual(pkObject))
        return false;
    // Compares only whether both emitters have an emitter object. Two emitters that refer to
    // different objects still count as equal here.
    return (m_pkEmitterObj == nullptr) == (static_cast<NiPSysVolumeEmitter*>(pkObject)->m_pkEmitterObj == nullptr);
}

void NiPSysVolumeEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysEmitter::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysVolumeEmitter::ms_RTTI.GetName()));
    if (m_pkEmitterObj)
        pkStrings->Add(NiViewerStringText("Emitter Object", m_pkEmitterObj->GetName()));
}

// ---------------------------------------------------------------------------
// Box

NiPSysBoxEmitter::NiPSysBoxEmitter() : m_fEmitterWidth(0.0f), m_fEmitterHeight(0.0f), m_fEmitterDepth(0.0f)
{}

NiPSysBoxEmitter::NiPSysBoxEmitter(const NiFixedString& kName, NiAVObject* pkEmitterObj, float fWidth, float fHeight,
                                   float fDepth, float fSpeed, float fSpeedVar, float fDeclination,
                                   float fDeclinationVar, float fPlanarAngle, float fPlanarAngleVar,
                                   const NiColorA& kInitialColor, float fInitialRadius, float fLifeSpan,
                                   float fLifeSpanVar, float fRadiusVar)
    : NiPSysVolumeEmitter(kName, pkEmitterObj, fSpeed, fSpeedVar, fDeclination, fDeclinationVar, fPlanarAngle,
                          fPlanarAngleVar, kInitialColor, fInitialRadius, fLifeSpan, fLifeSpanVar, fRadiusVar),
      m_fEmitterWidth(fWidth),
      m_fEmitterHeight(fHeight),
      m_fEmitterDepth(fDepth)
{}

void NiPSysBoxEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys, NiPoint3& kPosition,
                                                               NiPoint3& kVelocity)
{
    // Drawn in separate statements because the order in which constructor arguments are evaluated
    // is not fixed; this keeps the same random sequence giving the same point. The first draw goes
    // to Z and the last to X.
    const float u1 = UnitRandom();
    const float u2 = UnitRandom();
    const float u3 = UnitRandom();
    // The box is centred on the emitter's origin, with width along X, height along Y and depth
    // along Z. A width of 4 and a draw of 0.75 give x = 1.
    const NiPoint3 kLocal((u3 - 0.5f) * m_fEmitterWidth, (u2 - 0.5f) * m_fEmitterHeight, (u1 - 0.5f) * m_fEmitterDepth);
    kPosition = PlaceInSystem(kEmitterToPSys, kLocal, kVelocity);
}

void NiPSysBoxEmitter::CopyMembers(NiPSysBoxEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysVolumeEmitter::CopyMembers(pkDest, kCloning);
    pkDest->m_fEmitterWidth = m_fEmitterWidth;
    pkDest->m_fEmitterHeight = m_fEmitterHeight;
    pkDest->m_fEmitterDepth = m_fEmitterDepth;
}

NiImplementCreateClone(NiPSysBoxEmitter);

void NiPSysBoxEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::LoadBinary(kStream);
    // Width, height, depth is also the order in SaveBinary; change both together.
    NiStreamLoadFields(kStream, m_fEmitterWidth, m_fEmitterHeight, m_fEmitterDepth);
}
NiImplementBaseStreamLinks(NiPSysBoxEmitter, NiPSysVolumeEmitter);
void NiPSysBoxEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fEmitterWidth, m_fEmitterHeight, m_fEmitterDepth);
}
bool NiPSysBoxEmitter::IsEqual(NiObject* pkObject)
{
    if (!NiPSysVolumeEmitter::IsEqual(pkObject))
        return false;
    NiPSysBoxEmitter* pk = static_cast<NiPSysBoxEmitter*>(pkObject);
    return m_fEmitterWidth == pk->m_fEmitterWidth && m_fEmitterHeight == pk->m_fEmitterHeight &&
           m_fEmitterDepth == pk->m_fEmitterDepth;
}
void NiPSysBoxEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysVolumeEmitter::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysBoxEmitter::ms_RTTI.GetName()),
                       NiViewerStringFloat("Width", m_fEmitterWidth), NiViewerStringFloat("Height", m_fEmitterHeight),
                       NiViewerStringFloat("Depth", m_fEmitterDepth));
}

// ---------------------------------------------------------------------------
// Sphere

NiPSysSphereEmitter::NiPSysSphereEmitter() : m_fEmitterRadius(0.0f)
{}

void NiPSysSphereEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys,
                                                                  NiPoint3& kPosition, NiPoint3& kVelocity)
{
    // Uniform in the radius and over a full turn of the polar angle: the points gather towards
    // the centre, as the effects expect.
    const float r = m_fEmitterRadius * UnitRandom();
    // Here a turns about Z and b is the angle from +Z. As b covers a full turn, not half, each
    // direction can be reached twice: a = 0 with b at a quarter turn gives (r, 0, 0), and so does
    // a at half a turn with b at three quarters. Even steps in b also crowd the points towards the
    // Z axis.
    const float a = EMITTER_TWO_PI * UnitRandom();
    const float b = EMITTER_TWO_PI * UnitRandom();
    const NiPoint3 kLocal(r * std::sin(b) * std::cos(a), r * std::sin(b) * std::sin(a), r * std::cos(b));
    kPosition = PlaceInSystem(kEmitterToPSys, kLocal, kVelocity);
}

void NiPSysSphereEmitter::CopyMembers(NiPSysSphereEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysVolumeEmitter::CopyMembers(pkDest, kCloning);
    pkDest->m_fEmitterRadius = m_fEmitterRadius;
}

NiImplementCreateClone(NiPSysSphereEmitter);

void NiPSysSphereEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fEmitterRadius);
}
NiImplementBaseStreamLinks(NiPSysSphereEmitter, NiPSysVolumeEmitter);
void NiPSysSphereEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fEmitterRadius);
}
bool NiPSysSphereEmitter::IsEqual(NiObject* pkObject)
{
    // The && keeps the unchecked cast from being reached when the base comparison fails.
    return NiPSysVolumeEmitter::IsEqual(pkObject) &&
           m_fEmitterRadius == static_cast<NiPSysSphereEmitter*>(pkObject)->m_fEmitterRadius;
}
void NiPSysSphereEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysVolumeEmitter::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysSphereEmitter::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFloat("Radius", m_fEmitterRadius));
}

// ---------------------------------------------------------------------------
// Cylinder

NiPSysCylinderEmitter::NiPSysCylinderEmitter() : m_fEmitterRadius(0.0f), m_fEmitterHeight(0.0f)
{}

void NiPSysCylinderEmitter::ComputeVolumeInitialPositionAndVelocity(const NiTransform& kEmitterToPSys,
                                                                    NiPoint3& kPosition, NiPoint3& kVelocity)
{
    // The radius is drawn evenly, not by area, so points gather near the axis: half of them fall
    // within half the radius, which is a quarter of the disc.
    const float r = m_fEmitterRadius * UnitRandom();
    const float a = EMITTER_TWO_PI * UnitRandom();
    const float fX = r * std::cos(a);
    const float fY = r * std::sin(a);
    // The cylinder stands along Z with its middle at the emitter's origin, so a height of 6 spans
    // -3 to 3.
    const float fZ = (UnitRandom() - 0.5f) * m_fEmitterHeight;
    kPosition = PlaceInSystem(kEmitterToPSys, NiPoint3(fX, fY, fZ), kVelocity);
}

void NiPSysCylinderEmitter::CopyMembers(NiPSysCylinderEmitter* pkDest, NiCloningProcess& kCloning)
{
    NiPSysVolumeEmitter::CopyMembers(pkDest, kCloning);
    pkDest->m_fEmitterRadius = m_fEmitterRadius;
    pkDest->m_fEmitterHeight = m_fEmitterHeight;
}

NiImplementCreateClone(NiPSysCylinderEmitter);

void NiPSysCylinderEmitter::LoadBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::LoadBinary(kStream);
    // Radius comes before height, as in SaveBinary. Both are floats, so a swap would load without
    // an error and give the wrong shape.
    NiStreamLoadFields(kStream, m_fEmitterRadius, m_fEmitterHeight);
}
NiImplementBaseStreamLinks(NiPSysCylinderEmitter, NiPSysVolumeEmitter);
void NiPSysCylinderEmitter::SaveBinary(NiStream& kStream)
{
    NiPSysVolumeEmitter::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fEmitterRadius, m_fEmitterHeight);
}
bool NiPSysCylinderEmitter::IsEqual(NiObject* pkObject)
{
    if (!NiPSysVolumeEmitter::IsEqual(pkObject))
        return false;
    NiPSysCylinderEmitter* pk = static_cast<NiPSysCylinderEmitter*>(pkObject);
    return m_fEmitterRadius == pk->m_fEmitterRadius && m_fEmitterHeight == pk->m_fEmitterHeight;
}
void NiPSysCylinderEmitter::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysVolumeEmitter::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysCylinderEmitter::ms_RTTI.GetName()),
                       NiViewerStringFloat("Radius", m_fEmitterRadius),
                       NiViewerStringFloat("Height", m_fEmitterHeight));
}
