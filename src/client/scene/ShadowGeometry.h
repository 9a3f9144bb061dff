#pragma once
// A model's real-time shadow: each update the model (the caster) is drawn from the light's
// direction into a square render-target texture, white where nothing is, and the triangles of
// the receivers (world-space meshes handed over by the owner) are copied into a small mesh whose
// texture coordinates project that texture onto them. The mesh is drawn in the decal list; its
// states leave the colour buffer alone and raise the stencil of each covered pixel once.
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVisibleArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCamera;

class ShadowGeometry
{
public:
    // The texture is at most this wide; the triangle budget when none is given.
    static constexpr int32_t MAX_TEXTURE_SIZE = 1024;
    static constexpr int32_t DEFAULT_MAX_TRIANGLES = 60;
    // Every copied triangle has three vertices of its own, named by 16-bit indices.
    static constexpr int32_t MAX_TRIANGLES = 65535 / 3;
    // Copied receiver triangles are raised this far above their receiver.
    static constexpr float RECEIVER_LIFT = 0.04f;

    // The texture (size at most 1024) and the mesh of the budget; null when the render texture
    // cannot be made (no renderer, or the renderer refuses it).
    static ShadowGeometry* Create(int32_t textureSize, int32_t maxTriangles);

    explicit ShadowGeometry(int32_t maxTriangles);
    ~ShadowGeometry();
    ShadowGeometry(const ShadowGeometry&) = delete;
    ShadowGeometry& operator=(const ShadowGeometry&) = delete;

    // Makes root the caster and collects its geometry (a node with "bDrawShadow" extra data is
    // skipped with everything below it).
    void SetCaster(NiAVObject* root);
    // Disabled: nothing is drawn. Otherwise the camera follows the caster, the texture is drawn
    // again when render is set, and the mesh is rebuilt from the receivers.
    void Update(float time, CCamera* camera, bool enabled, bool render);
    // The shadow of a model standing at `position` as the game camera sees it: shown within 600
    // units of the camera; updated every frame, or while throttled every (distance / 60 + 2)
    // frames, counted in `frame`.
    void UpdateFromGameCamera(const NiPoint3& position, uint32_t& frame, bool throttled);

    // The receivers: the terrain receiver's triangles are filtered, the model receiver's taken
    // as they are. textureOffset is added to the terrain receiver's texture coordinates.
    NiNodePtr m_spTerrainReceiver;
    NiNodePtr m_spModelReceiver;
    float m_textureOffset = 0.0f;

    NiTriShape* GetShadowShape() const { return m_spShadowShape; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    int32_t GetMaxTriangles() const { return m_maxTriangles; }
    int32_t GetMaxVertices() const { return m_maxVertices; }
    const NiPoint3& GetLightDirection() const { return m_lightDirection; }
    const NiPoint3& GetCasterCenter() const { return m_casterCenter; }
    float GetUVScale() const { return m_uvScale; }
    const std::vector<NiGeometryPtr>& GetRigidCasters() const { return m_rigidCasters; }
    const std::vector<NiGeometryPtr>& GetSkinnedCasters() const { return m_skinnedCasters; }
    NiMaterial* GetShadowMaterial() const { return m_spShadowMaterial; }
    NiMaterial* GetShadowSkinnedMaterial() const { return m_spShadowSkinnedMaterial; }
    NiMaterial* GetShadowDefaultMaterial() const { return m_spShadowDefaultMaterial; }
    // Copies a receiver triangle (corners in world space) into the mesh; dropped when the budget
    // is full.
    void AddTriangle(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c, bool terrain);
    // Copies a terrain triangle unless it lies outside a side plane of the camera, faces away
    // from the light or has the camera behind it.
    void AddTerrainTriangle(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c);
    void PlaceCamera(float time);

private:
    void CollectCasters(NiAVObject* object);
    void RenderCasters();
    void BuildReceivers();
    void AddReceiver(NiNode* node, bool filtered);
    void AddReceiverShape(NiTriShape* shape, bool filtered);
    float TextureWidth() const;

    std::vector<NiGeometryPtr> m_rigidCasters;
    std::vector<NiGeometryPtr> m_skinnedCasters;
    std::vector<NiShaderDeclarationPtr> m_savedShaderDecls;
    NiAVObjectPtr m_spCaster;
    NiCameraPtr m_spCamera;
    NiRenderedTexturePtr m_spTexture;
    NiRenderTargetGroupPtr m_spRenderTargetGroup;
    NiTriShapePtr m_spShadowShape;
    NiPropertyStatePtr m_spCasterPropertyState;
    NiPoint3 m_lightDirection;
    NiPoint3 m_casterCenter = NiPoint3(0.0f, 0.0f, 10.0f);
    float m_uvScale = 0.0f;
    int32_t m_maxTriangles = DEFAULT_MAX_TRIANGLES;
    int32_t m_maxVertices = 3 * DEFAULT_MAX_TRIANGLES;
    NiVisibleArray m_visible;
    NiCullingProcess m_cullingProcess;
    float m_cameraDistance = 10000.0f;
    NiMaterialPtr m_spShadowMaterial;
    NiMaterialPtr m_spShadowSkinnedMaterial;
    NiMaterialPtr m_spShadowDefaultMaterial;
};
