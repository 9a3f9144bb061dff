/*
 * Creates bounding volumes from a stream and dispatches intersection queries to functions chosen
 * by the volumes' type ids. It knows no concrete volume: tables and hooks are static members that
 * start empty and must be filled before use. Until then queries return false, conversions return
 * null and stream creation fails the load. The pair queries try the table entry for the given
 * order, then the entry for the reverse order with arguments exchanged, so one function per
 * unordered pair is enough.
 */
#include "engine/collision/NiBoundingVolume.h"

#include "engine/main/NiStream.h"
#include "engine/system/NiSystem.h"

#include <cstring>

// Empty entries are null, which CreateFromStream relies on to reject a type that has no creator
// registered.
NiBoundingVolume::CreateFunction NiBoundingVolume::CreateFromStreamTable[BV_MAX] = {};
NiBoundingVolume::TestFunction* NiBoundingVolume::PairTestTable = nullptr;
NiBoundingVolume::FindFunction* NiBoundingVolume::PairFindTable = nullptr;
NiBoundingVolume::TriTestFunction* NiBoundingVolume::TriTestTable = nullptr;
NiBoundingVolume::TriFindFunction* NiBoundingVolume::TriFindTable = nullptr;
NiBoundingVolume* (*NiBoundingVolume::ms_pfnVerticesToBox)(unsigned short, const NiPoint3*) = nullptr;
NiBoundingVolume* (*NiBoundingVolume::ms_pfnBoundToSphere)(float, const NiPoint3&) = nullptr;
NiBoundingVolume* (*NiBoundingVolume::ms_pfnBoundToTempSphere)(float, const NiPoint3&) = nullptr;

// The base has no fields of its own, so there is nothing to read after the type id.
void NiBoundingVolume::LoadBinary(NiStream&, unsigned int)
{}

void NiBoundingVolume::SaveBinary(NiStream& kStream) const
{
    // The id comes from the virtual Type, so the base can write it for any volume. Derived classes
    // call this before writing their fields, because CreateFromStream reads the id first to pick
    // the class.
    NiStreamSaveBinary(kStream, static_cast<int32_t>(Type()));
}

NiBoundingVolume* NiBoundingVolume::CreateFromStream(NiStream& kStream, unsigned int uiDepth)
{
    int32_t iType = BASE_BV;
    NiStreamLoadBinary(kStream, iType);
    if (kStream.HasFailed())
        return nullptr;
    // The id comes from the file and is used as an array index, so both bounds are checked before
    // the table is touched. BASE_BV is -1 and is rejected here as well.
    if (iType < 0 || iType >= BV_MAX || !CreateFromStreamTable[iType])
    {
        kStream.SetCorrupt("unknown collision volume type.");
        return nullptr;
    }
    // The depth is passed through unchanged; a creator that reads nested volumes has to raise it
    // itself for a nesting limit to work.
    NiBoundingVolume* pkBV = CreateFromStreamTable[iType](kStream, uiDepth);
    // A creator may return an object even though its read failed partway. Deleting it here means
    // callers get either a fully read volume or null, and creators need no cleanup of their own.
    if (pkBV && kStream.HasFailed())
    {
        delete pkBV;
        return nullptr;
    }
    return pkBV;
}

namespace
{
inline int PairIndex(int iType0, int iType1)
{
    // Row by first type, column by second, so a pair table needs BV_MAX * BV_MAX = 36 entries. Box
    // (1) with capsule (2) is entry 8; capsule with box is entry 13.
    return iType0 * NiBoundingVolume::BV_MAX + iType1;
}

inline bool ValidType(int iType)
{
    return iType >= 0 && iType < NiBoundingVolume::BV_MAX;
}
} // namespace

bool NiBoundingVolume::TestIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                     const NiBoundingVolume& kBV1, const NiPoint3& kV1)
{
    int iType0 = kBV0.Type(), iType1 = kBV1.Type();
    if (!PairTestTable || !ValidType(iType0) || !ValidType(iType1))
        return false;
    if (TestFunction pfn = PairTestTable[PairIndex(iType0, iType1)])
        return pfn(fTime, kBV0, kV0, kBV1, kV1);
    // No function for this order, so the reverse is tried. Each velocity must move together with
    // its volume.
    if (TestFunction pfn = PairTestTable[PairIndex(iType1, iType0)])
        return pfn(fTime, kBV1, kV1, kBV0, kV0);
    return false;
}

bool NiBoundingVolume::FindIntersect(float fTime, const NiBoundingVolume& kBV0, const NiPoint3& kV0,
                                     const NiBoundingVolume& kBV1, const NiPoint3& kV1, float& fIntrTime,
                                     NiPoint3& kIntrPt, bool bCalcNormals, NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    int iType0 = kBV0.Type(), iType1 = kBV1.Type();
    if (!PairFindTable || !ValidType(iType0) || !ValidType(iType1))
        return false;
    if (FindFunction pfn = PairFindTable[PairIndex(iType0, iType1)])
        return pfn(fTime, kBV0, kV0, kBV1, kV1, fIntrTime, kIntrPt, bCalcNormals, kNormal0, kNormal1);
    // The normals are exchanged along with the volumes, so kNormal0 still belongs to kBV0 for the
    // caller. The time and the point do not depend on the order.
    if (FindFunction pfn = PairFindTable[PairIndex(iType1, iType0)])
        return pfn(fTime, kBV1, kV1, kBV0, kV0, fIntrTime, kIntrPt, bCalcNormals, kNormal1, kNormal0);
    // An unsupported pair looks the same as a miss, and the output arguments are left untouched.
    return false;
}

bool NiBoundingVolume::TestTriIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                        const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                        const NiPoint3& kTriV)
{
    int iType = kBV.Type();
    if (!TriTestTable || !ValidType(iType) || !TriTestTable[iType])
        return false;
    return TriTestTable[iType](fTime, kBV, kV, kVert0, kVert1, kVert2, kTriV);
}

bool NiBoundingVolume::FindTriIntersect(float fTime, const NiBoundingVolume& kBV, const NiPoint3& kV,
                                        const NiPoint3& kVert0, const NiPoint3& kVert1, const NiPoint3& kVert2,
                                        const NiPoint3& kTriV, float& fIntrTime, NiPoint3& kIntrPt, bool bCalcNormals,
                                        NiPoint3& kNormal0, NiPoint3& kNormal1)
{
    int iType = kBV.Type();
    if (!TriFindTable || !ValidType(iType) || !TriFindTable[iType])
        return false;
    return TriFindTable[iType](fTime, kBV, kV, kVert0, kVert1, kVert2, kTriV, fIntrTime, kIntrPt, bCalcNormals,
                               kNormal0, kNormal1);
}

NiBoundingVolume* NiBoundingVolume::ConvertVerticesToBox(unsigned short usCount, const NiPoint3* pkVertex)
{
    return ms_pfnVerticesToBox ? ms_pfnVerticesToBox(usCount, pkVertex) : nullptr;
}

NiBoundingVolume* NiBoundingVolume::ConvertBoundToSphere(const NiBound& kBound)
{
    return ms_pfnBoundToSphere ? ms_pfnBoundToSphere(kBound.GetRadius(), kBound.GetCenter()) : nullptr;
}

NiBoundingVolume* NiBoundingVolume::ConvertBoundToTempSphere(const NiBound& kBound)
{
    return ms_pfnBoundToTempSphere ? ms_pfnBoundToTempSphere(kBound.GetRadius(), kBound.GetCenter()) : nullptr;
}

void NiBVLoadPoint(NiStream& kStream, NiPoint3& kPoint)
{
    float afValue[3];
    NiStreamLoadBinary(kStream, afValue, 3);
    kPoint = NiPoint3(afValue[0], afValue[1], afValue[2]);
}

void NiBVSavePoint(NiStream& kStream, const NiPoint3& kPoint)
{
    // The order x, y, z must match NiBVLoadPoint, since the stream carries no field names.
    float afValue[3] = {kPoint.x, kPoint.y, kPoint.z};
    NiStreamSaveBinary(kStream, afValue, 3);
}

char* NiBVViewerString(const char* pcFormat, const char* pcPrefix)
{
    const char* pcText = pcPrefix ? pcPrefix : "";
    // The format must hold one %s and no other conversion. Its two characters are replaced by the
    // prefix, so the size is slightly generous: "%s = BOX_BV" (11) with a four-letter prefix gives
    // 16 bytes for a 14-byte result. The buffer comes from NiMemAlloc and passes to the caller.
    size_t stSize = std::strlen(pcFormat) + std::strlen(pcText) + 1;
    char* pcString = static_cast<char*>(NiMemAlloc(stSize));
    NiSafeSprintf(pcString, stSize, pcFormat, pcText);
    return pcString;
}
