#pragma once
// The renderer's cache of what the three programmable stages have bound: 16 shader-resource
// views and the shader object of each stage, all referenced. Setting passes straight to the
// device; the cache only keeps the objects alive and tells what is bound.
#include "platform/d3d10/D3D10.h"

class NiD3D10StageBindings
{
public:
    static constexpr unsigned int SLOT_COUNT = 16;

    explicit NiD3D10StageBindings(ID3D10Device* pkDevice = nullptr);
    ~NiD3D10StageBindings();
    NiD3D10StageBindings(const NiD3D10StageBindings&) = delete;
    NiD3D10StageBindings& operator=(const NiD3D10StageBindings&) = delete;

    // Releases everything cached and takes the device (referenced).
    void SetDevice(ID3D10Device* pkDevice);
    ID3D10Device* GetDevice() const { return m_pkDevice; }

    // A start slot of 16 or more, or a null array, does nothing; the count is cut to what is
    // left of the 16 slots.
    void SetVertexShaderResources(unsigned int uiStart, unsigned int uiCount,
                                  ID3D10ShaderResourceView* const* ppkViews);
    void SetGeometryShaderResources(unsigned int uiStart, unsigned int uiCount,
                                    ID3D10ShaderResourceView* const* ppkViews);
    void SetPixelShaderResources(unsigned int uiStart, unsigned int uiCount, ID3D10ShaderResourceView* const* ppkViews);
    // Unbinds all 16 slots of the stage.
    void ClearVertexShaderResources();
    void ClearGeometryShaderResources();
    void ClearPixelShaderResources();

    void SetVertexShader(ID3D10VertexShader* pkShader);
    void SetGeometryShader(ID3D10GeometryShader* pkShader);
    void SetPixelShader(ID3D10PixelShader* pkShader);
    void ClearVertexShader();
    void ClearGeometryShader();
    void ClearPixelShader();

    ID3D10ShaderResourceView* GetVertexShaderResource(unsigned int uiSlot) const;
    ID3D10ShaderResourceView* GetGeometryShaderResource(unsigned int uiSlot) const;
    ID3D10ShaderResourceView* GetPixelShaderResource(unsigned int uiSlot) const;
    ID3D10VertexShader* GetVertexShader() const { return m_pkVertexShader; }
    ID3D10GeometryShader* GetGeometryShader() const { return m_pkGeometryShader; }
    ID3D10PixelShader* GetPixelShader() const { return m_pkPixelShader; }

private:
    enum Stage
    {
        STAGE_VERTEX,
        STAGE_GEOMETRY,
        STAGE_PIXEL,
        STAGE_COUNT
    };
    void SetResources(Stage eStage, unsigned int uiStart, unsigned int uiCount,
                      ID3D10ShaderResourceView* const* ppkViews);
    void ClearResources(Stage eStage);
    void SendResources(Stage eStage, unsigned int uiStart, unsigned int uiCount,
                       ID3D10ShaderResourceView* const* ppkViews);
    void ReleaseAll();

    ID3D10Device* m_pkDevice = nullptr;
    ID3D10ShaderResourceView* m_aapkViews[STAGE_COUNT][SLOT_COUNT] = {};
    ID3D10VertexShader* m_pkVertexShader = nullptr;
    ID3D10GeometryShader* m_pkGeometryShader = nullptr;
    ID3D10PixelShader* m_pkPixelShader = nullptr;
};
