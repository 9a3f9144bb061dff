#pragma once
// The numbered messages that the world sends to its objects. The numbers are a contract
// between the network handlers, the world and the objects: declared here once.
#include <cstdint>

enum EntityMessage : int32_t
{
    ENTM_SET_SPEED = 1,
    ENTM_MOVE = 17,
    ENTM_STOP = 18,
    ENTM_JUMP = 20,
    ENTM_SET_APPEARANCE = 31,
    ENTM_PLAYER_REVIVE_STATE = 35,
    ENTM_DEAD = 36,
    ENTM_RESURRECT = 54,
    ENTM_START_EFFECT = 58,
    ENTM_STOP_EFFECT = 60,
    ENTM_PLAYER_NOTICE = 75,
    ENTM_DEAD_IN_SIGHT = 76,
    ENTM_MOUNT = 89,
    ENTM_DISMOUNT = 90,
    ENTM_START_CASTING = 91,
    ENTM_SKILL_HIT = 92,
    ENTM_CANCEL_CASTING = 98,
    ENTM_PLAY_ACTION = 102,
    ENTM_SET_TRANSPARENCY = 103,
    ENTM_FADE_TRANSPARENCY = 104,
    ENTM_PLAY_ANIMATION = 105,
    ENTM_END_LOOTING = 106,
    ENTM_MAKING_MOTION = 107,
    ENTM_USE_SKILL_ON_OBJECT = 115,
    ENTM_USE_SKILL_AT_POSITION = 116,
    ENTM_CHANGE_MODEL_TO_NPC = 126,
    ENTM_KNOCK = 128,
    ENTM_SET_SCALE = 132,
    ENTM_FADE_SCALE = 133,
    ENTM_EVENT_EFFECT = 142,
    ENTM_SIGHT_STATE = 148,
    ENTM_PROP_ACTION = 150,
    ENTM_STAND = 152,
    ENTM_RELEASE_KNOCK = 153,
    ENTM_WEAPON_PART_RIGHT = 155,
    ENTM_WEAPON_PART_LEFT = 156,
    ENTM_SET_HEADING = 166,
    ENTM_SET_DIRECTION = 167,
    ENTM_COMBAT_MODE = 172,
    ENTM_PLAYER_STATE = 175,
    ENTM_STREAM_STATE = 183,
    ENTM_SERVER_EXCEPTION = 186,
    ENTM_ITEM_USED = 193,
    ENTM_START_CONTINUOUS_ACTION = 196,
    ENTM_STOP_CONTINUOUS_ACTION = 197,
    ENTM_INITIAL_STATE = 199,
    ENTM_HELMET_MODE = 201,
    ENTM_PROP_READY = 204,
    ENTM_MONSTER_TEXT = 206,
    ENTM_SET_COLOR = 208,
    ENTM_PLAYER_SKILL_STATE = 216,
    ENTM_MOVE_TARGET = 218,
    ENTM_MOVE_TIMING = 219,
    ENTM_ACTION_TARGET = 222,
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

// The move record sent with entity message 17 (sight-extend records and the movement
// packets): server time, position, direction, five movement values and the move type.
struct SMoveRecord
{
    uint32_t time = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float mv[5] = {0, 0, 0, 0, 0};
    uint8_t moveType = 0;
};

// The stop record sent with entity message 18.
struct SStopRecord
{
    uint32_t time = 0;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    uint32_t stopType = 0;
};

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
