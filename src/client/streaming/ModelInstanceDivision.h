#pragma once
// One placed background model of a section-map division: a building, rock, tree, grass tuft,
// water surface or effect mesh. The division makes one per model-instance record on its loader
// thread; the instance loads the model through the model cache, hangs it below its own root node,
// places it, lights it from the division's lights (or gives it its baked vertex colours), tags
// its geometry for the renderer ("ls", "mtrlName", "twoQuad", "portal") and hands its pick models
// to the division. The division files the root into a scene layer and, on the main thread, asks
// the instance to set its shaders. The instance dies with its division.
#include "client/streaming/ModelInstanceInfo.h"
#include "client/streaming/ModelRootNode.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <string>

class CSectionMapDivision;
class NiGeometry;
struct CTwoQuad;

// The packed 0x00BBGGRR colour of the map tools.
NiColor ColorFromPackedRGB(uint32_t value);

class CModelInstanceDivision
{
public:
    // The "ls" codes of the lights a geometry is drawn with.
    enum
    {
        LS_VOLUME_LIGHT = -1,
        LS_LIGHTMAP_SHADOW = 0,
        LS_GLOBAL_0 = 1,
        LS_GLOBAL_3 = 2,
        LS_GLOBAL_1 = 3,
        LS_INDOOR = 4,
        LS_WATER = 5,
        LS_EFFECT = 6
    };
    // The "ls" record: the owner division's id, the signed 16-bit code, two bytes of zero.
    static constexpr unsigned int LIGHT_STATE_SIZE = 8;
    // The bound radius that stands for a record's 0.
    static constexpr float DEFAULT_BOUND_RADIUS = 3.0f;

    explicit CModelInstanceDivision(CSectionMapDivision* owner);
    ~CModelInstanceDivision();
    CModelInstanceDivision(const CModelInstanceDivision&) = delete;
    CModelInstanceDivision& operator=(const CModelInstanceDivision&) = delete;

    // Loader thread: builds the instance from the record (the model path is the full one the
    // division made of resName and relativeDir) at the division-local and world positions and
    // hands the pick models over. Always false: the division counts instances, not successes.
    // A model the cache cannot supply at all is reported ("spNode") and the instance stays
    // without a model.
    bool Load(const std::string& modelFileName, const NiPoint3& localPos, const NiPoint3& worldPos,
              const SModelInstanceInfo& record, int32_t modelIndex);
    // Hands the wire bounding-volume model and the polygon-pick clone to the division.
    void AttachModelToSceneByTrigger();
    // Main thread, once, after the division's load: the shaders named by "mtrlName".
    void ApplyShaders();

    // The root node (null, reported, when the model could not be built).
    CModelRootNode* GetModel() const;
    NiBound GetModelWorldBound() const;
    bool HasModel() const { return m_spModel != nullptr; }
    int32_t GetCullingType() const { return m_cullingType; }
    bool IsDisablePortalCulling() const { return m_bDisablePortalCulling; }
    int32_t GetWaterType() const { return m_water; }
    int32_t GetModelIndex() const { return m_modelIndex; }
    const std::string& GetModelFileName() const { return m_modelFileName; }
    const NiPoint3& GetWorldPos() const { return m_worldPos; }
    const NiPoint3& GetLocalPos() const { return m_localPos; }
    float GetBoundRadius() const { return m_boundRadius; }
    bool IsApplySilhouette() const { return m_bApplySilhouette; }
    NiDirectionalLight* GetOwnDirectionalLight() const { return m_spDirLight; }
    NiAmbientLight* GetOwnAmbientLight() const { return m_spAmbientLight; }

    // The record a geometry carries as "ls" for the division id and code.
    static void MakeLightState(uint32_t divisionId, int32_t code, char out[LIGHT_STATE_SIZE]);
    // The two quads of a bound: a cube of half side max(radius, 1) around its centre.
    static void FillTwoQuad(const NiBound& bound, CTwoQuad& record);

private:
    // The best volume light of one kind found so far for a geometry's parent.
    struct SVolumeLight
    {
        NiLight* light = nullptr;
        float depth = 0.0f;
        float range = 0.0f;
    };

    void BuildModel(NiNode* model);
    void PlaceRoot();
    void BuildWireModel();
    void StartControllers();
    void BuildPolygonPick(NiNode* model, bool portalModel);
    void ApplyLights();
    // The division's map lights within reach of the parent's bound: point lights affect it when
    // lit; the deepest directional and ambient lights are returned.
    int32_t FindVolumeLights(NiNode* parent, const NiBound& bound, bool lit, SVolumeLight& directional,
                             SVolumeLight& ambient);
    // Base blended with the directional volume light (by its depth) into the instance's own
    // light, which then affects the parent.
    void BlendInto(NiNode* parent, NiLight* base, const SVolumeLight& directional);
    // Lights one geometry: the code of its "ls" record and the number of lights applied.
    int32_t LightGeometry(NiGeometry* geometry, NiNode* parent, bool lit, int32_t& applied);
    void TagGeometry(NiGeometry* geometry, int32_t code, int32_t applied, bool lit);
    void AddTwoQuads(NiNode* model);

    CModelRootNodePtr m_spModel;
    NiNodePtr m_spWireABVModel;
    NiNodePtr m_spPolygonPickModel;
    NiDirectionalLightPtr m_spDirLight;
    NiAmbientLightPtr m_spAmbientLight;
    std::string m_modelFileName;
    std::string m_relativeDir;
    std::string m_textureChangeFile;
    NiPoint3 m_worldPos{0.0f, 0.0f, 0.0f};
    NiPoint3 m_localPos{0.0f, 0.0f, 0.0f};
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_scale = 1.0f;
    int32_t m_cullingType = 0;
    int32_t m_inTheLightmapShadow = 0;
    int32_t m_water = 0;
    int32_t m_modelIndex = -1;
    NiPoint3 m_boundOffset{0.0f, 0.0f, 0.0f};
    float m_boundRadius = DEFAULT_BOUND_RADIUS;
    CSectionMapDivision* m_pSectionMap;
    bool m_bPolygonPick = false;
    bool m_bStaticVertexLighting = false;
    bool m_bApplyFog = true;
    bool m_bUpdateController = false;
    bool m_bApplySilhouette = true;
    bool m_bDisablePortalCulling = false;
    bool m_bDisableVertexColor = false;
    bool m_bAlphaAppearance = true;
};
