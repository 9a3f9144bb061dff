#pragma once
// The numbered messages through which the worlds, the network handlers and the objects drive
// one another: `OnMessage (sender, id, a1, a2) -> intptr_t`. The arguments are values, flags or
// pointers to records the sender owns for the call; the records are declared here once, with
// their sizes fixed (the delayed queue copies them by size).
#include <cstdint>

enum EntityMessage : int32_t
{
    ENTM_CREATED = 0,
    ENTM_SET_ANI_RATIO = 1,
    ENTM_SET_ANIMATION = 2,
    ENTM_RESTART_ANIMATION = 3,
    ENTM_SHOW_ANIMATION_END = 4,
    ENTM_ACTIVATE_MIX_ANIMATION = 5,
    ENTM_DEACTIVATE_MIX_ANIMATION = 6,
    ENTM_REGISTER_ANIMATION_END = 7,
    ENTM_REGISTER_TEXT_KEY = 8,
    ENTM_ANIMATION_END = 9,
    ENTM_TEXT_KEY = 10,
    ENTM_SET_ANIMATION_FREQUENCY = 11,
    ENTM_SET_ANIMATION_OFFSET = 12,
    ENTM_START_MOVE_BY_PACKET = 13,
    ENTM_JUMP_MOVE_BY_PACKET = 14,
    ENTM_STOP_MOVE_BY_PACKET = 15,
    ENTM_WARP_MOVE_BY_PACKET = 16,
    ENTM_DELAY_START_MOVE_BY_PACKET = 17,
    ENTM_DELAY_STOP_MOVE_BY_PACKET = 18,
    ENTM_DELAY_WARP_MOVE_BY_PACKET = 19,
    ENTM_DELAY_JUMP_MOVE_BY_PACKET = 20,
    ENTM_FALL_OR_STAND = 21,
    ENTM_ATTACK_NORMAL = 22,
    ENTM_DOUBLE_ATTACK_NORMAL = 23,
    ENTM_DAMAGED_BY_NORMAL = 24,
    ENTM_REMOVE_ATTACKER = 25,
    ENTM_REMOVE_TARGET = 26,
    ENTM_ADD_ATTACKER = 27,
    ENTM_ADD_TARGET = 28,
    ENTM_HIT_LANDED = 29,
    ENTM_DEBUG_NEXT_ANIMATION = 30,
    ENTM_SET_SHAPE = 31,
    ENTM_SET_SHAPE_PART = 32,
    ENTM_REQUEST_ATTACK_NORMAL = 33,
    ENTM_PREPARE_ATTACK = 34,
    ENTM_CHOOSE_TARGET = 35,
    ENTM_CANCEL_TARGET = 36,
    ENTM_CANCEL_SKILL = 37,
    ENTM_HAS_TARGET = 38,
    ENTM_IS_USING_SKILL = 39,
    ENTM_IS_TARGET = 40,
    ENTM_CHOOSE_TARGET_AND_ATTACK = 41,
    ENTM_GET_APPEARANCE = 42,
    ENTM_SELECTED = 43,
    ENTM_SELECTION_LOST = 44,
    ENTM_SELECTION_RELEASED = 45,
    ENTM_TOGGLE_ATTACK = 46,
    ENTM_ATTACK_READY = 47,
    ENTM_DEAD = 48,
    ENTM_GET_TARGET_ANIMATION = 49,
    ENTM_NUMBER_DETACHED = 50,
    ENTM_NUMBER_MASTER_GONE = 51,
    ENTM_NUMBER_ATTACHED = 52,
    ENTM_SHOW_HIT_NUMBER = 53,
    ENTM_REVIVED = 54,
    ENTM_EFFECT_DETACHED = 55,
    ENTM_EFFECT_MASTER_GONE = 56,
    ENTM_EFFECT_ATTACHED = 57,
    ENTM_PLAY_EFFECT = 58,
    ENTM_PLAY_EFFECT_AT_POS = 59,
    ENTM_STOP_EFFECTS = 60,
    ENTM_EXPIRE_NAMES = 61,
    ENTM_FORCE_EXPIRE_NAMES = 62,
    ENTM_NAME_DETACHED = 63,
    ENTM_NAME_MASTER_GONE = 64,
    ENTM_NAME_ATTACHED = 65,
    ENTM_TALK_TO = 67,
    ENTM_QUEST_BOARD = 68,
    ENTM_COLLECT = 69,
    ENTM_CONTEXT_MENU = 70,
    ENTM_UNPREPARE_ATTACK = 71,
    ENTM_UNPREPARE_ATTACK_SILENT = 72,
    ENTM_IGNORED = 74,
    ENTM_LOOT = 75,
    ENTM_LIE_DEAD = 76,
    ENTM_FOOT_MARK = 77,
    ENTM_USE_GROUND_SKILL = 78,
    ENTM_START_GROUND_TARGET = 79,
    ENTM_USE_SKILL_ON_TARGET = 80,
    ENTM_USE_SKILL_ON_SELF = 81,
    ENTM_CHOOSE_AND_USE_SKILL = 82,
    ENTM_PREPARE_CRAFT = 83,
    ENTM_PREPARE_PROCESS = 84,
    ENTM_SET_SEQUENCE_WEIGHT = 85,
    ENTM_PLAY_SEQUENCE_GROUP = 86,
    ENTM_STOP_SEQUENCE_GROUP = 87,
    ENTM_PLAY_EVENT_EFFECT_KEY = 88,
    ENTM_MOUNT = 89,
    ENTM_DISMOUNT = 90,
    ENTM_CAST_SKILL = 91,
    ENTM_LAUNCH_SKILL = 92,
    ENTM_SKILL_HIT = 93,
    ENTM_SKILL_EFFECT = 94,
    ENTM_USE_SKILL_TO_POS = 95,
    ENTM_DAMAGED_BY_SKILL = 96,
    ENTM_HIT_NUMBER_ONLY = 97,
    ENTM_ACTION_END = 98,
    ENTM_SET_SCALE = 99,
    ENTM_CHANGE_MODEL = 100,
    ENTM_SET_TARGET_SCALE = 101,
    ENTM_PLAY_ACTION = 102,
    ENTM_SET_ALPHA = 103,
    ENTM_SET_TARGET_ALPHA = 104,
    ENTM_GATHER = 105,
    ENTM_GATHER_END = 106,
    ENTM_CRAFT = 107,
    ENTM_CRAFT_END = 108,
    ENTM_PLAY_ACTION_ANIMATION = 109,
    ENTM_GET_MODEL_TYPE = 110,
    ENTM_MARK_COLOUR = 111,
    ENTM_WEAPON_PLACEMENT = 112,
    ENTM_RESTORE_WEAPON_PLACEMENT = 113,
    ENTM_SET_WEAPON_PLACEMENT = 114,
    ENTM_SKILL_AT_TARGET = 115,
    ENTM_LAUNCH_SKILL_TO_POS = 116,
    ENTM_CLEAR_CHAT_BALLOON = 117,
    ENTM_SET_CHAT_BALLOON = 118,
    ENTM_GET_CHAT_BALLOON = 119,
    ENTM_DELETE_TALK_BALLOON = 120,
    ENTM_SET_TALK_BALLOON = 121,
    ENTM_GET_TALK_BALLOON = 122,
    ENTM_GET_HEIGHT = 123,
    ENTM_SKILL_RESULT = 124,
    ENTM_HEALED_BY_SKILL = 125,
    ENTM_MODEL_BY_ID = 126,
    ENTM_MODEL_BY_APPEARANCE = 127,
    ENTM_DELAY_KNOCK_BACK = 128,
    ENTM_KNOCK_BACK = 129,
    ENTM_DELAY_KNOCK_BACK_2 = 130,
    ENTM_KNOCK_BACK_2 = 131,
    ENTM_SET_SCALE_FACTOR = 132,
    ENTM_SET_TARGET_SCALE_FACTOR = 133,
    ENTM_ATTACK_MOTION_END = 134,
    ENTM_MOTION_END = 135,
    ENTM_ADD_DELAYED_EFFECT = 136,
    ENTM_GET_TEXT_KEY_TIME = 137,
    ENTM_CHASER_DETACHED = 138,
    ENTM_CHASE_TARGET_GONE = 139,
    ENTM_CHASER_ATTACHED = 140,
    ENTM_DETACH_OBJECT = 141,
    ENTM_PLAY_EVENT_EFFECT = 142,
    ENTM_ATTACHED_TO_GONE = 143,
    ENTM_ATTACH_OBJECT = 144,
    ENTM_SKILL_HIT_LANDED = 145,
    ENTM_GET_TEXT_KEYS = 146,
    ENTM_DEBUG_ANIMATION_QUERY = 147,
    ENTM_SIT_DOWN = 148,
    ENTM_STAND_UP = 149,
    ENTM_HALT = 150,
    ENTM_DELAY_SIT_DOWN = 151,
    ENTM_DELAY_STAND_UP = 152,
    ENTM_DELAY_FORCE_STAND = 153,
    ENTM_FORCE_STAND = 154,
    ENTM_SET_RIGHT_WEAPON = 155,
    ENTM_SET_LEFT_WEAPON = 156,
    ENTM_GET_RIGHT_WEAPON = 157,
    ENTM_GET_LEFT_WEAPON = 158,
    ENTM_GET_ATTACK_WEAPON = 159,
    ENTM_PLAY_EVENT_EFFECT_2 = 160,
    ENTM_USE_ITEM_ON_SELF = 161,
    ENTM_USE_ITEM_ON_OBJECT = 162,
    ENTM_USE_ITEM_ON_TARGET = 163,
    ENTM_ITEM_SLOT_MODE = 164,
    ENTM_USE_ITEM_ON_SLOT = 165,
    ENTM_SET_NPC_HEADING = 166,
    ENTM_DELAY_NPC_MOVE = 167,
    ENTM_NPC_MOVE = 168,
    ENTM_HIT_NUMBER_RECORD = 169,
    ENTM_GET_ANIMATION_DURATION = 170,
    ENTM_GET_ANIMATION_CYCLE = 171,
    ENTM_COMBAT_MODE = 172,
    ENTM_HOLD = 173,
    ENTM_TALK_MOTION = 174,
    ENTM_SUPPRESS_IDLE = 175,
    ENTM_MOVE_TO = 176,
    ENTM_FOLLOW = 177,
    ENTM_MOVE_TO_ENDED = 178,
    ENTM_MOVE_TO_ARRIVED = 179,
    ENTM_SWITCH_A = 180,
    ENTM_SWITCH_B = 181,
    ENTM_GET_TRIBE_GENDER = 182,
    ENTM_HIT_KIND_OVERRIDE = 183,
    ENTM_MODEL_SETUP = 184,
    ENTM_RESET_FACE_MORPH = 185,
    ENTM_PLAY_PLAYER_SOUND = 186,
    ENTM_CHECK_PC = 187,
    ENTM_PLAY_MERCHANT_SOUND = 189,
    ENTM_PLAY_CALL_SOUND = 190,
    ENTM_PLAY_UI_SOUND = 191,
    ENTM_PLAY_OBJECT_SOUND = 192,
    ENTM_STOP_SOUND = 193,
    ENTM_REQUEST_SIT = 194,
    ENTM_REQUEST_AUTO_MOVE = 195,
    ENTM_PLAY_ANIMATION_EFFECTS = 196,
    ENTM_FALL_OR_STAND_2 = 197,
    ENTM_SHADOW_ALPHA = 198,
    ENTM_UNLOCK_ALPHA = 199,
    ENTM_LOCK_ALPHA = 200,
    ENTM_SET_HELMET_SWITCH = 201,
    ENTM_RESET_IDLE = 202,
    ENTM_END_AUTO_MOVE = 203,
    ENTM_STOP_MOVE_TO = 204,
    ENTM_PLAY_MODEL_EFFECT = 205,
    ENTM_SWITCH_ENABLE = 206,
    ENTM_APPLY_COLOURS = 207,
    ENTM_SET_LIGHT_TINT = 208,
    ENTM_EMOTION = 209,
    ENTM_SET_FACIAL_MORPH = 210,
    ENTM_ACTION_ANIMATION = 211,
    ENTM_RESTAND = 212,
    ENTM_SET_SELECTED = 213,
    ENTM_GET_CURRENT_ANIMATION = 214,
    ENTM_GET_ANIMATION_TIME = 215,
    ENTM_SUSPEND_CONTROL = 216,
    ENTM_NEXT_RUN_ANIMATION = 218,
    ENTM_LOCK_INPUT = 219,
    ENTM_UNLINK = 220,
    ENTM_LINK_TARGET_GONE = 221,
    ENTM_LINK_TO = 222,
    ENTM_LINK = 223,
    ENTM_SET_PASSABLE_A = 224,
    ENTM_SET_PASSABLE_B = 225,
};

// The status messages of an object (level-up display).
enum StatusMessage : int32_t
{
    STATUS_MESSAGE_LIFE_LEVEL_UP = 13,
    STATUS_MESSAGE_COMBAT_LEVEL_UP = 14,
};

// The event effects the network plays on objects (the EventEffect table's ids).
enum EventEffectId : int32_t
{
    EVENT_EFFECT_JOB_CHOSEN = 3,
    EVENT_EFFECT_LIFE_LEVEL_UP = 6,
    EVENT_EFFECT_COMBAT_LEVEL_UP = 7,
};

// The kinds recorded for objects when they enter sight.
enum ObjectKind : int32_t
{
    OBJECT_KIND_UNKNOWN = -1,
    OBJECT_KIND_MONSTER = 0,
    OBJECT_KIND_VILLAGER = 1,
    OBJECT_KIND_QUEST_BOARD = 2,
    OBJECT_KIND_COLLECT = 3,
    OBJECT_KIND_MERCHANT = 4,
    OBJECT_KIND_PC = 6,
};

// The move record of messages 13 and 14 (and their delayed forms 17 and 20, queued until the
// server time of the first word): position, direction (z the vertical factor), then speed, speed
// ratio, two unused words and the look angle, and the move kind (2 = walk).
struct SMoveRecord
{
    uint32_t time = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float mv[5] = {0, 0, 0, 0, 0};
    int32_t moveType = 0;
};
static_assert(sizeof(SMoveRecord) == 52, "messages 17 and 20 queue 52 bytes");

// The stop record of messages 15 and 16 (delayed forms 18 and 19): server time, position,
// direction (z unused) and the water flag (1 = in water).
struct SStopRecord
{
    uint32_t time = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    uint32_t stopType = 0;
};
static_assert(sizeof(SStopRecord) == 32, "messages 18 and 19 queue 32 bytes");

// The knock-back record of messages 129 and 131 (delayed forms 128 and 130): the server time
// and three unused words, the direction (x, y; z unused), speed, an unused word, the look angle,
// the vertical speed and the knock value.
struct SKnockRecord
{
    uint32_t time = 0;
    uint32_t unused0[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float speed = 0;
    uint32_t unused1 = 0;
    float lookAngle = 0;
    float verticalSpeed = 0;
    int32_t knockValue = 0;
};
static_assert(sizeof(SKnockRecord) == 48, "messages 128 and 130 queue 48 bytes");

// The direction a server command gives an object (message 167): a value and a unit direction.
struct SDirectionRecord
{
    int32_t value = 0;
    float direction[3] = {0, 0, 0};
};
static_assert(sizeof(SDirectionRecord) == 16, "message 167 carries 16 bytes");

// The end of a knock-back where the server puts the object (message 153).
struct SKnockReleaseRecord
{
    int32_t value = 0;
    float position[3] = {0, 0, 0};
};
static_assert(sizeof(SKnockReleaseRecord) == 16, "message 153 carries 16 bytes");

// A push or blow the server gives an object (message 128): value, position, direction, five
// knock values in the order the world reads them, and a word left 0.
struct SServerKnockRecord
{
    int32_t value = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float knock[5] = {0, 0, 0, 0, 0};
    int32_t unused = 0;
};
static_assert(sizeof(SServerKnockRecord) == 52, "message 128 from a server command carries 52 bytes");

// One hand's attack of messages 22 and 23 (23 carries the left hand's in a2).
struct SAttackRecord
{
    int32_t value = 0;
    int32_t extraValue = 0; // split over the animation's extra hits; 0 = none
    int32_t critical = 0;
    int32_t unused0 = 0;
    int32_t attackIndex = 0;
    int32_t unused1 = 0;
    float aniRatio = 0;
    int32_t detailId = 0;
    uint8_t playMotion = 0;
    uint8_t hasDelay = 0;
    uint8_t unused2[2] = {0, 0};
    uint32_t delay = 0; // milliseconds added to the hit time when hasDelay is set
};
static_assert(sizeof(SAttackRecord) == 40, "the attack record is ten words");

// The damage record of message 24.
struct SDamageRecord
{
    int32_t unused0 = 0;
    int32_t value = 0;
    int32_t result = 0; // 1 = critical
    int32_t unused1 = 0;
    int32_t attackIndex = 0;
    int32_t resultKind = 0;  // 1-6
    int32_t weaponType = -1; // the attacker's; -1 = none
    int32_t detailId = 0;
};
static_assert(sizeof(SDamageRecord) == 32, "the damage record is eight words");

// The pending hit of message 28, kept per target until it lands (message 24 or 96 then).
struct SPcHitRecord
{
    float elapsed = 0; // seconds since the hit was scheduled; the sender passes 0
    int32_t value = 0;
    int32_t hitKind = 0; // 0 normal, 1 critical, 2 skill, 3 skill critical, 4 override, 5, 6 heals
    float hitTime = 0;   // seconds until the hit lands
    int32_t attackIndex = 0;
    int32_t detailId = 0; // skill hits: the skill id
    int32_t tribeGender = 0;
    int32_t weaponType = 0;
};
static_assert(sizeof(SPcHitRecord) == 32, "message 28 copies 32 bytes");

// A skill's hit on its target (messages 93, 94 and 124): the skill, whether it is critical, and
// the number shown.
struct SSkillHitRecord
{
    int32_t skillId = 0;
    uint8_t critical = 0;
    uint8_t unused[3] = {0, 0, 0};
    int32_t value = 0;
};
static_assert(sizeof(SSkillHitRecord) == 12, "the skill-hit record is three words");

// The floating number of message 53 (a2; a1 is the target object or null). The value is what
// the number shows.
struct SHitNumberRecord
{
    int32_t value = 0;
    int32_t numberType = 0;
    int32_t style = 0;
    int32_t displayKind = 0;
    uint8_t flag = 0;
    uint8_t show = 0;
    uint8_t unused[2] = {0, 0};
};
static_assert(sizeof(SHitNumberRecord) == 20, "the hit-number record is five words");

// The record of messages 154 and 168 (delayed forms 153 and 167): the server time and a point;
// message 168 reads the point as the direction to face.
struct SPositionRecord
{
    uint32_t time = 0;
    float position[3] = {0, 0, 0};
};
static_assert(sizeof(SPositionRecord) == 16, "messages 153 and 167 queue 16 bytes");

// The jump record sent with entity message 20: a move record, five zero words and the delay
// (the jump's time minus the current server time).
struct SJumpRecord
{
    SMoveRecord move;
    int32_t delay = 0;
};

// One hit of a weapon attack (packet 306): two words and eight bytes the objects read.
struct SWeaponHit
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint8_t rest[8] = {};
};
