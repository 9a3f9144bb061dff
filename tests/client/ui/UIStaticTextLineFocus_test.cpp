// The label that underlines a range of its text: its cursor colour as the layout gives it, the
// range, offsets past the text, and the layout saved and read back without the colour.
#include "client/ui/UIStaticTextLineFocus.h"

#include "client/ui/core/UIControlFactory.h"
#include "core/UiWidgetTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace
{
class LineFocusTest : public UiWidgetFixture
{
protected:
    // Builds the label by its type id and loads the layout around Create: the window part before
    // it, the class part after. The result is returned, so ASSERT can't be used here and the
    // failed cases are left by a plain return.
    UIStaticTextLineFocus* Make(const char* layoutText)
    {
        TiXmlDocument doc;
        doc.Parse(layoutText);
        EXPECT_FALSE(doc.Error()) << layoutText;
        auto* made = dynamic_cast<UIStaticTextLineFocus*>(CreateControlByTypeId(78));
        EXPECT_NE(made, nullptr);
        if (!made || doc.Error())
            return made;
        made->LoadWindowXml(doc.RootElement());
        made->Create(0, 0, 200, 20, frame); // owned by the frame
        made->LoadClassXml(doc.RootElement());
        return made;
    }
};
} // namespace

TEST_F(LineFocusTest, TheCursorColourReadsAlphaFirstAndMissingValuesAre255)
{
    // The four numbers are alpha, red, green and blue. Those left out count as 255, so "10 20"
    // sets only alpha and red, and those out of range are held to it, so -5 becomes 0 and 999
    // becomes 255.
    struct
    {
        const char* element;
        uint8_t a, r, g, b;
    } const cases[] = {
        {R"(<UIStaticTextLineFocus cursorcolor="10 20 30 40" />)", 10, 20, 30, 40},
        {R"(<UIStaticTextLineFocus cursorcolor="10 20" />)", 10, 20, 255, 255},
        {R"(<UIStaticTextLineFocus cursorcolor="-5 999 0 1" />)", 0, 255, 0, 1},
        {R"(<UIStaticTextLineFocus />)", 255, 255, 255, 255},
        {"", 255, 255, 255, 255},
    };
    for (const auto& c : cases)
    {
        // The class element is put in as text, so the empty case gives a layout with no such
        // element at all. That must lead to the same colour as an element without the attribute.
        const std::string layout =
            std::string(R"(<Object class="UIStaticTextLineFocus" name="composition"><UIWindow />)") + c.element +
            "</Object>";
        UIStaticTextLineFocus* made = Make(layout.c_str());
        ASSERT_NE(made, nullptr) << c.element;
        const UIColor& color = made->GetCursorColor();
        EXPECT_EQ(color.a, c.a) << c.element;
        EXPECT_EQ(color.r, c.r) << c.element;
        EXPECT_EQ(color.g, c.g) << c.element;
        EXPECT_EQ(color.b, c.b) << c.element;
    }
}

TEST_F(LineFocusTest, AnyFocusRangeDrawsWithinTheText)
{
    UIStaticTextLineFocus* made =
        Make(R"(<Object class="UIStaticTextLineFocus" name="composition"><UIWindow /></Object>)");
    ASSERT_NE(made, nullptr);
    made->SetText("\xC7\xD1\xB1\xDB"); // two Korean characters
    // Offsets are in bytes, two for each character, so {0, 2} covers the first character and {2,
    // 4} the second. The others are empty, reversed, negative or far past the four bytes of the
    // text.
    const int ranges[][2] = {{0, 0}, {0, 2}, {2, 4}, {4, 0}, {-3, 2}, {1, 100000}, {100000, 200000}};
    for (const auto& r : ranges)
    {
        // The range is kept just as given, even when it is reversed or too long. Holding it to the
        // text is left to Draw, so the getters must not be used as offsets into the text
        // unchecked.
        made->SetFocusRange(r[0], r[1]);
        EXPECT_EQ(made->GetFocusStart(), r[0]);
        EXPECT_EQ(made->GetFocusEnd(), r[1]);
        made->Draw(); // offsets past the text are measured within it
    }
}

TEST_F(LineFocusTest, ItsLayoutReadsBackAsSavedWithoutTheColour)
{
    EXPECT_EQ(GetControlTypeId("UIStaticTextLineFocus"), 78);
    // The layout sets a colour on purpose. Its absence from the saved text then means that saving
    // leaves it out, and not that there was nothing to save.
    const char* layout = R"(<Object class="UIStaticTextLineFocus" name="composition"><UIWindow />
  <UIStaticTextLineFocus cursorcolor="255 1 2 3" /></Object>)";
    UIStaticTextLineFocus* first = Make(layout);
    ASSERT_NE(first, nullptr);
    TiXmlElement saved("Object");
    first->SaveXml(&saved);
    TiXmlPrinter a;
    saved.Accept(&a);
    // The second label is made from the printed text of the first, so the comparison covers
    // saving, printing, parsing and loading in one go.
    UIStaticTextLineFocus* second = Make(a.CStr());
    ASSERT_NE(second, nullptr);
    TiXmlElement again("Object");
    second->SaveXml(&again);
    TiXmlPrinter b;
    again.Accept(&b);
    EXPECT_EQ(std::string(a.CStr()), std::string(b.CStr()));
    EXPECT_EQ(std::string(a.CStr()).find("cursorcolor"), std::string::npos);
    EXPECT_STREQ(second->GetClassName(), "UIStaticTextLineFocus") << "a saved layout makes the same control";
}
