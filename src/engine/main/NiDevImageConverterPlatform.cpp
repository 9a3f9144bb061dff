// The format choosers of the image converter: which predefined format a texture takes on each
// platform kind, and the conversion into it.
#include "engine/main/NiDevImageConverter.h"

namespace
{
typedef NiPixelFormat PF;
typedef NiTexture::FormatPrefs Prefs;

// A format carries alpha when it is a palette with alpha, or not a palette and its alpha
// component has bits.
bool HasAlpha(const PF& k)
{
    // The palette kinds are settled first by their format value, so the component bits decide only
    // for formats without a palette.
    if (k.GetFormat() == PF::FORMAT_PALALPHA)
        return true;
    if (k.GetFormat() == PF::FORMAT_PAL)
        return false;
    return k.GetBits(PF::COMP_ALPHA) != 0;
}

// The predefined block format of the same kind as a compressed format.
const PF* SameDXT(const PF& k)
{
    // Returns the shared predefined object rather than the argument's address, so the result does
    // not depend on the argument's lifetime. A format of any other kind gives null, which a
    // chooser passes on and ConvertForPlatform turns into a failed conversion.
    switch (k.GetFormat())
    {
    case PF::FORMAT_DXT1: return &PF::DXT1;
    case PF::FORMAT_DXT3: return &PF::DXT3;
    case PF::FORMAT_DXT5: return &PF::DXT5;
    default: return nullptr;
    }
}

// Only smooth alpha needs the graded alpha of DXT5. Binary alpha fits the one-bit alpha of DXT1,
// and the none and default preferences take DXT1 as well.
const PF* DXTForAlpha(uint32_t uiAlpha)
{
    return uiAlpha == Prefs::ALPHAFMT_SMOOTH ? &PF::DXT5 : &PF::DXT1;
}
} // namespace

const NiPixelFormat* NiDevImageConverter::GetPlatformFormat(unsigned int uiPlatform,
                                                            const NiTexture::FormatPrefs& kPrefs,
                                                            const NiPixelFormat& kSrcFmt,
                                                            const NiPixelFormat& kSuggested)
{
    switch (uiPlatform)
    {
    // Kind 0 keeps the suggestion except for bump maps, where a palettized or 16-bit suggestion is
    // widened to RGBA32. A 16-bit suggestion with the default layout is therefore returned
    // unchanged, as the caller's own object.
    case 0:
        if ((kSuggested.IsPalettized() || kSuggested.GetBitsPerPixel() == 16) &&
            kPrefs.m_ePixelLayout == Prefs::LAYOUT_BUMPMAP)
            return &PF::RGBA32;
        return &kSuggested;
    case 4: return ChooseFormatPlatform4(kPrefs, kSrcFmt, kSuggested);
    case 5: return ChooseFormatPlatform5(kPrefs, kSrcFmt, kSuggested);
    case 6: return ChooseFormatPlatform6(kPrefs, kSrcFmt, kSuggested);
    default: return nullptr;
    }
}

// The caller must compare the result with &kSrc: the same address means no new image was made, any
// other non-null result is a new object for the caller to release.
NiPixelData* NiDevImageConverter::ConvertForPlatform(unsigned int uiPlatform, const NiTexture::FormatPrefs& kPrefs,
                                                     NiPixelData& kSrc, const NiPixelFormat& kSuggested)
{
    const NiPixelFormat* pkTarget = GetPlatformFormat(uiPlatform, kPrefs, kSrc.GetPixelFormat(), kSuggested);
    if (!pkTarget)
        return nullptr;
    // The address test settles the case where the suggestion is the source's own format object;
    // the value test catches an equal format held elsewhere, such as a predefined one.
    if (pkTarget == &kSrc.GetPixelFormat() || *pkTarget == kSrc.GetPixelFormat())
        return &kSrc;
    if (!CanConvertPixelData(kSrc.GetPixelFormat(), *pkTarget))
        return nullptr;
    // The copy takes the source's level and face counts, so each source level and face has its
    // counterpart in the destination.
    NiPixelData* pkDest =
        new NiPixelData(kSrc.GetWidth(0), kSrc.GetHeight(0), *pkTarget, kSrc.GetNumMipmapLevels(), kSrc.GetNumFaces());
    // Validity is tested first, so no conversion is tried into an image that could not be set up.
    // Either failure deletes the new image here, and the caller sees only null.
    if (!pkDest->IsValid() || !ConvertPixelDataLevels(*pkDest, kSrc, -1))
    {
        delete pkDest;
        return nullptr;
    }
    return pkDest;
}

// The source format is left unnamed because it plays no part here: alpha comes from the preference
// and, where that is the default, from the suggested format.
const NiPixelFormat* NiDevImageConverter::ChooseFormatPlatform6(const NiTexture::FormatPrefs& kPrefs,
                                                                const NiPixelFormat&, const NiPixelFormat& kSuggested)
{
    const uint32_t A = kPrefs.m_eAlphaFmt;
    const PF& G = kSuggested;
    switch (kPrefs.m_ePixelLayout)
    {
    case Prefs::LAYOUT_COLOR_16:
        if (A == Prefs::ALPHAFMT_BINARY)
            return &PF::BGRA5551;
        // The default alpha preference falls in with none here and gives BGR565, unlike the 32-bit
        // layout below, where anything but none gets alpha.
        return A == Prefs::ALPHAFMT_SMOOTH ? &PF::BGRA4444 : &PF::BGR565;
    case Prefs::LAYOUT_COLOR_32: return A != Prefs::ALPHAFMT_NONE ? &PF::BGRA32 : &PF::BGRX32;
    case Prefs::LAYOUT_COMPRESSED:
        if (G.IsCompressed())
            return SameDXT(G);
        return DXTForAlpha(A);
    // There are no palette targets on this platform kind, so both palette layouts become block
    // formats.
    case Prefs::LAYOUT_PALETTE_8:
    case Prefs::LAYOUT_PALETTE_4: return DXTForAlpha(A);
    case Prefs::LAYOUT_BUMPMAP: return &PF::BUMPLUMA32;
    case Prefs::LAYOUT_DEFAULT:
        // Compressed and palettized suggestions must be sorted out before the tests on bits per
        // pixel, which would otherwise treat them as plain colour if their sizes matched.
        if (G.IsCompressed())
            return SameDXT(G);
        if (G.IsPalettized())
            return DXTForAlpha(A);
        if (G.GetBitsPerPixel() == 16)
        {
            if (A == Prefs::ALPHAFMT_BINARY)
                return &PF::BGRA5551;
            if (A == Prefs::ALPHAFMT_SMOOTH)
                return &PF::BGRA4444;
            // With the default preference the suggestion's own alpha decides. A 16-bit suggestion
            // with one alpha bit gives BGRA4444, not BGRA5551, which needs the binary preference;
            // one without alpha bits falls through to BGR565.
            if (A == Prefs::ALPHAFMT_DEFAULT && (G.IsCompressed() || HasAlpha(G)))
                return &PF::BGRA4444;
            return &PF::BGR565;
        }
        if (G.GetBitsPerPixel() == 32)
        {
            if (A == Prefs::ALPHAFMT_NONE)
                return &PF::BGRX32;
            if (A == Prefs::ALPHAFMT_BINARY || A == Prefs::ALPHAFMT_SMOOTH)
                return &PF::BGRA32;
            // Here the alpha preference is neither none, binary nor smooth, so the kind of the
            // suggestion decides. RGB and RGBA go to the BGR orders, and any other 32-bit kind is
            // kept as suggested.
            if (G.GetFormat() == PF::FORMAT_RGB)
                return &PF::BGRX32;
            if (G.GetFormat() == PF::FORMAT_RGBA)
                return &PF::BGRA32;
            return &G;
        }
        return &G;
    // The default preference counts as wanting alpha here, so only an explicit none gives L8.
    case Prefs::LAYOUT_SINGLE_8: return A != Prefs::ALPHAFMT_NONE ? &PF::A8 : &PF::L8;
    case Prefs::LAYOUT_SINGLE_16: return &PF::R16;
    case Prefs::LAYOUT_SINGLE_32: return &PF::R32;
    case Prefs::LAYOUT_DOUBLE_32: return &PF::RG32;
    case Prefs::LAYOUT_DOUBLE_64: return &PF::RG64;
    // The 32-bit float layout shares the four-component target of the 64-bit one.
    case Prefs::LAYOUT_FLOAT_32:
    case Prefs::LAYOUT_FLOAT_64: return &PF::RGBA64;
    case Prefs::LAYOUT_FLOAT_128: return &PF::RGBA128;
    default: return &G;
    }
}

const NiPixelFormat* NiDevImageConverter::ChooseFormatPlatform4(const NiTexture::FormatPrefs& kPrefs,
                                                                const NiPixelFormat& kSrcFmt,
                                                                const NiPixelFormat& kSuggested)
{
    // A compressed source counts as having alpha whatever its component bits say, so detail in its
    // alpha is not dropped by the choice of target.
    const bool F = HasAlpha(kSrcFmt) || kSrcFmt.IsCompressed();
    const PF& G = kSuggested;
    // A suggested block format wins over the source's alpha: DXT1 stays DXT1 even when F is set.
    // Palettized suggestions also come here from the default layout, match none of the three, and
    // get DXT5 or DXT1 by F.
    auto Compressed = [&]() -> const PF* {
        if (G == PF::DXT1)
            return &PF::DXT1;
        if (G == PF::DXT3)
            return &PF::DXT3;
        if (G == PF::DXT5 || F)
            return &PF::DXT5;
        return &PF::DXT1;
    };
    // F alone picks between the two, so a binary alpha preference does not lead to a 5551 format
    // on this platform kind.
    auto Color16 = [&]() -> const PF* { return F ? &PF::BGRA4444 : &PF::BGR565; };
    switch (kPrefs.m_ePixelLayout)
    {
    case Prefs::LAYOUT_PALETTE_8:
    case Prefs::LAYOUT_PALETTE_4: return F ? &PF::DXT5 : &PF::DXT1;
    case Prefs::LAYOUT_COLOR_16: return Color16();
    case Prefs::LAYOUT_COMPRESSED: return Compressed();
    case Prefs::LAYOUT_BUMPMAP: return &PF::BUMPLUMA32;
    case Prefs::LAYOUT_DEFAULT:
        // Tested before the bit counts so that palettized and compressed suggestions do not reach
        // the plain colour cases.
        if (G.IsPalettized() || G.IsCompressed())
            return Compressed();
        if (G.GetBitsPerPixel() == 16)
            return Color16();
        if (G.GetBitsPerPixel() == 64)
            return &PF::RGBA64;
        if (G.GetBitsPerPixel() == 128)
            return &PF::RGBA128;
        // Takes whatever size is left, so an 8-bit or 24-bit suggestion without a palette is
        // widened to 32 bits.
        return &PF::BGRA32;
    case Prefs::LAYOUT_FLOAT_64: return &PF::RGBA64;
    case Prefs::LAYOUT_FLOAT_128: return &PF::RGBA128;
    default: return &PF::BGRA32;
    }
}

const NiPixelFormat* NiDevImageConverter::ChooseFormatPlatform5(const NiTexture::FormatPrefs& kPrefs,
                                                                const NiPixelFormat& kSrcFmt,
                                                                const NiPixelFormat& kSuggested)
{
    const uint32_t A = kPrefs.m_eAlphaFmt;
    // Unlike the chooser for kind 4, F leaves compressed sources out; the 16-bit colour layout
    // adds them back itself.
    const bool F = HasAlpha(kSrcFmt);
    const PF& G = kSuggested;
    auto Compressed = [&]() -> const PF* {
        if (G == PF::DXT1)
            return &PF::DXT1;
        if (G == PF::DXT3)
            return &PF::DXT3;
        if (G == PF::DXT5)
            return &PF::DXT5;
        // Reached by palettized suggestions and by a compressed layout with an uncompressed
        // suggestion. The alpha preference decides, so a palettized suggestion with smooth alpha
        // gives DXT5 even if the source has no alpha.
        return DXTForAlpha(A);
    };
    switch (kPrefs.m_ePixelLayout)
    {
    case Prefs::LAYOUT_PALETTE_8:
    case Prefs::LAYOUT_PALETTE_4: return DXTForAlpha(A);
    case Prefs::LAYOUT_COLOR_16: return (F || kSrcFmt.IsCompressed()) ? &PF::BGRA4444 : &PF::BGR565;
    case Prefs::LAYOUT_COMPRESSED: return Compressed();
    case Prefs::LAYOUT_BUMPMAP: return &PF::BUMPLUMA32;
    case Prefs::LAYOUT_DEFAULT:
        if (G.IsCompressed() || G.IsPalettized())
            return Compressed();
        if (G.GetBitsPerPixel() == 16)
        {
            // The preference comes first and the suggestion's alpha is asked only when it leaves
            // the matter open. Binary alpha shares BGRA4444 with smooth alpha here, where kind 6
            // would give BGRA5551.
            if (A == Prefs::ALPHAFMT_NONE)
                return &PF::BGR565;
            if (A == Prefs::ALPHAFMT_BINARY || A == Prefs::ALPHAFMT_SMOOTH)
                return &PF::BGRA4444;
            return (G.IsCompressed() || HasAlpha(G)) ? &PF::BGRA4444 : &PF::BGR565;
        }
        // Both forms of a wide format lead to the _BE one, so a suggestion already in that form
        // keeps it instead of falling through to ARGB32.
        if (G == PF::RGBA64 || G == PF::RGBA64_BE)
            return &PF::RGBA64_BE;
        if (G == PF::RGBA128 || G == PF::RGBA128_BE)
            return &PF::RGBA128_BE;
        return &PF::ARGB32;
    case Prefs::LAYOUT_FLOAT_32:
    case Prefs::LAYOUT_FLOAT_64: return &PF::RGBA64_BE;
    case Prefs::LAYOUT_FLOAT_128: return &PF::RGBA128_BE;
    default: return &PF::ARGB32;
    }
}
