/*
 * Decides which state a player character enters next from its movement record, and keeps that
 * decision apart from carrying it out. ChoosePcMoveState settles sitting and jumping first, then
 * passes knock-backs, water and ground movement to a helper for each. These only read the state
 * machine and return an SPcMoveChoice, whose default state of -1 means no change.
 * ApplyPcMoveChoice then makes the request on the machine. A table indexed by state id supplies
 * the names.
 */
#include "client/objects/PcState.h"

#include "client/objects/Fsm.h"

namespace
{
// The position in the table is the state id. The null entry holds place 7; without it
// CST_LANDING_RUN (8) and the names after it would shift by one.
constexpr const char* PC_STATE_NAMES[CST_COUNT] = {
    "CST_STAND",
    "CST_RUN",
    "CST_JUMP",
    "CST_LANDING",
    "CST_FALL",
    "CST_WALK",
    "CST_WALK_BACK",
    nullptr,
    "CST_LANDING_RUN",
    "CST_LANDING_BACK",
    "CST_DEATH",
    "CST_DEAD",
    "CST_GATHER",
    "CST_CRAFT",
    "CST_SWIM_FLOAT",
    "CST_SWIM_LEFT",
    "CST_SWIM_RIGHT",
    "CST_SWIM_FORWARD",
    "CST_SWIM_BACK",
    "CST_SWIM_JUMP",
    "CST_SKILL_CAST",
    "CST_SKILL_LAUNCH",
    "CST_VEHICLE_STAND",
    "CST_VEHICLE_RUN",
    "CST_VEHICLE_JUMP",
    "CST_VEHICLE_LANDING",
    "CST_VEHICLE_LANDING_RUN",
    "CST_VEHICLE_LANDING_BACK",
    "CST_VEHICLE_WALK_BACK",
    "CST_RIDE_SWIM",
    "CST_KNOCK_AND_FLOWN_BEGIN",
    "CST_KNOCK_AND_FLOWN",
    "CST_KNOCK_AND_FLOWN_END",
    "CST_KNOCK_AND_PUSHED",
    "CST_KNOCK_AND_FALLDOWN",
    "CST_STAND_UP_FROM_KNOCK",
    "CST_DEATH_MOTION",
    "CST_SIT_DOWN",
    "CST_STAND_UP",
    "CST_HOLD",
    "CST_ACTION",
};

SPcMoveChoice PcStateChoice(int32_t state, bool force = false)
{
    SPcMoveChoice choice;
    choice.state = state;
    choice.force = force;
    return choice;
}

int32_t PcStateRide(bool riding, int32_t vehicleState, int32_t footState)
{
    return riding ? vehicleState : footState;
}

// Vertical speed wins: any vertical speed means flown, horizontal speed alone means pushed, and
// neither means falling down. On foot the choice is forced, so a second hit restarts the state; a
// rider just keeps to CST_VEHICLE_RUN. The knock-back mode is stored in both cases.
SPcMoveChoice PcStateKnockBack(const SPcMoveState& record, bool riding)
{
    SPcMoveChoice choice;
    choice.storeKnockMoveMode = true;
    choice.knockPushedHit = record.horzVelocity != 0.0f && record.vertVelocity == 0.0f;
    if (riding)
    {
        choice.state = CST_VEHICLE_RUN;
        return choice;
    }
    choice.force = true;
    if (record.vertVelocity != 0.0f)
        choice.state = CST_KNOCK_AND_FLOWN_BEGIN;
    else if (record.horzVelocity == 0.0f)
        choice.state = CST_KNOCK_AND_FALLDOWN;
    else
        choice.state = CST_KNOCK_AND_PUSHED;
    return choice;
}

SPcMoveChoice PcStateWater(const SPcMoveState& record, const SPcMoveContext& context)
{
    if (record.horzVelocity == 0.0f || context.riding)
        return PcStateChoice(PcStateRide(context.riding, CST_RIDE_SWIM, CST_SWIM_FLOAT));
    // The first held direction in this order wins, so forward and left together give
    // CST_SWIM_FORWARD. Moving with none held floats.
    if (context.moveForward)
        return PcStateChoice(CST_SWIM_FORWARD);
    if (context.moveBack)
        return PcStateChoice(CST_SWIM_BACK);
    if (context.moveLeft)
        return PcStateChoice(CST_SWIM_LEFT);
    if (context.moveRight)
        return PcStateChoice(CST_SWIM_RIGHT);
    return PcStateChoice(CST_SWIM_FLOAT);
}

SPcMoveChoice PcStateGround(const SPcMoveState& record, const SPcMoveContext& context, const CFsm& fsm)
{
    const bool riding = context.riding;
    const int32_t s = fsm.GetStateId();
    if (record.horzVelocity == 0.0f)
    {
        // A record without speed must not end a hold or gathering, so no state is asked for. Hold
        // also counts while pending, gathering only once current.
        if (s == CST_HOLD || fsm.GetCurrentStateId() == CST_GATHER)
            return SPcMoveChoice();
        return PcStateChoice(PcStateRide(riding, CST_VEHICLE_STAND, CST_STAND));
    }
    const SPcMoveChoice back = PcStateChoice(PcStateRide(riding, CST_VEHICLE_WALK_BACK, CST_WALK_BACK));
    const SPcMoveChoice run = PcStateChoice(PcStateRide(riding, CST_VEHICLE_RUN, CST_RUN));
    if (s == CST_WALK_BACK || s == 7)
        return record.backward ? SPcMoveChoice() : run;
    // A landing that already fits the direction is left to play out; only a change of direction
    // replaces it with running or walking back.
    if (s == CST_LANDING_RUN)
        return record.backward ? back : SPcMoveChoice();
    if (s == CST_LANDING_BACK)
        return record.backward ? SPcMoveChoice() : run;
    return record.backward ? back : run;
}
} // namespace

const char* GetCharacterStateName(int32_t state)
{
    return state >= 0 && state < CST_COUNT ? PC_STATE_NAMES[state] : nullptr;
}

// The order of the tests is the priority: a sit request, then a character that is sitting, then a
// jump, and only then the move kind. A water record with inAir set therefore gives CST_SWIM_JUMP
// on foot and never reaches PcStateWater.
SPcMoveChoice ChoosePcMoveState(const SPcMoveState& record, const SPcMoveContext& context, const CFsm& fsm)
{
    const bool riding = context.riding;
    if (record.sit)
        return PcStateChoice(PcStateRide(riding, CST_VEHICLE_STAND, CST_SIT_DOWN));
    if (context.sitting)
    {
        if (record.inAir)
            return PcStateChoice(PcStateRide(riding, CST_VEHICLE_JUMP, CST_JUMP));
        if (record.horzVelocity != 0.0f)
            return record.backward ? PcStateChoice(PcStateRide(riding, CST_VEHICLE_WALK_BACK, CST_WALK_BACK))
                                   : PcStateChoice(PcStateRide(riding, CST_VEHICLE_RUN, CST_RUN));
        return PcStateChoice(PcStateRide(riding, CST_VEHICLE_STAND, CST_STAND_UP));
    }
    if (record.inAir)
    {
        if (record.moveKind == PC_MOVE_WATER)
            return PcStateChoice(PcStateRide(riding, CST_VEHICLE_JUMP, CST_SWIM_JUMP));
        return PcStateChoice(PcStateRide(riding, CST_VEHICLE_JUMP, CST_JUMP));
    }
    // Guards the knock-back, stand-up and forced stand cases, so that they do not pull a character
    // out of its death. A pending death counts too.
    const bool dying = fsm.GetStateId() == CST_DEATH;
    switch (record.moveKind)
    {
    case PC_MOVE_KNOCK_BACK: return dying ? SPcMoveChoice() : PcStateKnockBack(record, riding);
    case PC_MOVE_STAND_UP_FROM_KNOCK:
        if (dying)
            return SPcMoveChoice();
        return riding ? PcStateChoice(CST_VEHICLE_RUN) : PcStateChoice(CST_STAND_UP_FROM_KNOCK, true);
    case PC_MOVE_FORCED_STAND:
        return dying ? SPcMoveChoice() : PcStateChoice(PcStateRide(riding, CST_VEHICLE_STAND, CST_STAND), true);
    case PC_MOVE_WATER: return PcStateWater(record, context);
    default: return PcStateGround(record, context, fsm);
    }
}

bool ApplyPcMoveChoice(CFsm& fsm, const SPcMoveChoice& choice)
{
    if (choice.state < 0)
        return false;
    return choice.force ? fsm.SetNextState(choice.state) : fsm.SetNextStateIfDifferent(choice.state);
}
