#pragma once
// The Direct3D 10 side of an NSB constant map: the map of one program stage becomes a Direct3D 10
// constant map from the main entry list and the Direct3D 10 platform list, each entry added as
// the Direct3D 9 side adds it.
#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/shaders/nsb/NSBConstantMap.h"

class NiShaderDesc;

NiSmartPointer(NSBD3D10ConstantMap);

class NSBD3D10ConstantMap : public NSBConstantMap
{
public:
    typedef NSBCM_Entry NSBD3D10CM_Entry;

    explicit NSBD3D10ConstantMap(uint32_t uiProgramType = 0) : NSBConstantMap(uiProgramType) {}

    // False (reported) when the main list already holds an entry of the key, whatever its flags.
    bool AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister, uint32_t uiRegisterCount,
                  const char* pcVariableName, uint32_t uiDataSize, uint32_t uiDataStride, const void* pvData,
                  bool bCopy = true) override;

    // A new Direct3D 10 map of the stage (vertex 0, pixel 1, geometry 2) from an NSB map; null
    // without a Direct3D 10 renderer, for a map of another stage or one without entries. Entries
    // that fail are reported and left out.
    static NiD3D10ShaderConstantMap* GetVertexConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc);
    static NiD3D10ShaderConstantMap* GetGeometryConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc);
    static NiD3D10ShaderConstantMap* GetPixelConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc);

private:
    static NiD3D10ShaderConstantMap* MakeStageMap(const NSBConstantMap* pkMap, uint32_t uiProgramType,
                                                  NiShaderDesc* pkDesc, const char* pcWho);
};
