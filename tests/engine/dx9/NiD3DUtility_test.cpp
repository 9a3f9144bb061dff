// Path pieces, heap strings and counted blocks of the Direct3D shader code, and the library base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/system/NiMemStream.h"

namespace
{

// Nothing of the path is lost in the split: the drive keeps its colon, the directory its trailing
// separator and the extension its dot, so joining the four pieces gives the path back.
TEST(D3DUtility, SplitPath)
{
    struct Case
    {
        const char* path;
        const char *drive, *dir, *name, *ext;
    };
    // The last separator, either slash, ends the directory, and the last dot after it starts the
    // extension. So c.tar.gz gives c.tar and .gz, while the dot in a.b\noext belongs to the
    // directory and leaves the extension empty.
    const Case cases[] = {
        {"dir\\name.ext", "", "dir\\", "name", ".ext"},
        {"C:/a/b/c.tar.gz", "C:", "/a/b/", "c.tar", ".gz"},
        {"plain", "", "", "plain", ""},
        {"a.b\\noext", "", "a.b\\", "noext", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // Three characters hold a drive letter, its colon and the terminator.
        char drive[3], dir[260], name[260], ext[256];
        EXPECT_TRUE(NiD3DUtility::SplitPath(c.path, drive, dir, name, ext));
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char ext[8];
    EXPECT_TRUE(NiD3DUtility::GetFileExtension("x/y.fx", ext, sizeof(ext)));
    EXPECT_STREQ(ext, ".fx");
}

TEST(D3DUtility, FileNameMustFit)
{
    // "shader" needs seven characters with its terminator. Told of six, the call fails and leaves
    // the dashes alone instead of cutting the name short.
    char name[7] = "------";
    EXPECT_FALSE(NiD3DUtility::GetFileName("a\\shader.fx", name, 6));
    EXPECT_STREQ(name, "------");
    EXPECT_TRUE(NiD3DUtility::GetFileName("a\\shader.fx", name, 7));
    EXPECT_STREQ(name, "shader");
}

TEST(D3DUtility, SetStringReusesALargeEnoughBuffer)
{
    char* text = nullptr;
    // The returned size counts the terminator: ten characters give 11.
    EXPECT_EQ(NiD3DUtility::SetString(text, 0, "0123456789"), 11u);
    // Ten characters held; a nine-character text needs ten and gets a new buffer of ten.
    unsigned size = NiD3DUtility::SetString(text, 10, "012345678");
    EXPECT_EQ(size, 10u);
    EXPECT_STREQ(text, "012345678");
    char* second = text;
    // Eight characters need nine, fewer than the ten held, so the same buffer is written again and
    // the answer stays its size, ten, not the nine in use.
    EXPECT_EQ(NiD3DUtility::SetString(text, 10, "01234567"), 10u);
    EXPECT_EQ(text, second);
    EXPECT_STREQ(text, "01234567");
    // An empty text is kept as a null pointer with size 0, which is why the test has nothing to
    // delete at its end.
    EXPECT_EQ(NiD3DUtility::SetString(text, 10, ""), 0u);
    EXPECT_EQ(text, nullptr);
}

std::vector<unsigned char> Bytes(NiMemStream& stream)
{
    const auto* p = static_cast<const unsigned char*>(stream.GetBuffer());
    return std::vector<unsigned char>(p, p + stream.GetSize());
}

TEST(D3DUtility, CountedBlocksRoundTrip)
{
    NiMemStream out;
    EXPECT_TRUE(NiD3DUtility::WriteData(out, nullptr, 0));
    EXPECT_EQ(out.GetSize(), 4u); // the size alone
    const uint16_t words[3] = {1, 2, 0xABCD};
    EXPECT_TRUE(NiD3DUtility::WriteData(out, words, sizeof(words), 2));
    EXPECT_TRUE(NiD3DUtility::WriteData(out, "hlsl", 4));
    std::vector<unsigned char> bytes = Bytes(out);

    NiMemStream in(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Both start with values that a zero-length block must replace; left at null and 0 they could
    // not show that ReadData sets them.
    void* data = reinterpret_cast<void*>(1);
    unsigned size = 7;
    EXPECT_TRUE(NiD3DUtility::ReadData(in, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    // The component size has to match the one used for writing; the block's size still comes back
    // in bytes, three words of two bytes being 6.
    EXPECT_TRUE(NiD3DUtility::ReadData(in, data, size, 2));
    ASSERT_EQ(size, 6u);
    EXPECT_EQ(std::memcmp(data, words, 6), 0);
    // ReadData hands the block over to its caller, who frees it as an array of unsigned char.
    delete[] static_cast<unsigned char*>(data);
    char* text = nullptr;
    unsigned textSize = 0;
    // The block was written as four bytes without a terminator. ReadString adds one and counts it,
    // hence the size of 5.
    EXPECT_TRUE(NiD3DUtility::ReadString(in, text, textSize));
    EXPECT_STREQ(text, "hlsl");
    EXPECT_EQ(textSize, 5u);
    delete[] text;
}

TEST(D3DUtility, ShortOrOversizedBlocksFail)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        unsigned component;
    };
    const Case cases[] = {
        {"count above the bytes left", {8, 0, 0, 0, 'a', 'b'}, 1},
        {"a huge count", {0xF0, 0xFF, 0xFF, 0xFF, 'a'}, 1},
        {"no count at all", {1, 0}, 1},
        {"part of a component", {3, 0, 0, 0, 1, 2, 3}, 2},
    };
    for (const Case& c : cases)
    {
        NiMemStream in(c.bytes.data(), static_cast<unsigned>(c.bytes.size()));
        void* data = nullptr;
        unsigned size = 0;
        EXPECT_FALSE(NiD3DUtility::ReadData(in, data, size, c.component)) << c.what;
        EXPECT_EQ(data, nullptr) << c.what;
        NiMemStream again(c.bytes.data(), static_cast<unsigned>(c.bytes.size()));
        char* text = nullptr;
        unsigned textSize = 0;
        // ReadString takes no component size, and to it the last case would be a valid text of
        // three characters, so that case is left to ReadData.
        if (c.component == 1)
        {
            EXPECT_FALSE(NiD3DUtility::ReadString(again, text, textSize)) << c.what;
            EXPECT_EQ(text, nullptr) << c.what;
        }
    }
    // A zero length is an empty (null) text.
    const unsigned char zero[4] = {0, 0, 0, 0};
    NiMemStream in(zero, 4);
    char* text = nullptr;
    unsigned textSize = 9;
    EXPECT_TRUE(NiD3DUtility::ReadString(in, text, textSize));
    EXPECT_EQ(text, nullptr);
}

TEST(D3DShaderLibrary, DescriptionIsCountedAndReplaced)
{
    NiD3DShaderLibraryPtr library = new NiD3DShaderLibrary("Test library");
    EXPECT_STREQ(library->GetName(), "Test library");
    EXPECT_EQ(library->GetShaderLibraryDesc(), nullptr);
    EXPECT_EQ(library->GetShader(nullptr, "any", 0), nullptr);
    NiShaderLibraryDescPtr first = new NiShaderLibraryDesc;
    library->SetShaderLibraryDesc(first);
    library->SetShaderLibraryDesc(first);
    // One reference is the test's pointer, the other the library's. Setting the same description a
    // second time must not add a third.
    EXPECT_EQ(first->GetRefCount(), 2u);
    NiShaderLibraryDescPtr second = new NiShaderLibraryDesc;
    library->SetShaderLibraryDesc(second);
    EXPECT_EQ(first->GetRefCount(), 1u);
    EXPECT_EQ(library->GetShaderLibraryDesc(), second);
    library->SetRenderer(nullptr);
    EXPECT_EQ(library->GetD3DDevice(), nullptr);
}

} // namespace
