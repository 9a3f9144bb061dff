#pragma once
// One effect parameter the engine feeds. Made once per effect file from its description, it
// declares what artists may set (an attribute of the file's list, or a shader-factory global)
// and, each time an object is drawn, computes the value for that object and pass: predefined
// transforms, lights, properties and time; a dynamic effect's value; the object's extra data;
// a global; or a texture.
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/shaders/effects/NiD3DXEffectParser.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class NiBound;
class NiDynamicEffectState;
class NiGeometry;
class NiGeometryBufferData;
class NiPropertyState;
class NiSkinInstance;
class NiTexture;
class NiTransform;
struct IDirect3DBaseTexture9;

// The attribute descriptions an effect file's parameters declare, in declaration order.
typedef std::list<NiShaderAttributeDescPtr> NiD3DXEffectAttributeList;

class NiD3DXEffectParameter : public NiMemObject
{
public:
    // Effect files name their textures and includes as game paths below the data folder;
    // anything that could leave it (absolute, drive-prefixed, parent references) is refused.
    static bool IsDataPathAllowed(const std::string& kPath);

    // SetParameter's answers.
    enum : unsigned int
    {
        RESULT_OK = 0,
        RESULT_NOT_FOUND = 16,
        RESULT_NO_PREDEFINED_VALUE = 80,
        RESULT_NO_OBJECT = 96
    };
    // Which map of the texturing property gives a texture: the eight named maps, or a decal or
    // shader map of an index.
    enum : uint32_t
    {
        MAP_BASE = 0x200000,
        MAP_DARK = 0x300000,
        MAP_DETAIL = 0x400000,
        MAP_GLOSS = 0x500000,
        MAP_GLOW = 0x600000,
        MAP_BUMP = 0x700000,
        MAP_NORMAL = 0x800000,
        MAP_PARALLAX = 0x900000,
        MAP_DECAL = 0x1000000,
        MAP_SHADER = 0x2000000
    };
    enum : uint32_t
    {
        TEXTURE_2D = 1,
        TEXTURE_VOLUME = 2,
        TEXTURE_CUBE = 3
    };

    NiD3DXEffectParameter() = default;
    ~NiD3DXEffectParameter();
    NiD3DXEffectParameter(const NiD3DXEffectParameter&) = delete;
    NiD3DXEffectParameter& operator=(const NiD3DXEffectParameter&) = delete;

    // False only for a kind the engine does not feed (or a texture with neither file nor
    // function name).
    bool Initialize(const NiD3DXEffectParser::ParameterDesc& kDesc, NiD3DXEffectAttributeList& kAttributes);

    // Sets the parameter's value for one object and pass on the effect; RESULT_OK or why not.
    unsigned int SetParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                              const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                              const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                              const NiTransform& kWorld, const NiBound& kWorldBound, unsigned int uiPass,
                              bool bPassHasVertexShader);

    // The parameter's handle in a new effect, by name.
    void RelinkHandle(ID3DXBaseEffect* pkEffect);
    // Releases a file texture made on the device.
    void ReleaseTexture();
    // The shared bone-matrix scratch buffer; freed at library shutdown.
    static void ReleaseBoneMatrixBuffer();

    const std::string& GetName() const { return m_kName; }
    D3DXHANDLE GetHandle() const { return m_hParameter; }
    bool IsGlobal() const { return m_bGlobal; }
    uint32_t GetPredefined() const { return m_uiPredefined; }
    uint32_t GetObjectProperty() const { return m_uiObjectProperty; }
    NiD3DXEffectParser::ParameterKind GetKind() const { return m_eKind; }
    uint32_t GetElementCount() const { return m_uiElements; }
    uint32_t GetBoneMatrixCount() const { return m_uiBoneMatrixCount; }
    uint32_t GetTextureMap() const { return m_uiTextureMap; }
    uint32_t GetTextureType() const { return m_uiTextureType; }
    uint32_t GetObjectType() const { return m_uiObjectType; }
    uint32_t GetExtraIndex() const { return m_uiExtraIndex; }
    const std::string& GetFileName() const { return m_kFile; }
    const std::string& GetProceduralTarget() const { return m_kTarget; }
    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool bUsed) { m_bUsed = bUsed; }

private:
    bool InitializeMatrix(const NiD3DXEffectParser::ParameterDesc& kDesc, NiD3DXEffectAttributeList& kAttributes);
    bool InitializeVector(const NiD3DXEffectParser::ParameterDesc& kDesc, NiD3DXEffectAttributeList& kAttributes);
    bool InitializeTexture(const NiD3DXEffectParser::ParameterDesc& kDesc, NiD3DXEffectAttributeList& kAttributes);
    bool InitializeArray(const NiD3DXEffectParser::ParameterDesc& kDesc, NiD3DXEffectAttributeList& kAttributes);
    void RegisterGlobal(unsigned int uiType, unsigned int uiSize, const void* pvValue);

    bool SetPredefinedParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                const NiSkinPartition::Partition* pkPartition, const NiPropertyState* pkState,
                                const NiDynamicEffectState* pkEffects, bool bPassHasVertexShader);
    unsigned int SetObjectParameter(ID3DXEffect* pkEffect, const NiDynamicEffectState* pkEffects,
                                    const NiTransform& kWorld, const NiBound& kWorldBound);
    unsigned int SetValueParameter(ID3DXEffect* pkEffect, NiGeometry* pkGeometry);
    // The texture of the object type or texture-map selector (null when none).
    IDirect3DBaseTexture9* FindObjectTexture(const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects) const;
    // The file texture, made on the device on first use (null for a procedural one or failure).
    IDirect3DBaseTexture9* FileTexture();

    D3DXHANDLE m_hParameter = nullptr;
    std::string m_kName;
    std::vector<D3DXVECTOR4> m_kWidenedRows;
    bool m_bGlobal = false;
    uint32_t m_uiPredefined = 0;
    uint32_t m_uiObjectProperty = 0;
    NiD3DXEffectParser::ParameterKind m_eKind = NiD3DXEffectParser::KIND_NONE;
    uint32_t m_uiTextureType = TEXTURE_2D;
    uint32_t m_uiElements = 0;
    uint32_t m_uiBoneMatrixCount = 0;
    uint32_t m_uiExtraIndex = 0;
    std::string m_kFile;
    std::string m_kTarget;
    uint32_t m_uiTextureMap = 0;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
    uint32_t m_uiColumns = 0, m_uiRows = 0, m_uiDepth = 0;
    uint32_t m_uiObjectType = 0;
    bool m_bUsed = false;
    bool m_bGlobalRegistered = false;
};
