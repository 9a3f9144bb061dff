/*
 * Routes each server packet to its handler by the two-byte id at its start. Dispatch looks the id
 * up in a dense table built from kEntries, compares the size with the registered one, checks the
 * mode flags and calls the handler through a member pointer. A handler rejects its input through
 * RefusePacket, whose flag Dispatch turns into a false result; unknown ids and rows without a
 * handler still give true. BeginProcess and EndProcess bracket a pass during which GetProcessTime
 * keeps to one clock value. The stream calls are passed on to the owner.
 */
#include "client/net/SeparateHandler.h"
#include "platform/os/ByteOrder.h"

#include "client/app/GameMode.h"
#include "client/net/NetworkMgr.h"
#include "client/util/Assert.h"
#include "common/ClientServerPacketTable.h"
#include "common/PacketIds.h"
#include "platform/os/Time.h"

#include <array>

namespace
{

// Short name for the rows below. A row joins an id, the member function that takes the packet and
// the mode in which the packet is expected. A null function marks an id that is known but ignored,
// which differs from leaving the row out: without a row the id is counted and traced as unknown.
// The mode is used for a debug report and does not stop the handler, so a handler that depends on
// the mode has to check it itself. Rows may stand in any order, since lookup goes through the
// dense table and not through this list.
typedef CSeparateHandler H;

// Every handled id with its handler and mode precondition.
const H::SDispatchEntry kEntries[] = {
    {PACKET_SC_EXCEPTION, &CSeparateHandler::sc_exception, H::PRE_NONE},
    {PACKET_SC_TYPICAL_EXCEPTION, &CSeparateHandler::sc_typical_exception, H::PRE_NONE},
    {PACKET_SC_LOGIN_TICKETING, &CSeparateHandler::sc_login_ticketing, H::PRE_NEITHER},
    {PACKET_SC_NOTICE, &CSeparateHandler::sc_notice, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_LOBBY, &CSeparateHandler::sc_enter_lobby, H::PRE_NONE},
    {PACKET_SC_REENTER_LOBBY, &CSeparateHandler::sc_reenter_lobby, H::PRE_NONE},
    {PACKET_SC_LOGIN_RESULT, &CSeparateHandler::sc_login_result, H::PRE_NONE},
    {PACKET_SC_PC_LIST, &CSeparateHandler::sc_pc_list, H::PRE_NONE},
    {PACKET_SC_PC_CREATED, &CSeparateHandler::sc_pc_created, H::PRE_NONE},
    {PACKET_SC_PC_DELETED, &CSeparateHandler::sc_pc_deleted, H::PRE_NONE},
    {PACKET_SC_LOAD_ZONE, &CSeparateHandler::sc_load_zone, H::PRE_REGION},
    {PACKET_SC_ENTER_ZONE, &CSeparateHandler::sc_enter_zone, H::PRE_REGION},
    {PACKET_SC_SERVER_TIME, &CSeparateHandler::sc_server_time, H::PRE_REGION},
    {PACKET_SC_MOVING_ZONE, &CSeparateHandler::sc_moving_zone, H::PRE_READY_AND_REGION},
    {PACKET_SC_PONG, &CSeparateHandler::sc_pong, H::PRE_READY_AND_REGION},
    {PACKET_SC_MISSION_ZONE_CREATING, &CSeparateHandler::sc_mission_zone_creating, H::PRE_REGION},
    {PACKET_SC_LOBBY_RETURN_FAILED, &CSeparateHandler::sc_lobby_return_failed, H::PRE_REGION},
    {PACKET_SC_TIME, &CSeparateHandler::sc_time, H::PRE_REGION},
    {PACKET_SC_NEW_POST_ALARM, &CSeparateHandler::sc_new_post_alarm, H::PRE_REGION},
    {PACKET_SC_POST_LIST, &CSeparateHandler::sc_post_list, H::PRE_REGION},
    {PACKET_SC_POST, &CSeparateHandler::sc_post, H::PRE_REGION},
    {PACKET_SC_POST_ITEM, &CSeparateHandler::sc_post_item, H::PRE_REGION},
    {PACKET_SC_DELETED_POST, &CSeparateHandler::sc_deleted_post, H::PRE_REGION},
    {PACKET_SC_SEND_POST_RESULT, &CSeparateHandler::sc_send_post_result, H::PRE_REGION},
    {PACKET_SC_MISSION_ZONE_FAILED, &CSeparateHandler::sc_mission_zone_failed, H::PRE_REGION},
    {PACKET_SC_DIRECTION, &CSeparateHandler::sc_direction, H::PRE_NONE},
    {PACKET_SC_MOVE, &CSeparateHandler::sc_move, H::PRE_READY_AND_REGION},
    {PACKET_SC_MOVE_TO_DESTINATION, &CSeparateHandler::sc_move_to_destination, H::PRE_REGION},
    {PACKET_SC_STOP, &CSeparateHandler::sc_stop, H::PRE_READY_AND_REGION},
    {PACKET_SC_JUMP, &CSeparateHandler::sc_jump, H::PRE_READY_AND_REGION},
    {PACKET_SC_SAY, &CSeparateHandler::sc_say, H::PRE_READY_AND_REGION},
    {PACKET_SC_PARTY_SAY, &CSeparateHandler::sc_party_say, H::PRE_REGION},
    {PACKET_SC_GUILD_SAY, &CSeparateHandler::sc_guild_say, H::PRE_REGION},
    {PACKET_SC_WHISPER, &CSeparateHandler::sc_whisper, H::PRE_READY_AND_REGION},
    {PACKET_SC_SHOUT, &CSeparateHandler::sc_shout, H::PRE_READY_AND_REGION},
    {PACKET_SC_SAT, &CSeparateHandler::sc_sat, H::PRE_READY_AND_REGION},
    {PACKET_SC_STOOD_UP, &CSeparateHandler::sc_stood_up, H::PRE_READY_AND_REGION},
    {PACKET_SC_ACTION_TARGET, &CSeparateHandler::sc_action_target, H::PRE_READY_AND_REGION},
    {PACKET_SC_ACTION_TARGET_CANCELED, &CSeparateHandler::sc_action_target_canceled, H::PRE_READY_AND_REGION},
    {PACKET_SC_DIED, &CSeparateHandler::sc_died, H::PRE_READY_AND_REGION},
    {PACKET_SC_RESURRECTED, &CSeparateHandler::sc_resurrected, H::PRE_READY_AND_REGION},
    {PACKET_SC_MOUNTED, &CSeparateHandler::sc_mounted, H::PRE_READY_AND_REGION},
    {PACKET_SC_DISMOUNTED, &CSeparateHandler::sc_dismounted, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHANGED_JOB_LINE, &CSeparateHandler::sc_changed_job_line, H::PRE_READY_AND_REGION},
    {PACKET_SC_INSERT_DEF, &CSeparateHandler::sc_insert_def, H::PRE_READY_AND_REGION},
    {PACKET_SC_REMOVE_DEF, &CSeparateHandler::sc_remove_def, H::PRE_READY_AND_REGION},
    {PACKET_SC_DEF_LIST, &CSeparateHandler::sc_def_list, H::PRE_NONE},
    {PACKET_SC_RELEASE_KNOCK, &CSeparateHandler::sc_release_knock, H::PRE_READY_AND_REGION},
    {PACKET_SC_PUSHED, &CSeparateHandler::sc_pushed, H::PRE_READY_AND_REGION},
    {PACKET_SC_BLOWN_AWAY, &CSeparateHandler::sc_blown_away, H::PRE_READY_AND_REGION},
    {PACKET_SC_HELMET_SHOW_MODE, &CSeparateHandler::sc_helmet_show_mode, H::PRE_NONE},
    {PACKET_SC_ENTER_SIGHT_PC, &CSeparateHandler::sc_enter_sight_pc, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_PC, &CSeparateHandler::sc_leave_sight_pc, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_MONSTER, &CSeparateHandler::sc_enter_sight_monster, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_MONSTER, &CSeparateHandler::sc_leave_sight_monster, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_VILLAGER, &CSeparateHandler::sc_enter_sight_villager, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_VILLAGER, &CSeparateHandler::sc_leave_sight_villager, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_QUEST_BOARD, &CSeparateHandler::sc_enter_sight_quest_board, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_QUEST_BOARD, &CSeparateHandler::sc_leave_sight_quest_board, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_COLLECT, &CSeparateHandler::sc_enter_sight_collect, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_COLLECT, &CSeparateHandler::sc_leave_sight_collect, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_MERCHANT, &CSeparateHandler::sc_enter_sight_merchant, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_MERCHANT, &CSeparateHandler::sc_leave_sight_merchant, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_TELEPORTER, nullptr, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_TELEPORTER, &CSeparateHandler::sc_leave_sight_teleporter, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_BULLET_SKILL, &CSeparateHandler::sc_enter_sight_bullet_skill, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_BULLET_SKILL, &CSeparateHandler::sc_leave_sight_bullet_skill, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENTER_SIGHT_BULLET_ITEM, &CSeparateHandler::sc_enter_sight_bullet_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_SIGHT_BULLET_ITEM, &CSeparateHandler::sc_leave_sight_bullet_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEAVE_ZONEOBJ, &CSeparateHandler::sc_leave_zoneobj, H::PRE_REGION},
    {PACKET_SC_START_COMBATING, &CSeparateHandler::sc_start_combating, H::PRE_READY_AND_REGION},
    {PACKET_SC_STOP_COMBATING, &CSeparateHandler::sc_stop_combating, H::PRE_READY_AND_REGION},
    {PACKET_SC_WEAPON_HIT_RESULT, &CSeparateHandler::sc_weapon_hit_result, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBO_RELEASED, &CSeparateHandler::sc_combo_released, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_USABLE, &CSeparateHandler::sc_stream_gauge_usable, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_USABLE_ENDED, &CSeparateHandler::sc_stream_gauge_usable_ended, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_USING, &CSeparateHandler::sc_stream_gauge_using, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_FINISHED, &CSeparateHandler::sc_stream_gauge_finished, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_REST_STARTED, &CSeparateHandler::sc_stream_gauge_rest_started, H::PRE_READY_AND_REGION},
    {PACKET_SC_STREAM_GAUGE_REST_ENDED, &CSeparateHandler::sc_stream_gauge_rest_ended, H::PRE_READY_AND_REGION},
    {PACKET_SC_TALK, &CSeparateHandler::sc_talk, H::PRE_READY_AND_REGION},
    {PACKET_SC_TALK_CHOICES, &CSeparateHandler::sc_talk_choices, H::PRE_READY_AND_REGION},
    {PACKET_SC_TALK_END, &CSeparateHandler::sc_talk_end, H::PRE_READY_AND_REGION},
    {PACKET_SC_BOARD_QUESTS, &CSeparateHandler::sc_board_quests, H::PRE_READY_AND_REGION},
    {PACKET_SC_QUEST_BOARD_CLOSED, &CSeparateHandler::sc_quest_board_closed, H::PRE_READY_AND_REGION},
    {PACKET_SC_QUEST_LIST, &CSeparateHandler::sc_quest_list, H::PRE_REGION},
    {PACKET_SC_QUEST_ACQUIRED, &CSeparateHandler::sc_quest_acquired, H::PRE_READY_AND_REGION},
    {PACKET_SC_QUEST_DELETED, &CSeparateHandler::sc_quest_deleted, H::PRE_READY_AND_REGION},
    {PACKET_SC_UPDATE_QUEST_STATE, &CSeparateHandler::sc_update_quest_state, H::PRE_REGION},
    {PACKET_SC_CHANGE_QUEST_SUBJECT, &CSeparateHandler::sc_change_quest_subject, H::PRE_REGION},
    {PACKET_SC_QUEST_FAILED, &CSeparateHandler::sc_quest_failed, H::PRE_READY_AND_REGION},
    {PACKET_SC_QUEST_REPORT_TALK, &CSeparateHandler::sc_quest_report_talk, H::PRE_READY_AND_REGION},
    {PACKET_SC_QUEST_COMPLETED, &CSeparateHandler::sc_quest_completed, H::PRE_READY_AND_REGION},
    {PACKET_SC_BASIC_STATUS, &CSeparateHandler::sc_basic_status, H::PRE_READY_AND_REGION},
    {PACKET_SC_PC_STATUS, &CSeparateHandler::sc_pc_status, H::PRE_READY_AND_REGION},
    {PACKET_SC_PC_NATURAL_RECOVERY_HP, &CSeparateHandler::sc_pc_natural_recovery_hp, H::PRE_READY_AND_REGION},
    {PACKET_SC_PC_NATURAL_RECOVERY_MP, &CSeparateHandler::sc_pc_natural_recovery_mp, H::PRE_READY_AND_REGION},
    {PACKET_SC_PC_NATURAL_RECOVERY_LP, &CSeparateHandler::sc_pc_natural_recovery_lp, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_LEVEL_UP, &CSeparateHandler::sc_life_job_level_up, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_EXP, &CSeparateHandler::sc_life_job_exp, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_LEVEL_UP, &CSeparateHandler::sc_combat_job_level_up, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_EXP, &CSeparateHandler::sc_combat_job_exp, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHANGED_STREAM, &CSeparateHandler::sc_changed_stream, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHANGED_HP, &CSeparateHandler::sc_changed_hp, H::PRE_REGION},
    {PACKET_SC_CHANGED_MP, &CSeparateHandler::sc_changed_mp, H::PRE_REGION},
    {PACKET_SC_CHANGED_LP, &CSeparateHandler::sc_changed_lp, H::PRE_NONE},
    {PACKET_SC_CHANGED_MHP, &CSeparateHandler::sc_changed_mhp, H::PRE_REGION},
    {PACKET_SC_CHANGED_MMP, &CSeparateHandler::sc_changed_mmp, H::PRE_REGION},
    {PACKET_SC_CHANGED_MLP, &CSeparateHandler::sc_changed_mlp, H::PRE_REGION},
    {PACKET_SC_CHANGED_STR, &CSeparateHandler::sc_changed_str, H::PRE_REGION},
    {PACKET_SC_CHANGED_INL, &CSeparateHandler::sc_changed_inl, H::PRE_REGION},
    {PACKET_SC_CHANGED_DEX, &CSeparateHandler::sc_changed_dex, H::PRE_REGION},
    {PACKET_SC_CHANGED_AGI, &CSeparateHandler::sc_changed_agi, H::PRE_REGION},
    {PACKET_SC_CHANGED_VIT, &CSeparateHandler::sc_changed_vit, H::PRE_REGION},
    {PACKET_SC_CHANGED_SPI, &CSeparateHandler::sc_changed_spi, H::PRE_REGION},
    {PACKET_SC_CHANGED_IDE, &CSeparateHandler::sc_changed_ide, H::PRE_REGION},
    {PACKET_SC_CHANGED_SES, &CSeparateHandler::sc_changed_ses, H::PRE_REGION},
    {PACKET_SC_CHANGED_CRT, &CSeparateHandler::sc_changed_crt, H::PRE_REGION},
    {PACKET_SC_CHANGED_MELEE_HIT_RATE, &CSeparateHandler::sc_changed_melee_hit_rate, H::PRE_REGION},
    {PACKET_SC_CHANGED_DODGE, &CSeparateHandler::sc_changed_dodge, H::PRE_REGION},
    {PACKET_SC_CHANGED_CRITICAL_RATE, &CSeparateHandler::sc_changed_critical_rate, H::PRE_REGION},
    {PACKET_SC_CHANGED_MELEE_ATK, &CSeparateHandler::sc_changed_melee_atk, H::PRE_REGION},
    {PACKET_SC_CHANGED_MELEE_DEFENSE, &CSeparateHandler::sc_changed_melee_defense, H::PRE_REGION},
    {PACKET_SC_CHANGED_SPELL_ATK, &CSeparateHandler::sc_changed_spell_atk, H::PRE_REGION},
    {PACKET_SC_CHANGED_SPELL_DEFENSE, &CSeparateHandler::sc_changed_spell_defense, H::PRE_REGION},
    {PACKET_SC_CHANGED_PARRY, &CSeparateHandler::sc_changed_parry, H::PRE_REGION},
    {PACKET_SC_CHANGED_BLOCK, &CSeparateHandler::sc_changed_block, H::PRE_REGION},
    {PACKET_SC_CHANGED_HIT_SPEED_RATIO, &CSeparateHandler::sc_changed_hit_speed_ratio, H::PRE_REGION},
    {PACKET_SC_LIFE_JOB_STAT_POINT, &CSeparateHandler::sc_life_job_stat_point, H::PRE_REGION},
    {PACKET_SC_ENABLE_MOVE, nullptr, H::PRE_REGION},
    {PACKET_SC_ENABLE_WEAPON_HIT, nullptr, H::PRE_REGION},
    {PACKET_SC_ENABLE_USING_SKILL_STATE, nullptr, H::PRE_REGION},
    {PACKET_SC_ENABLE_USING_ITEM_STATE, nullptr, H::PRE_REGION},
    {PACKET_SC_SKILL_CASTING_ADJUST_TIME, nullptr, H::PRE_REGION},
    {PACKET_SC_ITEM_CASTING_ADJUST_TIME, nullptr, H::PRE_REGION},
    {PACKET_SC_STATUS_RESERVED_497, nullptr, H::PRE_REGION},
    {PACKET_SC_STATUS_RESERVED_498, nullptr, H::PRE_REGION},
    {PACKET_SC_STATUS_RESERVED_499, nullptr, H::PRE_REGION},
    {PACKET_SC_STATUS_RESERVED_500, nullptr, H::PRE_REGION},
    {PACKET_SC_STATUS_RESERVED_501, nullptr, H::PRE_REGION},
    {PACKET_SC_CHANGED_PC_SPEEDS, &CSeparateHandler::sc_changed_pc_speeds, H::PRE_REGION},
    {PACKET_SC_CHANGED_VELOCITY_RATIO, &CSeparateHandler::sc_changed_velocity_ratio, H::PRE_REGION},
    {PACKET_SC_START_HOLDING_BREATH, &CSeparateHandler::sc_start_holding_breath, H::PRE_REGION},
    {PACKET_SC_STOP_HOLDING_BREATH, &CSeparateHandler::sc_stop_holding_breath, H::PRE_REGION},
    {PACKET_SC_CHANGED_COLLECT_SUCCESS_RATE, &CSeparateHandler::sc_changed_collect_success_rate, H::PRE_REGION},
    {PACKET_SC_CHANGED_COLLECTION_INCREASE_RATE, &CSeparateHandler::sc_changed_collection_increase_rate, H::PRE_REGION},
    {PACKET_SC_CHANGED_MAKE_TIME_DECREASE_AMOUNT, &CSeparateHandler::sc_changed_make_time_decrease_amount,
     H::PRE_REGION},
    {PACKET_SC_ITEM_MAKE_UPDATE_REPORT, &CSeparateHandler::sc_item_make_update_report, H::PRE_READY_AND_REGION},
    {PACKET_SC_ITEM_MAKE_CASTING, &CSeparateHandler::sc_item_make_casting, H::PRE_READY_AND_REGION},
    {PACKET_SC_ITEM_MAKE_FINISH, &CSeparateHandler::sc_item_make_finish, H::PRE_READY_AND_REGION},
    {PACKET_SC_STUFF_MAKE_READY_SUCCESS, &CSeparateHandler::sc_stuff_make_ready_success, H::PRE_READY_AND_REGION},
    {PACKET_SC_STUFF_MAKE_ADD_LIST_SUCCESS, &CSeparateHandler::sc_stuff_make_add_list_success, H::PRE_READY_AND_REGION},
    {PACKET_SC_STUFF_MAKE_DELETE_LIST_SUCCESS, &CSeparateHandler::sc_stuff_make_delete_list_success,
     H::PRE_READY_AND_REGION},
    {PACKET_SC_STUFF_MAKE_CASTING, &CSeparateHandler::sc_stuff_make_casting, H::PRE_READY_AND_REGION},
    {PACKET_SC_STUFF_MAKE_FINISH, &CSeparateHandler::sc_stuff_make_finish, H::PRE_READY_AND_REGION},
    {PACKET_SC_INVENTORY_ITEM_LIST, &CSeparateHandler::sc_inventory_item_list, H::PRE_REGION},
    {PACKET_SC_BANK_OPENED, &CSeparateHandler::sc_bank_opened, H::PRE_REGION},
    {PACKET_SC_PET_ITEM_LIST, &CSeparateHandler::sc_pet_item_list, H::PRE_REGION},
    {PACKET_SC_INSERT_SLOT_ITEM, &CSeparateHandler::sc_insert_slot_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_UPDATE_SLOT_ITEM, &CSeparateHandler::sc_update_slot_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_DELETE_SLOT_ITEM, &CSeparateHandler::sc_delete_slot_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_SLOT_MOVED, &CSeparateHandler::sc_slot_moved, H::PRE_READY_AND_REGION},
    {PACKET_SC_CANCELED_USING_ITEM, &CSeparateHandler::sc_canceled_using_item, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CASTING_ITEM_OBJ, &CSeparateHandler::sc_start_casting_item_obj, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CASTING_ITEM_POS, &CSeparateHandler::sc_start_casting_item_pos, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CASTING_ITEM_SLOT, &CSeparateHandler::sc_start_casting_item_slot, H::PRE_READY_AND_REGION},
    {PACKET_SC_FIRED_BULLET_ITEM_OBJ, &CSeparateHandler::sc_fired_bullet_item_obj, H::PRE_READY_AND_REGION},
    {PACKET_SC_FIRED_BULLET_ITEM_POS, &CSeparateHandler::sc_fired_bullet_item_pos, H::PRE_READY_AND_REGION},
    {PACKET_SC_BULLET_ITEM_RESULT_LIST, &CSeparateHandler::sc_bullet_item_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_TERMINATED_CONTINUOUS_BULLETITEM, &CSeparateHandler::sc_terminated_continuous_bulletitem,
     H::PRE_READY_AND_REGION},
    {PACKET_SC_USE_ITEM_OBJ_RESULT_LIST, &CSeparateHandler::sc_use_item_obj_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_USE_ITEM_POS_RESULT_LIST, &CSeparateHandler::sc_use_item_pos_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_USE_ITEM_SLOT_RESULT, &CSeparateHandler::sc_use_item_slot_result, H::PRE_READY_AND_REGION},
    {PACKET_SC_ITEM_SYNTHESIS_OPENED, &CSeparateHandler::sc_item_synthesis_opened, H::PRE_REGION},
    {PACKET_SC_ITEM_SYNTHESIS_FINISHED, &CSeparateHandler::sc_item_synthesis_finished, H::PRE_REGION},
    {PACKET_SC_SLOT_ITEM_INFO, &CSeparateHandler::sc_slot_item_info, H::PRE_REGION},
    {PACKET_SC_ITEM_SLOT_COUNT_CHANGED, &CSeparateHandler::sc_item_slot_count_changed, H::PRE_REGION},
    {PACKET_SC_ITEM_DURABILITY_CHANGED, &CSeparateHandler::sc_item_durability_changed, H::PRE_REGION},
    {PACKET_SC_COMBAT_JOB_EQUIP_LIST, &CSeparateHandler::sc_combat_job_equip_list, H::PRE_REGION},
    {PACKET_SC_COMBAT_JOB_EQUIP_CHANGED, &CSeparateHandler::sc_combat_job_equip_changed, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_UNEQUIPPED, &CSeparateHandler::sc_combat_job_unequipped, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_WIRED_UNEQUIPPED, &CSeparateHandler::sc_combat_job_wired_unequipped, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_EQUIP_DURABILITY, &CSeparateHandler::sc_combat_job_equip_durability, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_EQUIP_LIST, &CSeparateHandler::sc_life_job_equip_list, H::PRE_REGION},
    {PACKET_SC_LIFE_JOB_EQUIP_CHANGED, &CSeparateHandler::sc_life_job_equip_changed, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_UNEQUIPPED, &CSeparateHandler::sc_life_job_unequipped, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_WIRED_UNEQUIPPED, &CSeparateHandler::sc_life_job_wired_unequipped, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_EQUIP_DURABILITY, &CSeparateHandler::sc_life_job_equip_durability, H::PRE_READY_AND_REGION},
    {PACKET_SC_REPAIR_COST, &CSeparateHandler::sc_repair_cost, H::PRE_REGION},
    {PACKET_SC_REPAIR_ALL_COST, &CSeparateHandler::sc_repair_all_cost, H::PRE_REGION},
    {PACKET_SC_REPAIRED_ITEM, &CSeparateHandler::sc_repaired_item, H::PRE_REGION},
    {PACKET_SC_REPAIRED_ALL, &CSeparateHandler::sc_repaired_all, H::PRE_REGION},
    {PACKET_SC_LOOTABLE_ITEM_LIST, &CSeparateHandler::sc_lootable_item_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_LOOTING, &CSeparateHandler::sc_looting, H::PRE_READY_AND_REGION},
    {PACKET_SC_LOOTING_FINISHED, &CSeparateHandler::sc_looting_finished, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENABLED_LOOTING, &CSeparateHandler::sc_enabled_looting, H::PRE_READY_AND_REGION},
    {PACKET_SC_OWN_LOOTABLE_ITEM_EXISTS, &CSeparateHandler::sc_own_lootable_item_exists, H::PRE_REGION},
    {PACKET_SC_DISABLED_LOOTING, &CSeparateHandler::sc_disabled_looting, H::PRE_READY_AND_REGION},
    {PACKET_SC_OWN_LOOTABLE_ITEMS_TAKEN, &CSeparateHandler::sc_own_lootable_items_taken, H::PRE_REGION},
    {PACKET_SC_LOOTED, &CSeparateHandler::sc_looted, H::PRE_READY_AND_REGION},
    {PACKET_SC_SKILL_LIST, &CSeparateHandler::sc_skill_list, H::PRE_REGION},
    {PACKET_SC_SKILL_ADD, &CSeparateHandler::sc_skill_add, H::PRE_READY_AND_REGION},
    {PACKET_SC_CANCELED_USING_SKILL, &CSeparateHandler::sc_canceled_using_skill, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CASTING_SKILL_OBJ, &CSeparateHandler::sc_start_casting_skill_obj, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CASTING_SKILL_POS, &CSeparateHandler::sc_start_casting_skill_pos, H::PRE_READY_AND_REGION},
    {PACKET_SC_DELAYED_SKILL_CASTING, &CSeparateHandler::sc_delayed_skill_casting, H::PRE_READY_AND_REGION},
    {PACKET_SC_FIRED_BULLET_SKILL_OBJ, &CSeparateHandler::sc_fired_bullet_skill_obj, H::PRE_READY_AND_REGION},
    {PACKET_SC_FIRED_BULLET_SKILL_POS, &CSeparateHandler::sc_fired_bullet_skill_pos, H::PRE_READY_AND_REGION},
    {PACKET_SC_BULLET_SKILL_RESULT_LIST, &CSeparateHandler::sc_bullet_skill_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_TERMINATED_CONTINUOUS_BULLETSKILL, &CSeparateHandler::sc_terminated_continuous_bulletskill,
     H::PRE_READY_AND_REGION},
    {PACKET_SC_USE_SKILL_OBJ_RESULT_LIST, &CSeparateHandler::sc_use_skill_obj_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_USE_SKILL_POS_RESULT_LIST, &CSeparateHandler::sc_use_skill_pos_result_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_SKILL_LV_UP, &CSeparateHandler::sc_skill_lv_up, H::PRE_READY_AND_REGION},
    {PACKET_SC_SKILL_DELETED, &CSeparateHandler::sc_skill_deleted, H::PRE_READY_AND_REGION},
    {PACKET_SC_ENABLE_USING_SKILL, &CSeparateHandler::sc_enable_using_skill, H::PRE_READY_AND_REGION},
    {PACKET_SC_DISABLE_USING_SKILL, &CSeparateHandler::sc_disable_using_skill, H::PRE_READY_AND_REGION},
    {PACKET_SC_LEARNABLE_SKILL_LIST, &CSeparateHandler::sc_learnable_skill_list, H::PRE_REGION},
    {PACKET_SC_TRADE_REQUESTED, &CSeparateHandler::sc_trade_requested, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_REQUEST_RECEIVED, &CSeparateHandler::sc_trade_request_received, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_STARTED, &CSeparateHandler::sc_trade_started, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_ITEM_ADDED, &CSeparateHandler::sc_trade_item_added, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PARTNER_ITEM_ADDED, &CSeparateHandler::sc_trade_partner_item_added, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_ITEM_REMOVED, &CSeparateHandler::sc_trade_item_removed, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PARTNER_ITEM_REMOVED, &CSeparateHandler::sc_trade_partner_item_removed, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PARTNER_READY, &CSeparateHandler::sc_trade_partner_ready, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_ALL_READY, &CSeparateHandler::sc_trade_all_ready, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PARTNER_RETRADE, &CSeparateHandler::sc_trade_partner_retrade, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PARTNER_COMPLETED, &CSeparateHandler::sc_trade_partner_completed, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_SUCCEEDED, &CSeparateHandler::sc_trade_succeeded, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_FAILED, &CSeparateHandler::sc_trade_failed, H::PRE_READY_AND_REGION},
    {PACKET_SC_MERCHANT_TRADE_INFO, &CSeparateHandler::sc_merchant_trade_info, H::PRE_READY_AND_REGION},
    {PACKET_SC_SOLD_ITEM_LIST, &CSeparateHandler::sc_sold_item_list, H::PRE_READY_AND_REGION},
    {PACKET_SC_TRADE_PRICE, &CSeparateHandler::sc_trade_price, H::PRE_READY_AND_REGION},
    {PACKET_SC_MERCHANT_TRADE_CLOSED, &CSeparateHandler::sc_merchant_trade_closed, H::PRE_READY_AND_REGION},
    {PACKET_SC_PARTY_CREATED, &CSeparateHandler::sc_party_created, H::PRE_REGION},
    {PACKET_SC_PARTY_DISBANDED, &CSeparateHandler::sc_party_disbanded, H::PRE_REGION},
    {PACKET_SC_PARTY_JOINED, &CSeparateHandler::sc_party_joined, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_ADDED, &CSeparateHandler::sc_party_member_added, H::PRE_REGION},
    {PACKET_SC_PARTY_SECEDED, &CSeparateHandler::sc_party_seceded, H::PRE_REGION},
    {PACKET_SC_PARTY_INVITED, &CSeparateHandler::sc_party_invited, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_BANNED, &CSeparateHandler::sc_party_member_banned, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_CONNECTED, &CSeparateHandler::sc_party_member_connected, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_DISCONNECTED, &CSeparateHandler::sc_party_member_disconnected, H::PRE_REGION},
    {PACKET_SC_PARTY_CHANGED_LEADER, &CSeparateHandler::sc_party_changed_leader, H::PRE_REGION},
    {PACKET_SC_PARTY_OPTION_CHANGED, &CSeparateHandler::sc_party_option_changed, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_STATE, &CSeparateHandler::sc_party_member_state, H::PRE_NONE},
    {PACKET_SC_PARTY_MEMBER_NAME, &CSeparateHandler::sc_party_member_name, H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_LV, &CSeparateHandler::sc_party_update_member_lv, H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_COMBAT_JOB_LV, &CSeparateHandler::sc_party_update_member_combat_job_lv,
     H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_LIFE_JOB_LV, &CSeparateHandler::sc_party_update_member_life_job_lv, H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_HP, &CSeparateHandler::sc_party_update_member_hp, H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_MP, &CSeparateHandler::sc_party_update_member_mp, H::PRE_REGION},
    {PACKET_SC_PARTY_UPDATE_MEMBER_LP, &CSeparateHandler::sc_party_update_member_lp, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_POSITIONS, &CSeparateHandler::sc_party_member_positions, H::PRE_REGION},
    {PACKET_SC_PARTY_CHANGED_MEMBER_PLAYING_JOB, &CSeparateHandler::sc_party_changed_member_playing_job, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_ADD_DEF, &CSeparateHandler::sc_party_member_add_def, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_DEL_DEF, &CSeparateHandler::sc_party_member_del_def, H::PRE_REGION},
    {PACKET_SC_PARTY_MEMBER_LOOTED, &CSeparateHandler::sc_party_member_looted, H::PRE_REGION},
    {PACKET_SC_GUILD_CREATE_READY, &CSeparateHandler::sc_guild_create_ready, H::PRE_REGION},
    {PACKET_SC_GUILD_CREATED, &CSeparateHandler::sc_guild_created, H::PRE_REGION},
    {PACKET_SC_GUILD_DISBANDED, &CSeparateHandler::sc_guild_disbanded, H::PRE_REGION},
    {PACKET_SC_GUILD_INFO, &CSeparateHandler::sc_guild_info, H::PRE_REGION},
    {PACKET_SC_GUILD_MEMBER_ADDED, &CSeparateHandler::sc_guild_member_added, H::PRE_REGION},
    {PACKET_SC_GUILD_SECEDED, &CSeparateHandler::sc_guild_seceded, H::PRE_REGION},
    {PACKET_SC_GUILD_INVITED, &CSeparateHandler::sc_guild_invited, H::PRE_REGION},
    {PACKET_SC_GUILD_MEMBER_CONNECTED, &CSeparateHandler::sc_guild_member_connected, H::PRE_REGION},
    {PACKET_SC_GUILD_MEMBER_DISCONNECTED, &CSeparateHandler::sc_guild_member_disconnected, H::PRE_REGION},
    {PACKET_SC_GUILD_NOTICE_REGISTERED, &CSeparateHandler::sc_guild_notice_registered, H::PRE_REGION},
    {PACKET_SC_GUILD_CHANGED_LEADER, &CSeparateHandler::sc_guild_changed_leader, H::PRE_REGION},
    {PACKET_SC_GUILD_OPTION_CHANGED, &CSeparateHandler::sc_guild_option_changed, H::PRE_REGION},
    {PACKET_SC_GUILD_MEMBER_STATE, &CSeparateHandler::sc_guild_member_state, H::PRE_REGION},
    {PACKET_SC_GUILD_UPDATE_MEMBER_COMBAT_JOB_LV, &CSeparateHandler::sc_guild_update_member_combat_job_lv,
     H::PRE_REGION},
    {PACKET_SC_GUILD_UPDATE_MEMBER_LIFE_JOB_LV, &CSeparateHandler::sc_guild_update_member_life_job_lv, H::PRE_REGION},
    {PACKET_SC_GUILD_NAME_UPDATE_SIGHT, &CSeparateHandler::sc_guild_name_update_sight, H::PRE_REGION},
    {PACKET_SC_DO_ACTION, &CSeparateHandler::sc_do_action, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHANGED_PC_APPEARANCE, &CSeparateHandler::sc_changed_pc_appearance, H::PRE_READY_AND_REGION},
    {PACKET_SC_UPDATE_EXPRESSION, &CSeparateHandler::sc_update_expression, H::PRE_READY_AND_REGION},
    {PACKET_SC_DO_RELATION, &CSeparateHandler::sc_do_relation, H::PRE_REGION},
    {PACKET_SC_CHANGE_MODEL_TO_PC, &CSeparateHandler::sc_change_model_to_pc, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHANGE_MODEL_TO_NPC, &CSeparateHandler::sc_change_model_to_npc, H::PRE_READY_AND_REGION},
    {PACKET_SC_MODEL_SCALE, &CSeparateHandler::sc_model_scale, H::PRE_READY_AND_REGION},
    {PACKET_SC_MODEL_TRANSPARENCY, &CSeparateHandler::sc_model_transparency, H::PRE_REGION},
    {PACKET_SC_MODEL_COLOR, &CSeparateHandler::sc_model_color, H::PRE_NONE},
    {PACKET_SC_CALL_EFFECT, &CSeparateHandler::sc_call_effect, H::PRE_READY_AND_REGION},
    {PACKET_SC_CALL_GROUND_EFFECT, &CSeparateHandler::sc_call_ground_effect, H::PRE_READY_AND_REGION},
    {PACKET_SC_CALL_SOUND, &CSeparateHandler::sc_call_sound, H::PRE_READY_AND_REGION},
    {PACKET_SC_WARP, &CSeparateHandler::sc_warp, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHOOSE_COMBAT_JOB, &CSeparateHandler::sc_choose_combat_job, H::PRE_READY_AND_REGION},
    {PACKET_SC_COMBAT_JOB_CHOSEN, &CSeparateHandler::sc_combat_job_chosen, H::PRE_READY_AND_REGION},
    {PACKET_SC_CHOOSE_LIFE_JOB, &CSeparateHandler::sc_choose_life_job, H::PRE_READY_AND_REGION},
    {PACKET_SC_LIFE_JOB_CHOSEN, &CSeparateHandler::sc_life_job_chosen, H::PRE_READY_AND_REGION},
    {PACKET_SC_START_CONTINUOUS_ACTION, &CSeparateHandler::sc_start_continuous_action, H::PRE_REGION},
    {PACKET_SC_STOP_CONTINUOUS_ACTION, &CSeparateHandler::sc_stop_continuous_action, H::PRE_REGION},
    {PACKET_SC_MACRO_CAMERA, &CSeparateHandler::sc_macro_camera, H::PRE_REGION},
    {PACKET_SC_SHOW_IMAGE, &CSeparateHandler::sc_show_image, H::PRE_REGION},
};

// The dense table over id - 6; null entries take the unknown-id path.
struct SDenseTable
{
    // One slot for each id from FIRST_ID to LAST_ID, both included, hence the + 1: a range of 10
    // to 12 would need 12 - 10 + 1 = 3 slots. The braces set all slots to null before the
    // constructor fills some of them, and FindEntry depends on that, because a gap between two
    // listed ids must read as null. The slots point into kEntries and do not copy its rows; that
    // array lives as long as the program, so the pointers stay valid.
    std::array<const H::SDispatchEntry*, H::LAST_ID - H::FIRST_ID + 1> entries{};
    SDenseTable()
    {
        // The index is not checked, so each row's id must lie within FIRST_ID to LAST_ID; a new
        // packet outside that range needs the constants widened first, or this writes outside the
        // array. If two rows carry the same id, the later one silently replaces the earlier, whose
        // handler is then never called.
        for (const H::SDispatchEntry& e : kEntries)
            entries[e.id - H::FIRST_ID] = &e;
    }
};

const SDenseTable& Dense()
{
    // Built on the first call and kept from then on, so the cost of walking kEntries is paid once
    // and each later lookup is a single index. The language guarantees that a local static is
    // initialised once even if two threads arrive together. The table is const, so nothing can
    // change the routing at run time.
    static const SDenseTable table;
    return table;
}

// One report flag per id: a precondition that fails, or an id without a handler, is reported
// the first time for each id, so that a flood of such packets cannot flood the debug output.
std::array<bool, H::LAST_ID - H::FIRST_ID + 1> g_preconditionReported{};
// Indexed by the id itself and not by its distance from FIRST_ID, because an unknown id can lie
// below FIRST_ID or above LAST_ID, where the dense numbering has no slot. Both flag arrays belong
// to the file and not to an object, and nothing here clears them: an id reported once stays quiet
// for the rest of the run, also for another CSeparateHandler.
std::array<bool, CPacketTable::MAX_PACKET_ID> g_unknownReported{};

} // namespace

// Starts without an owner. Peek, Read and GetReadableSize go through m_pOwner without a null test,
// so it has to be set before the first of them is called; Dispatch itself does not use it. The two
// counters start at 0 and are only ever raised in this code.
CSeparateHandler::CSeparateHandler() : m_pOwner(nullptr), m_bRefused(false), m_unknownCount(0), m_refusedCount(0)
{}

// Opens a pass in which GetProcessTime answers with one value for all callers. The clock is not
// read here but at the first request, so a pass in which nobody asks for the time costs no clock
// call.
void CSeparateHandler::BeginProcess()
{
    m_inPass = true;
    // Drops the time of an earlier pass. EndProcess does so as well, so this matters when a pass
    // begins while the one before it was not ended: without it the new pass would go on with the
    // old time.
    m_timeRead = false;
}

// Closes the pass. Every BeginProcess should be matched by this call, on early exits too;
// otherwise the time stays frozen at the value of the last pass for whoever asks later.
void CSeparateHandler::EndProcess()
{
    m_inPass = false;
    // Needed besides m_inPass, because GetProcessTime looks at m_timeRead alone when it decides
    // whether to read the clock. If it stayed true, calls after the pass would still get the
    // pass's time.
    m_timeRead = false;
}

// Gives packets handled in one pass the same arrival time, however long the handlers take. Suppose
// the clock shows 1000 at the first call and 1007 at the second: inside a pass both calls return
// 1000, outside a pass they return 1000 and 1007.
uint32_t CSeparateHandler::GetProcessTime()
{
    if (!m_timeRead)
    {
        m_processTime = timeGetTime();
        // Remembers the reading only while a pass is open. Outside one this stores false, so the
        // next call reads the clock again; storing true here would freeze the time until the next
        // BeginProcess or EndProcess.
        m_timeRead = m_inPass;
    }
    return m_processTime;
}

// Peek, GetReadableSize and Read hand the request to the owner's stream and return its answer
// unchanged. No bytes are kept in this class, so there is no second buffer to hold in step with
// the owner's. The buffer must have room for n bytes, as its size is not passed along separately.
uint32_t CSeparateHandler::Peek(uint8_t* buffer, uint32_t n)
{
    return m_pOwner->PeekStream(buffer, n);
}

uint32_t CSeparateHandler::GetReadableSize()
{
    return m_pOwner->GetStreamRecvSize();
}

// Differs from Peek only in the owner's function it reaches. The result is a count and can matter
// to the caller, so it should be compared with n before the buffer is used as a full packet.
uint32_t CSeparateHandler::Read(uint8_t* buffer, uint32_t n)
{
    return m_pOwner->ReadStream(buffer, n);
}

// Answers null in two cases that callers treat alike: the id lies outside the table's range, or it
// lies inside but no row names it. A row whose handler is null is still returned, so a non-null
// result means that the id is known, not that there is a function to call.
const CSeparateHandler::SDispatchEntry* CSeparateHandler::FindEntry(uint32_t id)
{
    // Has to come before the index below: an id under FIRST_ID would give a negative or wrapped
    // difference, and one above LAST_ID would land past the last slot. FIRST_ID itself maps to
    // slot 0. Dispatch also relies on this test, since it uses the same difference for
    // g_preconditionReported without checking again.
    if (id < FIRST_ID || id > LAST_ID)
        return nullptr;
    return Dense().entries[id - FIRST_ID];
}

// The condition as text for the debug report in Dispatch. Each string repeats the expression that
// PreconditionHolds evaluates for the same value, and nothing ties the two together, so a changed
// or added mode has to be entered in both functions or the report names the wrong condition.
const char* CSeparateHandler::GetPreconditionText(Precondition precondition)
{
    switch (precondition)
    {
    case PRE_REGION: return "CNetworkMgr::ms_bRegionPacketMode";
    case PRE_READY_AND_REGION: return "CGameMode::ms_bSendCRReady && CNetworkMgr::ms_bRegionPacketMode";
    case PRE_NEITHER: return "!CGameMode::ms_bSendCRReady && !CNetworkMgr::ms_bRegionPacketMode";
    case PRE_NONE: break;
    }
    // Reached for PRE_NONE. Dispatch does not ask for this text, because that mode always holds;
    // the empty string merely keeps the result from being null, so it can be passed to a %s
    // format.
    return "";
}

// Tests the mode against two static flags, one of CGameMode and one of CNetworkMgr, as they stand
// at the moment of the call. A handler may change the mode for the packets behind it, so the
// answer for one packet must not be kept for the next, even within one pass.
bool CSeparateHandler::PreconditionHolds(Precondition precondition)
{
    switch (precondition)
    {
    case PRE_REGION: return CNetworkMgr::ms_bRegionPacketMode;
    case PRE_READY_AND_REGION: return CGameMode::ms_bSendCRReady && CNetworkMgr::ms_bRegionPacketMode;
    // Wants both flags clear, so it is not the opposite of PRE_READY_AND_REGION: with just one of
    // the flags set, neither of the two holds. In the table above only the login ticketing row
    // uses it.
    case PRE_NEITHER: return !CGameMode::ms_bSendCRReady && !CNetworkMgr::ms_bRegionPacketMode;
    case PRE_NONE: break;
    }
    // PRE_NONE ends here and holds in every mode. Such rows can never set a flag in
    // g_preconditionReported.
    return true;
}

// Handles one packet that has already been cut from the stream; size is the length of that packet,
// id included. True means the packet is dealt with, which covers unknown ids and ids without a
// handler. False means it was refused, either here for its length or by its handler. The order of
// the steps matters: length before id, id before row, and registered size before the handler,
// because each step reads data that the one before it has vouched for.
bool CSeparateHandler::Dispatch(const uint8_t* packet, uint32_t size)
{
    // The id is read from the first bytes straight after this, so a null pointer or a packet
    // shorter than ID_SIZE has to stop here. There is no id to name yet, which is why the report
    // gives the size alone.
    if (packet == nullptr || size < PACKET_HEADER::ID_SIZE)
    {
        RefusePacket("CSeparateHandler::Dispatch", "shorter than its id", size);
        return false;
    }
    // Little-endian, low byte first: the bytes 2C 01 give 0x012C, which is 300. Being 16 bits
    // wide, the id can be anything up to 65535, well beyond what a table may cover, so each array
    // indexed by it below needs its own bounds test or the one in FindEntry.
    const uint16_t id = ReadLE16(packet);
    const SDispatchEntry* entry = FindEntry(id);
    if (entry == nullptr)
    {
        // Server input: reported in the debug output, never in a box.
        ++m_unknownCount;
        // The bounds test stands first so that an id beyond the array is not used as an index. The
        // counter above is raised for every unknown packet, while the trace depends on the flag:
        // after five packets with the same unlisted id inside the array, m_unknownCount has grown
        // by 5 and one line has been written.
        if (id >= g_unknownReported.size() || !g_unknownReported[id])
        {
            if (id < g_unknownReported.size())
                g_unknownReported[id] = true;
            DebugTrace("unknown packet %d", id);
        }
        // An unknown id is skipped, not refused: m_refusedCount stays as it is and the caller can
        // go on with the next packet.
        return true;
    }

    // The handlers read their fixed fields in place: a packet shorter than its registered size
    // (which the separator never cuts) is refused here.
    const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(id);
    // Only a packet that is too short is stopped. With a registered size of 10, a packet of 9
    // bytes is refused while 10 and 14 pass, as the bytes beyond the fixed part can be a variable
    // tail that the handler measures itself. If the lookup finds no entry, or one that carries
    // another id, there is no size to compare with and the handler receives the packet as it is.
    if (info != nullptr && info->id == id && size < info->size)
    {
        RefusePacket("CSeparateHandler::Dispatch", "shorter than its registered size", size);
        return false;
    }

    // A failed precondition is reported and nothing more: control goes on to the handler below in
    // either case. The flag keeps the report to one for each id, so a silent log does not prove
    // that later packets of that id came in the right mode. The index needs no test of its own,
    // because a non-null entry means that FindEntry has found the id in range.
    if (!PreconditionHolds(entry->precondition) && !g_preconditionReported[id - FIRST_ID])
    {
        g_preconditionReported[id - FIRST_ID] = true;
        DebugTrace("packet %d outside its mode: %s", id, GetPreconditionText(entry->precondition));
    }

    // A row without a handler: the packet is known and has no effect on this client.
    if (entry->handler == nullptr)
        return true;
    // Cleared right before the call, so that the test below sees only what this handler did. The
    // two refusals above leave the flag set when they return, and without this line the next good
    // packet would be taken for a refused one.
    m_bRefused = false;
    (this->*(entry->handler))(packet, size);
    // The flag is the handler's only way to report failure to this function, since the call's
    // result is not used. A handler that calls RefusePacket still runs on until it returns, so it
    // has to return by itself right after the refusal. The flag is lowered again here before the
    // result goes to the caller.
    if (m_bRefused)
    {
        m_bRefused = false;
        return false;
    }
    return true;
}

// Marks the current packet as refused, for Dispatch as well as for the handlers. It does not touch
// the connection itself: it sets the flag, counts and traces, and the refusal reaches the caller
// as the false result of Dispatch. The strings are used only for the trace during the call, so
// literals are enough.
void CSeparateHandler::RefusePacket(const char* handler, const char* reason, uint32_t size)
{
    m_bRefused = true;
    // Counts calls, not packets: a handler that refuses the same packet twice raises it by 2.
    // Unlike unknown ids and failed preconditions, refusals are traced every time, without a flag
    // for each id.
    ++m_refusedCount;
    DebugTrace("%s: packet refused (%s, %u bytes); the connection is closed", handler, reason, size);
}

// For handlers whose packet is a fixed head followed by equal elements up to its end. It checks
// that the tail divides evenly, so a handler can take (size - head) / elementSize as the number of
// elements without reading a partial one. On false the packet has already been refused, and the
// handler should simply return. elementSize must not be 0, because it is used as a divisor.
bool CSeparateHandler::CheckElementList(const char* handler, const uint8_t* packet, uint32_t size, uint32_t head,
                                        uint32_t elementSize)
{
    (void)packet;
    // The first test protects the subtraction, which is unsigned and would wrap to a huge value
    // for a packet shorter than its head. With a head of 4 and elements of 12 bytes, size 28
    // passes with two elements, 30 is refused because 26 leaves a remainder of 2, and 4 passes as
    // an empty list.
    if (size < head || (size - head) % elementSize != 0)
    {
        // Passes on the handler's own name, so the trace shows which packet's list was malformed
        // and not this shared helper.
        RefusePacket(handler, "not a whole number of list elements", size);
        return false;
    }
    return true;
}
