// Particle data: defaults of absent arrays, the old rotation layout, removal
// of live particles and the checks of the particle counts in a file.
#include "NifOneObject.h"

#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"

#include <gtest/gtest.h>

namespace
{
template <typename T>
T* Array(std::initializer_list<T> kValues)
{
    // The block comes from the engine's allocator because the arrays are handed to NiParticlesData
    // and not freed by the tests. The elements are assigned into raw memory without being
    // constructed, so T has to be a simple value type.
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& k : kValues)
        p[i++] = k;
    return p;
}

// The geometry-data fields of a record with three positions and nothing else.
NifBytes GeometryPart(uint32_t uiVersion, uint16_t usVertices = 3)
{
    NifBytes k;
    k.U32(0).U16(usVertices).U8(0).U8(0);
    k.U8(1);
    // The count above is written as given, but at most three positions follow, at x = 0, 1 and 2.
    // A larger count thus yields a record that announces more than it holds.
    for (uint16_t i = 0; i < usVertices && i < 3; i++)
        k.F32(i).F32(0).F32(0);
    k.U16(0).U8(0);                // data flags, no normals
    k.F32(1).F32(0).F32(0).F32(1); // bound
    k.U8(0).U16(0x8000);           // no colours; consistency
    if (uiVersion >= NI_STREAM_VERSION(10, 3, 0, 7))
        k.U32(0xFFFFFFFF); // additional data
    return k;
}

NiParticlesData* Load(NiStream& kLoad, uint32_t uiVersion, const NifBytes& kRecord)
{
    NifBytes kFile = NifFileOf(uiVersion, {{"NiParticlesData", kRecord}});
    // Null means either that the stream refused the file or that its first object has another
    // class. The returned raw pointer adds no reference, so callers keep kLoad alive while they
    // use the data.
    if (!kLoad.Load(kFile.Data(), kFile.Size()))
        return nullptr;
    return NiDynamicCast(NiParticlesData, kLoad.GetObjectAt(0));
}

TEST(ParticlesData, AbsentRadiiAndSizesAreOne)
{
    const uint32_t V = NI_STREAM_VERSION(20, 3, 0, 9);
    NifBytes k = GeometryPart(V);
    // No radii, two live particles, then zero flags for the optional arrays that follow, such as
    // sizes and rotations.
    k.U8(0).U16(2).U8(0).U8(0).U8(0).U8(0);
    NiStream kLoad;
    NiParticlesData* pk = Load(kLoad, V, k);
    ASSERT_NE(pk, nullptr) << kLoad.GetLastErrorMessage();
    EXPECT_EQ(pk->GetActiveVertexCount(), 2);
    // Covers all three slots although only two are live: the default of 1 has to fill the whole
    // capacity, since a slot may become live later.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(pk->GetRadii()[i], 1.0f);
        EXPECT_EQ(pk->GetSizes()[i], 1.0f);
    }
    // Unlike radii and sizes, absent rotations get no default array, so users must test these
    // pointers for null.
    EXPECT_EQ(pk->GetRotations(), nullptr);
    EXPECT_EQ(pk->GetRotationAngles(), nullptr);
    EXPECT_EQ(pk->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST(ParticlesData, OldFilesTurnRotationsIntoAnglesAndAxes)
{
    const uint32_t V = NI_STREAM_VERSION(10, 3, 0, 4);
    NifBytes k = GeometryPart(V);
    // The last flag announces rotations, stored as w, x, y, z. With w = 0 the angle is 2 *
    // acos(0), which is pi, and the other three numbers are the axis: 0, 1, 0, 0 is a half turn
    // about x.
    k.U8(0).U16(3).U8(0).U8(1);
    // Half turns about x, y and z.
    k.F32(0).F32(1).F32(0).F32(0);
    k.F32(0).F32(0).F32(1).F32(0);
    k.F32(0).F32(0).F32(0).F32(1);
    NiStream kLoad;
    NiParticlesData* pk = Load(kLoad, V, k);
    ASSERT_NE(pk, nullptr) << kLoad.GetLastErrorMessage();
    // The quaternions are converted, not kept beside the result, so only the angles and axes
    // remain.
    EXPECT_EQ(pk->GetRotations(), nullptr);
    ASSERT_NE(pk->GetRotationAngles(), nullptr);
    ASSERT_NE(pk->GetRotationAxes(), nullptr);
    const NiPoint3 akAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(pk->GetRotationAngles()[i], 3.14159265f, 1e-5f);
        EXPECT_NEAR((pk->GetRotationAxes()[i] - akAxes[i]).Length(), 0.0f, 1e-5f);
    }
}

TEST(ParticlesData, BadCountsFailTheLoad)
{
    const uint32_t V = NI_STREAM_VERSION(20, 3, 0, 9);
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kRecord;
    };
    NifBytes kActive = GeometryPart(V);
    // Four live particles against three slots; accepting this would let loops over the live ones
    // run past the arrays.
    kActive.U8(0).U16(4).U8(0).U8(0).U8(0).U8(0);
    NifBytes kRadii = GeometryPart(V);
    kRadii.U8(1).F32(1); // three radii announced, one present
    // Announces 3000 positions of 12 bytes, 36000 in all, while only 36 bytes of them are written.
    NifBytes kSlots = GeometryPart(V, 3000);
    const Case akCases[] = {
        {"more live particles than slots", kActive},
        {"radii past the data", kRadii},
        {"slots past the data", kSlots},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // A fresh stream for each case keeps the error of one from showing up in the next.
        NiStream kLoad;
        EXPECT_EQ(Load(kLoad, V, k.m_kRecord), nullptr);
        // Load also returns null for an object of another class, so the error code is what proves
        // that the stream itself rejected the record.
        EXPECT_EQ(kLoad.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
        EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos);
    }
}

TEST(ParticlesData, RemovingMovesTheLastLiveParticle)
{
    // Each array holds the particle's own index, so a moved particle can be recognised in every
    // one of them.
    NiParticlesDataPtr sp =
        new NiParticlesData(5, Array<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), nullptr,
                            Array<NiColorA>({{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}),
                            nullptr, Array<float>({0, 1, 2, 3, 4}), nullptr);
    // No radii were passed in, so the slots would all look alike. The 9 makes the last one
    // traceable.
    sp->GetRadii()[4] = 9.0f;
    EXPECT_EQ(sp->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(sp->GetActiveVertexCount(), 5);

    // The last live particle, 4, is copied over slot 1 in each array and the live count drops to
    // 4. The order becomes 0, 4, 2, 3, so an index is not a lasting name for a particle.
    sp->RemoveParticle(1);
    EXPECT_EQ(sp->GetActiveVertexCount(), 4);
    EXPECT_EQ(sp->GetVertices()[1], NiPoint3(4, 0, 0));
    EXPECT_EQ(sp->GetColors()[1], NiColorA(4, 4, 4, 4));
    EXPECT_EQ(sp->GetRotationAngles()[1], 4.0f);
    EXPECT_EQ(sp->GetRadii()[1], 9.0f);

    // Slot 3 is now the last live one, so nothing needs to move and only the count drops; slot 2
    // keeps its value.
    sp->RemoveParticle(3);
    EXPECT_EQ(sp->GetActiveVertexCount(), 3);
    EXPECT_EQ(sp->GetVertices()[2], NiPoint3(2, 0, 0));
    sp->RemoveParticle(3); // no longer live
    EXPECT_EQ(sp->GetActiveVertexCount(), 3);

    // The count is limited to the five allocated slots, so 200 becomes 5. Removal gives up no
    // slots, which is why the count can rise again.
    sp->SetActiveVertexCount(200);
    EXPECT_EQ(sp->GetActiveVertexCount(), 5);
    sp->SetActiveVertexCount(2);
    EXPECT_EQ(sp->GetActiveVertexCount(), 2);
}

TEST(ParticlesData, ParticlesKeepTheirDataVolatile)
{
    NiParticlesPtr sp = new NiParticles(
        new NiParticlesData(1, Array<NiPoint3>({{0, 0, 0}}), nullptr, nullptr, nullptr, nullptr, nullptr));
    // The data is changed to static directly first, because new particle data is already volatile
    // and the final check would otherwise pass without SetDataConsistency doing anything.
    sp->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    sp->SetDataConsistency(false);
    EXPECT_EQ(sp->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
}
} // namespace
