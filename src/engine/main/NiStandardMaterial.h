#pragma once
// The renderer's default material: the fragment material over the standard node library.
#include "engine/main/NiFragmentMaterial.h"
#include "engine/main/NiMaterialConfigurator.h"
#include "engine/main/NiStandardMaterialNodeLibrary.h"

NiSmartPointer(NiStandardMaterial);

class NiStandardMaterial : public NiFragmentMaterial
{
    NiDeclareRTTI;

public:
    enum
    {
        VERTEX_VERSION = 17,
        GEOMETRY_VERSION = 0,
        PIXEL_VERSION = 27
    };

    NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    ~NiStandardMaterial() override;

    void AddDefaultFallbacks() override;

    // The generated shader of the geometry's descriptor; when none can be built (a program
    // that does not compile and no fallback that helps) the renderer's fixed-function
    // material draws it instead, so nothing goes undrawn.
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    // The answer reads the property flags, texturing maps, effects, skin and vertex inputs the
    // descriptor is made of; no key while a shadow manager is active (the descriptor then
    // reads the lights' shadow generators too) or while the fixed-function material draws.
    bool GetShaderInputKey(const NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                           const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                           NiShaderInputKey& kKey) override;
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    // While set (the default), every geometry draws with the fixed-function material's
    // shader and no program is generated; cleared, the material draws with its programs.
    static void SetFixedFunctionOnly(bool bOn);
    static bool GetFixedFunctionOnly();
    // Whether the material generates its own programs: it has both program caches and the
    // fixed-function switch is off. Otherwise the fixed-function material draws for it.
    bool DrawsItself() const;

    // The descriptor of the geometry's vertex data, properties and effects; false, writing
    // nothing, without a property state.
    bool GenerateDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                            const NiDynamicEffectState* pkEffects, NiMaterialDescriptor& kDesc) override;
    // Those of GetStandardVertexInputs; while only the fixed-function material draws, none of
    // its own (the geometry's are read).
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    // The inputs the geometry supplies in declaration order, ended by the end entry.
    bool GetStandardVertexInputs(NiGeometry* pkGeometry, NiShaderDeclaration::VertexInputEntry* pkInputs) const;
    // One pass of the descriptor's vertex and pixel programs; RC_INVALID_DESCRIPTOR for a
    // descriptor of another kind.
    ReturnCode GenerateShaderDescArray(const NiMaterialDescriptor& kDesc, RenderPassDescriptor* pkPasses,
                                       unsigned int uiMaxPasses, unsigned int& uiPassCount) override;
    ReturnCode CheckProgramSet(NiGPUProgram* pkVertex, NiGPUProgram*, NiGPUProgram* pkPixel) override;
    NiShader* CreateShader(const NiMaterialDescriptor& kDesc) override;
    // Gives the new shader the vertex declaration of the descriptor's inputs.
    bool InitializeShader(NiShader* pkShader, const NiMaterialDescriptor& kDesc, RenderPassDescriptor* pkPasses,
                          unsigned int uiPassCount) override;

    // The map slot of a map kind (0 parallax ... 12 the last shader map, 13-15 the decals) in
    // a pixel descriptor: the present maps up to that kind, less one; -1 when none or for other
    // kinds.
    static int GetMapSlotForKind(const NiMaterialDescriptor& kPixel, unsigned int uiKind);
    static bool IsMapKindPresent(const NiMaterialDescriptor& kPixel, unsigned int uiKind);
    // Map slots to vertex outputs: untransformed slots share one output per set (numbered by
    // set), each transformed slot gets its own after them.
    static bool AssignTextureCoordinates(const unsigned int* auiUVSets, const bool* abTransforms, unsigned int uiCount,
                                         NiMaterialDescriptor& kVertex, NiMaterialDescriptor& kPixel);

    // The fallbacks, in the order AddDefaultFallbacks installs them.
    static bool SplitPerPixelLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC, unsigned int uiFailedPass,
                                    RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                    unsigned int& uiData);
    static bool DropShadowMaps(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC, unsigned int uiFailedPass,
                               RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses, unsigned int& uiPassCount,
                               unsigned int& uiData);
    static bool DropShadowMapsThenSplitPerPixelLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                      unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                                      unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                                      unsigned int& uiData);
    static bool SplitPerVertexLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC, unsigned int uiFailedPass,
                                     RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses,
                                     unsigned int& uiPassCount, unsigned int& uiData);
    // Under per-vertex lighting the added pass lights nothing again: it adds the environment,
    // bump, gloss and glow terms alone.
    static bool MoveEnvironmentAndGlowToPass(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                             unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                             unsigned int uiMaxPasses, unsigned int& uiPassCount, unsigned int& uiData);
    static bool DropShadowMapsThenMoveEnvironmentAndGlowToPass(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                               unsigned int uiFailedPass,
                                                               RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses,
                                                               unsigned int& uiPassCount, unsigned int& uiData);
    static bool DropParallaxMap(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC, unsigned int uiFailedPass,
                                RenderPassDescriptor* pkPasses, unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                unsigned int& uiData);
    static bool DropParallaxMapThenSplitPerPixelLights(const NiMaterialDescriptor& kDesc, ReturnCode eFailedRC,
                                                       unsigned int uiFailedPass, RenderPassDescriptor* pkPasses,
                                                       unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                                       unsigned int& uiData);
    static bool DropShadowMapsAndParallaxMapThenSplitPerPixelLights(const NiMaterialDescriptor& kDesc,
                                                                    ReturnCode eFailedRC, unsigned int uiFailedPass,
                                                                    RenderPassDescriptor* pkPasses,
                                                                    unsigned int uiMaxPasses, unsigned int& uiPassCount,
                                                                    unsigned int& uiData);

    // The predefined constant mapping holding the texture transform of a texture-map number
    // (0 to 15) and its instance; false for other numbers.
    static bool GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping, unsigned int& uiInstance);

    // The five nodes every shade-tree step of one program works on.
    struct ShadeTreeContext
    {
        NiMaterialConfiguratorPtr m_spConfigurator;
        NiMaterialNodePtr m_spStatics;
        NiMaterialNodePtr m_spUniforms;
        NiMaterialNodePtr m_spInputs;
        NiMaterialNodePtr m_spOutputs;
    };
    typedef NiMaterialResource* Res;

    // Programs of the descriptors: cached, else built from the shade tree; a failure is
    // recorded in the stage's cache.
    NiGPUProgram* GetVertexProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms) override;
    NiGPUProgram* GetGeometryProgram(const NiMaterialDescriptor&, ResourceList&) override { return nullptr; }
    NiGPUProgram* GetPixelProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms) override;
    // Texture-transform uniforms bind to the transform of the first map reading their output.
    bool SetupUniform(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                      const NiMaterialDescriptor& kVertexDesc, const NiMaterialDescriptor& kGeometryDesc,
                      const NiMaterialDescriptor& kPixelDesc, const ObjectOffsetList& kOffsets, unsigned int uiPass,
                      unsigned int uiProgramType) override;
    // "g_" and the mapping's name, followed by the suffix unless it is 0.
    NiMaterialResource* AddPredefinedUniform(NiMaterialNode* pkNode, unsigned int uiMapping,
                                             unsigned int uiMappingCount, unsigned int uiCount,
                                             unsigned int uiExtraData) override;

    // The whole trees below the context's four nodes; false when a step fails.
    virtual bool BuildVertexTree(ShadeTreeContext& kContext, const NiMaterialDescriptor& kVertex, Res pkPosProjected);
    virtual bool BuildPixelTree(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel, Res pkColor0);

    // Vertex shade tree.
    virtual bool HandleVertexWorldSpace(ShadeTreeContext& kContext, Res pkPosProjected,
                                        const NiMaterialDescriptor& kVertex, bool bNeedsViewVector, bool bThroughView,
                                        Res& pkWorldPos, Res& pkViewPos, Res& pkWorldNormal, Res& pkWorldView);
    virtual bool HandlePositionTransform(ShadeTreeContext& kContext, unsigned int uiTransform, Res& pkWorldPos,
                                         Res& pkWorldMatrix);
    virtual bool HandleNormalTransform(ShadeTreeContext& kContext, unsigned int uiNormal, Res pkWorldMatrix,
                                       Res& pkNormal, Res& pkBinormal, Res& pkTangent);
    virtual bool HandlePostWorldTransform(ShadeTreeContext&, const NiMaterialDescriptor&, Res&, Res&) { return true; }
    virtual bool HandleViewProjection(ShadeTreeContext& kContext, bool bThroughView, Res pkWorldPos, Res& pkProjected,
                                      Res& pkViewPos);
    virtual bool HandleViewVector(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal, Res pkBinormal,
                                  Res pkTangent, bool bTangentSpace, Res& pkWorldView, Res& pkTangentView);
    virtual bool HandleReflectionVector(ShadeTreeContext& kContext, Res pkNormal, bool bNormalize, Res pkWorldView,
                                        Res& pkReflection);
    virtual bool HandleVertexFog(ShadeTreeContext& kContext, Res pkViewPos, unsigned int uiFogType);
    // The map coordinates of the outputs; false when they would pass the list.
    virtual bool HandleVertexUVSets(ShadeTreeContext& kContext, const NiMaterialDescriptor& kVertex, Res* apkList,
                                    unsigned int uiMax, unsigned int& uiCount);
    virtual bool HandleTextureTransform(ShadeTreeContext& kContext, Res pkCoordinate, const NiFixedString& kName,
                                        unsigned int uiIndex, bool bTransform, Res& pkResult);
    virtual bool HandleTextureEffectCoordinates(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal,
                                                Res pkReflection, unsigned int uiEnvType, unsigned int uiLights,
                                                unsigned int uiLightTypes, unsigned int uiShadows,
                                                unsigned int uiShadowTypes, Res* apkList, unsigned int uiMax,
                                                unsigned int& uiCount);
    virtual bool HandleTexGen(ShadeTreeContext& kContext, Res pkWorldPos, Res pkNormal, Res pkReflection,
                              unsigned int uiObjectType, unsigned int uiGeneration, unsigned int uiIndex,
                              Res& pkCoordinate);

    // Lighting.
    virtual bool HandleMaterialColors(ShadeTreeContext& kContext, bool bSpecular, unsigned int uiSource,
                                      unsigned int uiLightingMode, Res& pkDiffuse, Res& pkSpecular,
                                      Res& pkSpecularPower, Res& pkAmbient, Res& pkEmissive, Res& pkOpacity);
    virtual bool HandleLights(ShadeTreeContext& kContext, bool bSpecular, unsigned int uiPoints, unsigned int uiDirs,
                              unsigned int uiSpots, unsigned int uiShadowMask, unsigned int uiShadowTechnique,
                              Res pkWorldPos, Res pkWorldNormal, Res pkWorldView, Res pkSpecularPower,
                              Res& pkAmbientAccum, Res& pkDiffuseAccum, Res& pkSpecularAccum);
    // The shadow of light uiLight (kind, index among the shadowed lights of its kind) by the
    // fragment of the shadow manager's technique; false without manager, technique or fragment.
    virtual bool HandleShadowMap(ShadeTreeContext& kContext, unsigned int uiLight, unsigned int uiKind,
                                 unsigned int uiIndex, Res pkWorldPos, Res pkWorldNormal,
                                 unsigned int uiShadowTechnique, Res& pkShadow);
    virtual bool HandleLight(ShadeTreeContext& kContext, unsigned int uiLight, unsigned int uiKind,
                             unsigned int uiIndex, Res pkWorldPos, Res pkWorldNormal, Res pkWorldView,
                             Res pkSpecularPower, Res& pkAmbientAccum, Res& pkDiffuseAccum, Res& pkSpecularAccum,
                             bool bSpecular, Res pkShadow);
    virtual bool HandleShadingCoefficients(ShadeTreeContext& kContext, Res pkEmissive, Res pkDiffuse, Res pkAmbient,
                                           Res pkSpecular, Res pkSpecularAccum, Res pkDiffuseAccum, Res pkAmbientAccum,
                                           Res& pkDiffuseOut, Res& pkSpecularOut);
    // Below ps_3_0 on DX9 the device fogs: the colour passes unchanged.
    virtual bool HandleApplyFog(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel, Res& pkColor);
    virtual bool HandleAlphaTest(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel, Res pkOpacity);

    // Pixel shade tree.
    virtual bool HandlePreLightTextureApplication(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel,
                                                  Res* apkList, unsigned int uiUVCount, unsigned int uiEffectBase,
                                                  Res pkWorldPos, Res& pkWorldNormal, Res pkBinormal, Res pkTangent,
                                                  Res pkTangentView, Res& pkTexColor, Res& pkOpacity, Res& pkGloss);
    virtual bool HandlePostLightTextureApplication(ShadeTreeContext& kContext, const NiMaterialDescriptor& kPixel,
                                                   Res* apkList, unsigned int uiUVCount, Res pkWorldNormal,
                                                   Res pkWorldView, Res pkGloss, Res& pkDiffuseColor,
                                                   Res& pkSpecularColor);
    // The maps of the texturing property, one sample each: the handlers are override points of
    // materials that treat a map their own way.
    virtual bool HandleParallaxMap(ShadeTreeContext& kContext, Res pkCoordinate, Res pkTangentView,
                                   Res& pkNewCoordinate);
    virtual bool HandleBaseMap(ShadeTreeContext& kContext, Res pkCoordinate, bool bAlphaOnly, Res& pkTexColor,
                               Res& pkOpacity);
    virtual bool HandleNormalMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiNormalMapType,
                                 Res& pkWorldNormal, Res pkBinormal, Res pkTangent);
    virtual bool HandleDarkMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkTexColor);
    virtual bool HandleDetailMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkTexColor);
    virtual bool HandleBumpMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkBumpOffset);
    virtual bool HandleGlossMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkGloss);
    virtual bool HandleGlowMap(ShadeTreeContext& kContext, Res pkCoordinate, Res& pkDiffuseColor);
    virtual bool HandleDecalMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex, Res& pkTexColor);
    virtual bool HandleEnvironmentMap(ShadeTreeContext& kContext, unsigned int uiType, Res pkCoordinate,
                                      Res& pkSpecularColor, Res pkBumpOffset, Res pkGloss);
    virtual bool HandleProjectedLightMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex,
                                         bool bPerspective, bool bClipped, Res pkWorldPos, Res& pkTexColor);
    virtual bool HandleProjectedShadowMap(ShadeTreeContext& kContext, Res pkCoordinate, unsigned int uiIndex,
                                          bool bPerspective, bool bClipped, Res pkWorldPos, Res& pkTexColor);
    virtual bool HandleCustomMaps(ShadeTreeContext&) { return true; }
    virtual bool HandleMapSample(ShadeTreeContext& kContext, unsigned int uiKind, unsigned int uiOperation,
                                 unsigned int uiSampleType, Res pkCoordinate, Res pkExisting, Res pkScale, Res& pkColor,
                                 Res& pkOpacity);
    virtual bool InsertTextureSample(ShadeTreeContext& kContext, const char* pcSampler, unsigned int uiIndex,
                                     unsigned int uiOperation, unsigned int uiSampleType, Res pkCoordinate,
                                     Res pkExisting, Res pkScale, Res& pkColor, Res& pkOpacity);

    // Building steps.
    virtual bool InsertNormalize(ShadeTreeContext& kContext, Res& pkValue);
    virtual bool InsertAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res& pkResult);
    virtual bool InsertMultiply(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res& pkResult);
    virtual bool InsertMultiplyAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkV3, Res& pkResult);
    virtual bool InsertLerp(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkAmount, Res& pkResult);
    virtual bool InsertScale(ShadeTreeContext& kContext, Res pkV1, Res pkScale, Res& pkResult);
    virtual bool InsertSaturate(ShadeTreeContext& kContext, Res pkV1, Res& pkResult);
    virtual bool InsertMultiplyScalarSatAdd(ShadeTreeContext& kContext, Res pkV1, Res pkV2, Res pkScalar,
                                            Res& pkResult);
    virtual bool InsertSplitColorAndOpacity(ShadeTreeContext& kContext, Res pkValue, Res& pkColor, Res& pkOpacity);
    virtual bool InsertSplitRGBA(ShadeTreeContext& kContext, Res pkValue, Res& pkRed, Res& pkGreen, Res& pkBlue,
                                 Res& pkAlpha);
    virtual bool InsertTypeConversion(ShadeTreeContext& kContext, Res pkSource, Res pkDestination);

    // The sampler name and index of a map kind (0-15, and 23-46 the shadow maps); false for
    // other kinds.
    static bool GetMapSamplerName(unsigned int uiKind, const char*& pcName, unsigned int& uiIndex);
    // The most coordinates a program's list holds; more fail the program.
    enum
    {
        MAX_COORDINATES = 12
    };

protected:
    // A fragment of the libraries added to the configurator; null when none has the name.
    NiMaterialNode* AddFragmentNode(ShadeTreeContext& kContext, const char* pcName);
    // Binds the source to the node's input of that variable; a null source binds nothing and
    // fails.
    bool Bind(ShadeTreeContext& kContext, Res pkSource, NiMaterialNode* pkNode, const char* pcVariable);
    static Res Output(NiMaterialNode* pkNode, const char* pcVariable);
    Res Static(ShadeTreeContext& kContext, const char* pcType, const char* pcValue);
    // One typed member of an arithmetic family ("Add" and "float3" give "AddFloat3"); null when
    // the type has no member.
    NiMaterialNode* AddTypedFragment(ShadeTreeContext& kContext, const char* pcStem, const NiFixedString& kType);
    bool InsertBinary(ShadeTreeContext& kContext, const char* pcStem, Res pkV1, Res pkV2, Res& pkResult);
    // A value of a program's input node (a vertex input or an interpolated vertex output).
    Res AddInput(ShadeTreeContext& kContext, const char* pcType, const char* pcSemantic, const char* pcLabel,
                 const char* pcVariable);
    // Binds a value to a vertex output of its own type (and for world values, an output of the
    // consumer as well).
    bool AddVertexOutput(ShadeTreeContext& kContext, Res pkValue, const char* pcVariable, const char* pcSemantic,
                         bool bAlsoOutput);
    bool IsPixelContext(const ShadeTreeContext& kContext) const;

    // The renderer's fixed-function material this material draws with until it generates
    // programs of its own; null when there is none.
    NiMaterial* FixedFunctionMaterial() const;

    NiFixedString m_kDescriptorIdentifier;
};
