/*
 * Checks the archive manager as a stack of archives searched from the last registered to the
 * first, and the XML loading built on top of it. The fixture creates the manager before each test
 * and destroys it afterwards, and its helpers write an archive, register it and read entries back
 * through the manager. The order of registration decides which copy of a name is found. The
 * remaining tests feed XML buffers straight to the parser and need no manager.
 */
#include "client/zip/ZipManager.h"

#include "client/util/Assert.h"
#include "datagen/RefWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

using datagen::RefWriter;

namespace
{
struct ZipManagerFixture : testing::Test
{
    TempDir dir;
    void SetUp() override
    {
        CZipManager::Create();
        ResetAssertionReportCount();
    }
    void TearDown() override { CZipManager::Destroy(); }

    // Each call adds one archive on top of those before it, so the order of calls in a test is
    // part of what it checks.
    void Register(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> files)
    {
        RefWriter w;
        for (const auto& [entry, contents] : files)
            w.AddFile(entry, contents);
        CZipManager::Get()->RegisterZip(dir.Write(name, w.Build()).c_str(), false);
    }

    // A size of 0 stands for a missing entry here, because the manager gives the same answer for
    // both. A negative bufferSize means a buffer of exactly the entry's size; with a larger one
    // the unused tail is cut off before the comparison.
    std::string Read(const char* name, int32_t bufferSize = -1)
    {
        CZipManager* m = CZipManager::Get();
        int32_t size = m->GetFileSize(name);
        if (size == 0)
            return "<absent>";
        if (bufferSize < 0)
            bufferSize = size;
        std::string out(static_cast<size_t>(bufferSize), '\0');
        if (!m->GetFileImage(name, out.data(), bufferSize))
            return "<failed>";
        out.resize(static_cast<size_t>(size));
        return out;
    }
};
} // namespace

TEST_F(ZipManagerFixture, NewestArchiveWinsAndNamesArePrepared)
{
    // This path has 13 characters. The "D:\Game\data\" and "/Game1/data1/" names below have
    // prefixes of the same length, so cutting 13 characters leaves "xmls\only.xml" for both.
    // Relative names are not cut, which is why "data\xmls\item.xml" stays absent.
    CZipManager::Get()->SetDataPath("C:\\Game\\data\\");
    Register("xmls.ref", {{"xmls\\item.xml", "base"}, {"xmls\\only.xml", "base only"}, {"empty.txt", "old copy"}});
    Register("patch000.ref", {{"xmls\\item.xml", "patch 0"}, {"empty.txt", ""}});
    Register("patch001.ref", {{"xmls\\item.xml", "patch 1"}});
    Register("patch002.ref", {{"xmls\\item.xml", "patch 2"}, {"data\\xmls\\odd.xml", "odd"}});
    Register("broken.ref", {}); // an empty but valid archive holds nothing
    CZipManager::Get()->RegisterZip(dir.File("missing.ref").c_str(), false);
    // The five archives written above count together with missing.ref, which has no file at all.
    EXPECT_EQ(CZipManager::Get()->GetArchiveCount(), 6u) << "failed archives keep their place";

    struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"xmls\\item.xml", "patch 2"},
        {"XMLS/ITEM.XML", "patch 2"},
        {"xmls\\only.xml", "base only"},
        {"C:\\Game\\data\\XMLS/Item.xml", "patch 2"},
        {"D:\\Game\\data\\xmls\\only.xml", "base only"}, // the root's length is cut, not its text
        {"/Game1/data1/xmls\\only.xml", "base only"},    // an absolute path of this system
        {"data\\xmls\\item.xml", "<absent>"},
        {"data\\xmls\\odd.xml", "odd"},
        {"empty.txt", "old copy"}, // a 0-byte entry is as good as absent
        {"nothing.xml", "<absent>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.name), c.expected) << c.name;
    // Asking for the size of an absent name is a normal question and reports nothing, unlike
    // reading its image.
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

TEST_F(ZipManagerFixture, ReadsFallBackToOlderArchivesAndReportMisuse)
{
    Register("a.ref", {{"file.bin", "tiny"}});
    Register("b.ref", {{"file.bin", "a much longer copy"}});
    // Four bytes hold "tiny" exactly, while the copy in the newer archive has 18.
    std::string buffer(4, '\0');
    EXPECT_TRUE(CZipManager::Get()->GetFileImage("file.bin", buffer.data(), 4));
    EXPECT_EQ(buffer, "tiny") << "the newest copy does not fit; the older one does";

    EXPECT_FALSE(CZipManager::Get()->GetFileImage("absent.bin", buffer.data(), 4));
    // The count is 1 after both calls, so passing over the copy that did not fit raised no report
    // of its own.
    EXPECT_EQ(GetAssertionReportCount(), 1u);
    EXPECT_EQ(CZipManager::Get()->GetFileSize("x"), 0);
    EXPECT_EQ(GetAssertionReportCount(), 2u) << "names shorter than two characters are a caller error";
}

TEST_F(ZipManagerFixture, LoadFromZipPrefersArchivesAndFallsBackToTheDisk)
{
    const std::string loose = dir.Write("loose.xml", "<Root from=\"disk\"/>");
    const std::string broken = dir.Write("broken.xml", "<Root from=\"disk\"/>");
    const std::string crlf = dir.Write("crlf.xml", "<Root>\r\n<A/>\r<B/></Root>");
    // The first entry is named by the full path of a loose file, so one name leads to both copies.
    // The from attribute then tells which of them was loaded.
    Register("x.ref", {{broken.c_str(), "<Root from=\"zip\"><unclosed></Root>"},
                       {"archived.xml", "<Root from=\"zip\">\r\n<Child/>\r\n</Root>"}});

    struct
    {
        std::string name;
        bool loaded;
        const char* from;
    } cases[] = {
        {"archived.xml", true, "zip"},
        {broken, true, "disk"}, // not well-formed in the archive: the disk copy is read
        {loose, true, "disk"},
        {dir.File("absent.xml"), false, nullptr},
    };
    for (const auto& c : cases)
    {
        TiXmlDocument doc;
        EXPECT_EQ(LoadFromZip(doc, c.name.c_str()), c.loaded) << c.name;
        // A null from marks the case that must not load, where there is no root element to look
        // at.
        if (c.from)
        {
            ASSERT_NE(doc.RootElement(), nullptr) << c.name;
            EXPECT_STREQ(doc.RootElement()->Attribute("from"), c.from) << c.name;
        }
    }

    TiXmlDocument doc;
    // This file is on the disk only and mixes "\r\n" with a lone "\r". Finding B shows that
    // parsing went on past both.
    ASSERT_TRUE(LoadFromZip(doc, crlf.c_str()));
    EXPECT_NE(doc.RootElement()->FirstChildElement("B"), nullptr);
}

TEST(XmlFromMemory, EmptyAndNullBuffersFail)
{
    TiXmlDocument doc;
    // A null buffer fails with the general error even though a length is given, while a valid
    // pointer with length 0 is reported as an empty document.
    EXPECT_FALSE(ParseXmlFromMemory(doc, nullptr, 4));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR);
    EXPECT_FALSE(ParseXmlFromMemory(doc, "<a/>", 0));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
    const char cp949[] = "<a name=\"\xB0\xA1\"/>";
    // The length leaves out the literal's terminating zero, as the parser is told the size and
    // gets only the XML bytes.
    ASSERT_TRUE(ParseXmlFromMemory(doc, cp949, sizeof(cp949) - 1));
    EXPECT_STREQ(doc.RootElement()->Attribute("name"), "\xB0\xA1") << "CP949 bytes are kept as they are";
}

// A "\r\n" pair becomes one newline and a "\r" without a following "\n" becomes one too. So
// "a\r\r\nb" gives two newlines, the first from the lone "\r" and the second from the pair, and
// "a\n\rb" also gives two, since "\n\r" is not a pair.
TEST(XmlFromMemory, LineEndsBecomeNewlines)
{
    // CDATA keeps its text as it stands, so the text shows what the parser was given.
    const struct
    {
        std::string body;
        const char* text;
    } cases[] = {
        {"a\r\nb", "a\nb"},   {"a\rb", "a\nb"},   {"a\r\r\nb", "a\n\nb"}, {"\r\n\r\n", "\n\n"},
        {"a\n\rb", "a\n\nb"}, {"plain", "plain"}, {"\r", "\n"},
    };
    for (const auto& c : cases)
    {
        // The "\r" behind the root element is the last byte of the buffer, so the conversion also
        // meets one with no next byte to compare.
        const std::string xml = "<a><![CDATA[" + c.body + "]]></a>\r";
        TiXmlDocument doc;
        ASSERT_TRUE(ParseXmlFromMemory(doc, xml.data(), static_cast<int32_t>(xml.size()))) << c.text;
        const TiXmlNode* node = doc.RootElement()->FirstChild();
        ASSERT_NE(node, nullptr) << c.text;
        EXPECT_EQ(std::string(node->Value()), c.text);
    }
}
