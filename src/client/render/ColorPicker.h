#pragma once
// Picking by colour identifiers: the candidates under the pointer are drawn, each geometry in a
// colour of its own, into a 16 x 16 target centred on the pointer, and the pixel under the
// pointer is read back and looked up. ObjectPickMaterial draws every candidate with one of the
// pick shaders: the programmable pair from the shader libraries (non-skinned and skinned) or,
// below shader model 2.0, the fixed-function one.
#include "engine/dx9/NiD3DShader.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFrustum.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class ColorPicker;
class NiGeometry;
class NiNode;

NiSmartPointer(ColorPicker);
NiSmartPointer(ObjectPickMaterial);
NiSmartPointer(ObjectPickBinaryShader);
NiSmartPointer(FixedFunctionPickShader);

// The programmable pick shader: a binary shader whose programs come from the archives (or the
// engine's loaders) and which hands each geometry's colour to the "PickColor" constant.
class ObjectPickBinaryShader : public NiBinaryShader
{
    NiDeclareRTTI;

public:
    void SetPicker(ColorPicker* picker) { m_pPicker = picker; }
    ColorPicker* GetPicker() const { return m_pPicker; }

    bool Initialize() override;
    unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld, const NiBound& kWorldBound) override;

    // The archive name of a pass's program file: the name as given when the archives hold it,
    // else the first program directory of the factory that holds directory + base name +
    // extension. False (with a report) when none does.
    static bool ResolveProgramFile(const char* fileName, char* resolved, unsigned int resolvedSize);
    // The shader constant of a colour: each channel / 255 + 1/1023, alpha 1.
    static void PickColorConstant(uint32_t color, float out[4]);

protected:
    // The shader's own program loaders: true when the pass names no program or it was made.
    bool LoadVertexShaderProgram(NiD3DPass& kPass);
    bool LoadPixelShaderProgram(NiD3DPass& kPass);
    // The program file read whole from the archives; false when it cannot be.
    static bool ReadProgramFile(const char* fileName, char* resolved, unsigned int resolvedSize, char*& buffer,
                                unsigned int& size);

    ColorPicker* m_pPicker = nullptr;
};

// The pick shader below shader model 2.0: one untextured pass drawing the texture factor, which
// is set to the geometry's colour.
class FixedFunctionPickShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    explicit FixedFunctionPickShader(ColorPicker* picker);
    ~FixedFunctionPickShader() override;

    void SetPicker(ColorPicker* picker) { m_pPicker = picker; }
    unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld, const NiBound& kWorldBound) override;

protected:
    ColorPicker* m_pPicker;
};

// The material every pick candidate is drawn with, registered as "ObjectPickMaterial".
class ObjectPickMaterial : public NiMaterial
{
public:
    ~ObjectPickMaterial() override;

    // The registered material of that name (given the picker) or a new one for the picker.
    static ObjectPickMaterialPtr Create(ColorPicker* picker);

    // The picker the shaders ask for colours; handed to the shaders made already.
    void SetPicker(ColorPicker* picker);
    ColorPicker* GetPicker() const { return m_pPicker; }
    bool IsProgrammable() const { return m_bProgrammable; }
    bool IsReady() const { return m_bReady; }
    void CreateShaders();

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    void UnloadShaders() override;

protected:
    explicit ObjectPickMaterial(ColorPicker* picker);

    FixedFunctionPickShaderPtr m_spFixedFunctionShader;
    ObjectPickBinaryShaderPtr m_spNonSkinnedShader;
    ObjectPickBinaryShaderPtr m_spSkinnedShader;
    ColorPicker* m_pPicker;
    bool m_bReady = false;
    bool m_bProgrammable = false;
    bool m_bReportedMissing = false; // the missing pick shaders were reported once
};

class ColorPicker : public NiRefObject
{
public:
    enum : unsigned int
    {
        TARGET_WIDTH = 16,
        TARGET_HEIGHT = 16,
        ID_STEP = 2
    };

    ColorPicker(NiRenderer* renderer, unsigned int screenWidth, unsigned int screenHeight);
    ~ColorPicker() override;
    ColorPicker(const ColorPicker&) = delete;
    ColorPicker& operator=(const ColorPicker&) = delete;

    // Narrows the camera to the 16 x 16 pixels around the pointer and starts drawing into the
    // pick target.
    void BeginPick(NiCamera* camera, unsigned int x, unsigned int y);
    // Queues the geometry, or the shown geometry below a node, as candidates.
    void AddObject(NiAVObject* object);
    // Draws the candidates, reads the pixel under the pointer and gives the topmost ancestor of
    // the geometry drawn there (null when none was); the camera gets its frustum back.
    NiNode* Pick();
    // The next colour (id | 0xFF000000), remembered for the geometry.
    uint32_t AssignColor(NiGeometry* geometry);

    // The frustum of the 16 x 16 pixels centred on the pointer (y counted from the top).
    static NiFrustum PickFrustum(const NiFrustum& screen, unsigned int screenWidth, unsigned int screenHeight,
                                 unsigned int x, unsigned int y);
    // The renderer's reset notification (data: the renderer) for all its pickers.
    static bool OnDeviceReset(bool beforeReset, void* data);
    static bool HasPickerOf(const NiRenderer* renderer);

    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    ObjectPickMaterial* GetMaterial() const { return m_spMaterial; }
    unsigned int GetLastId() const { return m_lastId; }
    IDirect3DTexture9* GetD3DTexture() const { return m_pD3DTexture; }

protected:
    // The 32-bit value at pixel (8, 8) of the target; false when it cannot be read.
    bool ReadCenterPixel(uint32_t& value);
    void DrawList(NiTPointerList<NiGeometry*>& list);

    NiRendererPtr m_spRenderer;
    unsigned int m_screenWidth;
    unsigned int m_screenHeight;
    NiCameraPtr m_spCamera;
    float m_pixelWidth = 0.0f;
    float m_pixelHeight = 0.0f;
    NiFrustum m_savedFrustum;
    NiRenderedTexturePtr m_spTexture;
    NiRenderTargetGroupPtr m_spTargetGroup;
    unsigned int m_d3dFormat = 0;
    IDirect3DTexture9* m_pD3DTexture = nullptr;
    IDirect3DTexture9* m_pReadTexture = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
    bool m_bD3D10 = false;
    NiPropertyStatePtr m_spPropertyState;
    ObjectPickMaterialPtr m_spMaterial;
    NiTPointerList<NiGeometry*> m_staticGeometry;
    NiTPointerList<NiGeometry*> m_skinnedGeometry;
    unsigned int m_lastId = 0;
    NiTPointerMap<unsigned int, NiGeometry*> m_colorMap;
};
