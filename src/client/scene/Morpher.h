#pragma once
// Blends the vertices of one displayed mesh between several versions of it over time. Source 0
// is the displayed model: its tri shapes are rewritten, and a copy of its vertices as loaded is
// the base shape. Every further source has one helper that gives its weight: a triangular pulse
// inside a repeating (or single) cycle.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriShape.h"

#include <cstdint>
#include <deque>
#include <vector>

class CMorphHelper
{
public:
    void Init(bool active, float cycleSecond, float duration, float start, int32_t mode);
    // True when the helper is finished (inactive, or a single cycle played out).
    bool Update(float dt);

    bool m_bActive = false;
    float m_elapsed = 0.0f;
    float m_weight = 0.0f;
    float m_invWeight = 1.0f;
    float m_cycleSecond = 0.0f;
    float m_duration = 0.0f;
    float m_start = 0.0f;
    int32_t m_mode = 0;
};

class CMorpher
{
public:
    typedef void* (*MorphEndCallback)(void* owner);

    void SetGameObject(void* owner) { m_pOwner = owner; }
    int32_t GetNumSource() const { return m_numSource; }
    void SetSources(int32_t numSource, const std::vector<NiAVObjectPtr>& sourceModels);
    void SetEnable(bool enable);
    void SetMorphHelper(int32_t sourceIndex, bool active, float cycleSecond, float duration, float start, int32_t mode);
    bool RestoreBaseShape();
    bool Update(float dt);

    bool IsInvalid() const { return m_bInvalid; }
    bool IsEnabled() const { return m_bEnable; }
    bool IsBaseShape() const { return m_bBaseShape; }
    const CMorphHelper* GetHelper(int32_t index) const;

    static void SetMorphEndCallback(MorphEndCallback callback) { ms_morphEndCallback = callback; }
    static MorphEndCallback GetMorphEndCallback() { return ms_morphEndCallback; }

private:
    // Appends the tri shapes below the source and returns their vertex total; -1 when the source is
    // neither a node nor a tri shape.
    int32_t CollectSource(NiAVObject* source, std::vector<NiTriShape*>& shapes) const;
    void WriteTargets(const NiPoint3* base, const NiPoint3* morph, float invWeight, float weight);

    std::deque<NiTriShapePtr> m_targetTriShapes;
    std::deque<int32_t> m_meshVertexCounts;
    int32_t m_numModelVertex = 0;
    std::vector<NiPoint3> m_sourceMesheVertices;
    std::deque<CMorphHelper> m_morphHelpers;
    int32_t m_numSource = 0;
    bool m_bEnable = false;
    bool m_bBaseShape = true;
    bool m_bInvalid = true;
    void* m_pOwner = nullptr;
    bool m_bHelperStarted = false;

    static inline MorphEndCallback ms_morphEndCallback = nullptr;
};
