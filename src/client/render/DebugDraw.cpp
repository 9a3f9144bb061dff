// Developer drawing: the render-click helpers, the horizon buffer's outline and the two-quad
// boxes.
#include "client/render/DebugDraw.h"

#include "client/render/Camera.h"
#include "client/render/Renderer.h"
#include "client/render/TwoQuad.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiFont.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"

#include <cmath>
#include <new>
#include <string>

namespace
{
// Allocates with the engine's allocator and constructs each element in place. The callers pass the
// array straight to engine geometry data and do not free it themselves.
template <class T>
T* DebugDrawArray(unsigned int count)
{
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    for (unsigned int i = 0; i < count; ++i)
        new (&array[i]) T();
    return array;
}

// Ignores vertex colours and lights by emission alone, so the emittance given to DebugDrawMaterial
// decides the colour, whatever lights are in the scene.
NiVertexColorProperty* DebugDrawIgnoredColours()
{
    auto* colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    return colours;
}

NiMaterialProperty* DebugDrawMaterial(const NiColor& emissive, float alpha)
{
    auto* material = new NiMaterialProperty;
    material->SetEmittance(emissive);
    material->SetAlpha(alpha);
    return material;
}

NiZBufferProperty* DebugDrawDepth(bool test, bool write)
{
    auto* depth = new NiZBufferProperty;
    depth->SetZBufferTest(test);
    depth->SetZBufferWrite(write);
    return depth;
}
} // namespace

// Both ends still have to be placed with SetDebugLine. The new object carries no reference yet, so
// the caller should keep it in a smart pointer.
NiLines* MakeDebugLine(const NiColor& color)
{
    auto* line = new NiLines(2, DebugDrawArray<NiPoint3>(2), nullptr, nullptr, 0, 0, nullptr);
    line->AttachProperty(DebugDrawIgnoredColours());
    line->AttachProperty(DebugDrawMaterial(color, 1.0f));
    line->UpdateProperties();
    return line;
}

void SetDebugLine(NiLines* pLine, const NiPoint3& start, const NiPoint3& end)
{
    KASSERT(pLine);
    // The assertion only reports; this check is what stops the writes to vertices 0 and 1 on a
    // null line or a shorter array.
    if (!pLine || !pLine->GetModelData() || pLine->GetModelData()->GetVertexCount() < 2)
        return;
    NiPoint3* vertices = pLine->GetModelData()->GetVertices();
    vertices[0] = start;
    vertices[1] = end;
    // Tells the renderer that the positions changed; without it the line could still be drawn from
    // the previously uploaded vertices.
    pLine->GetModelData()->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    pLine->UpdateEffects();
    pLine->UpdateProperties();
    pLine->Update(0.0f);
}

NiTriShape* MakeFrustumGeometry()
{
    // Two triangles for each of six faces, which fixes the corner order for whoever fills the
    // vertices. Corners 0, 1, 3, 2 go round one end and 5, 4, 6, 7 round the other, with edges
    // joining 0-5, 1-4, 2-7 and 3-6.
    static const unsigned short kFrustumTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 5, 7, 0, 0, 7, 2,
                                                         1, 3, 4, 4, 3, 6, 5, 0, 4, 4, 0, 1, 2, 7, 3, 3, 7, 6};
    // The geometry data gets a heap copy because it takes over its index array, which a static
    // table must not be given to.
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(kFrustumTriangles)));
    for (unsigned int i = 0; i < 36; ++i)
        indices[i] = kFrustumTriangles[i];
    auto* data =
        new NiTriShapeDynamicData(8, DebugDrawArray<NiPoint3>(8), nullptr, nullptr, nullptr, 0, 0, 12, indices, 8, 12);
    auto* frustum = new NiTriShape(data);
    frustum->SetName("FrustumGeom");
    auto* depth = DebugDrawDepth(true, true);
    depth->SetTestFunction(NiZBufferProperty::TEST_LESSEQUAL);
    frustum->AttachProperty(depth);
    // The 0.4 alpha shows through the blending property attached below; without blending the faces
    // would be opaque.
    frustum->AttachProperty(DebugDrawMaterial(NiColor(0.3f, 0.0f, 0.0f), 0.4f));
    auto* wireframe = new NiWireframeProperty;
    wireframe->SetWireframe(false);
    frustum->AttachProperty(wireframe);
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    frustum->AttachProperty(alpha);
    frustum->UpdateProperties();
    frustum->SetAppCulled(false);
    return frustum;
}

Ni2DString* MakeDebugText(NiRenderer* pkRenderer)
{
    std::string path;
    CDataPath::GetDataPath("CourierNew10.NFF", path);
    // A null renderer and a font that fails to load end the same way, with an assertion and a null
    // result that the caller has to handle.
    NiFont* pFont = pkRenderer ? NiFont::Create(pkRenderer, path.c_str()) : nullptr;
    KASSERT_TEXT(pFont, path.c_str());
    if (!pFont)
        return nullptr;
    return new Ni2DString(pFont, 1, 512, "", NiColorA(0.0f, 0.0f, 0.0f, 1.0f), 400, 50);
}

NiScreenElements* MakeScreenQuad(float r0, float r1, float r2, float r3)
{
    auto* data = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    auto* quad = new NiScreenElements(data);
    const int polygon = data->Insert(4);
    if (polygon >= 0)
    {
        // The second and third arguments change places on the way: MakeScreenQuad(1, 2, 3, 4)
        // calls SetRectangle(polygon, 1, 3, 2, 4).
        data->SetRectangle(polygon, r0, r2, r1, r3);
        data->SetTextures(polygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    quad->AttachProperty(DebugDrawIgnoredColours());
    quad->AttachProperty(DebugDrawMaterial(NiColor(1.0f, 1.0f, 1.0f), 1.0f));
    // With depth neither tested nor written, the quad is not hidden by what was drawn before and
    // does not hide what comes after.
    quad->AttachProperty(DebugDrawDepth(false, false));
    auto* texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    quad->AttachProperty(texturing);
    // Follows the rectangle because the bound is computed from its vertices, and precedes Update,
    // which carries it to the quad.
    data->UpdateBound();
    quad->UpdateEffects();
    quad->UpdateProperties();
    quad->Update(0.0f);
    return quad;
}

// Returns the line set kept in the given slot, making it on first use and again when the vertex
// count changes. The depth setting is applied just at creation, so each slot should be asked for
// with one fixed value.
NiLines* SDebugLines::Lines(NiLinesPtr& spLines, unsigned short vertices, bool depth)
{
    if (!spNode)
    {
        spNode = new NiNode;
        spLight = new NiAmbientLight;
        spLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
        spLight->AttachAffectedNode(spNode);
    }
    if (spLines && spLines->GetModelData()->GetVertexCount() == vertices)
        return spLines;
    // The old set has to leave the node before the slot is overwritten, or the node would go on
    // holding it beside the new one.
    if (spLines)
        spNode->DetachChild(spLines);
    spLines = new NiLines(vertices, DebugDrawArray<NiPoint3>(vertices), DebugDrawArray<NiColorA>(vertices), nullptr, 0,
                          0, nullptr);
    spLines->AttachProperty(DebugDrawDepth(depth, depth));
    auto* colours = new NiVertexColorProperty;
    // Vertex colours serve as emission, so each line shows its own colour unlit.
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spLines->AttachProperty(colours);
    spNode->AttachChild(spLines);
    spNode->UpdateEffects();
    spNode->UpdateProperties();
    spNode->Update(0.0f);
    return spLines;
}

void CRenderer::DrawTwoQuad(const CTwoQuad& twoQuad, bool dim)
{
    if (!ms_bRenderTwoQuad)
        return;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer)
        return;
    // Saved after the early returns, so every path that disables the clip planes also restores
    // them at the end.
    uint32_t clipPlanes = 0;
    GetClipPlaneEnable(clipPlanes);
    DisableClipPlanes();
    // Twelve box edges with two vertices each make 24.
    NiLines* lines = m_spDebugLines->Lines(m_spDebugLines->spTwoQuad, 24, true);
    NiGeometryData* data = lines->GetModelData();
    NiPoint3* points = data->GetVertices();
    NiColorA* colours = data->GetColors();
    const float c = dim ? 0.3f : 1.0f;
    const NiColorA red(c, 0.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, c, 1.0f), green(0.0f, c, 0.0f, 1.0f);
    // Upper edges red, lower edges blue, the four vertical edges green.
    for (int i = 0; i < 4; ++i)
    {
        // The wrap closes each ring: at i = 3 the upper edge runs from corner 3 to corner 0 in
        // points 6 and 7, the lower edge uses 14 and 15, and the vertical edge 22 and 23.
        const int next = (i + 1) % 4;
        points[2 * i] = twoQuad.upper[i];
        points[2 * i + 1] = twoQuad.upper[next];
        colours[2 * i] = colours[2 * i + 1] = red;
        points[8 + 2 * i] = twoQuad.lower[i];
        points[8 + 2 * i + 1] = twoQuad.lower[next];
        colours[8 + 2 * i] = colours[8 + 2 * i + 1] = blue;
        points[16 + 2 * i] = twoQuad.upper[i];
        points[16 + 2 * i + 1] = twoQuad.lower[i];
        colours[16 + 2 * i] = colours[16 + 2 * i + 1] = green;
    }
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    lines->RenderImmediate(renderer);
    SetClipPlaneEnable(clipPlanes);
}

void CRenderer::DrawHorizonBuffer(CCamera* camera)
{
    if (!ms_renderHorizonBuffer || !camera)
        return;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    const size_t columns = m_horizon.columns.size();
    KASSERT(static_cast<int32_t>(columns) == m_width);
    // Two columns are needed for one segment. The upper limit keeps the count within an unsigned
    // short: 0x8000 columns give 65534 vertices, while one more would give 65536 and wrap to 0.
    if (!renderer || columns < 2 || columns > 0x8000)
        return;
    const unsigned short vertices = static_cast<unsigned short>(2 * columns - 2);
    NiLines* lines = m_spDebugLines->Lines(m_spDebugLines->spHorizon, vertices, false);
    NiGeometryData* data = lines->GetModelData();
    NiPoint3* points = data->GetVertices();
    NiColorA* colours = data->GetColors();
    const float height = static_cast<float>(m_height);
    // Top-down screen rows kept a few pixels inside the screen.
    auto row = [height](float buffer) {
        // Buffer heights count from the bottom. At a height of 600, a buffer value of 300 gives
        // row 300, 0 gives 600 and is pulled to 594, and 598 gives 2 and is pushed to 5.
        float h = height - buffer;
        if (h <= 4.0f)
            h = 5.0f;
        if (h >= height - 5.0f)
            h = height - 6.0f;
        return h;
    };
    auto along = [camera](float x, float y) {
        NiPoint3 origin(0, 0, 0), direction(0, 0, 0);
        camera->ScreenPointToRay(x, y, origin, direction);
        direction.Unitize();
        // Each point sits 11 units along its own pixel's ray, which places the outline in the
        // world; its depth test is off, so scenery does not cover it.
        return origin + direction * 11.0f;
    };
    // Starts at 1 because each segment joins a column to the one before it; 800 columns give 799
    // segments and 1598 vertices.
    for (size_t i = 1; i < columns; ++i)
    {
        const float x = static_cast<float>(i);
        points[2 * (i - 1)] = along(x - 1.0f, row(m_horizon.columns[i - 1]));
        points[2 * (i - 1) + 1] = along(x, row(m_horizon.columns[i]));
        colours[2 * (i - 1)] = colours[2 * (i - 1) + 1] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    lines->RenderImmediate(renderer);
}
