#pragma once
// Keyframes: packed arrays of small records sorted by time, described by (array, count, type,
// stride). Every operation on keys is looked up in tables indexed by content and type, filled
// once at start-up. Only the 21 registered (content, type) rows may be used; IsRegistered tells
// them, and loaders refuse the others before any table is indexed.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"

#include <cstdint>

class NiStream;

class NiAnimationKey
{
public:
    enum KeyContent : uint32_t
    {
        KEY_FLOAT = 0,
        KEY_POSITION = 1,
        KEY_ROTATION = 2,
        KEY_COLOR = 3,
        KEY_TEXT = 4,
        KEY_BOOL = 5,
        KEY_CONTENT_COUNT = 6
    };

    enum KeyType : uint32_t
    {
        INTERP_NONE = 0,
        INTERP_LINEAR = 1,
        INTERP_BEZIER = 2,
        INTERP_TCB = 3,
        INTERP_EULER = 4,
        INTERP_STEP = 5,
        INTERP_TYPE_COUNT = 6
    };

    // Key records: the first field is always the time in seconds.
    struct KeyFloat
    {
        float m_fTime;
        float m_fValue;
    };
    struct KeyFloatBezier : KeyFloat
    {
        float m_fInTan;
        float m_fOutTan;
    };
    struct KeyFloatTCB : KeyFloat
    {
        float m_fTension;
        float m_fContinuity;
        float m_fBias;
        float m_fDS; // incoming tangent
        float m_fDD; // outgoing tangent
    };
    struct KeyPos
    {
        float m_fTime;
        NiPoint3 m_kValue;
    };
    struct KeyPosBezier : KeyPos
    {
        NiPoint3 m_kInTan;
        NiPoint3 m_kOutTan;
        NiPoint3 m_kA;
        NiPoint3 m_kB;
    };
    struct KeyPosTCB : KeyPos
    {
        float m_fTension;
        float m_fContinuity;
        float m_fBias;
        NiPoint3 m_kDS;
        NiPoint3 m_kDD;
        NiPoint3 m_kA;
        NiPoint3 m_kB;
    };
    struct KeyRot
    {
        float m_fTime;
        NiQuaternion m_kQuat;
    };
    struct KeyRotBezier : KeyRot
    {
        NiQuaternion m_kIntQuat;
    };
    struct KeyRotTCB : KeyRot
    {
        float m_fTension;
        float m_fContinuity;
        float m_fBias;
        NiQuaternion m_kA; // outgoing control
        NiQuaternion m_kB; // incoming control
    };
    // One Euler key holds three float key arrays, one per axis, evaluated at absolute time.
    struct KeyRotEuler : KeyRot
    {
        uint32_t m_auiNumKeys[3];
        uint32_t m_aeType[3];
        uint8_t m_aucKeySize[3];
        void* m_apkKeys[3];
        unsigned int m_auiLastIdx[3];

        void SetAxes(uint32_t uiNumX, uint32_t eTypeX, void* pkX, uint32_t uiNumY, uint32_t eTypeY, void* pkY,
                     uint32_t uiNumZ, uint32_t eTypeZ, void* pkZ);
        void ReleaseAxes();
    };
    struct KeyColor
    {
        float m_fTime;
        NiColorA m_kColor;
    };
    struct KeyBool
    {
        float m_fTime;
        bool m_bValue;
    };

    typedef void (*FillDerivedValuesFunction)(void* pkKeys, unsigned int uiCount, uint8_t ucStride);
    typedef bool (*InsertFunction)(float fTime, void*& pkKeys, unsigned int& uiCount);
    typedef void (*DeleteFunction)(void* pkKeys);
    typedef void* (*NewFunction)(unsigned int uiCount);
    typedef void (*CopyFunction)(void* pkDest, const void* pkSrc);
    typedef void (*SaveFunction)(NiStream& kStream, void* pkKeys, unsigned int uiCount);
    typedef bool (*EqualFunction)(const void* pkKey0, const void* pkKey1);
    typedef void (*DerivativeFunction)(float fU, const void* pkKey0, const void* pkKey1, void* pvResult);
    typedef void (*InterpFunction)(float fU, const void* pkKey0, const void* pkKey1, void* pvResult);
    typedef float (*CurvatureFunction)(void* pkKeys, unsigned int uiCount);
    typedef void* (*LoadFunction)(NiStream& kStream, unsigned int uiCount);

    enum
    {
        NUM_ROWS = 36 // contents x types
    };

    // The tables, indexed by content * 6 + type.
    struct KeyRegistry
    {
        FillDerivedValuesFunction m_apfnFillDerived[NUM_ROWS];
        InsertFunction m_apfnInsert[NUM_ROWS];
        DeleteFunction m_apfnDelete[NUM_ROWS];
        NewFunction m_apfnNew[NUM_ROWS];
        CopyFunction m_apfnCopy[NUM_ROWS];
        SaveFunction m_apfnSave[NUM_ROWS];
        EqualFunction m_apfnEqual[NUM_ROWS];
        DerivativeFunction m_apfnSecondDerivative[NUM_ROWS];
        DerivativeFunction m_apfnFirstDerivative[NUM_ROWS];
        InterpFunction m_apfnInterpolate[NUM_ROWS];
        CurvatureFunction m_apfnMaxCurvature[NUM_ROWS];
        LoadFunction m_apfnLoad[NUM_ROWS];
        uint8_t m_aucKeySize[NUM_ROWS];
    };

    // Fills every registered row once; later calls do nothing.
    static void RegisterAll();
    static bool IsRegistered(uint32_t eContent, uint32_t eType);
    static const KeyRegistry& GetRegistry() { return ms_kRegistry; }
    static KeyRegistry& GetWritableRegistry() { return ms_kRegistry; }
    static unsigned int Row(uint32_t eContent, uint32_t eType) { return eContent * INTERP_TYPE_COUNT + eType; }

    // Row operations of a registered (content, type).
    static uint8_t KeySize(KeyContent eContent, KeyType eType);
    static void* NewKeys(KeyContent eContent, KeyType eType, unsigned int uiCount);
    static void DeleteKeys(KeyContent eContent, KeyType eType, void* pkKeys);
    static void CopyKey(KeyContent eContent, KeyType eType, void* pkDest, const void* pkSrc);
    static void FillDerivedValues(KeyContent eContent, KeyType eType, void* pkKeys, unsigned int uiCount);
    static void* LoadKeys(KeyContent eContent, KeyType eType, NiStream& kStream, unsigned int uiCount);
    static void SaveKeys(KeyContent eContent, KeyType eType, NiStream& kStream, void* pkKeys, unsigned int uiCount);
    static bool KeysEqual(KeyContent eContent, KeyType eType, const void* pkKey0, const void* pkKey1);
    // The value between two keys at the fraction u of their segment, written to pvResult (the
    // content's value type).
    static void InterpolateKeys(KeyContent eContent, KeyType eType, float fU, const void* pkKey0, const void* pkKey1,
                                void* pvResult);
    // Position rows: the curve's first and second derivatives at u within a segment; the result
    // is left alone for a row that has none.
    static void FirstDerivative(KeyType eType, float fU, const void* pkKey0, const void* pkKey1, NiPoint3& kResult);
    static void SecondDerivative(KeyType eType, float fU, const void* pkKey0, const void* pkKey1, NiPoint3& kResult);
    // Copies of a key array: a new array with every key copied (deep for Euler keys).
    static void* CopyKeys(KeyContent eContent, KeyType eType, const void* pkKeys, unsigned int uiCount);

    // The key at an index of a packed array.
    static void* KeyAt(void* pkKeys, unsigned int uiIndex, uint8_t ucStride)
    {
        return static_cast<char*>(pkKeys) + static_cast<size_t>(uiIndex) * ucStride;
    }
    static const void* KeyAt(const void* pkKeys, unsigned int uiIndex, uint8_t ucStride)
    {
        return static_cast<const char*>(pkKeys) + static_cast<size_t>(uiIndex) * ucStride;
    }
    static float KeyTime(const void* pkKeys, unsigned int uiIndex, uint8_t ucStride)
    {
        return *static_cast<const float*>(KeyAt(pkKeys, uiIndex, ucStride));
    }

    // The key array an evaluation reads: rotation arrays are writable, because an Euler key
    // keeps the cached index of each of its axes.
    template <class V>
    struct KeyArray
    {
        typedef const void* Type;
    };

    // The value at a time of keys of one content (float, NiPoint3, NiQuaternion, NiColorA,
    // bool), with the caller's cached segment index and no clamping.
    template <class V>
    static V EvaluateKeys(float fTime, typename KeyArray<V>::Type pkKeys, KeyType eType, unsigned int uiCount,
                          unsigned int& uiLastIdx, uint8_t ucStride);
    // The same clamped to the first and last keys, with a fresh search.
    template <class V>
    static V EvaluateKeysClamped(float fTime, typename KeyArray<V>::Type pkKeys, KeyType eType, unsigned int uiCount,
                                 uint8_t ucStride);

    // The Euler rotation of an Euler key at a time (qZ * qY * qX).
    static NiQuaternion EvaluateEuler(float fTime, KeyRotEuler& kKey);

    // Editing and curve analysis. Operations that replace an array hand the new one back
    // through the reference and release the old one; callers reset their cached indices.
    // False when a key already has the time (the index is then left alone).
    static bool FindInsertionIndex(float fTime, const void* pkKeys, unsigned int uiCount, unsigned int& uiIndex,
                                   uint8_t ucStride);
    // Inserts a key without changing the curve; false when a key has that time already.
    static bool InsertKey(KeyContent eContent, KeyType eType, float fTime, void*& pkKeys, unsigned int& uiCount);
    // The keys in [fStart, fEnd], their times moved back by fStart; no array when none lies there.
    static void CopyKeysInRange(KeyContent eContent, KeyType eType, const void* pkKeys, unsigned int uiCount,
                                float fStart, float fEnd, void*& pkNewKeys, unsigned int& uiNewCount);
    static void GuaranteeKeysAtRange(KeyContent eContent, KeyType eType, void*& pkKeys, unsigned int& uiCount,
                                     float fStart, float fEnd);
    static float MaxCurvature(KeyType eType, void* pkKeys, unsigned int uiCount);
    static void ComputeCurveFrame(float fU, const void* pkKey0, const void* pkKey1, KeyType eType, NiPoint3& kTangent,
                                  NiPoint3& kNormal, NiPoint3& kBinormal, float& fCurvature);

    enum
    {
        CURVATURE_SAMPLES = 20
    };

private:
    static void RegisterEditing();

    static KeyRegistry ms_kRegistry;
    static bool ms_bRegistered;
};

template <>
struct NiAnimationKey::KeyArray<NiQuaternion>
{
    typedef void* Type;
};

template <>
float NiAnimationKey::EvaluateKeys<float>(float, const void*, KeyType, unsigned int, unsigned int&, uint8_t);
template <>
NiPoint3 NiAnimationKey::EvaluateKeys<NiPoint3>(float, const void*, KeyType, unsigned int, unsigned int&, uint8_t);
template <>
NiQuaternion NiAnimationKey::EvaluateKeys<NiQuaternion>(float, void*, KeyType, unsigned int, unsigned int&, uint8_t);
template <>
NiColorA NiAnimationKey::EvaluateKeys<NiColorA>(float, const void*, KeyType, unsigned int, unsigned int&, uint8_t);
template <>
bool NiAnimationKey::EvaluateKeys<bool>(float, const void*, KeyType, unsigned int, unsigned int&, uint8_t);

template <>
float NiAnimationKey::EvaluateKeysClamped<float>(float, const void*, KeyType, unsigned int, uint8_t);
template <>
NiPoint3 NiAnimationKey::EvaluateKeysClamped<NiPoint3>(float, const void*, KeyType, unsigned int, uint8_t);
template <>
NiQuaternion NiAnimationKey::EvaluateKeysClamped<NiQuaternion>(float, void*, KeyType, unsigned int, uint8_t);
template <>
NiColorA NiAnimationKey::EvaluateKeysClamped<NiColorA>(float, const void*, KeyType, unsigned int, uint8_t);
template <>
bool NiAnimationKey::EvaluateKeysClamped<bool>(float, const void*, KeyType, unsigned int, uint8_t);
