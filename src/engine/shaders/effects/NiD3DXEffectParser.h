#pragma once
// Reads what an effect declares through its description and annotation queries: one
// description per parameter the engine can feed (matrix, vector, float, bool, unsigned
// integer, texture, predefined mapping, object property, float array) and one per technique.
// Annotation names and their text values are compared without regard to case.
#include "platform/d3dx9/D3DXEffect.h"

#include <cstdint>
#include <string>

class NiD3DXEffectParser
{
public:
    enum ParameterKind : uint32_t
    {
        KIND_NONE = 0,
        KIND_MATRIX = 1,
        KIND_VECTOR = 2,
        KIND_FLOAT = 3,
        KIND_BOOL = 4,
        KIND_UNSIGNEDINT = 5,
        KIND_TEXTURE = 6,
        KIND_PREDEFINED = 7,
        KIND_OBJECT = 8,
        KIND_ARRAY = 9
    };
    enum : uint32_t
    {
        MAX_ARRAY_ELEMENTS = 256
    };

    struct ParameterDesc
    {
        ParameterKind m_eKind = KIND_NONE;
        bool m_bGlobal = false;
        std::string m_kName;
        std::string m_kDescription;
        bool m_bHidden = false;
        bool m_bColor = false;
        unsigned int m_uiRows = 0, m_uiColumns = 0, m_uiElements = 0;
        // Matrix, vector, float and array values (1024 floats for arrays) with their limits.
        float m_afValue[1024] = {};
        float m_afMax[1024] = {};
        float m_afMin[1024] = {};
        bool m_bBool = false;
        uint32_t m_uiValue = 0, m_uiMax = 0, m_uiMin = 0;
        // Textures: 1 2D, 2 volume, 3 cube, 0 unrecognised type text.
        uint32_t m_uiTextureType = 1;
        std::string m_kFile, m_kFunction, m_kTarget, m_kTextureMap;
        int m_iWidth = -1, m_iHeight = -1, m_iDepth = -1, m_iTextureMapIndex = -1;
        // Predefined and object mappings.
        std::string m_kSemantic;
        uint32_t m_uiMapping = 0;
        uint32_t m_uiObjectType = 0;
        uint32_t m_uiObjectIndex = 0;
    };

    struct TechniqueDesc
    {
        std::string m_kShaderName;
        std::string m_kTechniqueName;
        std::string m_kDescription;
        uint32_t m_uiImplementation = 0;
        uint32_t m_uiPSVersion = 0;
        uint32_t m_uiVSVersion = 0;
        uint32_t m_uiUserVersion = 0;
        uint32_t m_uiBonesPerPartition = 0;
        uint32_t m_uiNBTMethod = 0;
        uint16_t m_usNBTSourceUV = 0xFFFF;
        bool m_bUsesNiRenderState = false;
        bool m_bUsesNiLightState = false;
        bool m_bSoftwareVPRequired = false;
        bool m_bSoftwareVPFallback = false;
    };

    // False when the parameter is not one the engine feeds.
    static bool GetParameter(ID3DXBaseEffect* pkEffect, unsigned int uiIndex, ParameterDesc& kDesc);
    static bool GetTechnique(ID3DXBaseEffect* pkEffect, unsigned int uiIndex, TechniqueDesc& kDesc);
    // A predefined mapping of a semantic, also written with "i", "it", "trans", "transpose",
    // "inv" or "inverse" around a name of the table.
    static bool GetPredefinedMapping(const char* pcSemantic, unsigned int uiElements, ParameterDesc& kDesc);
    // An object property of a parameter with an "Object" annotation.
    static bool GetObjectMapping(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, const char* pcName,
                                 const char* pcSemantic, ParameterDesc& kDesc);
    // Object type of an "Object" text (0: none) and the property id of a property text (0).
    static uint32_t ObjectTypeFromName(const char* pcText);
    static uint32_t ObjectPropertyFromName(const char* pcText);
    // Each effect file numbers its objects and shader maps from 0.
    static void ResetCounters();

private:
    static uint32_t NextIndex(uint32_t uiObjectType);
    static uint32_t ms_auiCounters[12];
    static uint32_t ms_uiShaderMapCounter;
};
