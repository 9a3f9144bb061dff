/*
 * Blends the vertices of a model's shapes between a stored base and one of several morph sources,
 * on the CPU and in place. SetSources copies the vertices of all models into one block and keeps
 * the first model's shapes as the targets to write. SetMorphHelper then gives a source its timing
 * and SetEnable lets Update run; both must follow SetSources, which drops the helpers and disables
 * the morpher. Update advances the helpers, whose weights drive WriteTargets, and RestoreBaseShape
 * writes the stored base back. While m_bInvalid is set, these later calls do nothing.
 */
#include "client/scene/Morpher.h"

#include "client/render/SceneUtil.h"

#include "client/render/SceneRenderServices.h"
#include "client/util/Assert.h"
#include "client/util/MathUtil.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiNode.h"

#include <cstdio>

// ---- CMorphHelper

void CMorphHelper::Init(bool active, float cycleSecond, float duration, float start, int32_t mode)
{
    // Restarts the helper at the base shape: weight 0 and inverse weight 1, which must add up to 1
    // for the blend to keep its scale.
    m_bActive = active;
    m_elapsed = 0.0f;
    m_weight = 0.0f;
    m_invWeight = 1.0f;
    m_cycleSecond = cycleSecond;
    m_mode = mode;
    // clang-format off
    KASSERT(0!=cycleSecond);
    // clang-format on
    if (!(cycleSecond > 0.0f))
    {
        // No cycle: the helper stays at weight 0 and takes no part.
        m_bActive = false;
        m_duration = 0.0f;
        m_start = 0.0f;
        return;
    }
    // Start and duration are kept as fractions of the cycle. With a cycle of 2 s, a duration of 1
    // s and a start of 0.5 s, they become 0.5 and 0.25.
    m_duration = duration / cycleSecond;
    m_start = start / cycleSecond;
}

// Returns true when the helper has nothing left to play: it is inactive, or it is in mode 1 and
// has reached the end of its cycle. In the other modes an active helper never finishes.
bool CMorphHelper::Update(float dt)
{
    if (!m_bActive)
        return true;
    m_elapsed += dt;
    // Mode 1 holds at the end of the cycle. If the window reaches past that end, the weight stays
    // where it was cut: start 0.75 and duration 0.5 give u = 0.5 at x = 1, so full weight is held.
    const float t =
        m_mode == 1 ? (m_elapsed < m_cycleSecond ? m_elapsed : m_cycleSecond) : WrapIntoRange(m_elapsed, m_cycleSecond);
    const float x = t / m_cycleSecond;
    // Both comparisons are strict, so a zero duration never gets as far as the division below.
    if (m_start < x && x < m_start + m_duration)
    {
        // The weight is a triangle over the window, rising to 1 at its middle and falling back to
        // 0. With start 0.25 and duration 0.5, x = 0.375 gives u = 0.25 and weight 0.5, and x =
        // 0.5 gives weight 1.
        const float u = (x - m_start) / m_duration;
        m_weight = x - m_start < m_duration * 0.5f ? 2.0f * u : 2.0f * (1.0f - u);
    }
    else
    {
        m_weight = 0.0f;
    }
    m_invWeight = 1.0f - m_weight;
    // clang-format off
    KASSERT(m_weight>=0 && m_weight<=1);
    KASSERT(m_invWeight>=0 && m_invWeight<=1);
    // clang-format on
    return m_mode == 1 && m_elapsed >= m_cycleSecond;
}

// ---- CMorpher

const CMorphHelper* CMorpher::GetHelper(int32_t index) const
{
    // The pointer refers into the helper vector, so it must not be kept across SetSources, which
    // rebuilds that vector.
    return index >= 0 && index < static_cast<int32_t>(m_morphHelpers.size()) ? &m_morphHelpers[index] : nullptr;
}

// Appends the usable shapes in the order they are collected and returns their vertex total.
// Vertices are later paired by index alone, so the sources must yield their shapes in matching
// order.
int32_t CMorpher::CollectSource(NiAVObject* source, std::vector<NiTriShape*>& shapes) const
{
    std::vector<NiGeometry*> geometries;
    CollectChildGeometries(NiDynamicCast(NiNode, source), geometries);
    int32_t total = 0;
    for (NiGeometry* geometry : geometries)
    {
        NiTriShape* spTriShape = NiDynamicCast(NiTriShape, geometry);
        KASSERT(spTriShape);
        if (!spTriShape || !spTriShape->GetModelData())
            continue;
        total += spTriShape->GetModelData()->GetVertexCount();
        shapes.push_back(spTriShape);
    }
    return total;
}

namespace
{
// Copies the shapes' vertices one after the other into the block.
void MorpherCopyVertices(const std::vector<NiTriShape*>& shapes, NiPoint3* block)
{
    // The block must have room for the sum of the vertex counts. Model data is not checked here
    // because callers pass only shapes that have it.
    for (NiTriShape* shape : shapes)
    {
        NiGeometryData* data = shape->GetModelData();
        const NiPoint3* vertices = data->GetVertices();
        const int32_t count = data->GetVertexCount();
        // Missing vertices are filled with zeros, so the shapes after them keep their offsets.
        for (int32_t k = 0; k < count; ++k)
            *block++ = vertices ? vertices[k] : NiPoint3(0, 0, 0);
    }
}
} // namespace

void CMorpher::SetSources(int32_t numSource, const std::vector<NiAVObjectPtr>& sourceModels)
{
    KASSERT(numSource == static_cast<int32_t>(sourceModels.size()));
    m_bEnable = false;
    m_targetTriShapes.clear();
    m_meshVertexCounts.clear();
    m_sourceMesheVertices.clear();
    m_morphHelpers.clear();
    m_numModelVertex = 0;
    m_numSource = numSource;
    // Never more sources than models given.
    if (numSource < 2 || numSource > static_cast<int32_t>(sourceModels.size()))
    {
        m_bInvalid = true;
        return;
    }
    // The first model is the base and has no helper: helper i drives source i + 1.
    m_morphHelpers.resize(static_cast<size_t>(numSource - 1));
    m_bInvalid = false;
    if (NiIsKindOf(NiNode, static_cast<NiAVObject*>(sourceModels[0])))
    {
        std::vector<NiTriShape*> shapes;
        m_numModelVertex = CollectSource(sourceModels[0], shapes);
        for (NiTriShape* shape : shapes)
        {
            m_meshVertexCounts.push_back(shape->GetModelData()->GetVertexCount());
            // The base model's own shapes are the ones rewritten, which is why their original
            // vertices have to be copied first.
            m_targetTriShapes.push_back(shape);
        }
        // Source s starts at s * m_numModelVertex. Three sources of 100 vertices take 300 points,
        // the last starting at 200.
        m_sourceMesheVertices.resize(static_cast<size_t>(numSource) * static_cast<size_t>(m_numModelVertex));
        MorpherCopyVertices(shapes, m_sourceMesheVertices.data());
        for (int32_t s = 1; s < numSource; ++s)
        {
            std::vector<NiTriShape*> sourceShapes;
            const int32_t modelVertexCount = CollectSource(sourceModels[s], sourceShapes);
            if (m_numModelVertex != modelVertexCount)
            {
                char text[160];
                std::snprintf(text, sizeof(text),
                              "몰핑 데이터가 잘못되었어요!! sourceIndex(%d) m_numModelVertex(%d) modelVertexCount(%d)",
                              s, m_numModelVertex, modelVertexCount);
                KASSERT_TEXT(m_numModelVertex == modelVertexCount, text);
                m_bInvalid = true;
                return;
            }
            MorpherCopyVertices(sourceShapes, m_sourceMesheVertices.data() + static_cast<size_t>(s) * m_numModelVertex);
        }
    }
    else
    {
        NiTriShape* spTriShape = NiDynamicCast(NiTriShape, static_cast<NiAVObject*>(sourceModels[0]));
        KASSERT(spTriShape);
        if (!spTriShape || !spTriShape->GetModelData())
        {
            m_bInvalid = true;
            return;
        }
        const int32_t numMeshVertex = spTriShape->GetModelData()->GetVertexCount();
        m_numModelVertex = numMeshVertex;
        m_meshVertexCounts.push_back(numMeshVertex);
        m_targetTriShapes.push_back(spTriShape);
        m_sourceMesheVertices.resize(static_cast<size_t>(numSource) * static_cast<size_t>(numMeshVertex));
        MorpherCopyVertices({spTriShape}, m_sourceMesheVertices.data());
        for (int32_t s = 1; s < numSource; ++s)
        {
            NiTriShape* source = NiDynamicCast(NiTriShape, static_cast<NiAVObject*>(sourceModels[s]));
            spTriShape = source;
            KASSERT(spTriShape);
            // The -1 stands for a missing shape or missing data; it matches no vertex count, so
            // such a source is rejected below.
            const int32_t count = source && source->GetModelData() ? source->GetModelData()->GetVertexCount() : -1;
            if (count != numMeshVertex)
            {
                char text[128];
                std::snprintf(text, sizeof(text), "몰핑 데이터가 잘못되었어요!! m_meshVertex(%d) meshVertex(%d)",
                              m_numModelVertex, count);
                KASSERT_TEXT(count == numMeshVertex, text);
                m_bInvalid = true;
                return;
            }
            MorpherCopyVertices({source}, m_sourceMesheVertices.data() + static_cast<size_t>(s) * m_numModelVertex);
        }
    }
    // A base without vertices leaves the block empty, and the morpher then stays invalid.
    m_bInvalid = m_sourceMesheVertices.empty();
}

// Marks the target data as changeable while morphing runs. Disabling leaves the vertices as last
// written; RestoreBaseShape is what puts the base back, and it works while disabled too.
void CMorpher::SetEnable(bool enable)
{
    if (m_bInvalid)
        return;
    m_bEnable = enable;
    for (const NiTriShapePtr& shape : m_targetTriShapes)
        if (NiGeometryData* data = shape->GetModelData())
            data->SetConsistency(enable ? NiGeometryData::MUTABLE : NiGeometryData::STATIC);
}

void CMorpher::SetMorphHelper(int32_t sourceIndex, bool active, float cycleSecond, float duration, float start,
                              int32_t mode)
{
    if (m_bInvalid)
        return;
    // clang-format off
    KASSERT(0 <= sourceIndex && sourceIndex < int(m_morphHelpers.size()));
    // clang-format on
    if (sourceIndex < 0 || sourceIndex >= static_cast<int32_t>(m_morphHelpers.size()))
        return;
    m_morphHelpers[static_cast<size_t>(sourceIndex)].Init(active, cycleSecond, duration, start, mode);
    // Rearms the end callback, which Update calls once for each arming.
    m_bHelperStarted = true;
}

void CMorpher::WriteTargets(const NiPoint3* base, const NiPoint3* morph, float invWeight, float weight)
{
    // r runs through the whole block across shapes, so a skipped shape must still advance it by
    // its stored count, or the next shape would read the wrong vertices.
    size_t r = 0;
    for (size_t j = 0; j < m_targetTriShapes.size(); ++j)
    {
        NiGeometryData* targetTri = m_targetTriShapes[j]->GetModelData();
        NiPoint3* targetVertices = targetTri ? targetTri->GetVertices() : nullptr;
        const int32_t numMeshVertex = m_meshVertexCounts[j];
        KASSERT(targetVertices);
        // A shape that changed since the set-up is skipped, never written past its end.
        if (!targetVertices)
        {
            r += static_cast<size_t>(numMeshVertex);
            continue;
        }
        KASSERT(targetTri->GetVertexCount() == numMeshVertex);
        if (targetTri->GetVertexCount() != numMeshVertex)
        {
            r += static_cast<size_t>(numMeshVertex);
            continue;
        }
        NiGeometryData* data = targetTri;
        // With inverse weight 0.75 and weight 0.25, a base x of 10 and a morph x of 20 give 12.5.
        // A null morph copies the base.
        for (int32_t k = 0; k < numMeshVertex; ++k, ++r)
            targetVertices[k] = morph ? base[r] * invWeight + morph[r] * weight : base[r];
        data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    }
}

// Returns true only if a weight changed and the targets were written.
bool CMorpher::Update(float dt)
{
    if (m_bInvalid || !m_bEnable)
        return false;
    m_bBaseShape = false;
    bool allFinished = true;
    bool changed = false;
    KASSERT(m_sourceMesheVertices.size());
    if (m_sourceMesheVertices.empty())
        return false;
    for (size_t i = 0; i < m_morphHelpers.size(); ++i)
    {
        CMorphHelper& helper = m_morphHelpers[i];
        if (!helper.m_bActive)
            continue;
        const float before = helper.m_weight;
        if (!helper.Update(dt))
            allFinished = false;
        // An unchanged weight costs no vertex work; the step back to 0 still counts as a change
        // and writes the base again.
        if (helper.m_weight != before)
        {
            changed = true;
            // Each write is a full blend of the base with one source, not a sum over helpers. When
            // several weights change in one update, the highest index is what remains.
            WriteTargets(m_sourceMesheVertices.data(),
                         m_sourceMesheVertices.data() + (i + 1) * static_cast<size_t>(m_numModelVertex),
                         helper.m_invWeight, helper.m_weight);
        }
    }
    // Skipped inactive helpers count as finished, while one active cycling helper holds the
    // callback back.
    if (allFinished && ms_morphEndCallback && m_bHelperStarted)
    {
        // Cleared before the call, so a callback that sets a helper again arms the next
        // notification instead of having it wiped.
        m_bHelperStarted = false;
        ms_morphEndCallback(m_pOwner);
    }
    return changed;
}

// Writes the base once and returns false on repeated calls until Update has run again. The helpers
// keep their elapsed time and weights.
bool CMorpher::RestoreBaseShape()
{
    if (m_bInvalid || m_bBaseShape)
        return false;
    m_bBaseShape = true;
    KASSERT(m_sourceMesheVertices.size());
    if (m_sourceMesheVertices.empty())
        return false;
    WriteTargets(m_sourceMesheVertices.data(), nullptr, 1.0f, 0.0f);
    return true;
}
