#pragma once
// The interface layout format: the element readers and writers of windows, fonts, wallpapers
// and script handlers, and the building of controls from "Object" elements. Layout files are
// data: every size is bounded, nesting is limited, and a bad element is reported on the
// console and skipped.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIWindow.h"

#include <map>
#include <string>

class TiXmlElement;

// Sizes a layout may give a window, and how deep "Object" elements may nest.
constexpr int kUILayoutMaxSize = 4096;
constexpr int kUILayoutMaxDepth = 32;

TiXmlElement* FindChildElement(TiXmlElement* element, const char* name);
void LoadFontXml(TiXmlElement* element, UIFont& font, int n);
void SaveFontXml(TiXmlElement* element, const UIFont& font);
void LoadWallpaperXml(TiXmlElement* element, UIWallpaperImage& wallpaper, const char* elementName, int n);
void SaveWallpaperXml(TiXmlElement* element, const UIWallpaperImage& wallpaper, const char* elementName);
// The font and the background picture of a text control's own element, and its "text" (null
// without one) for the control to take.
const char* LoadTextControlXml(TiXmlElement* own, UIFont& font, UIWallpaperImage& background);
// An opaque colour written as "r g b"; the colour stays as it was without the attribute.
void LoadColorXml(TiXmlElement* element, const char* name, UIColor& color);
void LoadScriptsXml(TiXmlElement* element, std::map<std::string, std::string>& handlers,
                    std::map<std::string, UIRegisteredControls>& registeredControls);
void SaveScriptsXml(TiXmlElement* element, const std::map<std::string, std::string>& handlers,
                    const std::map<std::string, UIRegisteredControls>& registeredControls);
void CloneObjectElementByClass(TiXmlElement* element, const char* className, TiXmlElement*& result);
void CloneObjectElement(TiXmlElement* element, const char* className, const char* name, TiXmlElement*& result);
void AppendXmlChild(TiXmlElement* element, const TiXmlElement* child);
// When the element is still null: the control written by its SaveXml into a new "Object".
void CloneControlXml(UIWindow* control, TiXmlElement*& element);
// The most controls a count read from a layout may build ("numDummy" and the like).
constexpr int kUILayoutMaxBuiltControls = 256;
// A count read from a layout bounded to 0 .. kUILayoutMaxBuiltControls; a value outside is
// reported once per reporting site (the flag) on the debug output.
int BoundLayoutCount(int value, const char* what, bool& reported);
// A layout value that divides ("lineheight", "itemwidth", "fieldcount") below 1 becomes 1, with
// one debug line naming the control class and the attribute.
void RaiseLayoutDivisor(const char* owner, int& value, const char* what);

// A layout file name the developer tools accept: not empty, no folder ('/', '\\'), no drive
// or stream (':') and no "..".
bool IsBareLayoutName(const char* name);

// The "UIWindow" element's attributes into a window, and the common attributes out of it.
void ReadWindowElementXml(TiXmlElement* windowElement, UIWindow* window);

// The place and surface of a control as its "Object" element gives them: a size of 0 is 100
// and sizes and positions are bounded; a zoom outside (0, 16] is 1; a rendered texture without
// an own surface is reported ("bOwnSurface") and dropped. The name is the control's, for the
// console line of a size cut to its bound.
struct SObjectGeometry
{
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 100;
    float zoom = 1.0f;
    bool bOwnSurface = false;
    bool bRenderedTexture = false;
    bool bRenderedTextureCircle = false;
    bool bExtraDynamicTexture = true;
};
void ReadObjectGeometry(TiXmlElement* element, const char* name, SObjectGeometry& geometry);

// Builds the control of an "Object" element in the parent, with its children (depth counts
// the nesting below the frame); null when the element is skipped.
UIWindow* CreateControlFromXml(UIWindow* parent, TiXmlElement* element, int depth = 0);
void CreateChildrenFromXml(UIWindow* parent, TiXmlElement* element, int depth = 0);

// Reads a layout document by the archive-then-disk rule.
bool LoadUILayoutDocument(class TiXmlDocument& document, const std::string& path);
