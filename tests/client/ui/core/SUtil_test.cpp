/*
 * Pins down the interface's small value types and its image handles. The first tests build a
 * colour, a font, a tokenizer or a character-code list directly and compare the result with tables
 * of expected values. The later ones go through a fixture that writes a picture to disk and
 * creates the device manager, then follow a handle from name to resource id to reference count. A
 * handle carries a name and may stay unloaded until asked, while the manager owns the surfaces and
 * counts the users of each id.
 */
#include "client/ui/core/SUtil.h"

#include "UiCoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(UIValueTypes, ColourAndFontDefaults)
{
    UIColor c;
    EXPECT_EQ(c.ToARGB(), 0xFFFFFFFFu);
    // Set takes alpha, red, green, blue in that order, and its result can be used directly: 0x80,
    // 0x12, 0x34, 0x56 pack to 0x80123456.
    EXPECT_EQ(c.Set(0x80, 0x12, 0x34, 0x56).ToARGB(), 0x80123456u);
    UIFont f;
    EXPECT_EQ(f.m_height, 16);
    EXPECT_EQ(f.m_faceName, "");
    EXPECT_EQ(f.GetGdiColor(), 0u);
    EXPECT_EQ(f.m_weight, 400);
    // The second colour defaults to 255, 80, 80 with the first channel in the low byte. That is
    // GDI order, the reverse of ToARGB, which keeps blue in the low byte.
    EXPECT_EQ(f.GetGdiColor2(), 255u | (80u << 8) | (80u << 16));
    EXPECT_EQ(f.m_effectType, 0);
    EXPECT_EQ(f.m_antiAlias, 1);
    UIFont g = f;
    EXPECT_TRUE(g == f);
    g.m_faceName = "Dotum";
    UIFont h = g;
    h.m_faceName = "dotum"; // case counts
    EXPECT_FALSE(g == h);
    // Each check starts again from a full copy of g, so exactly one field differs and a comparison
    // that skipped that field would show up.
    h = g;
    h.m_antiAlias = 0;
    EXPECT_FALSE(g == h);
    h = g;
    h.m_color2[2] = 0;
    EXPECT_FALSE(g == h);
}

TEST(UIValueTypes, EffectOffsets)
{
    struct Case
    {
        int type;
        std::vector<std::pair<int, int>> offsets;
    };
    // Offsets are compared in order as well as in value. Type 2 surrounds the text at one pixel,
    // type 4 at two pixels, and type 3 makes a block to the lower right.
    const Case cases[] = {
        {0, {}},
        {1, {{1, 1}}},
        {2, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
        {3, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {4, {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 2}, {2, -2}, {-2, 2}, {-2, -2}}},
        {5, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
    {
        int count = -1;
        const UIFontEffectOffset* o = GetFontEffectOffsets(c.type, count);
        std::vector<std::pair<int, int>> got;
        // With a count of zero or less the loop never runs, so the returned pointer is not read
        // for types that have no offsets.
        for (int i = 0; i < count; ++i)
            got.emplace_back(o[i].dx, o[i].dy);
        EXPECT_EQ(got, c.offsets) << c.type;
    }
}

TEST(UIValueTypes, TokenizerSplitsQuotesAndLowerCasesTheCommand)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Only the first token is lower-cased, so "Arg" keeps its capital. A quote opens a quoted
    // token only at a token's start, and its closing quote ends the token even without a space:
    // "ab"cd gives ab and cd. Empty quotes add no token.
    const Case cases[] = {
        {"say hello", {"say", "hello"}},
        {"Gravity 9.8", {"gravity", "9.8"}},
        {"Gravity \"9.8\"", {"gravity", "9.8"}},
        {"SETNAME Arg \"two words\"", {"setname", "Arg", "two words"}},
        {"a \"b c", {"a", "b c"}}, // an unclosed quote runs to the end
        {"\"ab\"cd", {"ab", "cd"}},
        {"ab ", {"ab"}},
        {"ab   ", {"ab"}},
        {"   ", {}},
        {"", {}},
        {"\t x\ty \t", {"x", "y"}},
        {"a\"b c", {"a\"b", "c"}}, // a quote inside a token is an ordinary character
        {"cmd \"\" x", {"cmd", "x"}},
        {"\xC7\xD1 B", {"\xC7\xD1", "B"}}, // Korean bytes are not lower-cased
    };
    for (const Case& c : cases)
    {
        UITokenizer t(c.text);
        EXPECT_EQ(t.m_tokens, c.tokens) << c.text;
        EXPECT_EQ(t.GetTokenCount(), static_cast<int>(c.tokens.size()));
    }
    // A null text is accepted and gives zero tokens.
    UITokenizer none(nullptr);
    EXPECT_EQ(none.GetTokenCount(), 0);
}

TEST(UIValueTypes, TokenOutsideTheRangeIsReported)
{
    std::vector<std::string> reports;
    // The lambda holds a reference to the local list, so the recorder has to be removed before the
    // test returns.
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reports.push_back(e); });
    UITokenizer t("one two");
    EXPECT_STREQ(t.GetToken(1), "two");
    // Index 2 is one past the last of two tokens. Both bad indices return an empty string, never
    // null, and each leaves one report.
    EXPECT_STREQ(t.GetToken(2), "");
    EXPECT_STREQ(t.GetToken(-1), "");
    SetAssertionRecorder(nullptr);
    // The recorded expression is matched letter for letter, so rewording the condition in the
    // tokenizer means changing this string too.
    EXPECT_EQ(reports, (std::vector<std::string>(2, "index>=0 && index<int(m_tokens.size())")));
}

TEST(UIValueTypes, CharacterCodesRoundTrip)
{
    struct Case
    {
        const char* text;
        std::vector<uint16_t> codes;
    };
    // A two-byte character becomes lead << 8 | trail: 0xC7 and 0xD1 give 0xC7D1. The first literal
    // is split because a hex escape takes in every hex digit after it, and the 9 would otherwise
    // join \xD1.
    const Case cases[] = {
        {"\xC7\xD1"
         "9",
         {0xC7D1, 57}},
        {"ab", {'a', 'b'}},
        {"\xC7\xD1\xB1\xDB", {0xC7D1, 0xB1DB}},
        {"\xC7", {0xC7}},             // a lone lead byte at the end
        {"\xC7 x", {0xC7, ' ', 'x'}}, // a lead byte before a byte that cannot trail
        {"\x81\x41", {0x8141}},       // the extended range
        {"", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint16_t> codes;
        StringToCharCodes(c.text, codes);
        EXPECT_EQ(codes, c.codes) << c.text;
        // Writing the codes back must restore the exact bytes, so a lone 0xC7 has to come out as
        // one byte, without a zero byte before it.
        std::string back;
        for (uint16_t code : codes)
            AppendCharCode(code, back);
        EXPECT_EQ(back, c.text);
    }
}

namespace
{
class UIImageTest : public UiCoreFixture
{
protected:
    void SetUp() override
    {
        UiCoreFixture::SetUp();
        WriteTga("data/ui/Button.tga", 4, 2, std::vector<uint32_t>(8, 0xFF112233));
        UIDeviceManager::Create();
    }
};
} // namespace

TEST_F(UIImageTest, LoadsLazilyOnceAndSharesByLowerCaseName)
{
    UIDeviceManager* m = UIDeviceManager::Get();
    UIImage a;
    a.SetImage("BUTTON.tga", false);
    EXPECT_EQ(a.GetImageResId(), nullptr); // a name alone touches nothing
    EXPECT_EQ(m->GetImageCount(), 0u);
    // IsLoaded is the call that loads: before it the id is null and the manager holds no image.
    EXPECT_TRUE(a.IsLoaded());
    UIImage::ImageResId id = a.GetImageResId();
    ASSERT_NE(id, nullptr);
    int w = 0, h = 0;
    a.GetSize(w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    a.SetImage("BUTTON.tga", true); // the same name keeps its handle
    EXPECT_EQ(a.GetImageResId(), id);
    EXPECT_EQ(m->GetImageRefCount(id), 1);

    UIImage b;
    // Passing true loads at once. The differing case still finds the image already held, so the
    // count rises to 2 and no second id is made.
    b.SetImage("button.tga", true);
    EXPECT_EQ(b.GetImageResId(), id);
    EXPECT_EQ(m->GetImageRefCount(id), 2);

    UIImage c;
    c = a; // a copy takes the name, not the handle
    EXPECT_STREQ(c.GetFileName(), "BUTTON.tga");
    EXPECT_EQ(c.GetImageResId(), nullptr);
    EXPECT_EQ(a.GetImageResId(), id);

    b.Release();
    EXPECT_EQ(m->GetImageRefCount(id), 1);
    // Clear gives up the last reference as well as the name, after which the manager treats the id
    // as invalid.
    a.Clear();
    EXPECT_STREQ(a.GetFileName(), "");
    EXPECT_TRUE(m->IsInvalidImageRes(id));
    // Releasing an id that is already gone writes a console line but raises no assertion report.
    m->ReleaseImageRes(id);
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"ReleaseImageRes failed!!"});
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIImageTest, AMissingImageKeepsItsNameAndTriesAgain)
{
    UIImage a;
    a.SetImage("later.tga", false);
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_STREQ(a.GetFileName(), "later.tga");
    // Starting from 7 shows that GetSize writes zeros for a missing image and does not leave its
    // outputs alone.
    int w = 7, h = 7;
    a.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    WriteTga("data/ui/later.tga", 3, 3, std::vector<uint32_t>(9, 0));
    reports.clear();
    // The earlier failure is not remembered: once the file exists, the same handle loads it
    // without a new SetImage.
    EXPECT_TRUE(a.IsLoaded());
    std::vector<std::string> lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test and the reason
    // after the dash stays open.
    EXPECT_EQ(lines[0].rfind("UI Image load failed: data\\ui\\later.tga - ", 0), 0u) << lines[0];
}

TEST_F(UIImageTest, NamesOutsideTheInterfaceFolderAreNotRead)
{
    folder.Write("secret.tga", std::string(40, 'x'));
    // The picture really exists two levels above data/ui, where the relative names lead, so a null
    // id comes from refusing the name and not from a missing file.
    WriteTga("outside.tga", 1, 1, {0xFFFFFFFF});
    for (const char* name : {"..\\..\\outside.tga", "../../outside.tga", "\\outside.tga", "c:\\outside.tga",
                             "sub\\..\\..\\..\\outside.tga"})
    {
        UIImage a;
        a.SetImage(name, true);
        EXPECT_EQ(a.GetImageResId(), nullptr) << name;
    }
    EXPECT_EQ(UIDeviceManager::Get()->GetImageCount(), 0u);
    // One console line for each of the five names.
    EXPECT_EQ(ConsoleLines().size(), 5u);
}

TEST_F(UIImageTest, ImagesKeepTheirIdsAcrossADeviceReset)
{
    UIImage a;
    a.SetImage("button.tga", true);
    UIImage::ImageResId id = a.GetImageResId();
    ASSERT_NE(id, nullptr);
    IDirect3DSurface9* before = UIDeviceManager::Get()->GetImageSurface(id);
    ASSERT_NE(before, nullptr);
    // Held: the surface made at the reset could otherwise take the freed one's address.
    before->AddRef();
    // The deleter gives back the extra reference on every way out, including the early return of a
    // failed ASSERT.
    const std::unique_ptr<IDirect3DSurface9, void (*)(IDirect3DSurface9*)> held(
        before, [](IDirect3DSurface9* surface) { surface->Release(); });
    UIDeviceManager::Get()->OnDeviceLost();
    UIDeviceManager::Get()->OnDeviceReset();
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(a.GetImageResId(), id);
    IDirect3DSurface9* after = UIDeviceManager::Get()->GetImageSurface(id);
    ASSERT_NE(after, nullptr);
    // The id survives the reset but its surface does not, so code that keeps an id must ask for
    // the surface again afterwards.
    EXPECT_NE(after, before);
    D3DSURFACE_DESC d;
    after->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(d.Width, 4u);
}
