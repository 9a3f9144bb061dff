// The developer's numpad attack on the object under the cursor: numpad 0, 7, 8 or 9 going down
// with Ctrl makes the object take a test hit from the player, with Alt the player strikes it;
// a key held from the frame before, Shift alone or no object under the cursor do nothing.
#include "../game/GameStateFixture.h"
#include "client/input/InputDevice.h"
#include "client/input/InputFrameState.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"
#include "platform/input/DIKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The running test's log. The probes append through it without a null check, so messages may reach
// them only between SetUp and the end of TearDown's world destruction.
std::vector<std::string>* g_attackLog = nullptr;
// Kept at namespace scope because the input frame source is a plain function pointer and cannot
// carry a test instance.
SInputFrameState g_attackFrame;

SInputFrameState DeveloperAttackFrame()
{
    return g_attackFrame;
}

class CDeveloperAttackProbe : public CGameObject
{
public:
    explicit CDeveloperAttackProbe(const char* name) : m_name(name) {}
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t) override
    {
        // The cast takes every sender to be another probe, which holds here because the player and
        // the target are the only objects the fixture adds. A null sender is written as "-", so a
        // line reads receiver<sender, then the message number.
        std::string line = m_name + "<" + (sender ? static_cast<CDeveloperAttackProbe*>(sender)->m_name : "-") + " " +
                           std::to_string(id);
        // For this message a1 is the address of an attack record, so its fields are logged instead
        // of the pointer, whose value would differ from run to run. The ratio is cut to a whole
        // number to keep the text stable.
        if (id == ENTM_ATTACK_NORMAL && a1 != 0)
        {
            SAttackRecord hit;
            std::memcpy(&hit, reinterpret_cast<const void*>(a1), sizeof(hit));
            line += " {" + std::to_string(hit.value) + "," + std::to_string(hit.critical) + "," +
                    std::to_string(hit.attackIndex) + "," + std::to_string(static_cast<int>(hit.aniRatio)) + "}";
        }
        else
            line += " " + std::to_string(a1);
        g_attackLog->push_back(line);
        return 0;
    }
    std::string m_name;
};

class GameWorldDeveloperAttackTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        g_attackLog = &m_log;
        g_attackFrame = SInputFrameState();
        SetInputFrameSource(&DeveloperAttackFrame);
        std::memset(CInputDevice::Get().GetKeyboard().m_keyState, 0, CInputDevice::KEYBOARD_KEY_SIZE);
        m_info->SetPlayerId(50);
        CGameWorld::Create();
        m_player = new CDeveloperAttackProbe("player");
        CGameWorld::Get()->SetPlayer(m_player, 50);
        m_target = new CDeveloperAttackProbe("target");
        CGameWorld::Get()->AddGameObject(m_target, 60);
    }
    void TearDown() override
    {
        // The world goes while the log is still set, so a message sent to a probe during
        // destruction still has somewhere to be written.
        CGameWorld::Destroy();
        std::memset(CInputDevice::Get().GetKeyboard().m_keyState, 0, CInputDevice::KEYBOARD_KEY_SIZE);
        SetInputFrameSource(nullptr);
        g_attackLog = nullptr;
        GameStateTest::TearDown();
    }
    // Writes the key straight into the keyboard state, with no device poll in between; 0x80 is
    // DirectInput's bit for a key that is down.
    static void Numpad(int dik, bool down) { CInputDevice::Get().GetKeyboard().m_keyState[dik] = down ? 0x80 : 0; }
    std::vector<std::string> Take()
    {
        // Swapping empties the log, so each check sees just the messages sent since the previous
        // one.
        std::vector<std::string> lines;
        lines.swap(m_log);
        return lines;
    }
    std::vector<std::string> m_log;
    CDeveloperAttackProbe* m_player = nullptr;
    CDeveloperAttackProbe* m_target = nullptr;
};

TEST_F(GameWorldDeveloperAttackTest, ANumpadKeyGoingDownStrikesTheObjectUnderTheCursor)
{
    struct SCase
    {
        const char* name;
        int key;
        bool ctrl, shift, alt, picked;
        std::vector<std::string> sent;
    };
    // In the braces stand value, critical flag, attack index and ratio: numpad 7 gives index 0 and
    // numpad 9 index 2, while numpad 0 gives index 0 with the critical flag set.
    const SCase cases[] = {
        {"Ctrl and 7: the object takes the hit from the player",
         DIK_NUMPAD7,
         true,
         false,
         false,
         true,
         {"target<- 172 1", "target<player 22 {9999999,0,0,3}"}},
        {"Alt and 0: the player strikes, critical",
         DIK_NUMPAD0,
         false,
         false,
         true,
         true,
         {"player<- 159 0", "player<- 172 1", "player<target 22 {9999999,1,0,3}", "player<- 172 0"}},
        {"Ctrl and 9: the third attack",
         DIK_NUMPAD9,
         true,
         false,
         false,
         true,
         {"target<- 172 1", "target<player 22 {9999999,0,2,3}"}},
        {"Shift alone does nothing", DIK_NUMPAD8, false, true, false, true, {}},
        {"no object under the cursor", DIK_NUMPAD8, true, false, false, false, {}},
    };
    CGameWorld* world = CGameWorld::Get();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Alt reaches the world through the frame source, whereas Ctrl and Shift are passed as
        // arguments.
        g_attackFrame.alt = c.alt;
        Numpad(c.key, true);
        world->DeveloperNumpadAttack(c.picked ? m_target : nullptr, c.ctrl, c.shift);
        EXPECT_EQ(Take(), c.sent);
        // Held: it does not strike again; released, it is ready for the next press.
        world->DeveloperNumpadAttack(c.picked ? m_target : nullptr, c.ctrl, c.shift);
        EXPECT_TRUE(Take().empty());
        Numpad(c.key, false);
        // This call lets the world see the key up. The last two cases both use numpad 8; without
        // it the second would count as held, and its empty log would say nothing about the missing
        // object.
        world->DeveloperNumpadAttack(c.picked ? m_target : nullptr, c.ctrl, c.shift);
        EXPECT_TRUE(Take().empty());
    }
}
} // namespace
