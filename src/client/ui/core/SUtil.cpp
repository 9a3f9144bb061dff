/*
 * Manages named images through handles counted by the device manager, and supplies the font, token
 * and character-code helpers used beside them. An image first stores just its name; sizing,
 * drawing and IsLoaded go through LoadIfNeeded, which fetches the handle and checks that the
 * manager still knows it. Release gives the handle back but keeps the name, so the next use loads
 * again, while Clear forgets both. Wallpapers add a position and colour key and pass their drawing
 * on to the image.
 */
#include "client/ui/core/SUtil.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIWindow.h"
#include "client/util/Assert.h"

#include <cstring>

namespace
{
// The length of each table is repeated as the count in GetFontEffectOffsets; change both together.
constexpr UIFontEffectOffset kSUtilEffect1[] = {{1, 1}};
constexpr UIFontEffectOffset kSUtilEffect2[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr UIFontEffectOffset kSUtilEffect3[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
constexpr UIFontEffectOffset kSUtilEffect4[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 2}, {2, -2}, {-2, 2}, {-2, -2}};

// Null without a manager, so images that outlive it can still be destroyed.
UIDeviceManager* SUtilDeviceManager()
{
    return UIDeviceManager::Exists() ? UIDeviceManager::Get() : nullptr;
}

// A trail byte of a two-byte code page 949 character.
bool SUtilIsTrailByte(unsigned char c)
{
    // Zero is outside all three ranges, so a lead byte at the end of a text never pairs with the
    // terminator.
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}
} // namespace

bool UIFont::operator==(const UIFont& o) const
{
    // Every field takes part, even the second colour when no effect uses it; a new field must be
    // added here.
    return m_height == o.m_height && m_faceName == o.m_faceName && std::memcmp(m_color, o.m_color, 3) == 0 &&
           m_underline == o.m_underline && m_weight == o.m_weight && m_italic == o.m_italic &&
           std::memcmp(m_color2, o.m_color2, 3) == 0 && m_effectType == o.m_effectType && m_antiAlias == o.m_antiAlias;
}

const UIFontEffectOffset* GetFontEffectOffsets(int effectType, int& count)
{
    switch (effectType)
    {
    case 1: count = 1; return kSUtilEffect1;
    case 2: count = 8; return kSUtilEffect2;
    case 3: count = 4; return kSUtilEffect3;
    case 4: count = 8; return kSUtilEffect4;
    default: count = 0; return nullptr;
    }
}

UIImage::~UIImage()
{
    Release();
}

UIImage::UIImage(const UIImage& other)
{
    // The handle is not shared: each image holds its own count, and its destructor gives back only
    // that one.
    SetImage(other.m_fileName.c_str(), false);
}

UIImage& UIImage::operator=(const UIImage& other)
{
    if (this != &other)
        SetImage(other.m_fileName.c_str(), false);
    return *this;
}

void UIImage::Release()
{
    if (!m_imageResId)
        return;
    if (UIDeviceManager* manager = SUtilDeviceManager())
        manager->ReleaseImageRes(m_imageResId);
    // Cleared even without a manager, so a second Release or the destructor does not give the same
    // count back twice.
    m_imageResId = nullptr;
}

void UIImage::Clear()
{
    Release();
    m_fileName.clear();
}

void UIImage::SetImage(const char* name, bool loadNow)
{
    const char* newName = name ? name : "";
    // The same name keeps the present handle, and with loadNow set a missing one still waits for
    // first use. This also covers a pointer into m_fileName itself, which the assignment below
    // would otherwise overwrite.
    if (m_fileName == newName)
        return;
    Release();
    m_fileName = newName;
    if (loadNow && !m_fileName.empty())
        if (UIDeviceManager* manager = SUtilDeviceManager())
            m_imageResId = manager->LoadImageRes(m_fileName.c_str());
}

bool UIImage::LoadIfNeeded()
{
    UIDeviceManager* manager = SUtilDeviceManager();
    if (!manager)
        return false;
    if (!m_imageResId && !m_fileName.empty())
        m_imageResId = manager->LoadImageRes(m_fileName.c_str());
    // A dropped handle makes this call answer false; the name stays, so the next call loads the
    // image afresh.
    if (m_imageResId && manager->IsInvalidImageRes(m_imageResId))
        m_imageResId = nullptr; // the manager dropped it: nothing to give back
    return m_imageResId != nullptr;
}

bool UIImage::IsLoaded()
{
    return LoadIfNeeded();
}

void UIImage::GetSize(int& width, int& height)
{
    width = 0;
    height = 0;
    // Success implies that the manager exists, so it is used here without a test.
    if (LoadIfNeeded())
        SUtilDeviceManager()->GetImageSize(m_imageResId, width, height);
}

void UIWallpaperImage::Set(const char* name, int x, int y, bool tile, bool useColorKey, uint32_t colorKey)
{
    SetImage(name, false);
    m_x = x;
    m_y = y;
    m_tile = tile;
    m_useColorKey = useColorKey;
    m_colorKey = colorKey;
}

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

UITokenizer::UITokenizer(const char* text)
{
    const std::string line = text ? text : "";
    const size_t n = line.size();
    size_t pos = 0;
    while (true)
    {
        while (pos < n && IsBlankChar(line[pos]))
            ++pos;
        if (pos >= n)
            break;
        // A quote counts only at the start of a token: a"b c gives a"b and c, while "b c" gives
        // the single token b c. An unclosed quote runs to the end of the line.
        const bool quoted = line[pos] == '"';
        if (quoted)
            ++pos;
        size_t end = pos;
        while (end < n && (quoted ? line[end] != '"' : !IsBlankChar(line[end])))
            ++end;
        // A quoted token that holds nothing makes no token either.
        if (end > pos)
            m_tokens.push_back(line.substr(pos, end - pos));
        if (end + 1 >= n)
            break;
        // Steps over the separator or closing quote, so text right behind a closing quote starts a
        // new token: "a"b gives a and b.
        pos = end + 1;
    }
    if (!m_tokens.empty())
        for (char& c : m_tokens.front())
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
}

const char* UITokenizer::GetToken(int index) const
{
    // clang-format off
    KASSERT(index>=0 && index<int(m_tokens.size()));
    // clang-format on
    if (index < 0 || index >= static_cast<int>(m_tokens.size()))
        return "";
    // The pointer stays valid only while the tokenizer lives and m_tokens is unchanged.
    return m_tokens[static_cast<size_t>(index)].c_str();
}

void StringToCharCodes(const char* text, std::vector<uint16_t>& codes)
{
    if (!text)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        // The bytes B0 A1 become the one code 0xB0A1. A lead byte followed by, say, a blank is
        // stored alone, and the blank is read next as its own character. Codes are added behind
        // those already in the vector.
        if (*p >= 0x81 && *p <= 0xFE && SUtilIsTrailByte(p[1]))
        {
            codes.push_back(static_cast<uint16_t>(p[0] << 8 | p[1]));
            p += 2;
        }
        else
        {
            codes.push_back(*p);
            ++p;
        }
    }
}

void AppendCharCode(uint16_t code, std::string& text)
{
    if (code < 256)
    {
        text.push_back(static_cast<char>(code));
        return;
    }
    // Lead byte first, the reverse of StringToCharCodes: 0xB0A1 is written as B0 A1.
    text.push_back(static_cast<char>(code >> 8));
    text.push_back(static_cast<char>(code & 0xFF));
}

void UIImage::Draw(UIWindow* window, int x, int y, const RECT* sourceRect, bool useColorKey, uint32_t colorKey)
{
    if (!window || !LoadIfNeeded())
        return;
    // The recorder is told only of images that are loaded, and before the window draws them.
    if (UIPaintRecorder* recorder = GetUIPaintRecorder())
        recorder->OnImage(window, m_fileName.c_str(), x, y, sourceRect);
    window->DrawImage(m_imageResId, x, y, sourceRect, useColorKey, colorKey);
}

void UIImage::DrawTiled(UIWindow* window, const RECT* destRect, const RECT* sourceRect, bool useColorKey,
                        uint32_t colorKey)
{
    if (!window || !LoadIfNeeded())
        return;
    if (UIPaintRecorder* recorder = GetUIPaintRecorder())
        recorder->OnImageTiled(window, m_fileName.c_str(), destRect);
    window->DrawImageTiled(m_imageResId, destRect, sourceRect, useColorKey, colorKey);
}

void UIWallpaperImage::Draw(UIWindow* window)
{
    DrawAt(window, m_x, m_y, m_tile, nullptr);
}

void UIWallpaperImage::DrawOrFill(UIWindow* window, uint32_t argb)
{
    // The test itself tries to load the image, so the fill appears only when that attempt fails.
    if (IsLoaded())
        Draw(window);
    else if (window)
        window->FillRect(argb, nullptr);
}

void UIWallpaperImage::DrawAt(UIWindow* window, int x, int y, bool tiled, const RECT* rect)
{
    if (!window)
        return;
    if (!tiled)
    {
        // Qualified because the one-argument Draw of this class hides the base version. The
        // rectangle plays no part in a single draw.
        UIImage::Draw(window, x, y, nullptr, m_useColorKey, m_colorKey);
        return;
    }
    RECT area;
    if (rect)
        area = *rect;
    else
    {
        // Right and bottom are the window's own size, not a distance from the point: x = 10 in a
        // window 200 wide tiles from 10 to 200.
        area.left = x;
        area.top = y;
        area.right = window->GetWidth();
        area.bottom = window->GetHeight();
    }
    DrawTiled(window, &area, nullptr, m_useColorKey, m_colorKey);
}
