#pragma once

#include "engine/main/NiNode.h"

class NiCamera;

NiSmartPointer(NiBillboardNode);

// A group node that turns toward the camera each time it is culled. Only the
// world rotation is turned; the local transform is never changed. After each
// turn the children are updated again so that they follow.
class NiBillboardNode : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBillboardNode);

public:
    enum FaceMode
    {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4
    };
    enum
    {
        FACE_MODE_MASK = 0x0007,
        UPDATECONTROLLERS_MASK = 0x0008,
        DEFAULT_FLAGS = ROTATE_ABOUT_UP | UPDATECONTROLLERS_MASK
    };

    NiBillboardNode();
    ~NiBillboardNode() override;

    FaceMode GetMode() const { return static_cast<FaceMode>(m_usBillboardFlags & FACE_MODE_MASK); }
    void SetMode(FaceMode eMode)
    {
        m_usBillboardFlags = static_cast<uint16_t>((m_usBillboardFlags & ~FACE_MODE_MASK) |
                                                   (static_cast<uint16_t>(eMode) & FACE_MODE_MASK));
    }
    bool GetUpdateControllers() const { return (m_usBillboardFlags & UPDATECONTROLLERS_MASK) != 0; }
    void SetUpdateControllers(bool bUpdate)
    {
        m_usBillboardFlags = static_cast<uint16_t>(bUpdate ? (m_usBillboardFlags | UPDATECONTROLLERS_MASK)
                                                           : (m_usBillboardFlags & ~UPDATECONTROLLERS_MASK));
    }
    uint16_t GetBillboardFlags() const { return m_usBillboardFlags; }
    float GetSavedTime() const { return m_fSavedTime; }

    void RotateToCamera(const NiCamera* pkCamera);
    // The camera frame turned so that its reversed view direction points from
    // kPosition to the camera; false when the camera is too close.
    static bool FaceCenterFrame(const NiCamera* pkCamera, const NiPoint3& kPosition, NiPoint3& kA, NiPoint3& kB,
                                NiPoint3& kC);

    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;

protected:
    uint16_t m_usBillboardFlags;
    float m_fSavedTime;

private:
    // The world rotation turned toward the camera, from the world transform as the parent places
    // the node.
    NiMatrix3 TurnedRotation(const NiCamera* pkCamera) const;
};
