#pragma once
// What the floating name and number tests share: a character the test places, that records the
// messages it is sent and can be made invisible.
#include "client/objects/Character.h"

#include <cstdint>
#include <vector>

class CTestMaster : public CCharacter
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        m_messages.push_back({sender, id});
        return CCharacter::OnMessage(sender, id, a1, a2);
    }
    const NiPoint3& GetPosition() override { return m_position; }
    bool IsInvisible() override { return m_bInvisible; }

    struct SSeen
    {
        CEntity* sender;
        int32_t id;
    };
    int32_t CountOf(int32_t id) const
    {
        int32_t count = 0;
        for (const SSeen& seen : m_messages)
            count += seen.id == id ? 1 : 0;
        return count;
    }

    NiPoint3 m_position = NiPoint3(0.0f, 0.0f, 0.0f);
    bool m_bInvisible = false;
    std::vector<SSeen> m_messages;
};
