#pragma once

#include "engine/main/NiCamera.h"
#include "engine/main/NiScreenPolygon.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiScreenSpaceCamera);

// An orthographic camera of the older screen-space drawing, holding screen polygons and
// screen textures. Only the camera part is streamed.
class NiScreenSpaceCamera : public NiCamera
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenSpaceCamera);

public:
    NiScreenSpaceCamera();
    ~NiScreenSpaceCamera() override;

    void ProcessClone(NiCloningProcess& kCloning) override;

    NiTObjectArray<NiScreenPolygonPtr>& GetScreenPolygons() { return m_kScreenPolygons; }
    NiTObjectArray<NiScreenTexturePtr>& GetScreenTextures() { return m_kScreenTextures; }

protected:
    NiTObjectArray<NiScreenPolygonPtr> m_kScreenPolygons;
    NiTObjectArray<NiScreenTexturePtr> m_kScreenTextures;
};
