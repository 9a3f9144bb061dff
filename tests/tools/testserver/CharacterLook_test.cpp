// The look a new character is made with, kept by the test server: the creation request's choices
// read back by the client's own readers of the character list's record and of the zone entry.
#include "testserver/CharacterLook.h"

#include "client/tables/PcShape.h"
#include "platform/os/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// A creation request as the client lays it out: tribe, gender, the head part bytes, the
// underwear (the byte sign-extended) and the four colour and style bytes.
std::vector<uint8_t> CreationRequest(uint8_t underwear)
{
    std::vector<uint8_t> p(CREATION_REQUEST_SIZE, 0);
    WriteLE16(p.data(), 56);
    std::memcpy(&p[2], "Xplayer", 7);
    WriteLE32(&p[28], 1); // tribe
    p[32] = 1;            // gender
    p[33] = 2;            // life job
    p[34] = 1;            // part value A: the head
    p[35] = 1;            // hair style
    p[36] = 0;            // part value B: the eyes
    p[37] = 1;            // ear type
    WriteLE16(&p[38], static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(underwear))));
    p[41] = 2; // face colour
    p[42] = 3; // hair colour
    p[43] = 4; // eye style
    p[44] = 5; // eyebrow style
    return p;
}

struct SWornCase
{
    const char* what;
    uint8_t underwearByte;
    int32_t worn; // as the client reads the slots: an item id, or an empty slot
};

TEST(CharacterLook, TheCreationsChoicesComeBackInTheListAndInTheZoneEntry)
{
    const SWornCase cases[] = {
        {"the underwear chosen is worn on the body", 250, 250},
        {"no underwear chosen leaves every slot empty", 255, SPcShape::EMPTY_ITEM},
    };
    for (const SWornCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> record = CharacterRecordOfCreation(CreationRequest(c.underwearByte).data());
        ASSERT_EQ(CHARACTER_RECORD_SIZE, record.size());
        EXPECT_STREQ("Xplayer", reinterpret_cast<const char*>(&record[CHARACTER_LOOK_AT]));

        const SPcShape listed = SPcShape::FromAppearanceRecord(record.data() + CHARACTER_LOOK_AT,
                                                               CHARACTER_RECORD_SIZE - CHARACTER_LOOK_AT);
        EXPECT_EQ(1, listed.tribe);
        EXPECT_EQ(1, listed.gender);
        EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 1}),
                  (std::vector<int32_t>{listed.headType, listed.hairType, listed.eyeType, listed.earType}));
        EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 5}),
                  (std::vector<int32_t>{listed.skinColorType, listed.hairColorType, listed.eyeColorType,
                                        listed.eyeBrowColorType}));
        EXPECT_EQ(1, listed.showHelmet);
        for (const int32_t slot : {listed.upperEquip, listed.underEquip, listed.footEquip, listed.handEquip})
            EXPECT_EQ(c.worn == SPcShape::EMPTY_ITEM, SPcShape::IsEmptyItem(slot)) << slot;
        if (c.worn != SPcShape::EMPTY_ITEM)
        {
            EXPECT_EQ(c.worn, listed.upperEquip);
        }
        for (const int32_t slot : {listed.helmetEquip, listed.shoulderEquip, listed.beltEquip, listed.weaponEquip})
            EXPECT_TRUE(SPcShape::IsEmptyItem(slot)) << slot;

        std::vector<uint8_t> zone(334, 0);
        WriteLE32(&zone[ZONE_ENTRY_RECORD_AT + 240], ReadLE32(&record[CHARACTER_LOOK_AT + 28]));
        FillZoneEntryLook(zone, record);
        const SPcShape entered =
            SPcShape::FromEnterZoneRecord(zone.data() + ZONE_ENTRY_RECORD_AT, zone.size() - ZONE_ENTRY_RECORD_AT);
        EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 1}),
                  (std::vector<int32_t>{entered.headType, entered.hairType, entered.eyeType, entered.earType}));
        EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 5}),
                  (std::vector<int32_t>{entered.skinColorType, entered.hairColorType, entered.eyeColorType,
                                        entered.eyeBrowColorType}));
        EXPECT_EQ(c.worn, entered.upperEquip);
        EXPECT_EQ(c.worn, entered.footEquip);
    }
}

TEST(CharacterLook, ARecordThatKeptNoLookEntersWearingNothing)
{
    // The hostile play's characters are made at the log-in with a tribe and gender alone.
    const std::vector<uint8_t> record(CHARACTER_RECORD_SIZE, 0);
    std::vector<uint8_t> zone(334, 0);
    FillZoneEntryLook(zone, record);
    const SPcShape entered =
        SPcShape::FromEnterZoneRecord(zone.data() + ZONE_ENTRY_RECORD_AT, zone.size() - ZONE_ENTRY_RECORD_AT);
    EXPECT_EQ(SPcShape::EMPTY_ITEM, entered.upperEquip);
    EXPECT_EQ(SPcShape::EMPTY_ITEM, entered.weaponEquip);
}

} // namespace
