#include "client/ui/core/UISurface.h"

#include "client/render/DrawWarmUp.h"
#include "client/ui/core/DxUtilForUI.h"
#include "client/ui/core/TextManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWindow.h"
#include "client/util/Assert.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiScreenElementsData.h"

#include <algorithm>
#include <cmath>

float g_uiZoom = 1.0f;

namespace
{
// Interface surfaces larger than this on a side are not made (no texture holds them).
constexpr int kUISurfaceMaxEdge = 8192;

int UISurfacePow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

NiTexture::FormatPrefs UISurfaceTilePrefs()
{
    NiTexture::FormatPrefs prefs;
    prefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_SMOOTH;
    return prefs;
}
} // namespace

UISurface::UISurface(NiRenderer* renderer, int x, int y, int width, int height, float zoomX, float zoomY,
                     uint32_t vertexColor, int mode)
    : m_mode(mode >= 0 && mode <= 4 ? mode : 0)
{
    Create(renderer, x, y, width, height, zoomX, zoomY, vertexColor);
}

UISurface::~UISurface()
{
    ReleaseResources();
}

float UISurface::ScreenWidth() const
{
    const int w = UIManager::IsCreated() ? UIManager::Get()->GetScreenWidth() : 0;
    return static_cast<float>(w > 0 ? w : 1024);
}

float UISurface::ScreenHeight() const
{
    const int h = UIManager::IsCreated() ? UIManager::Get()->GetScreenHeight() : 0;
    return static_cast<float>(h > 0 ? h : 768);
}

void UISurface::Create(NiRenderer* renderer, int x, int y, int width, int height, float zoomX, float zoomY,
                       uint32_t vertexColor)
{
    m_x = x;
    m_y = y;
    m_width = std::clamp(width, 0, kUISurfaceMaxEdge);
    m_height = std::clamp(height, 0, kUISurfaceMaxEdge);
    m_zoomX = zoomX;
    m_zoomY = zoomY;
    m_vertexColor = vertexColor;
    CreateTiles();
    CreateSurface(renderer);
    CreateRenderedElement(renderer);
}

void UISurface::Recreate(NiRenderer* renderer)
{
    Create(renderer, m_x, m_y, m_width, m_height, m_zoomX, m_zoomY, m_vertexColor);
}

void UISurface::ReleaseResources()
{
    if (m_pUISurface)
        m_pUISurface->Release();
    m_pUISurface = nullptr;
    m_vertexPos.clear();
    m_rectArray.clear();
    m_pendingRects.clear();
    m_screenElementArray.clear();
    m_textureArray.clear();
    m_spRenderedElement = nullptr;
    m_spRenderedTexture = nullptr;
    m_discCoords.clear();
    m_numTexArrayW = 0;
    m_numTexArrayH = 0;
}

NiScreenElements* UISurface::MakeQuad(const NiPoint2 uv[4], float width, float height, float sw, float sh,
                                      NiPoint2* positions)
{
    auto* data = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    const int polygon = data->Insert(4);
    for (int k = 0; k < 4; ++k)
    {
        positions[k] = NiPoint2(width / sw * uv[k].x, height / sh * uv[k].y);
        data->SetVertex(polygon, k, positions[k]);
        data->SetTextureCoord(polygon, k, 0, uv[k]);
    }
    data->UpdateBound();
    return new NiScreenElements(data);
}

void UISurface::AttachTexture(NiScreenElements* element, NiTexture* texture)
{
    auto* texturing = new NiTexturingProperty();
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP, nullptr));
    element->AttachProperty(texturing);
    auto* alpha = new NiAlphaProperty();
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    element->AttachProperty(alpha);
}

void UISurface::CreateTiles()
{
    KASSERT(m_screenElementArray.empty());
    KASSERT(m_rectArray.empty());
    const float sw = ScreenWidth();
    const float sh = ScreenHeight();
    const float g = g_uiZoom;
    m_numTexArrayW = (m_width + ms_tileSize - 1) / ms_tileSize;
    m_numTexArrayH = (m_height + ms_tileSize - 1) / ms_tileSize;
    const int numWidth = m_numTexArrayW;
    const int numHeight = m_numTexArrayH;
    const int lastWidth = m_width % ms_tileSize ? m_width % ms_tileSize : ms_tileSize;
    const int lastHeight = m_height % ms_tileSize ? m_height % ms_tileSize : ms_tileSize;
    m_screenElementArray.assign(static_cast<size_t>(numWidth * numHeight), nullptr);
    m_textureArray.assign(static_cast<size_t>(numWidth * numHeight), nullptr);
    m_rectArray.assign(static_cast<size_t>(numWidth * numHeight), RECT{0, 0, 0, 0});
    m_vertexPos.assign(4, NiPoint2(0.0f, 0.0f));
    for (int i = 0; i < numHeight; ++i)
        for (int j = 0; j < numWidth; ++j)
        {
            const int index = i * numWidth + j;
            // clang-format off
            KASSERT(index < numWidth*numHeight);
            // clang-format on
            const bool lastColumn = j == numWidth - 1;
            const bool lastRow = i == numHeight - 1;
            const int tw = lastColumn ? lastWidth : ms_tileSize;
            const int th = lastRow ? lastHeight : ms_tileSize;
            const RECT rect{j * ms_tileSize, i * ms_tileSize, j * ms_tileSize + tw, i * ms_tileSize + th};
            m_rectArray[static_cast<size_t>(index)] = rect;
            int texW = tw;
            int texH = th;
            float u = 1.0f;
            float v = 1.0f;
            if (lastColumn)
            {
                texW = UISurfacePow2(tw);
                u = m_lastUScale = static_cast<float>(tw) / static_cast<float>(texW);
            }
            if (lastRow)
            {
                texH = UISurfacePow2(th);
                v = m_lastVScale = static_cast<float>(th) / static_cast<float>(texH);
            }
            const NiPoint2 uv[4] = {NiPoint2(0.0f, 0.0f), NiPoint2(0.0f, v), NiPoint2(u, v), NiPoint2(u, 0.0f)};
            NiScreenElements* element =
                MakeQuad(uv, static_cast<float>(texW), static_cast<float>(texH), sw, sh, m_vertexPos.data());
            NiDynamicTexture* texture = NiDynamicTexture::Create(static_cast<uint32_t>(texW),
                                                                 static_cast<uint32_t>(texH), UISurfaceTilePrefs());
            NiScreenElementsPtr keep = element;
            if (!texture)
                continue; // a tile without texture is left out: it is neither uploaded nor drawn
            AttachTexture(element, texture);
            element->SetTranslate(static_cast<float>(rect.left + m_x) * g / sw,
                                  static_cast<float>(rect.top + m_y) * g / sh, ms_depth);
            element->SetScale(std::fabs(m_zoomX * g));
            element->UpdateProperties();
            element->Update(0.0f);
            m_screenElementArray[static_cast<size_t>(index)] = element;
            m_textureArray[static_cast<size_t>(index)] = texture;
            if (IDirect3DTexture9* d3d = GetD3DTexture(texture))
                FillTexture(d3d, 0);
        }
}

void UISurface::CreateSurface(NiRenderer* renderer)
{
    KASSERT(NULL == m_pUISurface);
    auto* dx9 = NiDynamicCast(NiDX9Renderer, renderer);
    IDirect3DDevice9* device = dx9 ? dx9->GetD3DDevice() : nullptr;
    if (!device || m_width <= 0 || m_height <= 0 ||
        !CreateSystemSurface(device, m_width, m_height, &m_pUISurface, D3DFMT_X8R8G8B8))
    {
        KASSERT(false);
        m_pUISurface = nullptr;
        return;
    }
    FillSurface(m_pUISurface, 0x01000000);
}

void UISurface::CreateRenderedElement(NiRenderer* renderer)
{
    if (m_mode < 1 || m_mode > 4)
        return;
    const float sw = ScreenWidth();
    const float sh = ScreenHeight();
    const float g = g_uiZoom;
    NiTexturePtr spTexture;
    if (m_mode <= 2)
    {
        NiTexture::FormatPrefs prefs;
        prefs.m_ePixelLayout = 2;
        prefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_SMOOTH;
        prefs.m_eMipMapped = 2;
        spTexture = NiRenderedTexture::Create(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), renderer,
                                              prefs, 0x100);
    }
    else
    {
        NiDynamicTexture* dynamic = NiDynamicTexture::Create(static_cast<uint32_t>(m_width),
                                                             static_cast<uint32_t>(m_height), UISurfaceTilePrefs());
        spTexture = dynamic;
        if (IDirect3DTexture9* d3d = GetD3DTexture(dynamic))
            FillTexture(d3d, 0);
    }
    NiScreenElementsPtr spScreenElements;
    if (m_mode == 1 || m_mode == 3)
    {
        const NiPoint2 uv[4] = {NiPoint2(0.0f, 0.0f), NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f), NiPoint2(1.0f, 0.0f)};
        m_vertexPos.assign(4, NiPoint2(0.0f, 0.0f));
        spScreenElements =
            MakeQuad(uv, static_cast<float>(m_width), static_cast<float>(m_height), sw, sh, m_vertexPos.data());
    }
    else
    {
        m_discCoords.resize(40);
        auto* data = new NiScreenElementsData(false, false, 1, 1, 1, 40, 1, 38, 1);
        const int polygon = data->Insert(40);
        for (int i = 0; i < 40; ++i)
        {
            const double t = i * 2.0 * M_PI / 40.0;
            m_discCoords[static_cast<size_t>(i)] =
                NiPoint2(static_cast<float>(0.5 * std::cos(t)), static_cast<float>(-0.5 * std::sin(t)));
            const NiPoint2& pair = m_discCoords[static_cast<size_t>(i)];
            data->SetVertex(
                polygon, i,
                NiPoint2(static_cast<float>(m_width) / sw * pair.x, static_cast<float>(m_height) / sh * pair.y));
            data->SetTextureCoord(polygon, i, 0, pair);
        }
        data->UpdateBound();
        spScreenElements = new NiScreenElements(data);
    }
    KASSERT(spScreenElements && spTexture);
    if (!spScreenElements || !spTexture)
        return;
    AttachTexture(spScreenElements, spTexture);
    // A disc is built about its centre, a quad from its top-left corner: each is placed where
    // a move to the same point places it, so a surface never moved is not drawn half its size
    // off.
    const bool disc = m_mode == 2 || m_mode == 4;
    spScreenElements->SetTranslate(static_cast<float>((disc ? m_width / 2 : 0) + m_x * g) / sw,
                                   static_cast<float>((disc ? m_height / 2 : 0) + m_y * g) / sh, ms_depth);
    spScreenElements->SetScale(std::fabs(m_zoomX * g));
    spScreenElements->UpdateProperties();
    spScreenElements->Update(0.0f);
    m_spRenderedElement = spScreenElements;
    m_spRenderedTexture = spTexture;
}

void UISurface::Move(int x, int y, float zoomX, float zoomY)
{
    m_x = x;
    m_y = y;
    m_zoomX = zoomX;
    m_zoomY = zoomY;
    const size_t numTexArrayW = static_cast<size_t>(m_numTexArrayW);
    const size_t numTexArrayH = static_cast<size_t>(m_numTexArrayH);
    // clang-format off
    KASSERT(numTexArrayW*numTexArrayH == m_rectArray.size());
    // clang-format on
    const float sw = ScreenWidth();
    const float sh = ScreenHeight();
    const float g = g_uiZoom;
    const float left = g * x - (m_width * zoomX - m_width) / 2.0f;
    const float top = g * y - (m_height * zoomY - m_height) / 2.0f;
    const float stepX = g * ms_tileSize * zoomX;
    const float stepY = g * ms_tileSize * zoomY;
    for (int i = 0; i < m_numTexArrayH; ++i)
        for (int j = 0; j < m_numTexArrayW; ++j)
        {
            NiScreenElements* element = m_screenElementArray[static_cast<size_t>(i * m_numTexArrayW + j)];
            if (!element)
                continue;
            element->SetTranslate((left + j * stepX) / sw, (top + i * stepY) / sh, ms_depth);
            element->SetScale(std::fabs(zoomX * g));
            element->Update(0.0f);
        }
    if (m_spRenderedElement)
    {
        if (m_mode == 2 || m_mode == 4)
            m_spRenderedElement->SetTranslate((left + g * m_width / 2.0f) / sw, (top + g * m_height / 2.0f) / sh,
                                              ms_depth);
        else
            m_spRenderedElement->SetTranslate(left / sw, top / sh, ms_depth);
        m_spRenderedElement->SetScale(std::fabs(zoomX * g));
        m_spRenderedElement->Update(0.0f);
    }
}

void UISurface::AddDirtyRect(const RECT& rect)
{
    KASSERT(rect.left != rect.right);
    KASSERT(rect.top != rect.bottom);
    // Only what lies on the surface is queued.
    const RECT whole{0, 0, m_width, m_height};
    RECT nRect{};
    if (!GetRectIntersection(whole, rect, nRect))
        return;
    bool needed = true;
    for (auto it = m_pendingRects.begin(); it != m_pendingRects.end();)
    {
        RECT overlap{};
        if (GetRectIntersection(*it, nRect, overlap))
        {
            if (IsSameRect(overlap, nRect))
                needed = false;
            else if (IsSameRect(overlap, *it))
            {
                it = m_pendingRects.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (needed)
        m_pendingRects.push_back(nRect);
}

void UISurface::UploadRect(const RECT& rect)
{
    if (!m_pUISurface)
        return;
    for (size_t t = 0; t < m_rectArray.size(); ++t)
    {
        RECT part{};
        if (!m_textureArray[t] || !GetRectIntersection(rect, m_rectArray[t], part))
            continue;
        const RECT local{part.left - m_rectArray[t].left, part.top - m_rectArray[t].top,
                         part.right - m_rectArray[t].left, part.bottom - m_rectArray[t].top};
        if (IDirect3DTexture9* d3d = GetD3DTexture(m_textureArray[t]))
            CopySurfaceToTexture(m_pUISurface, &part, d3d, &local);
    }
}

void UISurface::FlushDirtyRects()
{
    for (const RECT& rect : m_pendingRects)
        UploadRect(rect);
    m_pendingRects.clear();
}

void UISurface::Render(NiRenderer* renderer)
{
    FlushDirtyRects();
    if (!renderer)
        return;
    for (const NiScreenElementsPtr& element : m_screenElementArray)
        if (element)
        {
            UISurfaceDrawRun::StepCurrent();
            element->RenderImmediate(renderer);
        }
    if (m_spRenderedElement)
    {
        UISurfaceDrawRun::StepCurrent();
        m_spRenderedElement->RenderImmediate(renderer);
    }
}

void UISurface::SetVertexColor(uint32_t argb)
{
    m_vertexColor = argb;
    const NiColorA colour(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                          (argb >> 24) / 255.0f);
    // The elements carry no per-vertex colours: the data refuses them, as intended.
    for (const NiScreenElementsPtr& element : m_screenElementArray)
        if (element)
            element->GetScreenElementsData()->SetColors(0, colour);
    if (m_spRenderedElement)
        m_spRenderedElement->GetScreenElementsData()->SetColors(0, colour);
}

void UISurface::SetMaterial(float alpha, const NiColor& color)
{
    for (const NiScreenElementsPtr& element : m_screenElementArray)
    {
        if (!element)
            continue;
        auto* texturing = static_cast<NiTexturingProperty*>(element->GetProperty(NiProperty::TEXTURING));
        if (!texturing)
            return;
        if (texturing->GetApplyMode() != NiTexturingProperty::APPLY_MODULATE)
            texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        auto* material = static_cast<NiMaterialProperty*>(element->GetProperty(NiProperty::MATERIAL));
        if (!material)
        {
            material = new NiMaterialProperty();
            element->AttachProperty(material);
        }
        material->SetEmittance(color);
        material->SetAlpha(alpha);
        element->UpdateProperties();
        element->Update(0.0f);
    }
}

NiRenderedTexture* UISurface::GetRenderedTexture() const
{
    if (m_mode != 1 && m_mode != 2)
    {
        KASSERT(false);
        return nullptr;
    }
    return NiDynamicCast(NiRenderedTexture, static_cast<NiTexture*>(m_spRenderedTexture));
}

const NiPoint2* UISurface::GetRenderedVertexPos(int vertexNum) const
{
    if (m_mode != 1 && m_mode != 3)
        return nullptr;
    // clang-format off
    KASSERT(vertexNum < (int)m_vertexPos.size());
    // clang-format on
    if (vertexNum < 0 || vertexNum >= static_cast<int>(m_vertexPos.size()))
        return nullptr;
    return &m_vertexPos[static_cast<size_t>(vertexNum)];
}

void UISurface::SetRenderedVertexPos(int vertexNum, const NiPoint2& position)
{
    if ((m_mode != 1 && m_mode != 3) || !m_spRenderedElement || vertexNum < 0 || vertexNum >= 4)
        return;
    m_spRenderedElement->GetScreenElementsData()->SetVertex(0, vertexNum, position);
}

namespace
{
UISurfaceDrawRun* s_pCurrentDrawRun = nullptr;

// The draws of `UIWindow::Render` below `window`, in its order.
void ListSurfaceDraws(const UIWindow& window, const UIDeviceManager& device, std::vector<const NiGeometry*>& draws)
{
    if (!window.IsShowed())
        return;
    if (window.IsOwnSurface() && window.GetSurfaceId())
        if (const UISurface* surface = device.FindSurface(window.GetSurfaceId()))
        {
            for (const NiScreenElementsPtr& element : surface->GetTileElements())
                if (element)
                    draws.push_back(element);
            if (const NiScreenElements* quad = surface->GetRenderedElement())
                draws.push_back(quad);
        }
    for (const UIWindow* child : window.GetChildren())
        ListSurfaceDraws(*child, device, draws);
}
} // namespace

UISurfaceDrawRun::UISurfaceDrawRun(const UIWindow& root, NiRenderer* renderer) : m_previous(s_pCurrentDrawRun)
{
    s_pCurrentDrawRun = this;
    if (!renderer || !UIDeviceManager::Exists())
        return;
    // The renderer's own records of a draw (its buffer data) are read as this renderer's.
    m_ownReads = NiIsKindOf(NiDX9Renderer, renderer);
    ListSurfaceDraws(root, *UIDeviceManager::Get(), m_draws.Items());
    const std::vector<const NiGeometry*>& draws = m_draws.Items();
    const auto geometryAt = [&draws](int at) { return draws[static_cast<size_t>(at)]; };
    const int count = static_cast<int>(draws.size());
    if (m_ownReads)
        WarmUpDrawStart<EDrawWarmUpFrom::Lines>(geometryAt, count);
    else
        WarmUpDrawStart<EDrawWarmUpFrom::States>(geometryAt, count);
}

UISurfaceDrawRun::~UISurfaceDrawRun()
{
    s_pCurrentDrawRun = m_previous;
}

void UISurfaceDrawRun::StepCurrent()
{
    if (s_pCurrentDrawRun)
        s_pCurrentDrawRun->Step();
}

void UISurfaceDrawRun::Step()
{
    const std::vector<const NiGeometry*>& draws = m_draws.Items();
    const auto geometryAt = [&draws](int at) { return draws[static_cast<size_t>(at)]; };
    const int count = static_cast<int>(draws.size());
    if (m_ownReads)
        WarmUpDrawAhead<EDrawWarmUpFrom::Lines>(geometryAt, count, m_at);
    else
        WarmUpDrawAhead<EDrawWarmUpFrom::States>(geometryAt, count, m_at);
    ++m_at;
}
