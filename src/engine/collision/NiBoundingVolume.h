#pragma once

// Base of the collision bounding volumes, their stream form and the pair
// operations dispatched by the two volumes' type ids through the tables that
// the collision library fills at start-up.
#include "engine/main/NiBound.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTransform.h"
#include "engine/system/NiMemObject.h"

class NiStream;

class NiBoundingVolume : public NiMemObject
{
public:
    enum
    {
        BASE_BV = -1,
        SPHERE_BV = 0,
        BOX_BV = 1,
        CAPSULE_BV = 2,
        LEGACY_BV = 3,
        UNION_BV = 4,
        HALFSPACE_BV = 5,
        BV_MAX = 6
    };

    // Unions read from streams hold at most this many members and nest at most
    // this deep; deeper or larger records fail the load.
    static constexpr unsigned int MAX_UNION_MEMBERS = 256;
    static constexpr unsigned int MAX_UNION_DEPTH = 8;

    typedef bool (*TestFunction)(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                 const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    typedef bool (*FindFunction)(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                 const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime, NiPoint3& kIntrPt,
                                 bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
    typedef bool (*TriTestFunction)(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                    const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                    const NiPoint3& kTriV);
    typedef bool (*TriFindFunction)(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                    const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                    const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                    NiPoint3& kNormal0, NiPoint3& kNormal1);
    typedef NiBoundingVolume* (*CreateFunction)(NiStream& kStream, unsigned int uiDepth);

    NiBoundingVolume() = default;
    virtual ~NiBoundingVolume() = default;

    // Reads the class's own fields (the type id is already read).
    virtual void LoadBinary(NiStream& kStream, unsigned int uiDepth);
    // Writes the type id, then the class's fields.
    virtual void SaveBinary(NiStream& kStream) const;
    virtual int Type() const { return BASE_BV; }
    virtual unsigned int GetHitIndex() const { return 0; }
    virtual void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) = 0;
    virtual NiBoundingVolume* Create() const = 0;
    virtual NiBoundingVolume* Clone() const = 0;
    virtual void Copy(const NiBoundingVolume& kOther) = 0;
    virtual bool IsEqual(const NiBoundingVolume& kOther) const = 0;
    bool operator!=(const NiBoundingVolume& kOther) const { return !IsEqual(kOther); }
    virtual void AddViewerStrings(const char* pcPrefix, NiViewerStringsArray* pkStrings) const = 0;

    // Reads a type id and the volume of that kind; null, with the load failed
    // as corrupt, for an unknown id or a bad record.
    static NiBoundingVolume* CreateFromStream(NiStream& kStream, unsigned int uiDepth = 0);

    static bool TestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                              const NiBoundingVolume& kBV1, const NiPoint3& kV1);
    static bool FindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                              const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime, NiPoint3& kIntrPt,
                              bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1);
    static bool TestTriIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                                 const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV);
    static bool FindTriIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV, const NiPoint3& kVert0,
                                 const NiPoint3& kVert1, const NiPoint3& kVert2, const NiPoint3& kTriV,
                                 float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0,
                                 NiPoint3& kNormal1);

    // A new box fitted to the points (null for none), and a new sphere from a bound.
    static NiBoundingVolume* ConvertVerticesToBox(unsigned short usCount, const NiPoint3* pkVertex);
    static NiBoundingVolume* ConvertBoundToSphere(const NiBound& kBound);
    // The library's one shared sphere set to the bound: the caller neither keeps nor deletes
    // it, and it holds only until the next conversion (main thread only).
    static NiBoundingVolume* ConvertBoundToTempSphere(const NiBound& kBound);

    // The tables, filled by NiCollisionLibrary::Init.
    static CreateFunction CreateFromStreamTable[BV_MAX];
    static TestFunction* PairTestTable;
    static FindFunction* PairFindTable;
    static TriTestFunction* TriTestTable;
    static TriFindFunction* TriFindTable;
    static NiBoundingVolume* (*ms_pfnVerticesToBox)(unsigned short usCount, const NiPoint3* pkVertex);
    static NiBoundingVolume* (*ms_pfnBoundToSphere)(float fRadius, const NiPoint3& kCenter);
    static NiBoundingVolume* (*ms_pfnBoundToTempSphere)(float fRadius, const NiPoint3& kCenter);
};

// Helpers for the volumes' stream forms.
void NiBVLoadPoint(NiStream& kStream, NiPoint3& kPoint);
void NiBVSavePoint(NiStream& kStream, const NiPoint3& kPoint);
// A heap copy of "prefix = text" for the viewer strings.
char* NiBVViewerString(const char* pcFormat, const char* pcPrefix);
