/*
 * Keeps optional per-particle arrays beside the vertices, colours and normals of the base class,
 * all indexed by the same slot number. The object owns the arrays: the setters and the destructor
 * release them with NiMemFree. Arrays keep their full length of m_usVertices slots while the
 * active count moves below it, and RemoveParticle keeps the live slots packed at the front.
 * Loading and saving follow one field order in which a presence byte precedes each optional array,
 * and quaternions from older files are turned into angles and axes on load.
 */
#include "engine/main/NiParticlesData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiParticlesData, NiGeometryData);
NiImplementCreateObject(NiParticlesData);

namespace
{
// Gives null for a count of 0, so an empty data object carries no allocation. The constructor and
// LoadFloats use it for radii and sizes, where 1 is the neutral value.
float* OnesArray(unsigned short usCount)
{
    if (!usCount)
        return nullptr;
    float* pf = static_cast<float*>(NiMemAlloc(sizeof(float) * usCount));
    for (unsigned int i = 0; i < usCount; i++)
        pf[i] = 1.0f;
    return pf;
}

// The memory is raw and no constructors run, so the caller must write each element before reading
// it.
template <class T>
T* NewArray(unsigned short usCount)
{
    return usCount ? static_cast<T*>(NiMemAlloc(sizeof(T) * usCount)) : nullptr;
}

template <class T>
bool ArraysEqual(const T* pA, const T* pB, unsigned int uiCount)
{
    // Two absent arrays count as equal, while an absent one never equals a present one, even when
    // the count is 0.
    if (!pA || !pB)
        return pA == pB;
    for (unsigned int i = 0; i < uiCount; i++)
        if (pA[i] != pB[i])
            return false;
    return true;
}
} // namespace

NiParticlesData::NiParticlesData()
    : m_pfRadii(nullptr),
      m_pfSizes(nullptr),
      m_pkRotations(nullptr),
      m_pfRotationAngles(nullptr),
      m_pkRotationAxes(nullptr)
{
    SetConsistency(VOLATILE);
}

// Radii and sizes are allocated here, while the three rotation arrays are adopted as passed and
// may be null. An adopted array needs usVertices elements, because saving walks all slots and not
// just the live ones.
NiParticlesData::NiParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                                 NiQuaternion* pkRotations, float* pfRotationAngles, NiPoint3* pkRotationAxes)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, nullptr, 0, 0),
      m_pfRadii(OnesArray(usVertices)),
      m_pfSizes(OnesArray(usVertices)),
      m_pkRotations(pkRotations),
      m_pfRotationAngles(pfRotationAngles),
      m_pkRotationAxes(pkRotationAxes)
{
    SetConsistency(VOLATILE);
}

NiParticlesData::~NiParticlesData()
{
    NiMemFree(m_pfRadii);
    NiMemFree(m_pfSizes);
    NiMemFree(m_pkRotations);
    NiMemFree(m_pfRotationAngles);
    NiMemFree(m_pkRotationAxes);
}

// Takes ownership of the array, with null dropping the current one. The other four setters work
// the same way.
void NiParticlesData::SetRadii(float* pfRadii)
{
    // Handing back the pointer already held must not free it, or the member would be left pointing
    // at released memory.
    if (pfRadii != m_pfRadii)
        NiMemFree(m_pfRadii);
    m_pfRadii = pfRadii;
}

void NiParticlesData::SetSizes(float* pfSizes)
{
    if (pfSizes != m_pfSizes)
        NiMemFree(m_pfSizes);
    m_pfSizes = pfSizes;
}

void NiParticlesData::SetRotations(NiQuaternion* pkRotations)
{
    if (pkRotations != m_pkRotations)
        NiMemFree(m_pkRotations);
    m_pkRotations = pkRotations;
}

void NiParticlesData::SetRotationAngles(float* pfAngles)
{
    if (pfAngles != m_pfRotationAngles)
        NiMemFree(m_pfRotationAngles);
    m_pfRotationAngles = pfAngles;
}

void NiParticlesData::SetRotationAxes(NiPoint3* pkAxes)
{
    if (pkAxes != m_pkRotationAxes)
        NiMemFree(m_pkRotationAxes);
    m_pkRotationAxes = pkAxes;
}

void NiParticlesData::SetActiveVertexCount(unsigned short usActive)
{
    // The count is clamped to the slots that exist: with 10 slots, a request for 12 gives 10.
    // Slots above the count keep their old values, so raising it again brings those back to life.
    m_usActiveVertices = usActive < m_usVertices ? usActive : m_usVertices;
}

// Normals stay as they were supplied; a call through the base interface changes nothing.
void NiParticlesData::CalculateNormals()
{}

// Fills the gap with the last live particle, so the cost does not grow with the particle count but
// the order changes. With 5 live particles, removing slot 1 copies slot 4 into slot 1 and leaves 4
// live. An index kept for the moved particle becomes stale, and a forward loop must look at the
// same slot again after a removal. A new per-particle array has to be added to these copies, or
// its values would stay with the wrong particle.
void NiParticlesData::RemoveParticle(unsigned short usParticle)
{
    // Only a live particle can be removed.
    if (usParticle >= m_usActiveVertices)
        return;
    // Cannot wrap below 0: with no live particles the check above has already returned.
    const unsigned short usLast = static_cast<unsigned short>(m_usActiveVertices - 1);
    if (usParticle != usLast)
    {
        if (m_pkVertex)
            m_pkVertex[usParticle] = m_pkVertex[usLast];
        if (m_pkColor)
            m_pkColor[usParticle] = m_pkColor[usLast];
        if (m_pkNormal)
            m_pkNormal[usParticle] = m_pkNormal[usLast];
        if (m_pfRadii)
            m_pfRadii[usParticle] = m_pfRadii[usLast];
        if (m_pfSizes)
            m_pfSizes[usParticle] = m_pfSizes[usLast];
        if (m_pkRotations)
            m_pkRotations[usParticle] = m_pkRotations[usLast];
        if (m_pfRotationAngles)
            m_pfRotationAngles[usParticle] = m_pfRotationAngles[usLast];
        if (m_pkRotationAxes)
            m_pkRotationAxes[usParticle] = m_pkRotationAxes[usLast];
    }
    m_usActiveVertices = usLast;
}

// ---------------------------------------------------------------------------
// Streaming

namespace
{
// An optional per-particle float array: when absent it is made and filled with 1.
float* LoadFloats(NiStream& kStream, unsigned short usCount, bool bOnesWhenAbsent)
{
    uint8_t ucHas = 0;
    NiStreamLoadBinary(kStream, ucHas);
    // An array flagged as present but with no slots is treated as absent, and OnesArray then gives
    // null.
    if (!ucHas || !usCount)
        return bOnesWhenAbsent ? OnesArray(usCount) : nullptr;
    // A rejected length gives null even when the caller asked for ones, and none of the array's
    // data is read.
    if (!kStream.CheckArraySize(usCount, 4))
        return nullptr;
    float* pf = NewArray<float>(usCount);
    NiStreamLoadBinary(kStream, pf, usCount);
    return pf;
}
} // namespace

void NiParticlesData::LoadBinary(NiStream& kStream)
{
    // The base part comes first in the stream and supplies m_usVertices, which sizes each array
    // below.
    NiGeometryData::LoadBinary(kStream);
    const unsigned short usCount = m_usVertices;

    SetRadii(LoadFloats(kStream, usCount, true));

    // The live count sits between radii and sizes in the stream, so these reads cannot be
    // regrouped.
    uint16_t usActive = 0;
    NiStreamLoadBinary(kStream, usActive);
    // A count above the slot number would make RemoveParticle index past the arrays, so the data
    // is marked corrupt and left with no live particles.
    if (usActive > usCount)
    {
        kStream.SetCorrupt("more live particles than particle slots.");
        usActive = 0;
    }
    m_usActiveVertices = usActive;

    SetSizes(LoadFloats(kStream, usCount, true));

    uint8_t ucHas = 0;
    NiStreamLoadBinary(kStream, ucHas);
    if (ucHas && usCount && kStream.CheckArraySize(usCount, 16))
    {
        NiQuaternion* pk = NewArray<NiQuaternion>(usCount);
        for (unsigned int i = 0; i < usCount; i++)
        {
            // The four floats are w, x, y, z, the order in which SaveBinary writes them. They make
            // up the 16 bytes per element checked above.
            float af[4];
            NiStreamLoadBinary(kStream, af, 4);
            pk[i] = NiQuaternion(af[0], af[1], af[2], af[3]);
        }
        SetRotations(pk);
    }

    // From this version on, angles and axes have their own fields in the stream. Older data has
    // only the quaternions, which the other branch converts.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 3, 0, 5))
    {
        SetRotationAngles(LoadFloats(kStream, usCount, false));
        NiStreamLoadBinary(kStream, ucHas);
        if (ucHas && usCount && kStream.CheckArraySize(usCount, 12))
        {
            NiPoint3* pk = NewArray<NiPoint3>(usCount);
            // Reads all points as one run of floats, which relies on NiPoint3 being three floats
            // without padding, 12 bytes each. Two points are read as 6 floats.
            NiStreamLoadBinary(kStream, &pk->x, 3u * usCount);
            SetRotationAxes(pk);
        }
    }
    else if (m_pkRotations)
    {
        float* pfAngles = NewArray<float>(usCount);
        NiPoint3* pkAxes = NewArray<NiPoint3>(usCount);
        for (unsigned int i = 0; i < usCount; i++)
        {
            // NewArray leaves the memory unset, so the axis gets a defined value before
            // ToAngleAxis receives it.
            pkAxes[i] = NiPoint3(0.0f, 0.0f, 0.0f);
            m_pkRotations[i].ToAngleAxis(pfAngles[i], pkAxes[i]);
        }
        SetRotationAngles(pfAngles);
        SetRotationAxes(pkAxes);
        // Drops the quaternions once the loop has read them, so converted data carries only the
        // angle and axis form.
        SetRotations(nullptr);
    }
}

NiImplementBaseStreamLinks(NiParticlesData, NiGeometryData);

// Writes all slots, live or not, because LoadBinary sizes its reads by the vertex count and not by
// the active count. Any change of order or type here has to be made there as well.
void NiParticlesData::SaveBinary(NiStream& kStream)
{
    NiGeometryData::SaveBinary(kStream);
    const unsigned int uiCount = m_usVertices;
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pfRadii ? 1 : 0));
    if (m_pfRadii)
        NiStreamSaveBinary(kStream, m_pfRadii, uiCount);
    NiStreamSaveFields(kStream, static_cast<uint16_t>(m_usActiveVertices), static_cast<uint8_t>(m_pfSizes ? 1 : 0));
    if (m_pfSizes)
        NiStreamSaveBinary(kStream, m_pfSizes, uiCount);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkRotations ? 1 : 0));
    // The pointer test in the loop condition makes this a no-op when there are no rotations; only
    // the 0 flag is written then.
    for (unsigned int i = 0; m_pkRotations && i < uiCount; i++)
    {
        const NiQuaternion& q = m_pkRotations[i];
        const float af[4] = {q.GetW(), q.GetX(), q.GetY(), q.GetZ()};
        NiStreamSaveBinary(kStream, af, 4);
    }
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pfRotationAngles ? 1 : 0));
    if (m_pfRotationAngles)
        NiStreamSaveBinary(kStream, m_pfRotationAngles, uiCount);
    NiStreamSaveBinary(kStream, static_cast<uint8_t>(m_pkRotationAxes ? 1 : 0));
    if (m_pkRotationAxes)
        NiStreamSaveBinary(kStream, &m_pkRotationAxes->x, 3u * uiCount);
}

bool NiParticlesData::IsEqual(NiObject* pkObject)
{
    if (!NiGeometryData::IsEqual(pkObject))
        return false;
    NiParticlesData* pkOther = static_cast<NiParticlesData*>(pkObject);
    if (!ArraysEqual(m_pfRadii, pkOther->m_pfRadii, m_usVertices))
        return false;
    // From here on only live slots are compared, so values left behind by RemoveParticle in these
    // arrays do not matter.
    if (!ArraysEqual(m_pfSizes, pkOther->m_pfSizes, m_usActiveVertices))
        return false;
    if (!ArraysEqual(m_pkRotations, pkOther->m_pkRotations, m_usActiveVertices))
        return false;
    if (m_pfRotationAngles && !ArraysEqual(m_pfRotationAngles, pkOther->m_pfRotationAngles, m_usActiveVertices))
        return false;
    if (m_pkRotationAxes && !ArraysEqual(m_pkRotationAxes, pkOther->m_pkRotationAxes, m_usActiveVertices))
        return false;
    return true;
}

void NiParticlesData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometryData::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiParticlesData::ms_RTTI.GetName()),
                       NiViewerStringPointer("m_pfRadii", m_pfRadii), NiViewerStringPointer("m_pfSizes", m_pfSizes),
                       NiViewerStringPointer("m_pkRotations", m_pkRotations),
                       NiViewerStringPointer("m_pfRotationAngles", m_pfRotationAngles),
                       NiViewerStringPointer("m_pkRotationAxes", m_pkRotationAxes));
}
