/*
 * Declares a pass and the parts it owns. Callers fill a pass through getters that create what is
 * missing, or through LoadBinary, and inspect it through Peek methods, which change nothing.
 * SetupNiD3DPass hands the result to the renderer's pass. The static helpers define how optional
 * parts and map lists are stored, so that other users of the format write them the same way.
 */
#pragma once
// One pass of a binary shader implementation as read from its file: program names per
// platform, constant maps, render states, texture stages and texture bindings. At shader build
// time a pass fills one Direct3D 9 pass, converting the states to Direct3D 9 numbers.
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBStateGroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiD3DPass;
class NiD3DTextureStage;
class NiShaderDesc;

// Settings of one texture stage. It owns its two state groups through unique pointers and so
// cannot be copied.
class NSBTextureStage : public NiMemObject
{
public:
    NSBTextureStage();

    // An empty name is reported as null, so callers must test before using it. The pointer is good
    // until the name changes.
    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    // Set to the array position when GetStage creates the stage, but replaced by the stored value
    // on load.
    uint32_t m_uiStage = 0;
    uint32_t m_uiTextureFlags = 0;
    // Held in 16 bits here but written to the stream as 32.
    uint16_t m_usObjTextureFlags = 0;
    bool m_bUseTextureTransform = false;
    // Starts as the identity; the order is that of D3DMATRIX, row by row.
    float m_afTextureTransform[16];
    // The top four bits select the source of the transform: 0x10000002 shifted right by 28 is 1,
    // so UsesGlobalTransform is true.
    uint32_t m_uiTextureTransformFlags = 0;
    // Handed to the renderer's stage together with the transform flags.
    std::string m_kGlobalName;

    // Created on first request.
    NSBStateGroup* GetTextureStageGroup();
    NSBStateGroup* GetSamplerStageGroup();
    // Null until the group has been requested or loaded.
    NSBStateGroup* PeekTextureStageGroup() const { return m_pkStageGroup.get(); }
    NSBStateGroup* PeekSamplerStageGroup() const { return m_pkSamplerGroup.get(); }
    // Whether the transform is taken from a global matrix.
    bool UsesGlobalTransform() const { return (m_uiTextureTransformFlags >> 28) == 1; }

    bool SetupTextureStage(NiD3DTextureStage& kStage) const;
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

private:
    std::string m_kName;
    std::unique_ptr<NSBStateGroup> m_pkStageGroup;
    std::unique_ptr<NSBStateGroup> m_pkSamplerGroup;
};

// A texture binding laid over the stage at the same array position. It replaces the source flags
// except bit 28, and the object texture flags; states and transform remain those of the stage.
class NSBTexture : public NiMemObject
{
public:
    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    uint32_t m_uiStage = 0;
    uint32_t m_uiTextureFlags = 0;
    uint16_t m_usObjTextureFlags = 0;

    bool SetupTextureStage(NiD3DTextureStage& kStage) const;
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

private:
    std::string m_kName;
};

// Program names of one program kind: a file per platform, an entry point and a target.
struct NSBProgramNames
{
    // The values index m_akFile and fix the order in the file. A new platform goes just before
    // PLATFORMS; SaveBinary then writes its name at once, so LoadBinary needs a matching read
    // behind a version test.
    enum
    {
        DX9 = 0,
        XENON,
        PS3,
        D3D10,
        PLATFORMS
    };
    std::string m_akFile[PLATFORMS];
    std::string m_kEntryPoint;
    std::string m_kTarget;

    bool AnyFile() const;
    bool SaveBinary(NiBinaryStream& kStream) const;
    // bPixel must be true for pixel programs, because the oldest format gives them no entry point
    // or target.
    bool LoadBinary(NiBinaryStream& kStream, bool bPixel);
};

// Owns its states, stages and textures outright, while constant maps and user data are held by
// counted references.
class NSBPass : public NiMemObject
{
public:
    NSBPass() = default;
    ~NSBPass();

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }

    // Null when the file has none or predates such data.
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    NSBProgramNames m_kVertexProgram;
    NSBProgramNames m_kGeometryProgram;
    NSBProgramNames m_kPixelProgram;
    // Passed unchanged to the Direct3D 9 pass.
    bool m_bSoftwareVP = false;

    // Created on first request.
    NSBStateGroup* GetRenderStateGroup();
    NSBStateGroup* PeekRenderStateGroup() const { return m_pkRenderStates.get(); }

    // Makes every missing stage (texture) up to the index when bCreate is set.
    NSBTextureStage* GetStage(unsigned int uiIndex, bool bCreate);
    NSBTexture* GetTexture(unsigned int uiIndex, bool bCreate);
    // Null both for an index past the end and for an empty slot.
    const NSBTextureStage* PeekStage(unsigned int uiIndex) const
    {
        return uiIndex < m_kStages.size() ? m_kStages[uiIndex].get() : nullptr;
    }
    const NSBTexture* PeekTexture(unsigned int uiIndex) const
    {
        return uiIndex < m_kTextures.size() ? m_kTextures[uiIndex].get() : nullptr;
    }
    // The bound for loops over indices; GetStageCount leaves out empty slots.
    unsigned int GetStageArraySize() const { return static_cast<unsigned int>(m_kStages.size()); }
    unsigned int GetStageCount() const;
    unsigned int GetTextureArraySize() const { return static_cast<unsigned int>(m_kTextures.size()); }
    unsigned int GetTextureCount() const;

    // The map at the index; at the array's end (or in an empty slot) a new map of the kind.
    NSBConstantMap* GetVertexConstantMap(unsigned int uiIndex) { return MapAt(m_kVertexMaps, uiIndex, 0); }
    // The last argument is the program kind a new map is made with: 0 vertex, 1 pixel, 2 geometry.
    NSBConstantMap* GetGeometryConstantMap(unsigned int uiIndex) { return MapAt(m_kGeometryMaps, uiIndex, 2); }
    NSBConstantMap* GetPixelConstantMap(unsigned int uiIndex) { return MapAt(m_kPixelMaps, uiIndex, 1); }
    NSBConstantMap* PeekVertexConstantMap(unsigned int uiIndex) const { return Peek(m_kVertexMaps, uiIndex); }
    NSBConstantMap* PeekPixelConstantMap(unsigned int uiIndex) const { return Peek(m_kPixelMaps, uiIndex); }
    NSBConstantMap* PeekGeometryConstantMap(unsigned int uiIndex) const { return Peek(m_kGeometryMaps, uiIndex); }
    unsigned int GetVertexConstantMapArraySize() const { return static_cast<unsigned int>(m_kVertexMaps.size()); }
    unsigned int GetGeometryConstantMapArraySize() const { return static_cast<unsigned int>(m_kGeometryMaps.size()); }
    unsigned int GetPixelConstantMapArraySize() const { return static_cast<unsigned int>(m_kPixelMaps.size()); }

    // pkDesc is passed on to the constant maps when they build their Direct3D 9 form. False can
    // leave kPass partly set.
    bool SetupNiD3DPass(NiD3DPass& kPass, NiShaderDesc* pkDesc) const;
    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

    // Shared with implementations: the maps of one program kind.
    static NSBConstantMap* MapAt(std::vector<NSBConstantMapPtr>& kMaps, unsigned int uiIndex, uint32_t uiType);
    // Never creates; the list keeps its reference to the returned map.
    static NSBConstantMap* Peek(const std::vector<NSBConstantMapPtr>& kMaps, unsigned int uiIndex)
    {
        return uiIndex < kMaps.size() ? kMaps[uiIndex] : nullptr;
    }
    static bool SaveMapList(NiBinaryStream& kStream, const std::vector<NSBConstantMapPtr>& kMaps);
    static bool LoadMapList(NiBinaryStream& kStream, std::vector<NSBConstantMapPtr>& kMaps);
    // Adds a null entry for an absent map, so positions are kept.
    static bool LoadOptionalMap(NiBinaryStream& kStream, std::vector<NSBConstantMapPtr>& kMaps);
    static bool SaveOptionalGroup(NiBinaryStream& kStream, const NSBStateGroup* pkGroup);
    // Leaves pkGroup unchanged when the file has no group.
    static bool LoadOptionalGroup(NiBinaryStream& kStream, std::unique_ptr<NSBStateGroup>& pkGroup);
    static bool SaveOptionalUserData(NiBinaryStream& kStream, const NSBUserDefinedDataSet* pkSet);
    static bool LoadOptionalUserData(NiBinaryStream& kStream, NSBUserDefinedDataSetPtr& spSet);

private:
    std::string m_kName;
    std::unique_ptr<NSBStateGroup> m_pkRenderStates;
    std::vector<NSBConstantMapPtr> m_kVertexMaps;
    std::vector<NSBConstantMapPtr> m_kGeometryMaps;
    std::vector<NSBConstantMapPtr> m_kPixelMaps;
    // Separately allocated, so stage pointers stay valid when the array grows.
    std::vector<std::unique_ptr<NSBTextureStage>> m_kStages;
    std::vector<std::unique_ptr<NSBTexture>> m_kTextures;
};
