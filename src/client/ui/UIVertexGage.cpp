/*
 * Puts a picture on the control's surface element and moves one edge of that quad with the
 * percent. The name, percent and type are kept as members, so OnDeviceReset can apply them again
 * to the surface. Setting the type alone changes nothing on screen until the next SetPercent or
 * reset.
 */
#include "client/ui/UIVertexGage.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/DataPath.h"
#include "client/util/XmlUtil.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTexturingProperty.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <cmath>

UI_DEFINE_LUA_OBJECT(UIVertexGage)

int UIVertexGage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIVertexGage", x, y, width, height, parent);
}

void UIVertexGage::SetPercent(float percent)
{
    // NaN and values past an int's range are stored as 0 and the nearest end instead of overflowing.
    if (std::isnan(percent))
        percent = 0.0f;
    // The quad gets the exact value but the member drops the fraction: 37.8 is drawn as 37.8,
    // stored as 37, and drawn as 37 after a device reset.
    m_percent = static_cast<int>(std::fmin(std::fmax(percent, -1.0e6f), 1.0e6f));
    SetSurfaceGauge(percent, m_gageType);
}

void UIVertexGage::SetImageName(const char* name)
{
    m_imageName = name ? name : "";
    ApplyImage();
}

// Does nothing until there is a name, a surface and a device. The name stays stored, so a later
// call can still succeed.
void UIVertexGage::ApplyImage()
{
    if (m_imageName.empty() || !m_surfaceId || !UIDeviceManager::Exists())
        return;
    if (!IsPlainUIFileName(m_imageName))
    {
        OsLog(OsLogLevel::Debug, "UIVertexGage: image name outside the data folder refused: %s", m_imageName.c_str());
        return;
    }
    UIDeviceManager* device = UIDeviceManager::Get();
    NiScreenElements* element = GetSurfaceKind() != 0 ? device->GetRenderedElement(m_surfaceId) : nullptr;
    if (!element)
        return;
    device->ReleaseRenderedTexture(m_surfaceId);
    std::string path;
    CDataPath::GetDataPath(m_imageName.c_str(), path);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty(path.c_str());
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    // Old properties go first, otherwise each new picture would add to the ones before.
    // UpdateProperties then makes the new set take effect.
    element->DetachAllProperties();
    element->AttachProperty(texturing);
    element->AttachProperty(alpha);
    element->UpdateProperties();
}

void UIVertexGage::OnLButtonDown(int, int)
{
    // The capture brings the button release here even when the mouse has left the control; only a
    // release inside counts as a click.
    SetCapture();
}

void UIVertexGage::OnLButtonDblClk(int, int)
{
    OnDoubleClick();
}

void UIVertexGage::OnLButtonUp(int x, int y)
{
    if (ReleasedInside(x, y))
        OnClick();
}

void UIVertexGage::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIVertexGage");
    if (!own)
        return;
    ReadXmlInt(own, "gageType", m_gageType);
    if (const char* name = ReadXmlText(own, "imageName"))
        SetImageName(name);
}

void UIVertexGage::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIVertexGage");
    WriteXmlInt(&own, "gageType", m_gageType);
    WriteXmlText(&own, "imageName", m_imageName.c_str());
    element->InsertEndChild(own);
}

void UIVertexGage::OnDeviceLost()
{
    UIWindow::OnDeviceLost();
}

void UIVertexGage::OnDeviceReset()
{
    UIWindow::OnDeviceReset();
    // The base class goes first, then the picture and the edge are applied again.
    ApplyImage();
    SetSurfaceGauge(static_cast<float>(m_percent), m_gageType);
}
