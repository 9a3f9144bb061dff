#pragma once
// The character state ids that every state machine of characters shares, their names, the
// movement record that drives the move transitions of player characters, and the choice of the
// next state from such a record.
#include <array>
#include <cstdint>

class CFsm;

enum CharacterState : int32_t
{
    CST_STAND = 0,
    CST_RUN = 1,
    CST_JUMP = 2,
    CST_LANDING = 3,
    CST_FALL = 4,
    CST_WALK = 5,
    CST_WALK_BACK = 6,
    // No state has the id 7.
    CST_LANDING_RUN = 8,
    CST_LANDING_BACK = 9,
    CST_DEATH = 10,
    CST_DEAD = 11,
    CST_GATHER = 12,
    CST_CRAFT = 13,
    CST_SWIM_FLOAT = 14,
    CST_SWIM_LEFT = 15,
    CST_SWIM_RIGHT = 16,
    CST_SWIM_FORWARD = 17,
    CST_SWIM_BACK = 18,
    CST_SWIM_JUMP = 19,
    CST_SKILL_CAST = 20,
    CST_SKILL_LAUNCH = 21,
    CST_VEHICLE_STAND = 22,
    CST_VEHICLE_RUN = 23,
    CST_VEHICLE_JUMP = 24,
    CST_VEHICLE_LANDING = 25,
    CST_VEHICLE_LANDING_RUN = 26,
    CST_VEHICLE_LANDING_BACK = 27,
    CST_VEHICLE_WALK_BACK = 28,
    CST_RIDE_SWIM = 29,
    CST_KNOCK_AND_FLOWN_BEGIN = 30,
    CST_KNOCK_AND_FLOWN = 31,
    CST_KNOCK_AND_FLOWN_END = 32,
    CST_KNOCK_AND_PUSHED = 33,
    CST_KNOCK_AND_FALLDOWN = 34,
    CST_STAND_UP_FROM_KNOCK = 35,
    CST_DEATH_MOTION = 36,
    CST_SIT_DOWN = 37,
    CST_STAND_UP = 38,
    CST_HOLD = 39,
    CST_ACTION = 40,
    CST_COUNT = 41
};

// "CST_RUN" for 1 and so on; null for 7 and for ids outside 0-40.
const char* GetCharacterStateName(int32_t state);

// The order in which a player character adds its states after making CST_STAND current (28
// before 27), and the states a non-player character binds.
constexpr std::array<int32_t, 38> PC_STATE_ADD_ORDER = {1,  2,  3,  4,  8,  9,  6,  10, 11, 12, 13, 14, 19,
                                                        15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 28, 27,
                                                        29, 30, 31, 32, 34, 33, 35, 36, 37, 38, 39, 40};
constexpr std::array<int32_t, 16> NPC_STATES = {0, 1, 5, 10, 11, 14, 20, 21, 30, 31, 32, 33, 34, 35, 39, 40};

// Move kinds of the movement record; any other value is ground movement (1 run, 2 walk...).
enum PcMoveKind : int32_t
{
    PC_MOVE_WATER = 3,
    PC_MOVE_KNOCK_BACK = 5,
    PC_MOVE_STAND_UP_FROM_KNOCK = 7,
    PC_MOVE_FORCED_STAND = 8
};

// The movement record that drives the move transitions of a player character.
struct SPcMoveState
{
    float horzVelocity = 0.0f; // units per second; 0: not moving horizontally
    float vertVelocity = 0.0f; // units per second, up positive
    bool inAir = false;        // the move is a jump
    bool backward = false;
    bool sit = false;
    int32_t moveKind = 0;
    int32_t knockMoveMode = 0; // kind 5: 1 when the knock-back happens in water
};

// What the character adds to the record: whether it rides a vehicle, sits, and its held swim
// directions (backward is the record's own, stored before the choice).
struct SPcMoveContext
{
    bool riding = false;
    bool sitting = false;
    bool moveForward = false;
    bool moveBack = false;
    bool moveLeft = false;
    bool moveRight = false;
};

// The transition a record asks for: a state (-1: none), entered again even when current
// (force: SetNextState) or only when it differs (SetNextStateIfDifferent); and what the
// character keeps of a knock-back.
struct SPcMoveChoice
{
    int32_t state = -1;
    bool force = false;
    bool storeKnockMoveMode = false;
    bool knockPushedHit = false;
};

// The choice of the next state from the record, seen from the machine's state (pending or
// current) and, where it matters, from its current state alone.
SPcMoveChoice ChoosePcMoveState(const SPcMoveState& record, const SPcMoveContext& context, const CFsm& fsm);
// Requests the chosen transition; false when nothing was requested.
bool ApplyPcMoveChoice(CFsm& fsm, const SPcMoveChoice& choice);
