#pragma once
// Drives the vertex positions of a geometry from morph targets: one float weight per target,
// each from an interpolator, and the weighted sum of the targets written into the geometry at
// display time (at most once per update). Sequences address a target's weight by its name.
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiTask.h"

NiSmartPointer(NiGeomMorpherController);

class NiGeomMorpherController : public NiInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiGeomMorpherController);

public:
    enum
    {
        UPDATE_NORMALS = 0x0001
    };

    class InterpItem
    {
    public:
        NiInterpolatorPtr m_spInterpolator;
        float m_fWeight = 0.0f;
    };

    NiGeomMorpherController();
    explicit NiGeomMorpherController(NiMorphData* pkData);
    ~NiGeomMorpherController() override;

    void ProcessClone(NiCloningProcess& kCloning) override;

    // Time controller.
    void Update(float fTime) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool IsVertexController() const override { return true; }
    void OnPreDisplay() override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;

    // Interpolator slots, one per morph target.
    unsigned short GetInterpolatorCount() const override;
    const char* GetInterpolatorID(unsigned short usIndex = 0) override;
    unsigned short GetInterpolatorIndex(const char* pcID) const override;
    NiInterpolator* GetInterpolator(unsigned short usIndex = 0) const override;
    void SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex = 0) override;
    void ResetTimeExtrema() override;
    NiDeclareInterpolatorUse;
    void GuaranteeTimeRange(float fStartTime, float fEndTime) override;

    virtual NiPoint3* GetTargetVertices() const;
    virtual void UpdateBound();

    NiMorphData* GetMorphData() const { return m_spMorphData; }
    void SetMorphData(NiMorphData* pkData, bool bUpdateBound = true);
    float GetWeight(unsigned int uiIndex) const;
    void SetWeight(unsigned int uiIndex, float fWeight);
    uint16_t GetMorpherFlags() const { return m_usMorpherFlags; }
    void SetMorpherFlags(uint16_t usFlags) { m_usMorpherFlags = usFlags; }
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool bAlways) { m_bAlwaysUpdate = bAlways; }
    bool GetNeedsUpdate() const { return m_bNeedPreDisplay; }

    // Off at start-up: morphs run on an installed task manager; clones always update.
    static void SetUseTaskManager(bool bUse) { ms_bUseTaskManager = bUse; }
    static bool GetUseTaskManager() { return ms_bUseTaskManager; }
    static void SetAlwaysUpdateClones(bool bAlways) { ms_bAlwaysUpdateClones = bAlways; }
    static bool GetAlwaysUpdateClones() { return ms_bAlwaysUpdateClones; }

protected:
    NiGeometry* GetTargetGeometry() const;
    void ResetSlots();
    // The weighted sum of the targets into the geometry's positions; false when refused.
    bool Morph(float fTime);

    uint16_t m_usMorpherFlags;
    NiMorphDataPtr m_spMorphData;
    InterpItem* m_pkInterpItems;
    unsigned int m_uiNumInterpItems;
    bool m_bNeedPreDisplay;
    bool m_bAlwaysUpdate;

    static bool ms_bUseTaskManager;
    static bool ms_bAlwaysUpdateClones;
};

// The deferred morph of one controller on one geometry, run by the task manager. Tasks come
// from one pool shared by every morpher (blocks of 8, 16, 32... tasks, recycled, never freed
// before the library shuts down).
class NiGeomMorpherUpdateTask : public NiTask
{
    NiDeclareRTTI;

public:
    NiGeomMorpherUpdateTask() = default;
    ~NiGeomMorpherUpdateTask() override;

    bool DoTask() override;
    bool Finish() override;

    void SetTask(NiGeomMorpherController* pkController, NiGeometry* pkTarget);
    NiGeomMorpherController* GetController() const { return m_spController; }

    // The pool: created at library start-up and destroyed at shutdown.
    static void CreatePool();
    static void DestroyPool();
    // A task from the pool (growing it when empty); null when there is no pool.
    static NiGeomMorpherUpdateTask* GetTask();
    static void ReleaseTask(NiGeomMorpherUpdateTask* pkTask);
    // Tasks made so far and tasks free now (for tests).
    static unsigned int GetPoolSize();
    static unsigned int GetFreeCount();

private:
    NiGeomMorpherControllerPtr m_spController;
    NiPointer<NiGeometry> m_spTarget;
};
