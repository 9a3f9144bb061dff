/*
 * Keeps animation keys of five content kinds (float, position, rotation, colour, bool) in untyped
 * arrays and loads, saves, copies, compares and evaluates them through one table of functions.
 * RegisterAll fills a table row for each pairing of content and interpolation type; the public
 * methods check that the row exists and call its function with void pointers and a byte stride.
 * Loading gives raw records, and FillDerivedValues must then compute the tangents, cubic
 * coefficients and control quaternions that the smooth interpolations read. Evaluation finds the
 * segment around a time, starting from an index the caller keeps between calls, and blends its two
 * keys. A rotation key of Euler type differs: it owns three separate float key arrays, one for
 * each axis, so it has its own allocate, copy, load, save and delete functions.
 */
#include "engine/animation/NiAnimationKey.h"

#include "engine/main/NiStream.h"

#include <cmath>
#include <cstring>
#include <new>

// Starts out zeroed, so until RegisterAll has run every key size is 0 and IsRegistered answers
// false for every pairing.
NiAnimationKey::KeyRegistry NiAnimationKey::ms_kRegistry = {};
bool NiAnimationKey::ms_bRegistered = false;

using K = NiAnimationKey;

// The arrays are walked with sizeof(T) as the stride, so padding or a new field changes the layout
// that KeyAt and KeyTime step over. The bound on KeyRotEuler is there because RegisterRow narrows
// each size to a uint8_t; a record of 256 bytes would be stored as 0 and count as unregistered.
static_assert(sizeof(K::KeyFloat) == 8 && sizeof(K::KeyFloatBezier) == 16 && sizeof(K::KeyFloatTCB) == 28);
static_assert(sizeof(K::KeyPos) == 16 && sizeof(K::KeyPosBezier) == 64 && sizeof(K::KeyPosTCB) == 76);
static_assert(sizeof(K::KeyRot) == 20 && sizeof(K::KeyRotBezier) == 36 && sizeof(K::KeyRotTCB) == 64);
static_assert(sizeof(K::KeyColor) == 20 && sizeof(K::KeyBool) == 8 && sizeof(K::KeyRotEuler) < 256);

namespace
{
// Euler keys in files below this version carry an extra leading value, which LoadEuler has to step
// over.
constexpr uint32_t V10_1_0_104 = NI_STREAM_VERSION(10, 1, 0, 104);

// ---------------------------------------------------------------------------
// Stream helpers

void LoadPoint(NiStream& kStream, NiPoint3& kPoint)
{
    // Three floats in x, y, z order, 12 bytes in the stream; SavePoint has to write the same
    // order.
    NiStreamLoadFields(kStream, kPoint.x, kPoint.y, kPoint.z);
}

void SavePoint(NiStream& kStream, const NiPoint3& kPoint)
{
    NiStreamSaveFields(kStream, kPoint.x, kPoint.y, kPoint.z);
}

void LoadQuat(NiStream& kStream, NiQuaternion& kQuat)
{
    // The stream holds w first, then x, y, z. SaveQuat builds its array in that order, and the two
    // have to change together.
    float afValues[4];
    NiStreamLoadBinary(kStream, afValues, 4);
    kQuat.SetValues(afValues[0], afValues[1], afValues[2], afValues[3]);
}

void SaveQuat(NiStream& kStream, const NiQuaternion& kQuat)
{
    float afValues[4] = {kQuat.GetW(), kQuat.GetX(), kQuat.GetY(), kQuat.GetZ()};
    NiStreamSaveBinary(kStream, afValues, 4);
}

void LoadTCB(NiStream& kStream, float& fTension, float& fContinuity, float& fBias)
{
    // Tension, continuity, bias is the stream order for the float, position and rotation TCB
    // records alike.
    NiStreamLoadFields(kStream, fTension, fContinuity, fBias);
}

void SaveTCB(NiStream& kStream, float fTension, float fContinuity, float fBias)
{
    NiStreamSaveFields(kStream, fTension, fContinuity, fBias);
}

// ---------------------------------------------------------------------------
// Allocation, copy and the generic load and save of one record type

template <class T>
void InitKey(T&)
{}
// These overloads win over the empty template above for their exact types, so a new rotation or
// colour key starts from zeros. A zero quaternion is not a rotation; it is a placeholder until a
// value is loaded or set.
void InitKey(K::KeyRot& k)
{
    k.m_kQuat.SetValues(0, 0, 0, 0);
}
void InitKey(K::KeyRotBezier& k)
{
    // Clears just the key's value. The control quaternion is set by LoadKey or FillRotBez.
    k.m_kQuat.SetValues(0, 0, 0, 0);
}
void InitKey(K::KeyRotTCB& k)
{
    k.m_kQuat.SetValues(0, 0, 0, 0);
}
void InitKey(K::KeyColor& k)
{
    k.m_kColor = NiColorA(0, 0, 0, 0);
}

// Allocates raw memory and constructs each record in place. Null means either a count of zero or a
// failed allocation, so a caller that must tell them apart tests the count first, as LoadKeysT
// does.
template <class T>
void* NewKeysT(unsigned int uiCount)
{
    if (uiCount == 0)
        return nullptr;
    T* pkKeys = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    if (!pkKeys)
        return nullptr;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        // Without parentheses this default-initialises, so a field that neither the record's
        // constructor nor InitKey sets holds whatever the memory held.
        new (&pkKeys[i]) T;
        InitKey(pkKeys[i]);
    }
    return pkKeys;
}

// Frees the block without running destructors, which works as long as the records own nothing.
// KeyRotEuler does own arrays, so its row uses DeleteEuler instead.
template <class T>
void DeleteKeysT(void* pkKeys)
{
    NiMemFree(pkKeys);
}

template <class T>
void CopyKeyT(void* pkDest, const void* pkSrc)
{
    // A bitwise copy carries the derived fields along, so copied keys need no new
    // FillDerivedValues. A record that owns memory cannot use this, because both copies would hold
    // the same pointer.
    memcpy(pkDest, pkSrc, sizeof(T));
}

// Per-record stream forms.
void LoadKey(NiStream& s, K::KeyFloat& k)
{
    NiStreamLoadBinary(s, k.m_fTime);
    NiStreamLoadBinary(s, k.m_fValue);
}
void SaveKey(NiStream& s, const K::KeyFloat& k)
{
    NiStreamSaveBinary(s, k.m_fTime);
    NiStreamSaveBinary(s, k.m_fValue);
}
void LoadKey(NiStream& s, K::KeyFloatBezier& k)
{
    // The derived record begins with the plain time and value, so the base form reads that part
    // and the tangents follow. SaveKey mirrors the order.
    LoadKey(s, static_cast<K::KeyFloat&>(k));
    NiStreamLoadBinary(s, k.m_fInTan);
    NiStreamLoadBinary(s, k.m_fOutTan);
}
void SaveKey(NiStream& s, const K::KeyFloatBezier& k)
{
    SaveKey(s, static_cast<const K::KeyFloat&>(k));
    NiStreamSaveBinary(s, k.m_fInTan);
    NiStreamSaveBinary(s, k.m_fOutTan);
}
void LoadKey(NiStream& s, K::KeyFloatTCB& k)
{
    LoadKey(s, static_cast<K::KeyFloat&>(k));
    LoadTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
    // The tangents are not in the stream. Zero keeps them defined until FillFloatTCB runs; a curve
    // evaluated before that leaves and reaches each key with zero slope.
    k.m_fDS = k.m_fDD = 0.0f;
}
void SaveKey(NiStream& s, const K::KeyFloatTCB& k)
{
    SaveKey(s, static_cast<const K::KeyFloat&>(k));
    SaveTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
}
void LoadKey(NiStream& s, K::KeyPos& k)
{
    NiStreamLoadBinary(s, k.m_fTime);
    LoadPoint(s, k.m_kValue);
}
void SaveKey(NiStream& s, const K::KeyPos& k)
{
    NiStreamSaveBinary(s, k.m_fTime);
    SavePoint(s, k.m_kValue);
}
void LoadKey(NiStream& s, K::KeyPosBezier& k)
{
    LoadKey(s, static_cast<K::KeyPos&>(k));
    LoadPoint(s, k.m_kInTan);
    LoadPoint(s, k.m_kOutTan);
    // The coefficients of the segment's cubic are not in the stream either. While they are zero,
    // Cubic gives a straight line along the outgoing tangent that need not meet the next key, so
    // FillPosBez has to run before evaluation.
    k.m_kA = k.m_kB = NiPoint3(0, 0, 0);
}
void SaveKey(NiStream& s, const K::KeyPosBezier& k)
{
    SaveKey(s, static_cast<const K::KeyPos&>(k));
    SavePoint(s, k.m_kInTan);
    SavePoint(s, k.m_kOutTan);
}
void LoadKey(NiStream& s, K::KeyPosTCB& k)
{
    LoadKey(s, static_cast<K::KeyPos&>(k));
    LoadTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
    // Clears both tangents and both coefficients, which FillPosTCB computes later from the values,
    // the times and the three parameters just read.
    k.m_kDS = k.m_kDD = k.m_kA = k.m_kB = NiPoint3(0, 0, 0);
}
void SaveKey(NiStream& s, const K::KeyPosTCB& k)
{
    SaveKey(s, static_cast<const K::KeyPos&>(k));
    SaveTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
}
void LoadKey(NiStream& s, K::KeyRot& k)
{
    NiStreamLoadBinary(s, k.m_fTime);
    LoadQuat(s, k.m_kQuat);
}
void SaveKey(NiStream& s, const K::KeyRot& k)
{
    NiStreamSaveBinary(s, k.m_fTime);
    SaveQuat(s, k.m_kQuat);
}
void LoadKey(NiStream& s, K::KeyRotBezier& k)
{
    LoadKey(s, static_cast<K::KeyRot&>(k));
    // The stream holds no control quaternion. The key's own rotation is a usable start, and it
    // stays in place for a single key, since FillRotBez leaves arrays of fewer than two keys
    // without controls.
    k.m_kIntQuat = k.m_kQuat;
}
void SaveKey(NiStream& s, const K::KeyRotBezier& k)
{
    SaveKey(s, static_cast<const K::KeyRot&>(k));
}
void LoadKey(NiStream& s, K::KeyRotTCB& k)
{
    LoadKey(s, static_cast<K::KeyRot&>(k));
    LoadTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
    // As with Bezier rotations, the two control quaternions start at the key's rotation until
    // FillRotTCB replaces them.
    k.m_kA = k.m_kB = k.m_kQuat;
}
void SaveKey(NiStream& s, const K::KeyRotTCB& k)
{
    SaveKey(s, static_cast<const K::KeyRot&>(k));
    SaveTCB(s, k.m_fTension, k.m_fContinuity, k.m_fBias);
}
void LoadKey(NiStream& s, K::KeyColor& k)
{
    NiStreamLoadBinary(s, k.m_fTime);
    NiStreamLoadBinary(s, k.m_kColor.r);
    NiStreamLoadBinary(s, k.m_kColor.g);
    NiStreamLoadBinary(s, k.m_kColor.b);
    NiStreamLoadBinary(s, k.m_kColor.a);
}
void SaveKey(NiStream& s, const K::KeyColor& k)
{
    NiStreamSaveBinary(s, k.m_fTime);
    NiStreamSaveBinary(s, k.m_kColor.r);
    NiStreamSaveBinary(s, k.m_kColor.g);
    NiStreamSaveBinary(s, k.m_kColor.b);
    NiStreamSaveBinary(s, k.m_kColor.a);
}
void LoadKey(NiStream& s, K::KeyBool& k)
{
    NiStreamLoadBinary(s, k.m_fTime);
    // A bool takes one byte in the stream and any non-zero byte reads as true. Saving writes 1 or
    // 0, so a loaded 7 is written back as 1.
    uint8_t uc = 0;
    NiStreamLoadBinary(s, uc);
    k.m_bValue = uc != 0;
}
void SaveKey(NiStream& s, const K::KeyBool& k)
{
    NiStreamSaveBinary(s, k.m_fTime);
    NiStreamSaveBinary(s, static_cast<uint8_t>(k.m_bValue ? 1 : 0));
}

// FILE_BYTES is the size of a record in the stream, not in memory: a KeyPosTCB takes 28 bytes
// there and 76 here. The count is checked against that size before memory is reserved for it. The
// loop does not look at the stream's state; NiAnimationKey::LoadKeys tests it afterwards and drops
// a partly read array.
template <class T, unsigned int FILE_BYTES>
void* LoadKeysT(NiStream& kStream, unsigned int uiCount)
{
    if (uiCount == 0 || !kStream.CheckArraySize(uiCount, FILE_BYTES))
        return nullptr;
    T* pkKeys = static_cast<T*>(NewKeysT<T>(uiCount));
    if (!pkKeys)
    {
        kStream.SetCorrupt("out of memory for keys.");
        return nullptr;
    }
    for (unsigned int i = 0; i < uiCount; i++)
        LoadKey(kStream, pkKeys[i]);
    return pkKeys;
}

// Writes the records alone. The count and the interpolation type belong to the caller, which needs
// both again to load the array. A null array writes nothing.
template <class T>
void SaveKeysT(NiStream& kStream, void* pkKeys, unsigned int uiCount)
{
    const T* pk = static_cast<const T*>(pkKeys);
    for (unsigned int i = 0; pk && i < uiCount; i++)
        SaveKey(kStream, pk[i]);
}

// The INTERP_NONE rows use these empty functions: the row is registered, so looking it up
// succeeds, but it reads, writes and allocates no records.
void* LoadNone(NiStream&, unsigned int)
{
    return nullptr;
}
void SaveNone(NiStream&, void*, unsigned int)
{}
void* NewNone(unsigned int)
{
    return nullptr;
}
// For rows whose interpolation reads nothing but loaded fields. Float Bezier keys are among them,
// because Hermite works from the stored tangents at each call.
void FillNothing(void*, unsigned int, uint8_t)
{}

// ---------------------------------------------------------------------------
// Equality

bool EqFloat(const void* a, const void* b)
{
    // Compares exactly, with no tolerance, so a key that went through a calculation may differ
    // from its source by a rounding step. A NaN in either field makes the key unequal even to
    // itself.
    auto& p = *static_cast<const K::KeyFloat*>(a);
    auto& q = *static_cast<const K::KeyFloat*>(b);
    return p.m_fTime == q.m_fTime && p.m_fValue == q.m_fValue;
}
bool EqFloatBez(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyFloatBezier*>(a);
    auto& q = *static_cast<const K::KeyFloatBezier*>(b);
    return EqFloat(a, b) && p.m_fInTan == q.m_fInTan && p.m_fOutTan == q.m_fOutTan;
}
bool EqFloatTCB(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyFloatTCB*>(a);
    auto& q = *static_cast<const K::KeyFloatTCB*>(b);
    // The derived tangents take part, so a key straight from the stream differs from the same key
    // after FillFloatTCB unless its tangents come out as zero. Compare keys that are in the same
    // state.
    return EqFloat(a, b) && p.m_fTension == q.m_fTension && p.m_fContinuity == q.m_fContinuity &&
           p.m_fBias == q.m_fBias && p.m_fDS == q.m_fDS && p.m_fDD == q.m_fDD;
}
bool EqPos(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyPos*>(a);
    auto& q = *static_cast<const K::KeyPos*>(b);
    return p.m_fTime == q.m_fTime && p.m_kValue == q.m_kValue;
}
bool EqPosBez(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyPosBezier*>(a);
    auto& q = *static_cast<const K::KeyPosBezier*>(b);
    return EqPos(a, b) && p.m_kInTan == q.m_kInTan && p.m_kOutTan == q.m_kOutTan;
}
bool EqPosTCB(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyPosTCB*>(a);
    auto& q = *static_cast<const K::KeyPosTCB*>(b);
    // Covers the tangents and the cubic coefficients too. The coefficients depend on the next key,
    // so equal authored values in different arrays can still compare unequal.
    return EqPos(a, b) && p.m_fTension == q.m_fTension && p.m_fContinuity == q.m_fContinuity &&
           p.m_fBias == q.m_fBias && p.m_kDS == q.m_kDS && p.m_kDD == q.m_kDD && p.m_kA == q.m_kA && p.m_kB == q.m_kB;
}
bool EqRot(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyRot*>(a);
    auto& q = *static_cast<const K::KeyRot*>(b);
    return p.m_fTime == q.m_fTime && p.m_kQuat == q.m_kQuat;
}
bool EqRotBez(const void* a, const void* b)
{
    // The control quaternion comes from the neighbouring keys, so it can differ where the
    // rotations are equal.
    return EqRot(a, b) &&
           static_cast<const K::KeyRotBezier*>(a)->m_kIntQuat == static_cast<const K::KeyRotBezier*>(b)->m_kIntQuat;
}
bool EqRotTCB(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyRotTCB*>(a);
    auto& q = *static_cast<const K::KeyRotTCB*>(b);
    return EqRot(a, b) && p.m_fTension == q.m_fTension && p.m_fContinuity == q.m_fContinuity &&
           p.m_fBias == q.m_fBias && p.m_kA == q.m_kA && p.m_kB == q.m_kB;
}
bool EqColor(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyColor*>(a);
    auto& q = *static_cast<const K::KeyColor*>(b);
    return p.m_fTime == q.m_fTime && p.m_kColor == q.m_kColor;
}
bool EqBool(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyBool*>(a);
    auto& q = *static_cast<const K::KeyBool*>(b);
    return p.m_fTime == q.m_fTime && p.m_bValue == q.m_bValue;
}
// Compares the three axis arrays key by key and leaves out the key's own time and quaternion,
// which Euler evaluation does not read, as well as the search positions.
bool EqEuler(const void* a, const void* b)
{
    auto& p = *static_cast<const K::KeyRotEuler*>(a);
    auto& q = *static_cast<const K::KeyRotEuler*>(b);
    for (unsigned int i = 0; i < 3; i++)
    {
        // Types and sizes are compared even for axes with no keys, so two empty axes with
        // different stored types make the keys unequal.
        if (p.m_auiNumKeys[i] != q.m_auiNumKeys[i] || p.m_aeType[i] != q.m_aeType[i] ||
            p.m_aucKeySize[i] != q.m_aucKeySize[i])
        {
            return false;
        }
        if (p.m_auiNumKeys[i] == 0)
            continue;
        // The axes are plain float arrays, so the float row for the axis type supplies the
        // comparison.
        K::EqualFunction pfnEqual = K::GetRegistry().m_apfnEqual[K::Row(K::KEY_FLOAT, p.m_aeType[i])];
        for (unsigned int j = 0; pfnEqual && j < p.m_auiNumKeys[i]; j++)
        {
            if (!pfnEqual(K::KeyAt(p.m_apkKeys[i], j, p.m_aucKeySize[i]),
                          K::KeyAt(q.m_apkKeys[i], j, q.m_aucKeySize[i])))
            {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Interpolation

float Hermite(float fU, float fY0, float fY1, float fT0, float fT1)
{
    // Builds the cubic that starts at fY0 with slope fT0 and ends at fY1 with slope fT1, evaluated
    // by nested multiplication. Slopes are per whole segment, not per second. With values 0 and 1
    // and both slopes 0, fD is 1, fA is 3 and fB is -2, so fU = 0.5 gives 0.5 * (0 + 0.5 * (3 -
    // 1)) = 0.5.
    float fD = fY1 - fY0;
    float fA = 3.0f * fD - 2.0f * fT0 - fT1;
    float fB = fT0 + fT1 - 2.0f * fD;
    return fY0 + fU * (fT0 + fU * (fA + fU * fB));
}

// Leaves the result untouched, unlike its position, rotation, colour and bool counterparts, so the
// caller must have set it beforehand. Evaluate does so by starting from its empty value.
void InterpFloatNone(float, const void*, const void*, void*)
{}
void InterpFloatLinear(float u, const void* a, const void* b, void* r)
{
    *static_cast<float*>(r) =
        (1.0f - u) * static_cast<const K::KeyFloat*>(a)->m_fValue + u * static_cast<const K::KeyFloat*>(b)->m_fValue;
}
void InterpFloatBez(float u, const void* a, const void* b, void* r)
{
    // The segment uses the first key's outgoing tangent and the second key's incoming one; the
    // other two tangents belong to the neighbouring segments.
    auto& p = *static_cast<const K::KeyFloatBezier*>(a);
    auto& q = *static_cast<const K::KeyFloatBezier*>(b);
    *static_cast<float*>(r) = Hermite(u, p.m_fValue, q.m_fValue, p.m_fOutTan, q.m_fInTan);
}
void InterpFloatTCB(float u, const void* a, const void* b, void* r)
{
    // m_fDD is the outgoing and m_fDS the incoming tangent, both written by FillFloatTCB.
    auto& p = *static_cast<const K::KeyFloatTCB*>(a);
    auto& q = *static_cast<const K::KeyFloatTCB*>(b);
    *static_cast<float*>(r) = Hermite(u, p.m_fValue, q.m_fValue, p.m_fDD, q.m_fDS);
}
// Holds the first key's value until the fraction reaches 1. FindSegment reports 1 when the time
// falls exactly on the second key, so the new value takes effect at its own key time and not a
// moment later.
void InterpFloatStep(float u, const void* a, const void* b, void* r)
{
    *static_cast<float*>(r) =
        (u < 1.0f ? static_cast<const K::KeyFloat*>(a) : static_cast<const K::KeyFloat*>(b))->m_fValue;
}

void InterpPosNone(float, const void*, const void*, void* r)
{
    *static_cast<NiPoint3*>(r) = NiPoint3(0, 0, 0);
}
void InterpPosLinear(float u, const void* a, const void* b, void* r)
{
    *static_cast<NiPoint3*>(r) =
        static_cast<const K::KeyPos*>(b)->m_kValue * u + static_cast<const K::KeyPos*>(a)->m_kValue * (1.0f - u);
}
NiPoint3 Cubic(float u, const NiPoint3& kP, const NiPoint3& kT, const NiPoint3& kA, const NiPoint3& kB)
{
    // Evaluates kP + kT*u + kA*u^2 + kB*u^3. With the coefficients of FillCubic the terms at u = 1
    // add up to kP plus the difference to the next key, so the curve ends exactly there.
    return kP + (kT + (kA + kB * u) * u) * u;
}
// Reads the first key alone, because FillPosBez has folded the second key's value and incoming
// tangent into m_kA and m_kB. After a change to either key the coefficients have to be filled
// again.
void InterpPosBez(float u, const void* a, const void*, void* r)
{
    auto& p = *static_cast<const K::KeyPosBezier*>(a);
    *static_cast<NiPoint3*>(r) = Cubic(u, p.m_kValue, p.m_kOutTan, p.m_kA, p.m_kB);
}
void InterpPosTCB(float u, const void* a, const void* b, void* r)
{
    // Same cubic as for Bezier keys, with the computed outgoing tangent m_kDD in place of an
    // authored one.
    auto& p = *static_cast<const K::KeyPosTCB*>(a);
    (void)b;
    *static_cast<NiPoint3*>(r) = Cubic(u, p.m_kValue, p.m_kDD, p.m_kA, p.m_kB);
}
void InterpPosStep(float u, const void* a, const void* b, void* r)
{
    *static_cast<NiPoint3*>(r) =
        (u < 1.0f ? static_cast<const K::KeyPos*>(a) : static_cast<const K::KeyPos*>(b))->m_kValue;
}

void FirstPosZero(float, const void*, const void*, void* r)
{
    *static_cast<NiPoint3*>(r) = NiPoint3(0, 0, 0);
}
// The derivative is taken with respect to the segment fraction, not time. A move of 2 units over
// 0.5 seconds gives 2 here; dividing by the key interval gives the speed, 4 units per second. The
// Bezier and TCB forms use the same measure.
void FirstPosLinear(float, const void* a, const void* b, void* r)
{
    *static_cast<NiPoint3*>(r) =
        static_cast<const K::KeyPos*>(b)->m_kValue - static_cast<const K::KeyPos*>(a)->m_kValue;
}
// Kept as it has always been: the reverse of the linear rule.
void FirstPosStep(float, const void* a, const void* b, void* r)
{
    *static_cast<NiPoint3*>(r) =
        static_cast<const K::KeyPos*>(a)->m_kValue - static_cast<const K::KeyPos*>(b)->m_kValue;
}
void FirstPosBez(float u, const void* a, const void*, void* r)
{
    // The derivative of Cubic: kT + 2*kA*u + 3*kB*u^2, which is the outgoing tangent at u = 0.
    auto& p = *static_cast<const K::KeyPosBezier*>(a);
    *static_cast<NiPoint3*>(r) = p.m_kOutTan + (p.m_kA * 2.0f + p.m_kB * (3.0f * u)) * u;
}
void FirstPosTCB(float u, const void* a, const void*, void* r)
{
    auto& p = *static_cast<const K::KeyPosTCB*>(a);
    *static_cast<NiPoint3*>(r) = p.m_kDD + (p.m_kA * 2.0f + p.m_kB * (3.0f * u)) * u;
}
// Second derivative by the fraction, 2*kA + 6*kB*u. Turning it into an acceleration takes a
// division by the square of the key interval.
void SecondPosBez(float u, const void* a, const void*, void* r)
{
    auto& p = *static_cast<const K::KeyPosBezier*>(a);
    *static_cast<NiPoint3*>(r) = p.m_kA * 2.0f + p.m_kB * (6.0f * u);
}
void SecondPosTCB(float u, const void* a, const void*, void* r)
{
    auto& p = *static_cast<const K::KeyPosTCB*>(a);
    *static_cast<NiPoint3*>(r) = p.m_kA * 2.0f + p.m_kB * (6.0f * u);
}
// Registered for kinds without curvature inside a segment. The Bezier and TCB rows hold null
// instead, so a user of the table has to test the pointer.
float CurvatureZero(void*, unsigned int)
{
    return 0.0f;
}

void InterpRotNone(float, const void*, const void*, void* r)
{
    *static_cast<NiQuaternion*>(r) = NiQuaternion(1, 0, 0, 0);
}
// Slerp follows the arc between the quaternions as they stand, so the keys should have passed
// through AlignRotations to put neighbours on the same side.
void InterpRotLinear(float u, const void* a, const void* b, void* r)
{
    *static_cast<NiQuaternion*>(r) =
        NiQuaternion::Slerp(u, static_cast<const K::KeyRot*>(a)->m_kQuat, static_cast<const K::KeyRot*>(b)->m_kQuat);
}
void InterpRotBez(float u, const void* a, const void* b, void* r)
{
    // Squad runs between the two key rotations and is bent by one control quaternion from each
    // key. FillRotBez computes a single control per key, used for both the segment before it and
    // the one after it.
    auto& p = *static_cast<const K::KeyRotBezier*>(a);
    auto& q = *static_cast<const K::KeyRotBezier*>(b);
    *static_cast<NiQuaternion*>(r) = NiQuaternion::Squad(u, p.m_kQuat, p.m_kIntQuat, q.m_kIntQuat, q.m_kQuat);
}
void InterpRotTCB(float u, const void* a, const void* b, void* r)
{
    // A TCB key has separate controls: m_kA shapes the segment that leaves the key and m_kB the
    // one that arrives, so the first key gives m_kA and the second m_kB.
    auto& p = *static_cast<const K::KeyRotTCB*>(a);
    auto& q = *static_cast<const K::KeyRotTCB*>(b);
    *static_cast<NiQuaternion*>(r) = NiQuaternion::Squad(u, p.m_kQuat, p.m_kA, q.m_kB, q.m_kQuat);
}
void InterpRotStep(float u, const void* a, const void* b, void* r)
{
    *static_cast<NiQuaternion*>(r) =
        (u < 1.0f ? static_cast<const K::KeyRot*>(a) : static_cast<const K::KeyRot*>(b))->m_kQuat;
}
void InterpRotEuler(float, const void* a, const void*, void* r)
{
    // Euler keys are evaluated at absolute time by the search; a segment has no meaning.
    (void)a;
    *static_cast<NiQuaternion*>(r) = NiQuaternion(1, 0, 0, 0);
}

// Opaque black, the same value EvaluateKeys returns for colours when there are no keys.
void InterpColorNone(float, const void*, const void*, void* r)
{
    *static_cast<NiColorA*>(r) = NiColorA(0, 0, 0, 1);
}
void InterpColorLinear(float u, const void* a, const void* b, void* r)
{
    const NiColorA& c0 = static_cast<const K::KeyColor*>(a)->m_kColor;
    const NiColorA& c1 = static_cast<const K::KeyColor*>(b)->m_kColor;
    // Blends the four channels separately, alpha included, and does not clamp; a fraction outside
    // 0 to 1 can give channels outside the range of the two keys.
    float v = 1.0f - u;
    *static_cast<NiColorA*>(r) =
        NiColorA(v * c0.r + u * c1.r, v * c0.g + u * c1.g, v * c0.b + u * c1.b, v * c0.a + u * c1.a);
}
void InterpColorStep(float u, const void* a, const void* b, void* r)
{
    *static_cast<NiColorA*>(r) =
        (u < 1.0f ? static_cast<const K::KeyColor*>(a) : static_cast<const K::KeyColor*>(b))->m_kColor;
}

void InterpBoolNone(float, const void*, const void*, void* r)
{
    *static_cast<bool*>(r) = false;
}
// Bools have no in-between values, so besides INTERP_NONE this is the one interpolation registered
// for them.
void InterpBoolStep(float u, const void* a, const void* b, void* r)
{
    *static_cast<bool*>(r) =
        (u < 1.0f ? static_cast<const K::KeyBool*>(a) : static_cast<const K::KeyBool*>(b))->m_bValue;
}

// ---------------------------------------------------------------------------
// Derived values

// TCB tangents of float or position keys: incoming (DS) and outgoing (DD).
template <class KEY, class V>
void FillTCBTangents(KEY* pkKeys, unsigned int uiCount, V KEY::*pValue, V KEY::*pDS, V KEY::*pDD)
{
    // A single key has no neighbour to take a slope from, so its tangents keep the values they
    // had.
    if (uiCount < 2)
        return;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        KEY& k = pkKeys[i];
        V kP = k.*pValue;
        V kPrev, kNext;
        float fDP = 1.0f, fDN = 1.0f;
        if (i == 0)
        {
            kNext = pkKeys[1].*pValue;
            // An end key has one neighbour, and the missing one is mirrored through the key. For a
            // first value of 2 followed by 5 it becomes -1, so both differences are 3 and the
            // curve starts with the slope of its first segment. The intervals stay at 1 each, so
            // no time scaling applies.
            kPrev = kP * 2.0f - kNext;
        }
        else if (i == uiCount - 1)
        {
            kPrev = pkKeys[i - 1].*pValue;
            kNext = kP * 2.0f - kPrev;
        }
        else
        {
            kPrev = pkKeys[i - 1].*pValue;
            kNext = pkKeys[i + 1].*pValue;
            // Inner keys use the real intervals, since keys need not be evenly spaced.
            fDP = k.m_fTime - pkKeys[i - 1].m_fTime;
            fDN = pkKeys[i + 1].m_fTime - k.m_fTime;
        }
        V kD0 = kP - kPrev;
        V kD1 = kNext - kP;
        // A tension of 1 makes fT zero and flattens both tangents, which brings the curve to rest
        // at the key.
        float fT = 1.0f - k.m_fTension, fC = k.m_fContinuity, fB = k.m_fBias;
        float fSum = fDP + fDN;
        // Keys at equal times have no interval to share out.
        float fIn = fSum > 0.0f ? 2.0f * fDP / fSum : 1.0f;
        // Tangents are per segment, so a key between unequal intervals needs a different scale on
        // each side for the speed to match. With 1 second before and 3 after, fSum is 4, fIn is
        // 0.5 and fOut is 1.5.
        float fOut = fSum > 0.0f ? 2.0f * fDN / fSum : 1.0f;
        // With all three parameters at zero each weight is 0.5 and the tangent is the mean of the
        // two differences. Continuity enters the two tangents with opposite signs, so a non-zero
        // value puts a corner at the key; bias shifts weight between the differences before and
        // after the key.
        k.*pDS = (kD0 * (fT * (1.0f - fC) * (1.0f + fB) * 0.5f) + kD1 * (fT * (1.0f + fC) * (1.0f - fB) * 0.5f)) * fIn;
        k.*pDD = (kD0 * (fT * (1.0f + fC) * (1.0f + fB) * 0.5f) + kD1 * (fT * (1.0f - fC) * (1.0f - fB) * 0.5f)) * fOut;
    }
}

template <class KEY>
void FillCubic(KEY* pkKeys, unsigned int uiCount, NiPoint3 KEY::*pOut, NiPoint3 KEY::*pIn)
{
    // The last key starts no segment, so its coefficients are left alone. Writing the test as i +
    // 1 < uiCount keeps an empty array from wrapping the unsigned count.
    for (unsigned int i = 0; i + 1 < uiCount; i++)
    {
        NiPoint3 kD = pkKeys[i + 1].m_kValue - pkKeys[i].m_kValue;
        const NiPoint3& kT = pkKeys[i].*pOut;
        const NiPoint3& kS = pkKeys[i + 1].*pIn;
        // The same coefficients as in Hermite, stored on the segment's first key so that
        // evaluation and the derivatives can use them without the second key. Tangents must be
        // final by this point.
        pkKeys[i].m_kA = kD * 3.0f - kT * 2.0f - kS;
        pkKeys[i].m_kB = kT + kS - kD * 2.0f;
    }
}

void FillFloatTCB(void* pkKeys, unsigned int uiCount, uint8_t)
{
    // The value field is declared in the base record, so its member pointer names KeyFloat. The
    // cast lets the template deduce a single key type for its pointer arguments.
    FillTCBTangents(static_cast<K::KeyFloatTCB*>(pkKeys), uiCount,
                    static_cast<float K::KeyFloatTCB::*>(&K::KeyFloat::m_fValue), &K::KeyFloatTCB::m_fDS,
                    &K::KeyFloatTCB::m_fDD);
}
void FillPosBez(void* pkKeys, unsigned int uiCount, uint8_t)
{
    FillCubic(static_cast<K::KeyPosBezier*>(pkKeys), uiCount, &K::KeyPosBezier::m_kOutTan, &K::KeyPosBezier::m_kInTan);
}
void FillPosTCB(void* pkKeys, unsigned int uiCount, uint8_t)
{
    K::KeyPosTCB* pk = static_cast<K::KeyPosTCB*>(pkKeys);
    // Tangents first, coefficients second: FillCubic reads m_kDD and m_kDS, which this call
    // writes.
    FillTCBTangents(pk, uiCount, static_cast<NiPoint3 K::KeyPosTCB::*>(&K::KeyPos::m_kValue), &K::KeyPosTCB::m_kDS,
                    &K::KeyPosTCB::m_kDD);
    FillCubic(pk, uiCount, &K::KeyPosTCB::m_kDD, &K::KeyPosTCB::m_kDS);
}

// A quaternion and its negation are the same rotation, but interpolating between two of opposite
// sign takes the long way round. Each key is compared with its predecessor after that one may have
// been flipped, so the pass has to run front to back: flipping key 1 can make key 2 need a flip as
// well. It works through the stride because plain, Bezier and TCB records share the leading KeyRot
// part.
void AlignRotations(void* pkKeys, unsigned int uiCount, uint8_t ucStride)
{
    for (unsigned int i = 0; i < uiCount; i++)
    {
        K::KeyRot* pk = static_cast<K::KeyRot*>(K::KeyAt(pkKeys, i, ucStride));
        if (i > 0)
        {
            const K::KeyRot* pkPrev = static_cast<const K::KeyRot*>(K::KeyAt(pkKeys, i - 1, ucStride));
            if (NiQuaternion::Dot(pkPrev->m_kQuat, pk->m_kQuat) < 0.0f)
                pk->m_kQuat = -pk->m_kQuat;
        }
    }
    for (unsigned int i = 0; i < uiCount; i++)
    {
        K::KeyRot* pk = static_cast<K::KeyRot*>(K::KeyAt(pkKeys, i, ucStride));
        float fW = pk->m_kQuat.GetW();
        // Rounding can leave w slightly beyond 1, where an arccosine is undefined. This limits w
        // alone and does not normalise the quaternion.
        pk->m_kQuat.SetW(fW < -1.0f ? -1.0f : (fW > 1.0f ? 1.0f : fW));
    }
}

void FillRotBez(void* pkKeys, unsigned int uiCount, uint8_t ucStride)
{
    // Signs must be settled before the controls are computed, as these are built from neighbouring
    // rotations.
    AlignRotations(pkKeys, uiCount, ucStride);
    if (uiCount < 2)
        return;
    K::KeyRotBezier* pk = static_cast<K::KeyRotBezier*>(pkKeys);
    // The first key stands in for its own missing predecessor, and the last key below for its
    // missing successor. With exactly two keys the loop between them does nothing.
    pk[0].m_kIntQuat = NiQuaternion::Intermediate(pk[0].m_kQuat, pk[0].m_kQuat, pk[1].m_kQuat);
    for (unsigned int i = 1; i + 1 < uiCount; i++)
        pk[i].m_kIntQuat = NiQuaternion::Intermediate(pk[i - 1].m_kQuat, pk[i].m_kQuat, pk[i + 1].m_kQuat);
    unsigned int n = uiCount - 1;
    pk[n].m_kIntQuat = NiQuaternion::Intermediate(pk[n - 1].m_kQuat, pk[n].m_kQuat, pk[n].m_kQuat);
}

void FillRotTCB(void* pkKeys, unsigned int uiCount, uint8_t ucStride)
{
    AlignRotations(pkKeys, uiCount, ucStride);
    if (uiCount < 2)
        return;
    K::KeyRotTCB* pk = static_cast<K::KeyRotTCB*>(pkKeys);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        K::KeyRotTCB& k = pk[i];
        // At either end the key is its own neighbour, so the relative rotation on that side is the
        // identity and its logarithm is zero. The loop writes just m_kA and m_kB, so the rotations
        // and times read through kP and kN are unaffected by earlier passes.
        const K::KeyRotTCB& kP = pk[i == 0 ? 0 : i - 1];
        const K::KeyRotTCB& kN = pk[i + 1 == uiCount ? i : i + 1];
        NiQuaternion kL0 = NiQuaternion::Log(kP.m_kQuat.Conjugate() * k.m_kQuat);
        NiQuaternion kL1 = NiQuaternion::Log(k.m_kQuat.Conjugate() * kN.m_kQuat);
        float fSpan = kN.m_fTime - kP.m_fTime;
        // The share of the surrounding time that lies before the key, and in fB the share after
        // it. For times 0, 1 and 4 they are 0.25 and 0.75. Keys at equal times get an even split
        // instead of a division by zero.
        float fA = fSpan > 0.0f ? (k.m_fTime - kP.m_fTime) / fSpan : 0.5f;
        float fB = fSpan > 0.0f ? (kN.m_fTime - k.m_fTime) / fSpan : 0.5f;
        float fT = 1.0f - k.m_fTension, fC = k.m_fContinuity, fBias = k.m_fBias;
        // With even spacing and zero tension, continuity and bias, kOut and kIn both come to (kL0
        // - kL1) / 2. The two controls then coincide at m_kQuat * Exp((kL0 - kL1) / 4), the usual
        // control of a smooth squad curve.
        NiQuaternion kOut =
            kL0 * (fA * fT * (1.0f + fC) * (1.0f + fBias)) + kL1 * (fA * fT * (1.0f - fC) * (1.0f - fBias)) - kL1;
        NiQuaternion kIn =
            kL0 - (kL0 * (fB * fT * (1.0f - fC) * (1.0f + fBias)) + kL1 * (fB * fT * (1.0f + fC) * (1.0f - fBias)));
        // Applies the offsets in the key's own frame, by multiplying on the right, to match the
        // logarithms of the relative rotations above.
        k.m_kA = k.m_kQuat * NiQuaternion::Exp(kOut * 0.5f);
        k.m_kB = k.m_kQuat * NiQuaternion::Exp(kIn * 0.5f);
    }
}

// ---------------------------------------------------------------------------
// Euler keys

void* NewEuler(unsigned int uiCount)
{
    // Follows NewKeysT in giving null for a count of zero as well as for a failed allocation.
    if (uiCount == 0)
        return nullptr;
    K::KeyRotEuler* pk = static_cast<K::KeyRotEuler*>(NiMemAlloc(sizeof(K::KeyRotEuler) * uiCount));
    if (!pk)
        return nullptr;
    // Everything zero: no axis arrays; the time is not used by Euler keys.
    memset(static_cast<void*>(pk), 0, sizeof(K::KeyRotEuler) * uiCount);
    // With the axis pointers null, a key can go to ReleaseAxes straight from here, which lets
    // LoadEuler give up halfway without tracking which axes it has loaded.
    return pk;
}

// A single allocation holds the Euler keys; their axes are released with it.
void DeleteEuler(void* pkKeys)
{
    // The count is not known here; every array of Euler keys has exactly one key.
    if (pkKeys)
        static_cast<K::KeyRotEuler*>(pkKeys)->ReleaseAxes();
    NiMemFree(pkKeys);
}

// Makes a deep copy, giving the destination its own axis arrays. Whatever axis pointers the
// destination held are overwritten and not released, so it should be a fresh key, as CopyKeys
// provides.
void CopyEuler(void* pkDest, const void* pkSrc)
{
    K::KeyRotEuler& d = *static_cast<K::KeyRotEuler*>(pkDest);
    const K::KeyRotEuler& s = *static_cast<const K::KeyRotEuler*>(pkSrc);
    d.m_fTime = s.m_fTime;
    d.m_kQuat = s.m_kQuat;
    for (unsigned int i = 0; i < 3; i++)
    {
        d.m_auiNumKeys[i] = s.m_auiNumKeys[i];
        d.m_aeType[i] = s.m_aeType[i];
        d.m_aucKeySize[i] = s.m_aucKeySize[i];
        // The search position is a hint for one reader's playback and starts again in the copy.
        d.m_auiLastIdx[i] = 0;
        d.m_apkKeys[i] = s.m_auiNumKeys[i] ? K::CopyKeys(K::KEY_FLOAT, static_cast<K::KeyType>(s.m_aeType[i]),
                                                         s.m_apkKeys[i], s.m_auiNumKeys[i])
                                           : nullptr;
        // If an axis could not be copied its count goes back to zero, so the key does not claim
        // keys that have no array behind it.
        if (!d.m_apkKeys[i])
            d.m_auiNumKeys[i] = 0;
    }
}

void* LoadEuler(NiStream& kStream, unsigned int uiCount)
{
    // The smallest Euler key in the stream is three empty axes, each a 4-byte count, hence 12
    // bytes.
    if (uiCount == 0 || !kStream.CheckArraySize(uiCount, 12))
        return nullptr;
    K::KeyRotEuler* pk = static_cast<K::KeyRotEuler*>(NewEuler(uiCount));
    if (!pk)
    {
        kStream.SetCorrupt("out of memory for keys.");
        return nullptr;
    }
    for (unsigned int k = 0; k < uiCount && !kStream.HasFailed(); k++)
    {
        // The extra value is read and dropped to keep the stream position right for the axis
        // counts.
        if (kStream.GetFileVersion() < V10_1_0_104)
        {
            uint32_t uiIgnored = 0;
            NiStreamLoadBinary(kStream, uiIgnored);
        }
        for (unsigned int i = 0; i < 3 && !kStream.HasFailed(); i++)
        {
            uint32_t uiNum = 0, eType = 0;
            NiStreamLoadBinary(kStream, uiNum);
            // An axis without keys has no type field after its count; SaveEuler leaves it out in
            // the same way.
            if (uiNum == 0)
                continue;
            NiStreamLoadBinary(kStream, eType);
            // The type comes from the file, so it has to be checked before it is cast and used as
            // a row index. INTERP_NONE is refused too: its row is registered, but a non-zero count
            // of keys cannot go with a kind that has no records.
            if (!K::IsRegistered(K::KEY_FLOAT, eType) || eType == K::INTERP_NONE)
            {
                kStream.SetCorrupt("an Euler axis has a key type that float keys do not have.");
                break;
            }
            void* pkAxis = K::LoadKeys(K::KEY_FLOAT, static_cast<K::KeyType>(eType), kStream, uiNum);
            if (!pkAxis)
                continue;
            // Count, type and array are stored together after the axis has loaded. If the load
            // stops early, the axes stored so far are complete and DeleteEuler can release them.
            pk[k].m_auiNumKeys[i] = uiNum;
            pk[k].m_aeType[i] = eType;
            pk[k].m_aucKeySize[i] = K::KeySize(K::KEY_FLOAT, static_cast<K::KeyType>(eType));
            pk[k].m_apkKeys[i] = pkAxis;
        }
    }
    // Only the first Euler key of an array is kept; the others are released with their axes.
    for (unsigned int k = 1; k < uiCount; k++)
        pk[k].ReleaseAxes();
    return pk;
}

void SaveEuler(NiStream& kStream, void* pkKeys, unsigned int uiCount)
{
    K::KeyRotEuler* pk = static_cast<K::KeyRotEuler*>(pkKeys);
    for (unsigned int k = 0; pk && k < uiCount; k++)
    {
        for (unsigned int i = 0; i < 3; i++)
        {
            NiStreamSaveBinary(kStream, static_cast<uint32_t>(pk[k].m_auiNumKeys[i]));
            if (pk[k].m_auiNumKeys[i] == 0)
                continue;
            NiStreamSaveBinary(kStream, static_cast<uint32_t>(pk[k].m_aeType[i]));
            K::SaveKeys(K::KEY_FLOAT, static_cast<K::KeyType>(pk[k].m_aeType[i]), kStream, pk[k].m_apkKeys[i],
                        pk[k].m_auiNumKeys[i]);
        }
    }
}

void FillEuler(void* pkKeys, unsigned int uiCount, uint8_t)
{
    // Derived values live in the axis arrays, so each non-empty axis is passed on to the float row
    // of its own interpolation type.
    K::KeyRotEuler* pk = static_cast<K::KeyRotEuler*>(pkKeys);
    for (unsigned int k = 0; pk && k < uiCount; k++)
        for (unsigned int i = 0; i < 3; i++)
            if (pk[k].m_auiNumKeys[i])
                K::FillDerivedValues(K::KEY_FLOAT, static_cast<K::KeyType>(pk[k].m_aeType[i]), pk[k].m_apkKeys[i],
                                     pk[k].m_auiNumKeys[i]);
}

// ---------------------------------------------------------------------------
// Search

// Finds the segment for a time: true with key i and the fraction u towards key i + 1; false
// with the index of the key whose value is the answer.
bool FindSegment(float fTime, const void* pkKeys, unsigned int uiCount, unsigned int& uiLastIdx, uint8_t ucStride,
                 unsigned int& uiKey, float& fU)
{
    // A lone key gives its value at any time. The code below relies on at least two keys, and its
    // callers have ruled out an empty array.
    if (uiCount == 1)
    {
        uiKey = 0;
        return false;
    }
    // Playback mostly moves forward, so the search resumes where the last one ended and usually
    // takes a step or two. The index is checked because the same variable may have been used with
    // a longer array.
    unsigned int i = uiLastIdx < uiCount ? uiLastIdx : 0;
    // Time has moved back before the remembered key, as when an animation loops, so the scan
    // restarts from the front.
    if (K::KeyTime(pkKeys, i, ucStride) > fTime)
        i = 0;
    unsigned int j = i + 1;
    // The strict comparison lets a time equal to key j end the segment with a fraction of 1. For
    // keys at 0, 1 and 3 and a time of 2, i moves to 1 and j to 2, and the fraction is (2 - 1) /
    // (3 - 1) = 0.5.
    while (j <= uiCount - 1 && K::KeyTime(pkKeys, j, ucStride) < fTime)
    {
        i = j;
        j++;
    }
    if (j == uiCount)
    {
        // At this point the time lies past the last key, whose value is held. Remembering the last
        // index makes the next call at a later time end here at once.
        uiLastIdx = uiCount - 1;
        uiKey = uiCount - 1;
        return false;
    }
    float fT0 = K::KeyTime(pkKeys, i, ucStride);
    float fSpan = K::KeyTime(pkKeys, j, ucStride) - fT0;
    // Keys at the same time: the segment has no length, so it starts at its first key.
    fU = fSpan > 0.0f ? (fTime - fT0) / fSpan : 0.0f;
    // A time before the first key also arrives here, with i at 0 and a negative fraction: keys at
    // 1 and 2 and a time of 0.5 give -0.5. EvaluateClamped handles that case before it searches.
    uiLastIdx = i;
    uiKey = i;
    return true;
}

template <class V>
V Evaluate(K::KeyContent eContent, float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
           unsigned int& uiLastIdx, uint8_t ucStride, V kEmpty, V (*pfnValue)(const void*))
{
    // The shared path of EvaluateKeys. No keys, or a kind without a table row, gives the caller's
    // empty value and leaves uiLastIdx alone.
    if (!pkKeys || uiCount == 0 || !K::IsRegistered(eContent, eType))
        return kEmpty;
    unsigned int uiKey = 0;
    float fU = 0.0f;
    if (!FindSegment(fTime, pkKeys, uiCount, uiLastIdx, ucStride, uiKey, fU))
        return pfnValue(K::KeyAt(pkKeys, uiKey, ucStride));
    // Starts from the empty value because the interpolation may write nothing, as InterpFloatNone
    // does.
    V kResult = kEmpty;
    // uiKey + 1 is a valid index here, since FindSegment returns true only when a second key
    // exists.
    K::InterpolateKeys(eContent, eType, fU, K::KeyAt(pkKeys, uiKey, ucStride), K::KeyAt(pkKeys, uiKey + 1, ucStride),
                       &kResult);
    return kResult;
}

template <class V>
V EvaluateClamped(K::KeyContent eContent, float fTime, const void* pkKeys, K::KeyType eType, unsigned int uiCount,
                  uint8_t ucStride, V kEmpty, V (*pfnValue)(const void*))
{
    // Outside the range of key times the nearest end key is held, so there is no extrapolation
    // before the first key.
    if (!pkKeys || uiCount == 0 || !K::IsRegistered(eContent, eType))
        return kEmpty;
    if (fTime < K::KeyTime(pkKeys, 0, ucStride))
        return pfnValue(pkKeys);
    if (fTime > K::KeyTime(pkKeys, uiCount - 1, ucStride))
        return pfnValue(K::KeyAt(pkKeys, uiCount - 1, ucStride));
    // No position is kept between calls, so each search scans from the first key. For repeated
    // playback of long arrays EvaluateKeys with a stored index costs less.
    unsigned int uiLastIdx = 0;
    return Evaluate(eContent, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride, kEmpty, pfnValue);
}

// These readers take a record through its plain base type, so one function serves the linear,
// step, Bezier and TCB records of a content kind.
float FloatValue(const void* pk)
{
    return static_cast<const K::KeyFloat*>(pk)->m_fValue;
}
NiPoint3 PosValue(const void* pk)
{
    return static_cast<const K::KeyPos*>(pk)->m_kValue;
}
NiQuaternion RotValue(const void* pk)
{
    return static_cast<const K::KeyRot*>(pk)->m_kQuat;
}
NiColorA ColorValue(const void* pk)
{
    return static_cast<const K::KeyColor*>(pk)->m_kColor;
}
bool BoolValue(const void* pk)
{
    return static_cast<const K::KeyBool*>(pk)->m_bValue;
}

// ---------------------------------------------------------------------------
// Registration

template <class T, unsigned int FILE_BYTES>
void RegisterRow(K::KeyContent eContent, K::KeyType eType, K::InterpFunction pfnInterp, K::EqualFunction pfnEqual,
                 K::FillDerivedValuesFunction pfnFill)
{
    K::KeyRegistry& r = K::GetWritableRegistry();
    unsigned int uiRow = K::Row(eContent, eType);
    // An INTERP_NONE row still gets a size and is therefore registered, while its new, load and
    // save functions handle no records.
    bool bNone = eType == K::INTERP_NONE;
    r.m_apfnFillDerived[uiRow] = pfnFill;
    r.m_apfnInsert[uiRow] = nullptr;
    r.m_apfnDelete[uiRow] = DeleteKeysT<T>;
    r.m_apfnNew[uiRow] = bNone ? NewNone : NewKeysT<T>;
    r.m_apfnCopy[uiRow] = CopyKeyT<T>;
    r.m_apfnSave[uiRow] = bNone ? SaveNone : SaveKeysT<T>;
    r.m_apfnEqual[uiRow] = pfnEqual;
    r.m_apfnInterpolate[uiRow] = pfnInterp;
    r.m_apfnLoad[uiRow] = bNone ? LoadNone : LoadKeysT<T, FILE_BYTES>;
    // A non-zero size is what marks the row as registered, so this entry decides whether the
    // public methods use the others.
    r.m_aucKeySize[uiRow] = static_cast<uint8_t>(sizeof(T));
}

void RegisterPositionExtras(K::KeyType eType, K::DerivativeFunction pfnFirst, K::DerivativeFunction pfnSecond,
                            K::CurvatureFunction pfnCurvature)
{
    // The derivative and curvature columns are filled for position rows; other contents have no
    // entry there.
    K::KeyRegistry& r = K::GetWritableRegistry();
    unsigned int uiRow = K::Row(K::KEY_POSITION, eType);
    r.m_apfnFirstDerivative[uiRow] = pfnFirst;
    r.m_apfnSecondDerivative[uiRow] = pfnSecond;
    r.m_apfnMaxCurvature[uiRow] = pfnCurvature;
}
} // namespace

void NiAnimationKey::RegisterAll()
{
    // Further calls return at once and leave the table as it is.
    if (ms_bRegistered)
        return;
    ms_bRegistered = true;

    // The second template argument is the record's size in the stream. A float TCB key takes 20
    // bytes: time, value and three parameters; its two tangents exist just in memory.
    RegisterRow<KeyFloat, 0>(KEY_FLOAT, INTERP_NONE, InterpFloatNone, EqFloat, FillNothing);
    RegisterRow<KeyFloat, 8>(KEY_FLOAT, INTERP_LINEAR, InterpFloatLinear, EqFloat, FillNothing);
    RegisterRow<KeyFloatBezier, 16>(KEY_FLOAT, INTERP_BEZIER, InterpFloatBez, EqFloatBez, FillNothing);
    RegisterRow<KeyFloatTCB, 20>(KEY_FLOAT, INTERP_TCB, InterpFloatTCB, EqFloatTCB, FillFloatTCB);
    RegisterRow<KeyFloat, 8>(KEY_FLOAT, INTERP_STEP, InterpFloatStep, EqFloat, FillNothing);

    RegisterRow<KeyPos, 0>(KEY_POSITION, INTERP_NONE, InterpPosNone, EqPos, FillNothing);
    RegisterRow<KeyPos, 16>(KEY_POSITION, INTERP_LINEAR, InterpPosLinear, EqPos, FillNothing);
    // Time, value and two tangents make 4 + 12 + 12 + 12 = 40 bytes. The TCB form is 4 + 12 + 12 =
    // 28.
    RegisterRow<KeyPosBezier, 40>(KEY_POSITION, INTERP_BEZIER, InterpPosBez, EqPosBez, FillPosBez);
    RegisterRow<KeyPosTCB, 28>(KEY_POSITION, INTERP_TCB, InterpPosTCB, EqPosTCB, FillPosTCB);
    RegisterRow<KeyPos, 16>(KEY_POSITION, INTERP_STEP, InterpPosStep, EqPos, FillNothing);
    RegisterPositionExtras(INTERP_NONE, FirstPosZero, FirstPosZero, CurvatureZero);
    RegisterPositionExtras(INTERP_LINEAR, FirstPosLinear, FirstPosZero, CurvatureZero);
    RegisterPositionExtras(INTERP_BEZIER, FirstPosBez, SecondPosBez, nullptr);
    RegisterPositionExtras(INTERP_TCB, FirstPosTCB, SecondPosTCB, nullptr);
    RegisterPositionExtras(INTERP_STEP, FirstPosStep, FirstPosZero, CurvatureZero);

    // Each plain rotation row gets AlignRotations as its fill step, so even linear and step keys
    // have their signs made consistent by FillDerivedValues.
    RegisterRow<KeyRot, 0>(KEY_ROTATION, INTERP_NONE, InterpRotNone, EqRot, AlignRotations);
    RegisterRow<KeyRot, 20>(KEY_ROTATION, INTERP_LINEAR, InterpRotLinear, EqRot, AlignRotations);
    // As long in the stream as a linear key, 20 bytes, because the control quaternion is computed.
    // TCB adds three floats, giving 32.
    RegisterRow<KeyRotBezier, 20>(KEY_ROTATION, INTERP_BEZIER, InterpRotBez, EqRotBez, FillRotBez);
    RegisterRow<KeyRotTCB, 32>(KEY_ROTATION, INTERP_TCB, InterpRotTCB, EqRotTCB, FillRotTCB);
    RegisterRow<KeyRot, 20>(KEY_ROTATION, INTERP_STEP, InterpRotStep, EqRot, AlignRotations);
    RegisterRow<KeyRotEuler, 12>(KEY_ROTATION, INTERP_EULER, InterpRotEuler, EqEuler, FillEuler);
    {
        // Replaces the generic functions that RegisterRow has just set. A bitwise copy would make
        // two keys share their axis arrays and release them twice, and a plain free would leak
        // them. This has to come after RegisterRow, which would overwrite it.
        unsigned int uiRow = Row(KEY_ROTATION, INTERP_EULER);
        ms_kRegistry.m_apfnNew[uiRow] = NewEuler;
        ms_kRegistry.m_apfnDelete[uiRow] = DeleteEuler;
        ms_kRegistry.m_apfnCopy[uiRow] = CopyEuler;
        ms_kRegistry.m_apfnLoad[uiRow] = LoadEuler;
        ms_kRegistry.m_apfnSave[uiRow] = SaveEuler;
    }

    // Colour rows have no fill function at all; FillDerivedValues tests for null before it calls.
    // Bezier and TCB colours get no row, so they count as unregistered.
    RegisterRow<KeyColor, 0>(KEY_COLOR, INTERP_NONE, InterpColorNone, EqColor, nullptr);
    RegisterRow<KeyColor, 20>(KEY_COLOR, INTERP_LINEAR, InterpColorLinear, EqColor, nullptr);
    RegisterRow<KeyColor, 20>(KEY_COLOR, INTERP_STEP, InterpColorStep, EqColor, nullptr);

    RegisterRow<KeyBool, 0>(KEY_BOOL, INTERP_NONE, InterpBoolNone, EqBool, FillNothing);
    RegisterRow<KeyBool, 5>(KEY_BOOL, INTERP_STEP, InterpBoolStep, EqBool, FillNothing);

    // Comes last because RegisterRow sets each row's insert function to null and would wipe out an
    // entry made earlier.
    RegisterEditing();
}

// Takes plain integers so that a value read from a file can be tested before it is cast. The
// bounds come first, since Row of an out-of-range pair could point outside the table.
bool NiAnimationKey::IsRegistered(uint32_t eContent, uint32_t eType)
{
    if (eContent >= KEY_CONTENT_COUNT || eType >= INTERP_TYPE_COUNT)
        return false;
    return ms_kRegistry.m_aucKeySize[Row(eContent, eType)] != 0;
}

uint8_t NiAnimationKey::KeySize(KeyContent eContent, KeyType eType)
{
    return IsRegistered(eContent, eType) ? ms_kRegistry.m_aucKeySize[Row(eContent, eType)] : 0;
}

// Null stands for an unregistered kind, an INTERP_NONE kind, a count of zero or a failed
// allocation. The array goes back through DeleteKeys with the same content and type.
void* NiAnimationKey::NewKeys(KeyContent eContent, KeyType eType, unsigned int uiCount)
{
    return IsRegistered(eContent, eType) ? ms_kRegistry.m_apfnNew[Row(eContent, eType)](uiCount) : nullptr;
}

// The content and type must be those the array was made with, as they select the function that
// frees it and, for Euler keys, releases the axes first. Null is accepted.
void NiAnimationKey::DeleteKeys(KeyContent eContent, KeyType eType, void* pkKeys)
{
    if (pkKeys && IsRegistered(eContent, eType))
        ms_kRegistry.m_apfnDelete[Row(eContent, eType)](pkKeys);
}

void NiAnimationKey::CopyKey(KeyContent eContent, KeyType eType, void* pkDest, const void* pkSrc)
{
    if (pkDest && pkSrc && IsRegistered(eContent, eType))
        ms_kRegistry.m_apfnCopy[Row(eContent, eType)](pkDest, pkSrc);
}

// pvResult must point to the value type of the content: float, NiPoint3, NiQuaternion, NiColorA or
// bool. It is left unchanged for an unregistered kind.
void NiAnimationKey::InterpolateKeys(KeyContent eContent, KeyType eType, float fU, const void* pkKey0,
                                     const void* pkKey1, void* pvResult)
{
    if (!IsRegistered(eContent, eType))
        return;
    if (InterpFunction pfn = ms_kRegistry.m_apfnInterpolate[Row(eContent, eType)])
        pfn(fU, pkKey0, pkKey1, pvResult);
}

void NiAnimationKey::FirstDerivative(KeyType eType, float fU, const void* pkKey0, const void* pkKey1, NiPoint3& kResult)
{
    // kResult keeps its old value when the type has no position row, so a caller that may pass
    // such a type should set it first.
    if (!IsRegistered(KEY_POSITION, eType))
        return;
    if (DerivativeFunction pfn = ms_kRegistry.m_apfnFirstDerivative[Row(KEY_POSITION, eType)])
        pfn(fU, pkKey0, pkKey1, &kResult);
}

void NiAnimationKey::SecondDerivative(KeyType eType, float fU, const void* pkKey0, const void* pkKey1,
                                      NiPoint3& kResult)
{
    if (!IsRegistered(KEY_POSITION, eType))
        return;
    if (DerivativeFunction pfn = ms_kRegistry.m_apfnSecondDerivative[Row(KEY_POSITION, eType)])
        pfn(fU, pkKey0, pkKey1, &kResult);
}

void NiAnimationKey::FillDerivedValues(KeyContent eContent, KeyType eType, void* pkKeys, unsigned int uiCount)
{
    // Call this after loading and again after values, times, tangents or parameters change; the
    // interpolations read the stored results and do not notice that they are out of date. The
    // stride goes along because AlignRotations serves records of several sizes.
    if (!pkKeys || !IsRegistered(eContent, eType))
        return;
    unsigned int uiRow = Row(eContent, eType);
    if (ms_kRegistry.m_apfnFillDerived[uiRow])
        ms_kRegistry.m_apfnFillDerived[uiRow](pkKeys, uiCount, ms_kRegistry.m_aucKeySize[uiRow]);
}

void* NiAnimationKey::LoadKeys(KeyContent eContent, KeyType eType, NiStream& kStream, unsigned int uiCount)
{
    if (!IsRegistered(eContent, eType))
    {
        kStream.SetCorrupt("keys of a kind that has no key records.");
        return nullptr;
    }
    // Null is not by itself an error: a count of zero and an INTERP_NONE kind give it too. The
    // stream's state tells a failure apart.
    void* pkKeys = ms_kRegistry.m_apfnLoad[Row(eContent, eType)](kStream, uiCount);
    // A stream that ran out partway leaves records that are partly read, so the whole array is
    // released and the caller gets either complete keys or none.
    if (pkKeys && kStream.HasFailed())
    {
        DeleteKeys(eContent, eType, pkKeys);
        return nullptr;
    }
    return pkKeys;
}

void NiAnimationKey::SaveKeys(KeyContent eContent, KeyType eType, NiStream& kStream, void* pkKeys, unsigned int uiCount)
{
    if (IsRegistered(eContent, eType))
        ms_kRegistry.m_apfnSave[Row(eContent, eType)](kStream, pkKeys, uiCount);
}

bool NiAnimationKey::KeysEqual(KeyContent eContent, KeyType eType, const void* pkKey0, const void* pkKey1)
{
    // Without two keys to compare, or for an unregistered kind, the pointers themselves decide:
    // two nulls are equal, a null and a key are not.
    if (!IsRegistered(eContent, eType) || !pkKey0 || !pkKey1)
        return pkKey0 == pkKey1;
    return ms_kRegistry.m_apfnEqual[Row(eContent, eType)](pkKey0, pkKey1);
}

void* NiAnimationKey::CopyKeys(KeyContent eContent, KeyType eType, const void* pkKeys, unsigned int uiCount)
{
    if (!pkKeys || uiCount == 0 || !IsRegistered(eContent, eType))
        return nullptr;
    void* pkCopy = NewKeys(eContent, eType, uiCount);
    uint8_t ucStride = KeySize(eContent, eType);
    // Copies key by key, so the row decides between a bitwise and a deep copy. If the allocation
    // failed, the loop is skipped and null is returned.
    for (unsigned int i = 0; pkCopy && i < uiCount; i++)
        CopyKey(eContent, eType, KeyAt(pkCopy, i, ucStride), KeyAt(pkKeys, i, ucStride));
    return pkCopy;
}

void NiAnimationKey::KeyRotEuler::SetAxes(uint32_t uiNumX, uint32_t eTypeX, void* pkX, uint32_t uiNumY, uint32_t eTypeY,
                                          void* pkY, uint32_t uiNumZ, uint32_t eTypeZ, void* pkZ)
{
    // The key takes ownership of the three arrays, which ReleaseAxes later deletes as float keys
    // of the given types. Arrays it held before are not released here, so call ReleaseAxes first
    // when replacing them.
    uint32_t auiNum[3] = {uiNumX, uiNumY, uiNumZ};
    uint32_t aeType[3] = {eTypeX, eTypeY, eTypeZ};
    void* apk[3] = {pkX, pkY, pkZ};
    for (unsigned int i = 0; i < 3; i++)
    {
        m_auiNumKeys[i] = auiNum[i];
        m_aeType[i] = aeType[i];
        m_apkKeys[i] = apk[i];
        m_aucKeySize[i] = auiNum[i] ? KeySize(KEY_FLOAT, static_cast<KeyType>(aeType[i])) : 0;
        m_auiLastIdx[i] = 0;
    }
}

void NiAnimationKey::KeyRotEuler::ReleaseAxes()
{
    for (unsigned int i = 0; i < 3; i++)
    {
        // The stored type selects the delete function, so it is cleared afterwards. With the
        // pointers set to null, a second call does nothing more.
        DeleteKeys(KEY_FLOAT, static_cast<KeyType>(m_aeType[i]), m_apkKeys[i]);
        m_apkKeys[i] = nullptr;
        m_auiNumKeys[i] = 0;
        m_aeType[i] = 0;
    }
}

// Takes the key by non-const reference because each axis keeps its own search position in the key
// and advances it here.
NiQuaternion NiAnimationKey::EvaluateEuler(float fTime, KeyRotEuler& kKey)
{
    float afAngle[3];
    for (unsigned int i = 0; i < 3; i++)
    {
        // An axis without keys contributes an angle of 0. Angles are in radians.
        afAngle[i] = kKey.m_auiNumKeys[i]
                         ? EvaluateKeys<float>(fTime, kKey.m_apkKeys[i], static_cast<KeyType>(kKey.m_aeType[i]),
                                               kKey.m_auiNumKeys[i], kKey.m_auiLastIdx[i], kKey.m_aucKeySize[i])
                         : 0.0f;
    }
    float cx = std::cos(afAngle[0] * 0.5f), sx = std::sin(afAngle[0] * 0.5f);
    float cy = std::cos(afAngle[1] * 0.5f), sy = std::sin(afAngle[1] * 0.5f);
    float cz = std::cos(afAngle[2] * 0.5f), sz = std::sin(afAngle[2] * 0.5f);
    // The product of the three axis rotations in the order Z * Y * X, written out. With pi about x
    // and nothing on the others, cx is 0 and sx is 1, which gives (0, 1, 0, 0), a half turn about
    // x.
    return NiQuaternion(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                        cx * cy * sz - sx * sy * cz);
}

// The specialisations choose the table's content, the empty value and the value reader; the work
// is done in Evaluate. uiLastIdx is read and updated, so each animated value needs its own.
template <>
float NiAnimationKey::EvaluateKeys<float>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                          unsigned int& uiLastIdx, uint8_t ucStride)
{
    return Evaluate<float>(KEY_FLOAT, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride, 0.0f, FloatValue);
}

template <>
NiPoint3 NiAnimationKey::EvaluateKeys<NiPoint3>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                                unsigned int& uiLastIdx, uint8_t ucStride)
{
    return Evaluate<NiPoint3>(KEY_POSITION, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride, NiPoint3(0, 0, 0),
                              PosValue);
}

// Takes the keys as non-const, unlike the other types, since evaluating an Euler key updates the
// search positions stored in it.
template <>
NiQuaternion NiAnimationKey::EvaluateKeys<NiQuaternion>(float fTime, void* pkKeys, KeyType eType, unsigned int uiCount,
                                                        unsigned int& uiLastIdx, uint8_t ucStride)
{
    // An Euler array has a single key that covers the whole time range. The caller's uiLastIdx and
    // stride play no part, as the axes have their own.
    if (eType == INTERP_EULER)
        return pkKeys && uiCount ? EvaluateEuler(fTime, *static_cast<KeyRotEuler*>(pkKeys)) : NiQuaternion(1, 0, 0, 0);
    // Linear keys, a skeleton's usual kind: what Evaluate does with the row's interpolation
    // (InterpRotLinear, the slerp), without the row's look-up and call.
    if (eType == INTERP_LINEAR && pkKeys && uiCount != 0 && IsRegistered(KEY_ROTATION, INTERP_LINEAR))
    {
        // Must give the same result as Evaluate: past the last key its rotation is returned,
        // otherwise the two keys around the time are blended.
        unsigned int uiKey = 0;
        float fU = 0.0f;
        if (!FindSegment(fTime, pkKeys, uiCount, uiLastIdx, ucStride, uiKey, fU))
            return RotValue(KeyAt(pkKeys, uiKey, ucStride));
        return NiQuaternion::Slerp(fU, static_cast<const KeyRot*>(KeyAt(pkKeys, uiKey, ucStride))->m_kQuat,
                                   static_cast<const KeyRot*>(KeyAt(pkKeys, uiKey + 1, ucStride))->m_kQuat);
    }
    return Evaluate<NiQuaternion>(KEY_ROTATION, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride,
                                  NiQuaternion(1, 0, 0, 0), RotValue);
}

template <>
NiColorA NiAnimationKey::EvaluateKeys<NiColorA>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                                unsigned int& uiLastIdx, uint8_t ucStride)
{
    return Evaluate<NiColorA>(KEY_COLOR, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride, NiColorA(0, 0, 0, 1),
                              ColorValue);
}

// With no keys the answer is false, so a caller whose default is true has to check for keys first.
template <>
bool NiAnimationKey::EvaluateKeys<bool>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                        unsigned int& uiLastIdx, uint8_t ucStride)
{
    return Evaluate<bool>(KEY_BOOL, fTime, pkKeys, eType, uiCount, uiLastIdx, ucStride, false, BoolValue);
}

// The clamped forms take no search index. They suit single look-ups at unrelated times.
template <>
float NiAnimationKey::EvaluateKeysClamped<float>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                                 uint8_t ucStride)
{
    return EvaluateClamped<float>(KEY_FLOAT, fTime, pkKeys, eType, uiCount, ucStride, 0.0f, FloatValue);
}

template <>
NiPoint3 NiAnimationKey::EvaluateKeysClamped<NiPoint3>(float fTime, const void* pkKeys, KeyType eType,
                                                       unsigned int uiCount, uint8_t ucStride)
{
    return EvaluateClamped<NiPoint3>(KEY_POSITION, fTime, pkKeys, eType, uiCount, ucStride, NiPoint3(0, 0, 0),
                                     PosValue);
}

template <>
NiQuaternion NiAnimationKey::EvaluateKeysClamped<NiQuaternion>(float fTime, void* pkKeys, KeyType eType,
                                                               unsigned int uiCount, uint8_t ucStride)
{
    // Clamping compares key times, and the time of an Euler key is not used, so this path gives
    // the identity for Euler keys. EvaluateKeys is the one that evaluates their axes.
    if (eType == INTERP_EULER)
        return NiQuaternion(1, 0, 0, 0);
    return EvaluateClamped<NiQuaternion>(KEY_ROTATION, fTime, pkKeys, eType, uiCount, ucStride,
                                         NiQuaternion(1, 0, 0, 0), RotValue);
}

template <>
NiColorA NiAnimationKey::EvaluateKeysClamped<NiColorA>(float fTime, const void* pkKeys, KeyType eType,
                                                       unsigned int uiCount, uint8_t ucStride)
{
    return EvaluateClamped<NiColorA>(KEY_COLOR, fTime, pkKeys, eType, uiCount, ucStride, NiColorA(0, 0, 0, 1),
                                     ColorValue);
}

template <>
bool NiAnimationKey::EvaluateKeysClamped<bool>(float fTime, const void* pkKeys, KeyType eType, unsigned int uiCount,
                                               uint8_t ucStride)
{
    // A bool row interpolates by steps, so clamping changes the result just for times before the
    // first key, where it returns that key's value directly.
    return EvaluateClamped<bool>(KEY_BOOL, fTime, pkKeys, eType, uiCount, ucStride, false, BoolValue);
}
