#pragma once
// Switches a skinned model between levels of detail of its skeleton: at a coarser level fewer
// bones are updated and other skinned geometry, with its own skin instance, is shown.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTSet.h"
#include "engine/main/NiTimeController.h"

class NiGeometry;
class NiNode;

NiSmartPointer(NiBoneLODController);

class NiBoneLODController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBoneLODController);

public:
    class SkinInfo : public NiMemObject
    {
    public:
        SkinInfo(NiGeometry* pkGeometry, NiSkinInstance* pkSkin) : m_pkGeometry(pkGeometry), m_spSkinInstance(pkSkin) {}
        NiGeometry* m_pkGeometry; // not counted: it belongs to the scene
        NiSkinInstancePtr m_spSkinInstance;
    };

    typedef NiTPrimitiveSet<NiNode*> NodeSet;
    typedef NiTPrimitiveSet<SkinInfo*> SkinInfoSet;
    typedef NiTPrimitiveSet<NiGeometry*> GeometrySet;

    NiBoneLODController();
    ~NiBoneLODController() override;

    // False, changing nothing, when there are no levels, the level is current, or it is
    // neither -1 nor one of the levels.
    bool SetBoneLOD(int iLOD);
    int GetBoneLOD() const { return m_iLOD; }
    unsigned int GetNumberOfBoneLODs() const { return m_uiNumLODs; }

    // Building: the bones first updated at a level, what is shown at a level, and every
    // skinned geometry the levels switch. Groups grow to the level asked for.
    void SetNumberOfBoneLODs(unsigned int uiNumLODs) { m_uiNumLODs = uiNumLODs; }
    void AddBone(unsigned int uiLOD, NiNode* pkBone);
    void AddSkin(unsigned int uiLOD, NiGeometry* pkGeometry, NiSkinInstance* pkSkin);
    void AddShape(NiGeometry* pkGeometry);

    const NodeSet* GetBoneGroup(unsigned int uiLOD) const;
    const SkinInfoSet* GetSkinGroup(unsigned int uiLOD) const;
    const GeometrySet& GetShapes() const { return m_kShapeGroup; }

    // The level forced on every controller at its next update; -1 forces none.
    static void SetGlobalLOD(int iLOD) { ms_iGlobalLOD = iLOD; }
    static int GetGlobalLOD() { return ms_iGlobalLOD; }

    void Update(float fTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;
    // A bone, shape or skin's bone outside the scene of the object the controller is on (a plain
    // pointer to an object the stream or another of its scenes alone keeps) makes the file corrupt.
    void PostLinkObject(NiStream& kStream) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

protected:
    void ClearGroups();
    // Whether every bone and shape, and the bones of the skins, stand in the scene of the owner as
    // the stream places them (in any of its scenes without an owner).
    bool NamesOnlyObjectsOf(const NiStream& kStream, const NiAVObject* pkOwner) const;
    NodeSet* BoneGroupAt(unsigned int uiLOD);
    SkinInfoSet* SkinGroupAt(unsigned int uiLOD);

    int m_iLOD;
    unsigned int m_uiNumLODs;
    NiTPrimitiveArray<NodeSet*> m_kBoneArray;
    NiTPrimitiveArray<SkinInfoSet*> m_kSkinArray;
    GeometrySet m_kShapeGroup;

    static int ms_iGlobalLOD;
};
