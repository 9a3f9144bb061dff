// Server packets of the families whose effects this client does not apply yet: each is
// accepted and left without effect. The lists of fixed-size elements are checked first, so
// that a malformed one is refused like every other bad packet.
#include "client/net/SeparateHandler.h"

// Accepts server packets and does nothing with them: the bodies are empty and the parameters
// unnamed, so neither the bytes nor the size are looked at here. No handler touches CGameInfo,
// CGameWorld or the UI, so they share no state and may run in any order, any number of times.
// Giving one of them an effect means naming its parameters and reading the fields at their packet
// offsets, as the guild, inventory, login and mail handlers do.
void CSeparateHandler::sc_direction(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_sat(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stood_up(const uint8_t*, uint32_t)
{}

// Mounting and dismounting both leave the vehicle state alone. It is sc_enter_zone that calls
// SetVehicle, passing false for the player's id.
void CSeparateHandler::sc_mounted(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_dismounted(const uint8_t*, uint32_t)
{}

// Insert, remove and list are empty together, so no def is ever stored that a later remove would
// have to find.
void CSeparateHandler::sc_insert_def(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_remove_def(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_def_list(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_release_knock(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_pushed(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_blown_away(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_helmet_show_mode(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_item_make_update_report(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_item_make_casting(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_item_make_finish(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stuff_make_ready_success(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stuff_make_add_list_success(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stuff_make_delete_list_success(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stuff_make_casting(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stuff_make_finish(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_do_action(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_changed_pc_appearance(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_do_relation(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_change_model_to_pc(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_change_model_to_npc(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_model_scale(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_model_transparency(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_model_color(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_call_effect(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_call_ground_effect(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_call_sound(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_choose_combat_job(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_choose_life_job(const uint8_t*, uint32_t)
{}

// Start and stop are empty as a pair: a start leaves nothing running, so a stop has nothing to
// end. An effect added to the start alone would never be ended from here.
void CSeparateHandler::sc_start_continuous_action(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_stop_continuous_action(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_macro_camera(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_show_image(const uint8_t*, uint32_t)
{}
