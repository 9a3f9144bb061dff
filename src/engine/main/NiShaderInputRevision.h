#pragma once

#include <atomic>
#include <cstdint>

// Revisions of what a material reads to choose a geometry's shader. A geometry keeps the
// shader its material chose with the revisions it was chosen under, and asks the material
// again only when one of them moved.
// - The shared revision moves whenever a property, texturing map, dynamic effect, vertex data
//   or skin instance changes in place in a way the choice reads (present maps and their
//   coordinate sets, the property flags a material looks at, effect switches and kinds, the
//   vertex arrays held), or when a material's own settings change.
// - Property and effect states take a new stamp whenever their contents change; stamps are
//   never given twice, so a state's stamp names its contents.
// - The sources of a geometry's vertex inputs (its data, the data's renderer data, the skin
//   partition and its first part's renderer data) take a source stamp when made and whenever what
//   they supply changes; source stamps are never given twice either, and 0 is none.
class NiShaderInputRevision
{
public:
    static uint64_t GetShared() { return ms_uiShared.load(std::memory_order_relaxed); }
    static void MoveShared() { ms_uiShared.fetch_add(1, std::memory_order_relaxed); }
    // Moves the shared revision when an input changes from one value to another.
    template <class T>
    static void MoveIfChanged(const T& kOld, const T& kNew)
    {
        if (!(kOld == kNew))
            MoveShared();
    }
    static uint64_t NewStamp() { return ms_uiNextStamp.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The last stamp given: while it stays, no stamp was renewed (no value named by one changed).
    static uint64_t GetLastStamp() { return ms_uiNextStamp.load(std::memory_order_relaxed); }
    static uint64_t NewSourceStamp() { return ms_uiNextSourceStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

private:
    static inline std::atomic<uint64_t> ms_uiShared{1};
    static inline std::atomic<uint64_t> ms_uiNextStamp{0};
    static inline std::atomic<uint64_t> ms_uiNextSourceStamp{0};
};

class NiShader;
class NiSkinInstance;

// What a material's answer for one geometry was given under: the shared revision, the stamps of
// the property and effect states, the skin instance and the vertex inputs the geometry supplied
// (a material's own mask of them). Equal keys mean the same answer; an empty key (shared
// revision 0) equals none.
// A material sets m_bFromSources (which equality does not compare) when its whole key follows from
// the shared revision, the two state stamps, the shader, the skin and the sources of the
// geometry's own vertex inputs: while all of them stay (the geometry keeps the sources' stamps),
// the key stays, and the geometry keeps its shader without asking the material again.
struct NiShaderInputKey
{
    uint64_t m_uiShared = 0;
    uint64_t m_uiPropertyStamp = 0;
    uint64_t m_uiEffectStamp = 0;
    const NiShader* m_pkShader = nullptr;
    const NiSkinInstance* m_pkSkin = nullptr;
    uint32_t m_uiVertexInputs = 0;
    bool m_bFromSources = false;

    bool IsEmpty() const { return m_uiShared == 0; }
    bool operator==(const NiShaderInputKey& kOther) const
    {
        return m_uiShared != 0 && m_uiShared == kOther.m_uiShared && m_uiPropertyStamp == kOther.m_uiPropertyStamp &&
               m_uiEffectStamp == kOther.m_uiEffectStamp && m_pkShader == kOther.m_pkShader &&
               m_pkSkin == kOther.m_pkSkin && m_uiVertexInputs == kOther.m_uiVertexInputs;
    }
};
