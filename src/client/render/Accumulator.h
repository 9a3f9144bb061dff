#pragma once
// The sorter the renderer installs in the engine renderer. Ordinarily it draws opaque geometry
// as its visible array comes and keeps blended geometry for a far-to-near pass at the end. In
// collect mode it gathers the arrays instead and, at the end of an array, sorts what it gathered
// near to far along the horizontal view direction and either hands it to the renderer's horizon
// lists (horizon sort) or draws it at once, testing every two-quad box against the horizon.
#include "engine/main/NiAlphaAccumulator.h"
#include "engine/main/NiTPointerList.h"

class CRenderer;
class NiGeometry;
struct CTwoQuad;

NiSmartPointer(CAccumulator);

class CAccumulator : public NiAlphaAccumulator
{
    NiDeclareRTTI;

public:
    // Where the classification of a gathered geometry sends it.
    enum EOutCode
    {
        OUT_BG_MESH_HIDDEN = 0,
        OUT_TERRAIN_HIDDEN = 1,
        OUT_FAR_TERRAIN_HIDDEN = 2,
        OUT_GEOMETRY = 3,
        OUT_TERRAIN = 4,
        OUT_FAR_TERRAIN = 5,
    };
    // Terrain closer than this along the horizontal view direction is never tested.
    static constexpr float NEAR_LIMIT = 339.6f;
    // Non-terrain geometry is sorted this far ahead of terrain at the same depth.
    static constexpr float MODEL_LEAD = 226.4f * 0.5f;

    explicit CAccumulator(CRenderer* renderer);
    ~CAccumulator() override;

    void RegisterObjectArray(NiVisibleArray& kArray) override;
    void FinishAccumulating() override;
    void AppendToQueue(NiGeometry* geometry) { m_kItems.AddTail(geometry); }
    void ClearCollected() { m_collected.RemoveAll(); }
    unsigned int GetQueuedCount() const { return m_kItems.GetSize(); }
    unsigned int GetCollectedCount() const { return m_collected.GetSize(); }

    void SetCollect(bool on) { m_bCollect = on; }
    void SetHorizonSort(bool on) { m_bHorizonSort = on; }
    void SetKeepCollected(bool on) { m_bKeepCollected = on; }
    void SetPortalFixtures(bool on) { m_bPortalFixtures = on; }
    bool GetCollect() const { return m_bCollect; }
    bool GetHorizonSort() const { return m_bHorizonSort; }
    bool GetKeepCollected() const { return m_bKeepCollected; }
    bool GetPortalFixtures() const { return m_bPortalFixtures; }

    // Blending on, not excused by the no-sorter hint, sorting not switched off on the geometry.
    bool IsAlphaCandidate(NiGeometry& geometry) const;
    // The out code of a gathered geometry (always run: shown terrain raises the horizon and the
    // background models' visibility is recorded). Needs the camera.
    EOutCode ClassifyCollected(NiGeometry& geometry);

private:
    void SortCollected();
    void FinishCollectedHorizonSort();
    void FinishCollectedImmediate();
    void DrawTwoQuadDebug(NiGeometry& geometry);
    EOutCode ClassifyBgMesh(NiGeometry& geometry, float depth);
    void SortCollectedByKey(int first, int last);

    NiTPointerList<NiGeometry*> m_collected;
    int m_collectedCount = 0;
    int m_collectedCapacity = 0;
    NiGeometry** m_collectedItems = nullptr;
    float* m_collectedKeys = nullptr;
    int m_collectedIndex = 0;
    CRenderer* m_pRenderer;
    bool m_bCollect = false;
    bool m_bHorizonSort = false;
    bool m_bKeepCollected = false;
    bool m_bPortalFixtures = true;
};
