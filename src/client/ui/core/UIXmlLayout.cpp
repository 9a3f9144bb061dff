/*
 * Converts between TinyXML elements and live interface objects in both directions, and builds
 * whole control trees from nested "Object" elements. CreateControlFromXml drives the building: it
 * reads bounded geometry, creates the control, recurses into its children through
 * CreateChildrenFromXml, and then lets the control read its class-specific part. SaveTreeXml is
 * the way back, writing a control and then its children into a new "Object". The smaller readers
 * leave a field alone when its element or attribute is absent, so values set beforehand act as
 * defaults. Elements are filled on the stack and inserted last, because InsertEndChild stores a
 * copy.
 */
#include "client/ui/core/UIXmlLayout.h"

#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"
#include "platform/os/PathCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Keeps the low eight bits and does not clamp: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
uint8_t UIXmlByte(int32_t v)
{
    return static_cast<uint8_t>(v & 0xFF);
}

// A layout size: 0 (or a negative size) becomes 100, a size past the bound is cut to it.
int UIXmlLayoutSize(int32_t value, const char* what, const char* name)
{
    if (value <= 0)
        return 100;
    if (value > kUILayoutMaxSize)
    {
        PrintConsole("layout %s %d of %s cut to %d", what, value, name, kUILayoutMaxSize);
        return kUILayoutMaxSize;
    }
    return value;
}

// A position far outside any screen is data gone wrong; it is kept inside +-bound.
int UIXmlLayoutPosition(int32_t value)
{
    return std::clamp(value, -kUILayoutMaxSize, kUILayoutMaxSize);
}

// Counts from zero among the direct children of that name, so n = 1 gives the second one. A null
// element or too few children gives null, which the callers take as nothing to load.
TiXmlElement* UIXmlNthChild(TiXmlElement* element, const char* name, int n)
{
    if (!element)
        return nullptr;
    for (TiXmlElement* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        if (n-- == 0)
            return child;
    return nullptr;
}

// Attributes whose numbers are missing take the reader's start value; an absent attribute
// leaves the field unchanged.
void UIXmlReadInt(TiXmlElement* e, const char* name, int& field, int start)
{
    if (!e->Attribute(name))
        return;
    // The value goes through a local so that a present attribute without a usable number stores
    // the start value and not the field's old one.
    int32_t v = start;
    ReadXmlInt(e, name, v);
    field = v;
}

// An absent attribute keeps all three bytes. A present one replaces all three, and components that
// could not be read count as 0.
void UIXmlReadColor3(TiXmlElement* e, const char* name, uint8_t (&color)[3])
{
    if (!e->Attribute(name))
        return;
    int32_t r = 0, g = 0, b = 0;
    ReadXmlInt3(e, name, r, g, b);
    color[0] = UIXmlByte(r);
    color[1] = UIXmlByte(g);
    color[2] = UIXmlByte(b);
}
} // namespace

TiXmlElement* FindChildElement(TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

// The numbers passed below apply only to an attribute that is present but has no number; an absent
// attribute keeps what the font already holds. The height is bounded at the end even when
// "fontheight" is absent, so an out-of-range height already in the font is corrected too, provided
// the "Font" element exists.
void LoadFontXml(TiXmlElement* element, UIFont& font, int n)
{
    TiXmlElement* e = UIXmlNthChild(element, "Font", n);
    if (!e)
        return;
    UIXmlReadInt(e, "fontheight", font.m_height, 16);
    if (const char* face = ReadXmlText(e, "fontname"))
        font.m_faceName = face;
    UIXmlReadColor3(e, "fontcolor", font.m_color);
    UIXmlReadInt(e, "underline", font.m_underline, 0);
    UIXmlReadInt(e, "fontweight", font.m_weight, 400);
    UIXmlReadInt(e, "italic", font.m_italic, 0);
    UIXmlReadColor3(e, "fontcolor2", font.m_color2);
    UIXmlReadInt(e, "effecttype", font.m_effectType, 0);
    UIXmlReadInt(e, "antiAlias", font.m_antiAlias, 1);
    // A glyph cell is at most one cache page high; text taller than that is data gone wrong.
    font.m_height = std::clamp(font.m_height, 1, 256);
}

// Uses the same attribute names as LoadFontXml; a name changed on one side must be changed on the
// other, or that value is no longer read back.
void SaveFontXml(TiXmlElement* element, const UIFont& font)
{
    TiXmlElement e("Font");
    WriteXmlInt(&e, "fontheight", font.m_height);
    WriteXmlText(&e, "fontname", font.m_faceName.c_str());
    WriteXmlInt3(&e, "fontcolor", font.m_color[0], font.m_color[1], font.m_color[2]);
    WriteXmlInts(&e, {{"underline", font.m_underline}, {"fontweight", font.m_weight}, {"italic", font.m_italic}});
    WriteXmlInt3(&e, "fontcolor2", font.m_color2[0], font.m_color2[1], font.m_color2[2]);
    WriteXmlInt(&e, "effecttype", font.m_effectType);
    WriteXmlInt(&e, "antiAlias", font.m_antiAlias);
    element->InsertEndChild(e);
}

// Takes the first "Font" and the first "UIWallpaper" of the element. The text is only returned, so
// applying it is left to the caller.
const char* LoadTextControlXml(TiXmlElement* own, UIFont& font, UIWallpaperImage& background)
{
    LoadFontXml(own, font, 0);
    LoadWallpaperXml(own, background, nullptr, 0);
    return ReadXmlText(own, "text");
}

void LoadColorXml(TiXmlElement* element, const char* name, UIColor& color)
{
    int32_t r = 0, g = 0, b = 0;
    // The colour is set only when the read succeeds, always with alpha 255. Each component keeps
    // its low eight bits.
    if (ReadXmlInt3(element, name, r, g, b))
        color.SetBytes(255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// A null elementName means "UIWallpaper", and n picks among several elements of that name.
// Attributes are applied one by one, so an element carrying only "x" moves the picture and changes
// nothing else.
void LoadWallpaperXml(TiXmlElement* element, UIWallpaperImage& wallpaper, const char* elementName, int n)
{
    TiXmlElement* e = UIXmlNthChild(element, elementName ? elementName : "UIWallpaper", n);
    if (!e)
        return;
    if (const char* file = ReadXmlText(e, "wallpaperfilename"))
        wallpaper.SetImage(file, false);
    UIXmlReadInt(e, "x", wallpaper.m_x, 0);
    UIXmlReadInt(e, "y", wallpaper.m_y, 0);
    // The flag passes through an int that starts from its current state, so an absent attribute
    // writes the same state back. Any nonzero number counts as true.
    int tile = wallpaper.m_tile ? 1 : 0;
    UIXmlReadInt(e, "tile", tile, 0);
    wallpaper.m_tile = tile != 0;
    int useKey = wallpaper.m_useColorKey ? 1 : 0;
    UIXmlReadInt(e, "usecolorkey", useKey, 1);
    wallpaper.m_useColorKey = useKey != 0;
    if (e->Attribute("colorkey"))
    {
        // Components that are not read keep these start values, opaque magenta. The attribute
        // order is alpha, red, green, blue, packed from the top byte down: 255 255 0 255 becomes
        // 0xFFFF00FF.
        int32_t a = 255, r = 255, g = 0, b = 255;
        ReadXmlInt4(e, "colorkey", a, r, g, b);
        wallpaper.m_colorKey = (static_cast<uint32_t>(UIXmlByte(a)) << 24) |
                               (static_cast<uint32_t>(UIXmlByte(r)) << 16) |
                               (static_cast<uint32_t>(UIXmlByte(g)) << 8) | UIXmlByte(b);
    }
}

void SaveWallpaperXml(TiXmlElement* element, const UIWallpaperImage& wallpaper, const char* elementName)
{
    TiXmlElement e(elementName ? elementName : "UIWallpaper");
    WriteXmlText(&e, "wallpaperfilename", wallpaper.GetFileName());
    WriteXmlInts(&e, {{"x", wallpaper.m_x},
                      {"y", wallpaper.m_y},
                      {"tile", wallpaper.m_tile ? 1 : 0},
                      {"usecolorkey", wallpaper.m_useColorKey ? 1 : 0}});
    const uint32_t k = wallpaper.m_colorKey;
    // Writes the bytes in the order LoadWallpaperXml reads them. The top byte needs no mask
    // because shifting an unsigned 32-bit value right by 24 leaves just eight bits.
    WriteXmlInt4(&e, "colorkey", static_cast<int32_t>(k >> 24), static_cast<int32_t>((k >> 16) & 0xFF),
                 static_cast<int32_t>((k >> 8) & 0xFF), static_cast<int32_t>(k & 0xFF));
    element->InsertEndChild(e);
}

// Each child of "Scripts" is an event whose element name is the key. Its text is the handler and
// its child elements are the controls registered for it. When a name occurs more than once, the
// first event wins and later ones change neither map.
void LoadScriptsXml(TiXmlElement* element, std::map<std::string, std::string>& handlers,
                    std::map<std::string, UIRegisteredControls>& registeredControls)
{
    TiXmlElement* scripts = FindChildElement(element, "Scripts");
    if (!scripts)
        return;
    for (TiXmlElement* event = scripts->FirstChildElement(); event; event = event->NextSiblingElement())
    {
        const std::string name = event->Value();
        // Tested against the caller's map, so a name left there by an earlier load also counts as
        // taken.
        const bool firstOfName = registeredControls.find(name) == registeredControls.end();
        UIRegisteredControls controls;
        bool haveText = false;
        std::string text;
        for (TiXmlNode* node = event->FirstChild(); node; node = node->NextSibling())
        {
            if (TiXmlText* t = node->ToText())
            {
                // Only the first text node is kept. Text that follows a child element in the same
                // event is ignored.
                if (!haveText)
                {
                    text = t->Value();
                    haveText = true;
                }
            }
            else if (TiXmlElement* control = node->ToElement())
            {
                // "RegisterFrame" elements are passed over without a message. An element of any
                // other name is treated as a control registration, whatever it is called.
                if (std::string(control->Value()) == "RegisterFrame")
                    continue;
                const char* cls = control->Attribute("class");
                const char* ctl = control->Attribute("name");
                if (!cls || !ctl)
                {
                    PrintConsole("registered control without class or name in %s skipped", name.c_str());
                    continue;
                }
                controls.emplace_back(cls, ctl);
            }
        }
        // Tested after the children were walked, so incomplete registrations inside a repeated
        // event are still reported on the console.
        if (!firstOfName)
            continue;
        // Stored even when the list is empty, since this entry is what marks the name as seen for
        // later events.
        registeredControls[name] = std::move(controls);
        // An event without text gets no handler. The emplace also leaves a handler already stored
        // under this name as it is.
        if (haveText)
            handlers.emplace(name, text);
    }
}

// The handlers map drives the output, and its key order becomes the order of the events. With no
// handlers, no "Scripts" element is written.
void SaveScriptsXml(TiXmlElement* element, const std::map<std::string, std::string>& handlers,
                    const std::map<std::string, UIRegisteredControls>& registeredControls)
{
    if (handlers.empty())
        return;
    TiXmlElement scripts("Scripts");
    for (const auto& [name, text] : handlers)
    {
        TiXmlElement event(name.c_str());
        auto found = registeredControls.find(name);
        if (found != registeredControls.end())
            for (const auto& [cls, ctl] : found->second)
            {
                TiXmlElement control("RegisterControl");
                control.SetAttribute("class", cls.c_str());
                control.SetAttribute("name", ctl.c_str());
                event.InsertEndChild(control);
            }
        // The registrations come before the text here, but LoadScriptsXml accepts them in either
        // order.
        event.InsertEndChild(TiXmlText(text.c_str()));
        scripts.InsertEndChild(event);
    }
    element->InsertEndChild(scripts);
}

// Looks at direct "Object" children only and compares the class exactly. Each match replaces the
// one before, so the last match is returned; without a match the result stays as it came in. The
// result must therefore be null or a heap element the caller owns, because it is deleted on a
// match, and the caller must delete the final clone.
void CloneObjectElementByClass(TiXmlElement* element, const char* className, TiXmlElement*& result)
{
    if (!element || !className)
        return;
    for (TiXmlElement* child = element->FirstChildElement("Object"); child; child = child->NextSiblingElement("Object"))
    {
        const char* cls = child->Attribute("class");
        if (cls && std::string(cls) == className)
        {
            delete result;
            result = static_cast<TiXmlElement*>(child->Clone());
        }
    }
}

// Works as CloneObjectElementByClass does, with the same ownership of the result, but class and
// name must both be present and both match.
void CloneObjectElement(TiXmlElement* element, const char* className, const char* name, TiXmlElement*& result)
{
    if (!element || !className || !name)
        return;
    for (TiXmlElement* child = element->FirstChildElement("Object"); child; child = child->NextSiblingElement("Object"))
    {
        const char* cls = child->Attribute("class");
        const char* n = child->Attribute("name");
        if (cls && n && std::string(cls) == className && std::string(n) == name)
        {
            delete result;
            result = static_cast<TiXmlElement*>(child->Clone());
        }
    }
}

void CloneControlXml(UIWindow* control, TiXmlElement*& element)
{
    if (!control || element)
        return;
    TiXmlElement object("Object");
    control->SaveXml(&object);
    // The local object dies with this function, so the caller receives a heap copy and owns it.
    element = static_cast<TiXmlElement*>(object.Clone());
}

int BoundLayoutCount(int value, const char* what, bool& reported)
{
    if (value >= 0 && value <= kUILayoutMaxBuiltControls)
        return value;
    // Only the message is limited by the flag. The value is bounded on every call: 300 becomes 256
    // and -1 becomes 0.
    if (!reported)
    {
        reported = true;
        OsLog(OsLogLevel::Warning, "layout count %s = %d outside 0..%d", what ? what : "?", value,
              kUILayoutMaxBuiltControls);
    }
    return value < 0 ? 0 : kUILayoutMaxBuiltControls;
}

void RaiseLayoutDivisor(const char* owner, int& value, const char* what)
{
    if (value >= 1)
        return;
    // Logged before the assignment so that the line shows the value that was read. A 0 left in
    // place would later be used as a divisor.
    OsLog(OsLogLevel::Warning, "%s: \"%s\" %d raised to 1", owner ? owner : "?", what ? what : "?", value);
    value = 1;
}

void AppendXmlChild(TiXmlElement* element, const TiXmlElement* child)
{
    // The child is copied into the element, so the caller keeps ownership of its own. Null on
    // either side does nothing.
    if (element && child)
        element->InsertEndChild(*child);
}

// Absent attributes keep the window's present state. Neither pointer is tested here, so both must
// be valid.
void ReadWindowElementXml(TiXmlElement* e, UIWindow* window)
{
    int ignore = window->IsIgnoreHitTest() ? 1 : 0;
    UIXmlReadInt(e, "ignorehittest", ignore, 0);
    window->SetIgnoreHitTest(ignore != 0);
    if (e->Attribute("vertexcolor"))
    {
        // Alpha is a fraction from 0 to 1, while the colour components are whole numbers from 0 to
        // 255.
        float alpha = 1.0f;
        int32_t r = 255, g = 255, b = 255;
        ReadXmlFloatInt3(e, "vertexcolor", alpha, r, g, b);
        // The writer prints alpha / 255 with six decimals (127 gives 0.498039, 126.99994 when
        // scaled back): the small lift keeps a byte stable over any number of round trips.
        const float scaled = std::isfinite(alpha) ? std::clamp(alpha * 255.0f + 0.001f, 0.0f, 255.0f) : 255.0f;
        // The cast truncates: alpha 0.5 scales to about 127.501 and gives 127. The value must be
        // finite and within 0 to 255 by now, since converting a NaN or an out-of-range float to an
        // integer is undefined.
        const uint32_t a = static_cast<uint32_t>(scaled);
        window->SetVertexColor((a << 24) | (static_cast<uint32_t>(UIXmlByte(r)) << 16) |
                               (static_cast<uint32_t>(UIXmlByte(g)) << 8) | UIXmlByte(b));
    }
}

void UIWindow::LoadWindowXml(TiXmlElement* element)
{
    if (!element)
        return;
    // Several "UIWindow" elements are applied in document order, so a later one overrides the
    // attributes it carries.
    for (TiXmlElement* e = element->FirstChildElement("UIWindow"); e; e = e->NextSiblingElement("UIWindow"))
        ReadWindowElementXml(e, this);
}

// Identity and geometry go onto the given element itself, where CreateControlFromXml looks for
// them. The hit-test flag and the vertex colour go into a nested "UIWindow" element, which
// LoadWindowXml reads.
void UIWindow::SaveWindowXml(TiXmlElement* element)
{
    WriteXmlText(element, "class", m_className.c_str());
    WriteXmlText(element, "name", m_name.c_str());
    WriteXmlInts(
        element,
        {{"x", m_x}, {"y", m_y}, {"width", m_width}, {"height", m_height}, {"ownsurface", m_bOwnSurface ? 1 : 0}});
    // One number stands for both axes; on loading it is passed to SetZoomValues twice.
    WriteXmlFloat(element, "zoom", m_zoomX);
    WriteXmlInt(element, "renderedTexture", m_bRenderedTexture ? 1 : 0);
    WriteXmlInt(element, "renderedTextureCircle", m_bRenderedTextureCircle ? 1 : 0);
    // Kept when it differs from its start value, so a layout read and written back keeps it.
    if (!m_bExtraDynamicTexture)
        WriteXmlInt(element, "extraDynamicTexture", 0);
    TiXmlElement window("UIWindow");
    WriteXmlInt(&window, "ignorehittest", m_bIgnoreHitTest ? 1 : 0);
    WriteXmlFloatInt3(&window, "vertexcolor", static_cast<float>(m_vertexColor >> 24) / 255.0f,
                      static_cast<int32_t>((m_vertexColor >> 16) & 0xFF),
                      static_cast<int32_t>((m_vertexColor >> 8) & 0xFF), static_cast<int32_t>(m_vertexColor & 0xFF));
    element->InsertEndChild(window);
}

// A window marked as not saved drops out together with everything below it. A window without
// m_bLayoutChildren is still written, but its children are not.
void UIWindow::SaveTreeXml(TiXmlElement* parentElement)
{
    if (m_bNotSaved || !parentElement)
        return;
    TiXmlElement object("Object");
    SaveXml(&object);
    if (m_bLayoutChildren)
        for (UIWindow* child : m_children)
            child->SaveTreeXml(&object);
    // Must stay last: the parent receives a copy, so anything added to the object afterwards would
    // be lost.
    parentElement->InsertEndChild(object);
}

// A null element is harmless, as both readers return without changes.
void UIControl::LoadControlXml(TiXmlElement* element)
{
    UIWindow::LoadWindowXml(element);
    LoadScriptsXml(element, m_handlers, m_registeredControls);
}

void UIControl::SaveControlXml(TiXmlElement* element)
{
    SaveScriptsXml(element, m_handlers, m_registeredControls);
    SaveWindowXml(element);
}

void UIContainer::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    // The container's own data sits in a nested "UIContainer" element. Without it the wallpaper
    // stays as it was.
    if (TiXmlElement* own = FindChildElement(element, "UIContainer"))
        LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UIContainer::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIContainer");
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}

void ReadObjectGeometry(TiXmlElement* element, const char* name, SObjectGeometry& geometry)
{
    // These are the values for absent attributes. Width and height start at 0 on purpose of the
    // size rule below, which turns 0 into 100.
    int32_t x = 0, y = 0, width = 0, height = 0, ownSurface = 0, rendered = 0, circle = 0, extra = 1;
    float zoom = 1.0f;
    ReadXmlInts(element, {{"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}, {"ownsurface", &ownSurface}});
    ReadXmlFloat(element, "zoom", zoom);
    ReadXmlInts(element,
                {{"renderedTexture", &rendered}, {"renderedTextureCircle", &circle}, {"extraDynamicTexture", &extra}});
    if ((rendered || circle) && !ownSurface)
    {
        // KASSERT reports the source text of its argument, so this local's name is what appears in
        // the report. Renaming it changes the message.
        const bool bOwnSurface = false;
        KASSERT(bOwnSurface);
        rendered = 0;
        circle = 0;
    }
    // The isfinite test is needed because a NaN makes both comparisons false and would pass. A
    // zoom of exactly 16 is accepted.
    if (!std::isfinite(zoom) || zoom <= 0.0f || zoom > 16.0f)
        zoom = 1.0f;
    // Positions are clamped silently, 5000 to 4096 and -5000 to -4096, while a size that is cut is
    // reported with the control's name.
    geometry.x = UIXmlLayoutPosition(x);
    geometry.y = UIXmlLayoutPosition(y);
    geometry.width = UIXmlLayoutSize(width, "width", name);
    geometry.height = UIXmlLayoutSize(height, "height", name);
    geometry.zoom = zoom;
    geometry.bOwnSurface = ownSurface != 0;
    geometry.bRenderedTexture = rendered != 0;
    geometry.bRenderedTextureCircle = circle != 0;
    geometry.bExtraDynamicTexture = extra != 0;
}

UIWindow* CreateControlFromXml(UIWindow* parent, TiXmlElement* element, int depth)
{
    if (!element)
        return nullptr;
    const char* cls = ReadXmlText(element, "class");
    const char* name = ReadXmlText(element, "name");
    if (!cls || !name)
    {
        PrintConsole("layout Object without %s skipped", cls ? "name" : "class");
        return nullptr;
    }
    // With a limit of 32, depths 0 to 31 are built. The test comes before anything is created, so
    // a skipped object leaves nothing to delete, and its whole subtree is skipped with it.
    if (depth >= kUILayoutMaxDepth)
    {
        PrintConsole("layout Object %s nested deeper than %d skipped", name, kUILayoutMaxDepth);
        return nullptr;
    }
    SObjectGeometry geometry;
    ReadObjectGeometry(element, name, geometry);

    UIControl* control = CreateControlByTypeId(GetControlTypeId(cls));
    if (!control)
    {
        PrintConsole("unknown control class name == %s", cls);
        return nullptr;
    }
    // SaveWindowXml writes this name and class back, and without them a saved "Object" would be
    // skipped on the next load.
    control->SetName(name);
    control->SetClassName(cls);
    // The surface, zoom and window settings are applied before Create, so they are already in
    // place when it runs.
    control->SetOwnSurface(geometry.bOwnSurface);
    control->SetZoomValues(geometry.zoom, geometry.zoom);
    control->SetRenderedTexture(geometry.bRenderedTexture);
    control->SetRenderedTextureCircle(geometry.bRenderedTextureCircle);
    control->SetExtraDynamicTexture(geometry.bExtraDynamicTexture);
    control->LoadWindowXml(element);
    control->Create(geometry.x, geometry.y, geometry.width, geometry.height, parent);
    // A control created without a parent belongs to no tree; nothing else would delete it.
    if (!parent)
    {
        delete control;
        return nullptr;
    }
    // The children are built before the control reads its own class data, so LoadClassXml runs
    // with them already in place. Across a tree it therefore runs from the innermost controls
    // outward.
    CreateChildrenFromXml(control, element, depth + 1);
    control->LoadClassXml(element);
    return control;
}

void CreateChildrenFromXml(UIWindow* parent, TiXmlElement* element, int depth)
{
    if (!element)
        return;
    // The result is not needed, and a null one does not stop the loop: a skipped object leaves its
    // siblings unaffected. All siblings get the same depth; CreateControlFromXml adds the step for
    // the next level.
    for (TiXmlElement* child = element->FirstChildElement("Object"); child; child = child->NextSiblingElement("Object"))
        CreateControlFromXml(parent, child, depth);
}

bool LoadUILayoutDocument(TiXmlDocument& document, const std::string& path)
{
    // The choice depends on whether the archive manager exists, not on a failed read. When it
    // does, the result of LoadFromZip is returned as it is.
    if (CZipManager::Exists())
        return LoadFromZip(document, path.c_str());
    return LoadXmlFromDisk(document, path.c_str());
}

bool IsBareLayoutName(const char* name)
{
    return OsIsSafeName(name, OsNameRule::PlainName);
}
