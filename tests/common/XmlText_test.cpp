// XML text is parsed to its end and no further, whatever bytes lie after it.
#include "common/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(XmlTextTest, AParseStopsAtTheEndOfTheTextWhereACharacterIsCutShort)
{
    // A shortened string keeps the bytes of its longer self after its terminator: a parse that
    // stepped over the cut character and read on would take them, close the element and succeed.
    // Each text ends in a lead byte of a four-byte character.
    const struct
    {
        const char* name;
        std::string whole; // the cut falls where "<b/>" begins
        TiXmlEncoding encoding;
    } cases[] = {
        {"element text", "<?xml version=\"1.0\"?><a>\xF0<b/></a>", TIXML_ENCODING_UNKNOWN},
        {"attribute value", "<a c=\"\xF0<b/>\"></a>", TIXML_ENCODING_UTF8},
        {"after a byte order mark", "\xEF\xBB\xBF<a>\xF0<b/></a>", TIXML_ENCODING_UNKNOWN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = c.whole;
        text.resize(c.whole.find("<b/>"));
        const std::string cut = text;
        TiXmlDocument document;
        ParseXmlText(document, text, c.encoding);
        EXPECT_TRUE(document.Error());
        EXPECT_EQ(text, cut) << "the text is handed back as it was";
    }

    // Whole texts parse as they would without the terminators after them.
    std::string whole = "<a>\xF0\x9F\x98\x80</a>";
    TiXmlDocument document;
    ParseXmlText(document, whole, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(document.Error());
    EXPECT_STREQ(document.RootElement()->GetText(), "\xF0\x9F\x98\x80");
}

} // namespace
