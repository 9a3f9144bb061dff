// Key editing and curve analysis: insertion that keeps the curve's shape, range copies for
// sequences, keys guaranteed at the ends of a range, and the curvature and moving frame of
// position curves.
#include "engine/animation/NiAnimationKey.h"

#include <cmath>
#include <cstring>

using K = NiAnimationKey;

namespace
{
// The value the old curve has at a time, written into a new key.
void SetValueAt(K::KeyFloat& k, float t, const void* pk, unsigned int n, K::KeyType e, uint8_t s)
{
    // The clamped evaluation gives a time before the first key or after the last one the value of
    // that end key. Keys of derived types bind to the base record here, so one overload serves
    // every interpolation type of a content.
    k.m_fValue = K::EvaluateKeysClamped<float>(t, pk, e, n, s);
}
void SetValueAt(K::KeyPos& k, float t, const void* pk, unsigned int n, K::KeyType e, uint8_t s)
{
    k.m_kValue = K::EvaluateKeysClamped<NiPoint3>(t, pk, e, n, s);
}
void SetValueAt(K::KeyRot& k, float t, const void* pk, unsigned int n, K::KeyType e, uint8_t s)
{
    // Rotation arrays are taken as writable, since evaluating an Euler key updates its cached axis
    // indices; hence the cast.
    k.m_kQuat = K::EvaluateKeysClamped<NiQuaternion>(t, const_cast<void*>(pk), e, n, s);
}
void SetValueAt(K::KeyColor& k, float t, const void* pk, unsigned int n, K::KeyType e, uint8_t s)
{
    k.m_kColor = K::EvaluateKeysClamped<NiColorA>(t, pk, e, n, s);
}
void SetValueAt(K::KeyBool& k, float t, const void* pk, unsigned int n, K::KeyType e, uint8_t s)
{
    k.m_bValue = K::EvaluateKeysClamped<bool>(t, pk, e, n, s);
}

// Splits the Bezier segment p -> n at the new key k so that the curve keeps its shape.
template <class KEY, class V>
void BezierSplit(KEY& p, KEY& k, KEY& n, V KEY::*pValue)
{
    // Tangents are measured over a whole segment, not per second, so cutting a segment in two
    // means rescaling them to the new lengths. The new key's own value is not needed here, only
    // its time.
    float fSpan = n.m_fTime - p.m_fTime;
    // Written as a negation so that a NaN span is turned away along with a zero or negative one,
    // before the divisions below.
    if (!(fSpan > 0.0f))
        return;
    float fU = (k.m_fTime - p.m_fTime) / fSpan;
    V kD = n.*pValue - p.*pValue;
    // With u running from 0 to 1, the segment is p + out*u + A*u^2 + B*u^3. From value 0 at time 0
    // to value 8 at time 2 with zero tangents, D is 8, A is 24 and B is -16.
    V kA = kD * 3.0f - p.m_fOutTan * 2.0f - n.m_fInTan;
    V kB = p.m_fOutTan + n.m_fInTan - kD * 2.0f;
    // The derivative out + 2A*u + 3B*u^2, divided by the span to give a slope per second. In the
    // example a key at time 1 has u = 0.5, a derivative of 12 and a slope of 6, so both its
    // tangents become 6 * 1 = 6.
    V kSlope = (p.m_fOutTan + (kA * 2.0f + kB * (3.0f * fU)) * fU) * (1.0f / fSpan);
    k.m_fInTan = kSlope * (k.m_fTime - p.m_fTime);
    k.m_fOutTan = kSlope * (n.m_fTime - k.m_fTime);
    // Only the two tangents that face the new key shrink; p's incoming and n's outgoing tangent
    // belong to the neighbouring segments. This has to follow the slope, which is computed from
    // the unscaled tangents.
    p.m_fOutTan = p.m_fOutTan * fU;
    n.m_fInTan = n.m_fInTan * ((n.m_fTime - k.m_fTime) / fSpan);
}

// Position Bezier keys name their tangents differently; a view with the float names.
struct PosBezView
{
    float m_fTime;
    NiPoint3 m_kValue;
    // The tangents are references so that the split writes through to the real keys. Time and
    // value are copies, which is enough because the split only reads them.
    NiPoint3& m_fInTan;
    NiPoint3& m_fOutTan;
};

void InitNewKey(K::KeyFloatBezier& k, K::KeyFloatBezier* pkNew, unsigned int i, unsigned int n)
{
    k.m_fInTan = k.m_fOutTan = 0.0f;
    // n is the count before the insertion, and the new array holds n + 1 keys, so i < n guarantees
    // a key at i + 1. At either end there is no segment to split and the zero tangents stay. The
    // member pointer is cast to the derived type so that KEY is deduced the same from all
    // arguments.
    if (i > 0 && i < n)
        BezierSplit(pkNew[i - 1], k, pkNew[i + 1], static_cast<float K::KeyFloatBezier::*>(&K::KeyFloat::m_fValue));
}
void InitNewKey(K::KeyPosBezier& k, K::KeyPosBezier* pkNew, unsigned int i, unsigned int n)
{
    k.m_kInTan = k.m_kOutTan = NiPoint3(0, 0, 0);
    // Cleared so that no indeterminate values remain; InsertKeyT runs FillDerivedValues over the
    // whole array afterwards.
    k.m_kA = k.m_kB = NiPoint3(0, 0, 0);
    if (i > 0 && i < n)
    {
        PosBezView p{pkNew[i - 1].m_fTime, pkNew[i - 1].m_kValue, pkNew[i - 1].m_kInTan, pkNew[i - 1].m_kOutTan};
        PosBezView m{k.m_fTime, k.m_kValue, k.m_kInTan, k.m_kOutTan};
        PosBezView q{pkNew[i + 1].m_fTime, pkNew[i + 1].m_kValue, pkNew[i + 1].m_kInTan, pkNew[i + 1].m_kOutTan};
        // The views are locals, but the new tangents land in pkNew[i - 1], k and pkNew[i + 1]
        // through their references.
        BezierSplit(p, m, q, &PosBezView::m_kValue);
    }
}
void InitNewKey(K::KeyFloatTCB& k, K::KeyFloatTCB*, unsigned int, unsigned int)
{
    // The new key gets neutral parameters, and its tangents start at zero until InsertKeyT calls
    // FillDerivedValues.
    k.m_fTension = k.m_fContinuity = k.m_fBias = 0.0f;
    k.m_fDS = k.m_fDD = 0.0f;
}
void InitNewKey(K::KeyPosTCB& k, K::KeyPosTCB*, unsigned int, unsigned int)
{
    k.m_fTension = k.m_fContinuity = k.m_fBias = 0.0f;
    k.m_kDS = k.m_kDD = k.m_kA = k.m_kB = NiPoint3(0, 0, 0);
}
void InitNewKey(K::KeyRotBezier& k, K::KeyRotBezier*, unsigned int, unsigned int)
{
    // The control starts as the key's own rotation rather than as zeros, which are no rotation. It
    // reads m_kQuat, so SetValueAt must have run first.
    k.m_kIntQuat = k.m_kQuat;
}
void InitNewKey(K::KeyRotTCB& k, K::KeyRotTCB*, unsigned int, unsigned int)
{
    k.m_fTension = k.m_fContinuity = k.m_fBias = 0.0f;
    k.m_kA = k.m_kB = k.m_kQuat;
}
// Catches the plain records used by linear and step keys, which have nothing beyond time and
// value. The Bezier and TCB records pick their own overloads, because a non-template function wins
// over an equally good template.
template <class T>
void InitNewKey(T&, T*, unsigned int, unsigned int)
{}

// Builds a complete new array beside the old one and swaps it in at the end. A time already taken
// or a failed allocation returns false with the caller's array and count untouched.
template <class T, K::KeyContent CONTENT, K::KeyType TYPE>
bool InsertKeyT(float fTime, void*& pkKeys, unsigned int& uiCount)
{
    unsigned int uiIndex = 0;
    if (!K::FindInsertionIndex(fTime, pkKeys, uiCount, uiIndex, sizeof(T)))
        return false;
    T* pkNew = static_cast<T*>(K::NewKeys(CONTENT, TYPE, uiCount + 1));
    if (!pkNew)
        return false;
    const T* pkOld = static_cast<const T*>(pkKeys);
    // Opens a gap at uiIndex. Inserting time 2 into keys at 0, 1 and 3 gives index 2: two keys are
    // copied in front and the last one moves to index 3. With a count of zero neither copy runs.
    if (uiIndex > 0)
        memcpy(static_cast<void*>(pkNew), pkOld, sizeof(T) * uiIndex);
    if (uiCount > uiIndex)
        memcpy(static_cast<void*>(pkNew + uiIndex + 1), pkOld + uiIndex, sizeof(T) * (uiCount - uiIndex));
    T& kKey = pkNew[uiIndex];
    kKey.m_fTime = fTime;
    // The value is read from the old array, so that array must still be alive and unmodified.
    // InitNewKey comes after because the rotation overloads copy the value set here.
    SetValueAt(kKey, fTime, pkKeys, uiCount, TYPE, sizeof(T));
    InitNewKey(kKey, pkNew, uiIndex, uiCount);
    K::DeleteKeys(CONTENT, TYPE, pkKeys);
    pkKeys = pkNew;
    uiCount++;
    // Covers the whole array, not just the new key, because the keys on either side now have a
    // different neighbour.
    K::FillDerivedValues(CONTENT, TYPE, pkKeys, uiCount);
    return true;
}

// An Euler array holds one key whose axes carry the real curves, so the insertion goes into each
// axis array and the outer count stays at one.
bool InsertEuler(float fTime, void*& pkKeys, unsigned int& uiCount)
{
    if (!pkKeys || uiCount == 0)
    {
        K::DeleteKeys(K::KEY_ROTATION, K::INTERP_EULER, pkKeys);
        pkKeys = K::NewKeys(K::KEY_ROTATION, K::INTERP_EULER, 1);
        uiCount = pkKeys ? 1 : 0;
        if (!pkKeys)
            return false;
    }
    K::KeyRotEuler& kEuler = *static_cast<K::KeyRotEuler*>(pkKeys);
    bool bInserted = false;
    for (unsigned int i = 0; i < 3; i++)
    {
        if (!kEuler.m_apkKeys[i])
            continue;
        unsigned int uiAxisCount = kEuler.m_auiNumKeys[i];
        // The axis pointer is passed by reference and replaced in place; the count goes through a
        // local and is stored back only on success. An axis that already has a key at this time
        // refuses, which does not stop the others.
        if (K::InsertKey(K::KEY_FLOAT, static_cast<K::KeyType>(kEuler.m_aeType[i]), fTime, kEuler.m_apkKeys[i],
                         uiAxisCount))
        {
            kEuler.m_auiNumKeys[i] = uiAxisCount;
            bInserted = true;
        }
        // The cached index belongs to the former array, so the next evaluation has to start its
        // search afresh.
        kEuler.m_auiLastIdx[i] = 0;
    }
    return bInserted;
}

// Takes the largest value found at evenly spaced points of each segment, so a peak lying between
// two points can be underestimated. Fewer than two keys make no segment and give zero.
float MaxCurvatureSampled(K::KeyType eType, void* pkKeys, unsigned int uiCount)
{
    if (uiCount < 2)
        return 0.0f;
    static const float s_fStep = 1.0f / static_cast<float>(K::CURVATURE_SAMPLES);
    uint8_t ucStride = K::KeySize(K::KEY_POSITION, eType);
    float fMax = 0.0f;
    for (unsigned int i = 0; i + 1 < uiCount; i++)
    {
        const void* pk0 = K::KeyAt(pkKeys, i, ucStride);
        const void* pk1 = K::KeyAt(pkKeys, i + 1, ucStride);
        // Both ends are included: 20 steps of 0.05 make 21 samples from u = 0 to u = 1. An inner
        // key is thus sampled from both of its segments, whose derivatives may differ there.
        for (unsigned int k = 0; k <= K::CURVATURE_SAMPLES; k++)
        {
            float fU = static_cast<float>(k) * s_fStep;
            // Set to zero because a row without derivatives leaves its result alone; a zero first
            // derivative then skips the sample.
            NiPoint3 kD1(0, 0, 0), kD2(0, 0, 0);
            K::FirstDerivative(eType, fU, pk0, pk1, kD1);
            K::SecondDerivative(eType, fU, pk0, pk1, kD2);
            float fLength2 = kD1.Dot(kD1);
            // A point where the curve stands still has no curvature to measure.
            if (!(fLength2 > 0.0f))
                continue;
            float fCurvature = kD1.Cross(kD2).Length() / fLength2;
            if (fCurvature > fMax)
                fMax = fCurvature;
        }
    }
    return fMax;
}

// The registry's curvature signature carries no key type, so this wrapper and the next supply it.
float MaxCurvatureBez(void* pkKeys, unsigned int uiCount)
{
    return MaxCurvatureSampled(K::INTERP_BEZIER, pkKeys, uiCount);
}
float MaxCurvatureTCB(void* pkKeys, unsigned int uiCount)
{
    return MaxCurvatureSampled(K::INTERP_TCB, pkKeys, uiCount);
}
} // namespace

void NiAnimationKey::RegisterEditing()
{
    // The template arguments must agree with the row they are stored in, since InsertKeyT
    // allocates, frees and strides by them. Rotation Euler, for example, lands in row 2 * 6 + 4 =
    // 16.
    KeyRegistry& r = ms_kRegistry;
    r.m_apfnInsert[Row(KEY_FLOAT, INTERP_LINEAR)] = InsertKeyT<KeyFloat, KEY_FLOAT, INTERP_LINEAR>;
    r.m_apfnInsert[Row(KEY_FLOAT, INTERP_BEZIER)] = InsertKeyT<KeyFloatBezier, KEY_FLOAT, INTERP_BEZIER>;
    r.m_apfnInsert[Row(KEY_FLOAT, INTERP_TCB)] = InsertKeyT<KeyFloatTCB, KEY_FLOAT, INTERP_TCB>;
    r.m_apfnInsert[Row(KEY_FLOAT, INTERP_STEP)] = InsertKeyT<KeyFloat, KEY_FLOAT, INTERP_STEP>;
    r.m_apfnInsert[Row(KEY_POSITION, INTERP_LINEAR)] = InsertKeyT<KeyPos, KEY_POSITION, INTERP_LINEAR>;
    r.m_apfnInsert[Row(KEY_POSITION, INTERP_BEZIER)] = InsertKeyT<KeyPosBezier, KEY_POSITION, INTERP_BEZIER>;
    r.m_apfnInsert[Row(KEY_POSITION, INTERP_TCB)] = InsertKeyT<KeyPosTCB, KEY_POSITION, INTERP_TCB>;
    r.m_apfnInsert[Row(KEY_POSITION, INTERP_STEP)] = InsertKeyT<KeyPos, KEY_POSITION, INTERP_STEP>;
    r.m_apfnInsert[Row(KEY_ROTATION, INTERP_LINEAR)] = InsertKeyT<KeyRot, KEY_ROTATION, INTERP_LINEAR>;
    r.m_apfnInsert[Row(KEY_ROTATION, INTERP_BEZIER)] = InsertKeyT<KeyRotBezier, KEY_ROTATION, INTERP_BEZIER>;
    r.m_apfnInsert[Row(KEY_ROTATION, INTERP_TCB)] = InsertKeyT<KeyRotTCB, KEY_ROTATION, INTERP_TCB>;
    r.m_apfnInsert[Row(KEY_ROTATION, INTERP_STEP)] = InsertKeyT<KeyRot, KEY_ROTATION, INTERP_STEP>;
    r.m_apfnInsert[Row(KEY_ROTATION, INTERP_EULER)] = InsertEuler;
    r.m_apfnInsert[Row(KEY_COLOR, INTERP_LINEAR)] = InsertKeyT<KeyColor, KEY_COLOR, INTERP_LINEAR>;
    r.m_apfnInsert[Row(KEY_COLOR, INTERP_STEP)] = InsertKeyT<KeyColor, KEY_COLOR, INTERP_STEP>;
    r.m_apfnInsert[Row(KEY_BOOL, INTERP_STEP)] = InsertKeyT<KeyBool, KEY_BOOL, INTERP_STEP>;
    r.m_apfnMaxCurvature[Row(KEY_POSITION, INTERP_BEZIER)] = MaxCurvatureBez;
    r.m_apfnMaxCurvature[Row(KEY_POSITION, INTERP_TCB)] = MaxCurvatureTCB;
}

bool NiAnimationKey::FindInsertionIndex(float fTime, const void* pkKeys, unsigned int uiCount, unsigned int& uiIndex,
                                        uint8_t ucStride)
{
    // The index is the number of keys with an earlier time, so a time beyond the last key gives
    // uiCount, an append. Times are compared exactly: a key a tiny fraction away does not count as
    // a duplicate.
    unsigned int i = 0;
    for (; pkKeys && i < uiCount; i++)
    {
        float fKeyTime = KeyTime(pkKeys, i, ucStride);
        if (fKeyTime == fTime)
            return false;
        if (fKeyTime > fTime)
            break;
    }
    uiIndex = pkKeys ? i : 0;
    return true;
}

bool NiAnimationKey::InsertKey(KeyContent eContent, KeyType eType, float fTime, void*& pkKeys, unsigned int& uiCount)
{
    if (!IsRegistered(eContent, eType))
        return false;
    // The registration check above has to precede this lookup, since an arbitrary type could index
    // past the tables. A row without an insert function reports false.
    InsertFunction pfnInsert = ms_kRegistry.m_apfnInsert[Row(eContent, eType)];
    return pfnInsert && pfnInsert(fTime, pkKeys, uiCount);
}

void NiAnimationKey::CopyKeysInRange(KeyContent eContent, KeyType eType, const void* pkKeys, unsigned int uiCount,
                                     float fStart, float fEnd, void*& pkNewKeys, unsigned int& uiNewCount)
{
    // Cleared first so that each early return below hands back an empty result. An array the
    // caller still holds in pkNewKeys is overwritten, not released.
    pkNewKeys = nullptr;
    uiNewCount = 0;
    if (!pkKeys || uiCount == 0 || !IsRegistered(eContent, eType))
        return;
    if (eContent == KEY_ROTATION && eType == INTERP_EULER)
    {
        const KeyRotEuler& kEuler = *static_cast<const KeyRotEuler*>(pkKeys);
        KeyRotEuler* pkNew = static_cast<KeyRotEuler*>(NewKeys(KEY_ROTATION, INTERP_EULER, 1));
        if (!pkNew)
            return;
        void* apkAxis[3] = {};
        unsigned int auiAxis[3] = {};
        // Each axis is cut as a float key array of its own. An axis with nothing in the range
        // comes back as null with a count of zero, yet one Euler key is still returned.
        for (unsigned int i = 0; i < 3; i++)
            CopyKeysInRange(KEY_FLOAT, static_cast<KeyType>(kEuler.m_aeType[i]), kEuler.m_apkKeys[i],
                            kEuler.m_auiNumKeys[i], fStart, fEnd, apkAxis[i], auiAxis[i]);
        pkNew->SetAxes(auiAxis[0], kEuler.m_aeType[0], apkAxis[0], auiAxis[1], kEuler.m_aeType[1], apkAxis[1],
                       auiAxis[2], kEuler.m_aeType[2], apkAxis[2]);
        pkNewKeys = pkNew;
        uiNewCount = 1;
        return;
    }
    uint8_t ucStride = KeySize(eContent, eType);
    // uiCount serves as the "none found yet" mark. For keys at 0, 1, 2, 3 and the range 1 to 2,
    // uiFirst becomes 1 and uiInRange 2, as both ends are inclusive. Stopping at the first time
    // past fEnd relies on the keys being sorted.
    unsigned int uiFirst = uiCount, uiInRange = 0;
    for (unsigned int i = 0; i < uiCount; i++)
    {
        float fTime = KeyTime(pkKeys, i, ucStride);
        if (fTime > fEnd)
            break;
        if (fTime >= fStart)
        {
            if (uiFirst == uiCount)
                uiFirst = i;
            uiInRange++;
        }
    }
    if (uiInRange == 0)
        return;
    pkNewKeys = NewKeys(eContent, eType, uiInRange);
    if (!pkNewKeys)
        return;
    for (unsigned int i = 0; i < uiInRange; i++)
    {
        void* pkDest = KeyAt(pkNewKeys, i, ucStride);
        // The time is the first field of each record, so it can be shifted without knowing the
        // type. Subtracting the same amount everywhere preserves the spans between keys; the
        // example's copies end up at 0 and 1.
        CopyKey(eContent, eType, pkDest, KeyAt(pkKeys, uiFirst + i, ucStride));
        *static_cast<float*>(pkDest) -= fStart;
    }
    uiNewCount = uiInRange;
}

// Run before CopyKeysInRange, this makes the cut begin and end on real keys. Keys at 0 and 4 with
// the range 1 to 3 become 0, 1, 3, 4, and the copy then holds times 0 and 2.
void NiAnimationKey::GuaranteeKeysAtRange(KeyContent eContent, KeyType eType, void*& pkKeys, unsigned int& uiCount,
                                          float fStart, float fEnd)
{
    if (!IsRegistered(eContent, eType))
        return;
    if (eContent == KEY_ROTATION && eType == INTERP_EULER)
    {
        if (!pkKeys || uiCount == 0)
            return;
        KeyRotEuler& kEuler = *static_cast<KeyRotEuler*>(pkKeys);
        for (unsigned int i = 0; i < 3; i++)
        {
            // An empty axis stays empty rather than gaining keys.
            if (kEuler.m_auiNumKeys[i] == 0)
                continue;
            KeyType eAxis = static_cast<KeyType>(kEuler.m_aeType[i]);
            unsigned int uiAxisCount = kEuler.m_auiNumKeys[i];
            GuaranteeKeysAtRange(KEY_FLOAT, eAxis, kEuler.m_apkKeys[i], uiAxisCount, fStart, fEnd);
            kEuler.m_auiNumKeys[i] = uiAxisCount;
            kEuler.m_auiLastIdx[i] = 0;
            kEuler.m_aucKeySize[i] = KeySize(KEY_FLOAT, eAxis);
        }
        return;
    }
    uint8_t ucStride = KeySize(eContent, eType);
    // A lone key at the start already describes a constant curve, so no second key is added.
    if (uiCount == 1 && pkKeys && KeyTime(pkKeys, 0, ucStride) == fStart)
        return;
    // The results are ignored because false for a time already taken means the wanted key exists.
    // The second call works on the array and count the first one may have replaced.
    InsertKey(eContent, eType, fStart, pkKeys, uiCount);
    InsertKey(eContent, eType, fEnd, pkKeys, uiCount);
}

float NiAnimationKey::MaxCurvature(KeyType eType, void* pkKeys, unsigned int uiCount)
{
    if (!IsRegistered(KEY_POSITION, eType))
        return 0.0f;
    CurvatureFunction pfn = ms_kRegistry.m_apfnMaxCurvature[Row(KEY_POSITION, eType)];
    return pfn ? pfn(pkKeys, uiCount) : 0.0f;
}

void NiAnimationKey::ComputeCurveFrame(float fU, const void* pkKey0, const void* pkKey1, KeyType eType,
                                       NiPoint3& kTangent, NiPoint3& kNormal, NiPoint3& kBinormal, float& fCurvature)
{
    NiPoint3 kD1(0, 0, 0), kD2(0, 0, 0);
    FirstDerivative(eType, fU, pkKey0, pkKey1, kD1);
    SecondDerivative(eType, fU, pkKey0, pkKey1, kD2);
    float fLength2 = kD1.Dot(kD1);
    if (!(fLength2 > 0.0f))
    {
        // The curve stands still here: no direction of its own, so the frame of a straight
        // segment along X.
        kTangent = NiPoint3(1, 0, 0);
        kNormal = NiPoint3(0, -1, 0);
        kBinormal = kTangent.Cross(kNormal);
        fCurvature = 0.0f;
        return;
    }
    kTangent = kD1 * (1.0f / std::sqrt(fLength2));
    fCurvature = kD1.Cross(kD2).Length() / fLength2;
    if (std::fabs(fCurvature) > 1e-6f)
    {
        // The part of the second derivative at right angles to the tangent, scaled by fLength2 to
        // avoid a division. For kD1 = (2,0,0) and kD2 = (1,3,0) this is (4,12,0) - (4,0,0) =
        // (0,12,0), which Unitize turns into (0,1,0).
        kNormal = kD2 * fLength2 - kD1 * kD1.Dot(kD2);
    }
    else
    {
        // On a straight stretch the second derivative gives no sideways direction, so a
        // perpendicular is built from the tangent alone. The XY form would be zero for a tangent
        // along Z, hence the second form. A tangent along X gives (0,-1,0), the same normal as for
        // a curve standing still.
        fCurvature = 0.0f;
        if (std::fabs(kTangent.x) > 1e-6f || std::fabs(kTangent.y) > 1e-6f)
            kNormal = NiPoint3(kTangent.y, -kTangent.x, 0);
        else
            kNormal = NiPoint3(0, -kTangent.z, kTangent.y);
    }
    // Must precede the cross product: the binormal has unit length only when both of its factors
    // do.
    kNormal.Unitize();
    kBinormal = kTangent.Cross(kNormal);
}
