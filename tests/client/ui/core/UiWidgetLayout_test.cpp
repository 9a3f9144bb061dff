// The widgets of a layout file: made by the control factory from their classes, placed with
// their class elements, and driven from a frame's handlers through their script methods.
#include "client/ui/UIGameFrame.h"
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIAniGage.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/DataPath.h"

#include <lua.hpp>

namespace
{
// The handler registers both controls before it uses them: the script reaches them as UIGage_hp
// and UIAniGage_blink, class and name joined by an underscore.
const char kWidgetLayout[] = R"(<UIXmlFrame name="widgets" width="300" height="200">
  <Script fileName="widgets.lua" />
  <Scripts>
    <OnEventRefreshHp><RegisterControl class="UIGage" name="hp" /><RegisterControl class="UIAniGage" name="blink" />UIGage_hp:SetPercent(40); UIGage_hp:SetGageImage("l.tga", "m.tga", "r.tga"); UIAniGage_blink:SetAni(true)</OnEventRefreshHp>
  </Scripts>
  <Object class="UIGage" name="hp" x="10" y="10" width="100" height="10"><UIGage gagepatten="3" dummypercent="10" /></Object>
  <Object class="UIAniGage" name="blink" x="10" y="30" width="100" height="10"><UIAniGage aniSecond="0.25" /></Object>
  <Object class="UISlider" name="zoom" x="10" y="50" width="110" height="20"><UISlider dummypos="0 11" /></Object>
  <Object class="UIWallpaperTiled" name="frame9" x="0" y="0" width="300" height="200" />
  <Object class="UIBufIconSet" name="buff" x="10" y="80" width="200" height="60"><UIBufIconSet slotHeight="2" slotWidth="4" slotSizeWidth="20" slotSizeHeight="20"><UIAlphaAniIcon alphaAniType="1" /></UIBufIconSet></Object>
</UIXmlFrame>
)";

// Points the layout and script folders at relative test paths and makes sure a Lua host exists.
// Both are reached through static calls and would outlast the test, so the earlier state is put
// back afterwards.
class UiWidgetLayoutTest : public UiWidgetPixelFixture
{
protected:
    void SetUp() override
    {
        UiWidgetPixelFixture::SetUp();
        // The path in force is read before it is replaced, so that TearDown can restore it.
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        CDataPath::GetUIScriptPath("", m_scriptPath);
        CDataPath::SetUIScriptPath("data\\uiscript\\");
        // Remembers whether the host was already there, because TearDown may destroy only a host
        // made here.
        m_bHostExisted = LuaScriptHost::Exists();
        if (!m_bHostExisted)
            LuaScriptHost::Create();
    }
    void TearDown() override
    {
        // The windows go before the script host, so no scripted frame is left when the host is
        // destroyed. The base TearDown clears the manager again, but only after that.
        UIManager::Get()->Clear();
        if (!m_bHostExisted)
            LuaScriptHost::Destroy();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        CDataPath::SetUIScriptPath(m_scriptPath.c_str());
        UiWidgetPixelFixture::TearDown();
    }
    std::string m_xmlPath;
    std::string m_scriptPath;
    bool m_bHostExisted = false;
};

TEST_F(UiWidgetLayoutTest, WidgetsComeFromTheLayoutAndAnswerTheirScripts)
{
    folder.Write("data/ui/uixml/widgets.xml", kWidgetLayout);
    folder.Write("data/uiscript/widgets.lua", "-- nothing before the handlers\n");
    auto* widgets = new UIGameFrame;
    widgets->LoadXml("widgets.xml");
    UIManager::Get()->AddWindow(widgets);
    // FindControl is asked by class and name, and the cast then proves which C++ type the factory
    // made. A wrong type gives null and stops at the assertions below, before any use.
    auto* hp = dynamic_cast<UIGage*>(widgets->FindControl("UIGage", "hp"));
    auto* blink = dynamic_cast<UIAniGage*>(widgets->FindControl("UIAniGage", "blink"));
    auto* zoom = dynamic_cast<UISlider*>(widgets->FindControl("UISlider", "zoom"));
    auto* buff = dynamic_cast<UIBufIconSet*>(widgets->FindControl("UIBufIconSet", "buff"));
    ASSERT_NE(hp, nullptr);
    ASSERT_NE(blink, nullptr);
    ASSERT_NE(zoom, nullptr);
    ASSERT_NE(buff, nullptr);
    EXPECT_NE(dynamic_cast<UIWallpaperTiled*>(widgets->FindControl("UIWallpaperTiled", "frame9")), nullptr);
    EXPECT_EQ(hp->GetPattern(), 3);
    // The starting 10 comes from dummypercent; the handler has not run yet.
    EXPECT_FLOAT_EQ(hp->GetPercent(), 10.0f);
    EXPECT_EQ(zoom->GetMax(), 10);
    // 2 rows of 4 slots make 8.
    EXPECT_EQ(buff->GetSlotCount(), 8);

    // Event 3 runs OnEventRefreshHp, which takes the gauge from 10 to 40 percent and starts the
    // blinking.
    widgets->ProcessEvent(3);
    EXPECT_FLOAT_EQ(hp->GetPercent(), 40.0f);
    EXPECT_TRUE(blink->IsAni());
    // The image name set by the script is checked through the attribute the gauge saves.
    EXPECT_NE(Saved(hp).find("gagemiddleimage=\"m.tga\""), std::string::npos);
    // front() is evaluated only when the expectation fails, so it is not called on an empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
}
} // namespace
