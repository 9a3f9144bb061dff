#pragma once
// GDI text over FreeType: fonts made from LOGFONT fields, device contexts that measure (memory
// contexts) or draw into 32-bit pixels (a surface's GetDC), text extents and TextOutA.
//
// Text is code page 949 bytes in any locale; a lead byte without a trail byte measures 0 and
// draws nothing. The font height is the cell height (ascent + descent = height, which is the
// extent's cy); a negative height is the em height. Non-antialiased quality draws whole pixels
// in the text colour; antialiased quality blends it by coverage. A bold or italic request that
// the face does not have is synthesised (emboldened outline, sheared outline), underline is
// drawn. Pixels are B, G, R, X in memory; the fourth byte is left as it was.
#include "platform/os/WinTypes.h"

#include <cstdint>

typedef uint32_t COLORREF;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct SIZE
{
    LONG cx;
    LONG cy;
};

struct GdiObject;
struct GdiDeviceContext;
typedef GdiObject* HGDIOBJ;
typedef GdiObject* HFONT; // a GDI object that is a font
typedef GdiDeviceContext* HDC;

constexpr int LF_FACESIZE = 32;
struct LOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD HANGUL_CHARSET = 129;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DRAFT_QUALITY = 1;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD NONANTIALIASED_QUALITY = 3;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD CLEARTYPE_QUALITY = 5;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD FF_DONTCARE = 0;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* faceName);
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Fonts only; a font still selected into a context is kept until the context lets it go.
BOOL DeleteObject(HGDIOBJ object);
// Fonts only; answers the font selected before (the context's default font at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// A memory context: it measures, and draws into nothing.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
// (x, y) is the top-left corner of the text's cell. In OPAQUE mode the extent is filled with
// the background colour first.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);

// Narrows what the context may draw to the rectangle (and what it allowed before); answers
// 2 (a simple region). SelectClipRgn with null lifts the limit.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, void* region);

// A context drawing into width x height pixels of 32 bits at bits (rows pitch bytes apart),
// as a surface's GetDC gives; released with DeleteDC.
HDC GdiCreatePixelDC(void* bits, int pitch, int width, int height);
// The number of fonts and contexts alive (tests check that none leak).
int GdiGetLiveObjectCount();
