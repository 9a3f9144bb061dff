#include "client/net/SeparateHandler.h"
#include "platform/os/ByteOrder.h"

#include "client/app/GameMode.h"
#include "client/net/NetworkMgr.h"
#include "client/util/Assert.h"
#include "common/ClientServerPacketTable.h"

#include <array>

namespace {

typedef CSeparateHandler H;

// Every handled id with its handler and mode precondition.
const H::SDispatchEntry kEntries[] = {
    { 6, &CSeparateHandler::sc_exception, H::PRE_NONE },
    { 7, &CSeparateHandler::sc_typical_exception, H::PRE_NONE },
    { 8, &CSeparateHandler::sc_login_ticketing, H::PRE_NEITHER },
    { 10, &CSeparateHandler::sc_notice, H::PRE_READY_AND_REGION },
    { 51, &CSeparateHandler::sc_enter_lobby, H::PRE_NONE },
    { 52, &CSeparateHandler::sc_reenter_lobby, H::PRE_NONE },
    { 54, &CSeparateHandler::sc_login_result, H::PRE_NONE },
    { 55, &CSeparateHandler::sc_pc_list, H::PRE_NONE },
    { 57, &CSeparateHandler::sc_pc_created, H::PRE_NONE },
    { 59, &CSeparateHandler::sc_pc_deleted, H::PRE_NONE },
    { 101, &CSeparateHandler::sc_load_zone, H::PRE_REGION },
    { 103, &CSeparateHandler::sc_enter_zone, H::PRE_REGION },
    { 104, &CSeparateHandler::sc_server_time, H::PRE_REGION },
    { 105, &CSeparateHandler::sc_moving_zone, H::PRE_READY_AND_REGION },
    { 107, &CSeparateHandler::sc_pong, H::PRE_READY_AND_REGION },
    { 108, &CSeparateHandler::sc_mission_zone_creating, H::PRE_REGION },
    { 111, &CSeparateHandler::sc_lobby_return_failed, H::PRE_REGION },
    { 112, &CSeparateHandler::sc_time, H::PRE_REGION },
    { 113, &CSeparateHandler::sc_new_post_alarm, H::PRE_REGION },
    { 114, &CSeparateHandler::sc_post_list, H::PRE_REGION },
    { 116, &CSeparateHandler::sc_post, H::PRE_REGION },
    { 118, &CSeparateHandler::sc_post_item, H::PRE_REGION },
    { 120, &CSeparateHandler::sc_deleted_post, H::PRE_REGION },
    { 122, &CSeparateHandler::sc_send_post_result, H::PRE_REGION },
    { 123, &CSeparateHandler::sc_mission_zone_failed, H::PRE_REGION },
    { 155, &CSeparateHandler::sc_direction, H::PRE_NONE },
    { 166, &CSeparateHandler::sc_move, H::PRE_READY_AND_REGION },
    { 167, &CSeparateHandler::sc_move_to_destination, H::PRE_REGION },
    { 169, &CSeparateHandler::sc_stop, H::PRE_READY_AND_REGION },
    { 170, &CSeparateHandler::sc_jump, H::PRE_READY_AND_REGION },
    { 171, &CSeparateHandler::sc_say, H::PRE_READY_AND_REGION },
    { 172, &CSeparateHandler::sc_party_say, H::PRE_REGION },
    { 173, &CSeparateHandler::sc_guild_say, H::PRE_REGION },
    { 176, &CSeparateHandler::sc_whisper, H::PRE_READY_AND_REGION },
    { 177, &CSeparateHandler::sc_shout, H::PRE_READY_AND_REGION },
    { 178, &CSeparateHandler::sc_sat, H::PRE_READY_AND_REGION },
    { 179, &CSeparateHandler::sc_stood_up, H::PRE_READY_AND_REGION },
    { 181, &CSeparateHandler::sc_action_target, H::PRE_READY_AND_REGION },
    { 183, &CSeparateHandler::sc_action_target_canceled, H::PRE_READY_AND_REGION },
    { 184, &CSeparateHandler::sc_died, H::PRE_READY_AND_REGION },
    { 186, &CSeparateHandler::sc_resurrected, H::PRE_READY_AND_REGION },
    { 187, &CSeparateHandler::sc_mounted, H::PRE_READY_AND_REGION },
    { 189, &CSeparateHandler::sc_dismounted, H::PRE_READY_AND_REGION },
    { 191, &CSeparateHandler::sc_changed_job_line, H::PRE_READY_AND_REGION },
    { 192, &CSeparateHandler::sc_insert_def, H::PRE_READY_AND_REGION },
    { 193, &CSeparateHandler::sc_remove_def, H::PRE_READY_AND_REGION },
    { 194, &CSeparateHandler::sc_def_list, H::PRE_NONE },
    { 195, &CSeparateHandler::sc_release_knock, H::PRE_READY_AND_REGION },
    { 196, &CSeparateHandler::sc_pushed, H::PRE_READY_AND_REGION },
    { 197, &CSeparateHandler::sc_blown_away, H::PRE_READY_AND_REGION },
    { 199, &CSeparateHandler::sc_helmet_show_mode, H::PRE_NONE },
    { 251, &CSeparateHandler::sc_enter_sight_pc, H::PRE_READY_AND_REGION },
    { 252, &CSeparateHandler::sc_leave_sight_pc, H::PRE_READY_AND_REGION },
    { 253, &CSeparateHandler::sc_enter_sight_monster, H::PRE_READY_AND_REGION },
    { 254, &CSeparateHandler::sc_leave_sight_monster, H::PRE_READY_AND_REGION },
    { 255, &CSeparateHandler::sc_enter_sight_villager, H::PRE_READY_AND_REGION },
    { 256, &CSeparateHandler::sc_leave_sight_villager, H::PRE_READY_AND_REGION },
    { 257, &CSeparateHandler::sc_enter_sight_quest_board, H::PRE_READY_AND_REGION },
    { 258, &CSeparateHandler::sc_leave_sight_quest_board, H::PRE_READY_AND_REGION },
    { 259, &CSeparateHandler::sc_enter_sight_collect, H::PRE_READY_AND_REGION },
    { 260, &CSeparateHandler::sc_leave_sight_collect, H::PRE_READY_AND_REGION },
    { 261, &CSeparateHandler::sc_enter_sight_merchant, H::PRE_READY_AND_REGION },
    { 262, &CSeparateHandler::sc_leave_sight_merchant, H::PRE_READY_AND_REGION },
    { 263, &CSeparateHandler::sc_enter_sight_teleporter, H::PRE_READY_AND_REGION },
    { 264, &CSeparateHandler::sc_leave_sight_teleporter, H::PRE_READY_AND_REGION },
    { 267, &CSeparateHandler::sc_enter_sight_bullet_skill, H::PRE_READY_AND_REGION },
    { 268, &CSeparateHandler::sc_leave_sight_bullet_skill, H::PRE_READY_AND_REGION },
    { 269, &CSeparateHandler::sc_enter_sight_bullet_item, H::PRE_READY_AND_REGION },
    { 270, &CSeparateHandler::sc_leave_sight_bullet_item, H::PRE_READY_AND_REGION },
    { 271, &CSeparateHandler::sc_leave_zoneobj, H::PRE_REGION },
    { 304, &CSeparateHandler::sc_start_combating, H::PRE_READY_AND_REGION },
    { 305, &CSeparateHandler::sc_stop_combating, H::PRE_READY_AND_REGION },
    { 306, &CSeparateHandler::sc_weapon_hit_result, H::PRE_READY_AND_REGION },
    { 307, &CSeparateHandler::sc_combo_released, H::PRE_READY_AND_REGION },
    { 309, &CSeparateHandler::sc_stream_gauge_usable, H::PRE_READY_AND_REGION },
    { 310, &CSeparateHandler::sc_stream_gauge_usable_ended, H::PRE_READY_AND_REGION },
    { 311, &CSeparateHandler::sc_stream_gauge_using, H::PRE_READY_AND_REGION },
    { 312, &CSeparateHandler::sc_stream_gauge_finished, H::PRE_READY_AND_REGION },
    { 313, &CSeparateHandler::sc_stream_gauge_rest_started, H::PRE_READY_AND_REGION },
    { 314, &CSeparateHandler::sc_stream_gauge_rest_ended, H::PRE_READY_AND_REGION },
    { 353, &CSeparateHandler::sc_talk, H::PRE_READY_AND_REGION },
    { 356, &CSeparateHandler::sc_talk_choices, H::PRE_READY_AND_REGION },
    { 358, &CSeparateHandler::sc_talk_end, H::PRE_READY_AND_REGION },
    { 403, &CSeparateHandler::sc_board_quests, H::PRE_READY_AND_REGION },
    { 405, &CSeparateHandler::sc_quest_board_closed, H::PRE_READY_AND_REGION },
    { 406, &CSeparateHandler::sc_quest_list, H::PRE_REGION },
    { 408, &CSeparateHandler::sc_quest_acquired, H::PRE_READY_AND_REGION },
    { 410, &CSeparateHandler::sc_quest_deleted, H::PRE_READY_AND_REGION },
    { 411, &CSeparateHandler::sc_update_quest_state, H::PRE_REGION },
    { 412, &CSeparateHandler::sc_change_quest_subject, H::PRE_REGION },
    { 413, &CSeparateHandler::sc_quest_failed, H::PRE_READY_AND_REGION },
    { 414, &CSeparateHandler::sc_quest_report_talk, H::PRE_READY_AND_REGION },
    { 416, &CSeparateHandler::sc_quest_completed, H::PRE_READY_AND_REGION },
    { 451, &CSeparateHandler::sc_basic_status, H::PRE_READY_AND_REGION },
    { 453, &CSeparateHandler::sc_pc_status, H::PRE_READY_AND_REGION },
    { 455, &CSeparateHandler::sc_pc_natural_recovery_hp, H::PRE_READY_AND_REGION },
    { 456, &CSeparateHandler::sc_pc_natural_recovery_mp, H::PRE_READY_AND_REGION },
    { 457, &CSeparateHandler::sc_pc_natural_recovery_lp, H::PRE_READY_AND_REGION },
    { 458, &CSeparateHandler::sc_life_job_level_up, H::PRE_READY_AND_REGION },
    { 459, &CSeparateHandler::sc_life_job_exp, H::PRE_READY_AND_REGION },
    { 461, &CSeparateHandler::sc_combat_job_level_up, H::PRE_READY_AND_REGION },
    { 462, &CSeparateHandler::sc_combat_job_exp, H::PRE_READY_AND_REGION },
    { 463, &CSeparateHandler::sc_changed_stream, H::PRE_READY_AND_REGION },
    { 464, &CSeparateHandler::sc_changed_hp, H::PRE_REGION },
    { 465, &CSeparateHandler::sc_changed_mp, H::PRE_REGION },
    { 466, &CSeparateHandler::sc_changed_lp, H::PRE_NONE },
    { 467, &CSeparateHandler::sc_changed_mhp, H::PRE_REGION },
    { 468, &CSeparateHandler::sc_changed_mmp, H::PRE_REGION },
    { 469, &CSeparateHandler::sc_changed_mlp, H::PRE_REGION },
    { 470, &CSeparateHandler::sc_changed_str, H::PRE_REGION },
    { 471, &CSeparateHandler::sc_changed_inl, H::PRE_REGION },
    { 472, &CSeparateHandler::sc_changed_dex, H::PRE_REGION },
    { 473, &CSeparateHandler::sc_changed_agi, H::PRE_REGION },
    { 474, &CSeparateHandler::sc_changed_vit, H::PRE_REGION },
    { 475, &CSeparateHandler::sc_changed_spi, H::PRE_REGION },
    { 476, &CSeparateHandler::sc_changed_ide, H::PRE_REGION },
    { 477, &CSeparateHandler::sc_changed_ses, H::PRE_REGION },
    { 478, &CSeparateHandler::sc_changed_crt, H::PRE_REGION },
    { 479, &CSeparateHandler::sc_changed_melee_hit_rate, H::PRE_REGION },
    { 480, &CSeparateHandler::sc_changed_dodge, H::PRE_REGION },
    { 481, &CSeparateHandler::sc_changed_critical_rate, H::PRE_REGION },
    { 482, &CSeparateHandler::sc_changed_melee_atk, H::PRE_REGION },
    { 483, &CSeparateHandler::sc_changed_melee_defense, H::PRE_REGION },
    { 484, &CSeparateHandler::sc_changed_spell_atk, H::PRE_REGION },
    { 485, &CSeparateHandler::sc_changed_spell_defense, H::PRE_REGION },
    { 486, &CSeparateHandler::sc_changed_parry, H::PRE_REGION },
    { 487, &CSeparateHandler::sc_changed_block, H::PRE_REGION },
    { 488, &CSeparateHandler::sc_changed_hit_speed_ratio, H::PRE_REGION },
    { 489, &CSeparateHandler::sc_life_job_stat_point, H::PRE_REGION },
    { 490, &CSeparateHandler::sc_enable_move, H::PRE_REGION },
    { 491, &CSeparateHandler::sc_enable_weapon_hit, H::PRE_REGION },
    { 492, &CSeparateHandler::sc_enable_using_skill_state, H::PRE_REGION },
    { 493, &CSeparateHandler::sc_enable_using_item_state, H::PRE_REGION },
    { 494, &CSeparateHandler::sc_skill_casting_adjust_time, H::PRE_REGION },
    { 495, &CSeparateHandler::sc_item_casting_adjust_time, H::PRE_REGION },
    { 497, &CSeparateHandler::sc_status_reserved_497, H::PRE_REGION },
    { 498, &CSeparateHandler::sc_status_reserved_498, H::PRE_REGION },
    { 499, &CSeparateHandler::sc_status_reserved_499, H::PRE_REGION },
    { 500, &CSeparateHandler::sc_status_reserved_500, H::PRE_REGION },
    { 501, &CSeparateHandler::sc_status_reserved_501, H::PRE_REGION },
    { 502, &CSeparateHandler::sc_changed_pc_speeds, H::PRE_REGION },
    { 503, &CSeparateHandler::sc_changed_velocity_ratio, H::PRE_REGION },
    { 504, &CSeparateHandler::sc_start_holding_breath, H::PRE_REGION },
    { 505, &CSeparateHandler::sc_stop_holding_breath, H::PRE_REGION },
    { 506, &CSeparateHandler::sc_changed_collect_success_rate, H::PRE_REGION },
    { 507, &CSeparateHandler::sc_changed_collection_increase_rate, H::PRE_REGION },
    { 508, &CSeparateHandler::sc_changed_make_time_decrease_amount, H::PRE_REGION },
    { 553, &CSeparateHandler::sc_item_make_update_report, H::PRE_READY_AND_REGION },
    { 555, &CSeparateHandler::sc_item_make_casting, H::PRE_READY_AND_REGION },
    { 556, &CSeparateHandler::sc_item_make_finish, H::PRE_READY_AND_REGION },
    { 561, &CSeparateHandler::sc_stuff_make_ready_success, H::PRE_READY_AND_REGION },
    { 563, &CSeparateHandler::sc_stuff_make_add_list_success, H::PRE_READY_AND_REGION },
    { 565, &CSeparateHandler::sc_stuff_make_delete_list_success, H::PRE_READY_AND_REGION },
    { 567, &CSeparateHandler::sc_stuff_make_casting, H::PRE_READY_AND_REGION },
    { 568, &CSeparateHandler::sc_stuff_make_finish, H::PRE_READY_AND_REGION },
    { 601, &CSeparateHandler::sc_inventory_item_list, H::PRE_REGION },
    { 602, &CSeparateHandler::sc_bank_opened, H::PRE_REGION },
    { 603, &CSeparateHandler::sc_pet_item_list, H::PRE_REGION },
    { 604, &CSeparateHandler::sc_insert_slot_item, H::PRE_READY_AND_REGION },
    { 605, &CSeparateHandler::sc_update_slot_item, H::PRE_READY_AND_REGION },
    { 606, &CSeparateHandler::sc_delete_slot_item, H::PRE_READY_AND_REGION },
    { 608, &CSeparateHandler::sc_slot_moved, H::PRE_READY_AND_REGION },
    { 616, &CSeparateHandler::sc_canceled_using_item, H::PRE_READY_AND_REGION },
    { 617, &CSeparateHandler::sc_start_casting_item_obj, H::PRE_READY_AND_REGION },
    { 618, &CSeparateHandler::sc_start_casting_item_pos, H::PRE_READY_AND_REGION },
    { 619, &CSeparateHandler::sc_start_casting_item_slot, H::PRE_READY_AND_REGION },
    { 621, &CSeparateHandler::sc_fired_bullet_item_obj, H::PRE_READY_AND_REGION },
    { 622, &CSeparateHandler::sc_fired_bullet_item_pos, H::PRE_READY_AND_REGION },
    { 623, &CSeparateHandler::sc_bullet_item_result_list, H::PRE_READY_AND_REGION },
    { 624, &CSeparateHandler::sc_terminated_continuous_bulletitem, H::PRE_READY_AND_REGION },
    { 625, &CSeparateHandler::sc_use_item_obj_result_list, H::PRE_READY_AND_REGION },
    { 626, &CSeparateHandler::sc_use_item_pos_result_list, H::PRE_READY_AND_REGION },
    { 627, &CSeparateHandler::sc_use_item_slot_result, H::PRE_READY_AND_REGION },
    { 629, &CSeparateHandler::sc_item_synthesis_opened, H::PRE_REGION },
    { 632, &CSeparateHandler::sc_item_synthesis_finished, H::PRE_REGION },
    { 634, &CSeparateHandler::sc_slot_item_info, H::PRE_REGION },
    { 635, &CSeparateHandler::sc_item_slot_count_changed, H::PRE_REGION },
    { 636, &CSeparateHandler::sc_item_durability_changed, H::PRE_REGION },
    { 651, &CSeparateHandler::sc_combat_job_equip_list, H::PRE_REGION },
    { 653, &CSeparateHandler::sc_combat_job_equip_changed, H::PRE_READY_AND_REGION },
    { 655, &CSeparateHandler::sc_combat_job_unequipped, H::PRE_READY_AND_REGION },
    { 656, &CSeparateHandler::sc_combat_job_wired_unequipped, H::PRE_READY_AND_REGION },
    { 657, &CSeparateHandler::sc_combat_job_equip_durability, H::PRE_READY_AND_REGION },
    { 658, &CSeparateHandler::sc_life_job_equip_list, H::PRE_REGION },
    { 660, &CSeparateHandler::sc_life_job_equip_changed, H::PRE_READY_AND_REGION },
    { 662, &CSeparateHandler::sc_life_job_unequipped, H::PRE_READY_AND_REGION },
    { 663, &CSeparateHandler::sc_life_job_wired_unequipped, H::PRE_READY_AND_REGION },
    { 664, &CSeparateHandler::sc_life_job_equip_durability, H::PRE_READY_AND_REGION },
    { 668, &CSeparateHandler::sc_repair_cost, H::PRE_REGION },
    { 670, &CSeparateHandler::sc_repair_all_cost, H::PRE_REGION },
    { 672, &CSeparateHandler::sc_repaired_item, H::PRE_REGION },
    { 674, &CSeparateHandler::sc_repaired_all, H::PRE_REGION },
    { 703, &CSeparateHandler::sc_lootable_item_list, H::PRE_READY_AND_REGION },
    { 705, &CSeparateHandler::sc_looting, H::PRE_READY_AND_REGION },
    { 706, &CSeparateHandler::sc_looting_finished, H::PRE_READY_AND_REGION },
    { 708, &CSeparateHandler::sc_enabled_looting, H::PRE_READY_AND_REGION },
    { 709, &CSeparateHandler::sc_own_lootable_item_exists, H::PRE_REGION },
    { 710, &CSeparateHandler::sc_disabled_looting, H::PRE_READY_AND_REGION },
    { 711, &CSeparateHandler::sc_own_lootable_items_taken, H::PRE_REGION },
    { 712, &CSeparateHandler::sc_looted, H::PRE_READY_AND_REGION },
    { 751, &CSeparateHandler::sc_skill_list, H::PRE_REGION },
    { 752, &CSeparateHandler::sc_skill_add, H::PRE_READY_AND_REGION },
    { 758, &CSeparateHandler::sc_canceled_using_skill, H::PRE_READY_AND_REGION },
    { 759, &CSeparateHandler::sc_start_casting_skill_obj, H::PRE_READY_AND_REGION },
    { 760, &CSeparateHandler::sc_start_casting_skill_pos, H::PRE_READY_AND_REGION },
    { 761, &CSeparateHandler::sc_delayed_skill_casting, H::PRE_READY_AND_REGION },
    { 762, &CSeparateHandler::sc_fired_bullet_skill_obj, H::PRE_READY_AND_REGION },
    { 763, &CSeparateHandler::sc_fired_bullet_skill_pos, H::PRE_READY_AND_REGION },
    { 764, &CSeparateHandler::sc_bullet_skill_result_list, H::PRE_READY_AND_REGION },
    { 765, &CSeparateHandler::sc_terminated_continuous_bulletskill, H::PRE_READY_AND_REGION },
    { 766, &CSeparateHandler::sc_use_skill_obj_result_list, H::PRE_READY_AND_REGION },
    { 767, &CSeparateHandler::sc_use_skill_pos_result_list, H::PRE_READY_AND_REGION },
    { 768, &CSeparateHandler::sc_skill_lv_up, H::PRE_READY_AND_REGION },
    { 769, &CSeparateHandler::sc_skill_deleted, H::PRE_READY_AND_REGION },
    { 770, &CSeparateHandler::sc_enable_using_skill, H::PRE_READY_AND_REGION },
    { 771, &CSeparateHandler::sc_disable_using_skill, H::PRE_READY_AND_REGION },
    { 772, &CSeparateHandler::sc_learnable_skill_list, H::PRE_REGION },
    { 803, &CSeparateHandler::sc_trade_requested, H::PRE_READY_AND_REGION },
    { 804, &CSeparateHandler::sc_trade_request_received, H::PRE_READY_AND_REGION },
    { 807, &CSeparateHandler::sc_trade_started, H::PRE_READY_AND_REGION },
    { 809, &CSeparateHandler::sc_trade_item_added, H::PRE_READY_AND_REGION },
    { 810, &CSeparateHandler::sc_trade_partner_item_added, H::PRE_READY_AND_REGION },
    { 812, &CSeparateHandler::sc_trade_item_removed, H::PRE_READY_AND_REGION },
    { 813, &CSeparateHandler::sc_trade_partner_item_removed, H::PRE_READY_AND_REGION },
    { 815, &CSeparateHandler::sc_trade_partner_ready, H::PRE_READY_AND_REGION },
    { 816, &CSeparateHandler::sc_trade_all_ready, H::PRE_READY_AND_REGION },
    { 818, &CSeparateHandler::sc_trade_partner_retrade, H::PRE_READY_AND_REGION },
    { 820, &CSeparateHandler::sc_trade_partner_completed, H::PRE_READY_AND_REGION },
    { 822, &CSeparateHandler::sc_trade_succeeded, H::PRE_READY_AND_REGION },
    { 823, &CSeparateHandler::sc_trade_failed, H::PRE_READY_AND_REGION },
    { 853, &CSeparateHandler::sc_merchant_trade_info, H::PRE_READY_AND_REGION },
    { 855, &CSeparateHandler::sc_sold_item_list, H::PRE_READY_AND_REGION },
    { 860, &CSeparateHandler::sc_trade_price, H::PRE_READY_AND_REGION },
    { 863, &CSeparateHandler::sc_merchant_trade_closed, H::PRE_READY_AND_REGION },
    { 902, &CSeparateHandler::sc_party_created, H::PRE_REGION },
    { 904, &CSeparateHandler::sc_party_disbanded, H::PRE_REGION },
    { 906, &CSeparateHandler::sc_party_joined, H::PRE_REGION },
    { 907, &CSeparateHandler::sc_party_member_added, H::PRE_REGION },
    { 909, &CSeparateHandler::sc_party_seceded, H::PRE_REGION },
    { 911, &CSeparateHandler::sc_party_invited, H::PRE_REGION },
    { 915, &CSeparateHandler::sc_party_member_banned, H::PRE_REGION },
    { 916, &CSeparateHandler::sc_party_member_connected, H::PRE_REGION },
    { 917, &CSeparateHandler::sc_party_member_disconnected, H::PRE_REGION },
    { 919, &CSeparateHandler::sc_party_changed_leader, H::PRE_REGION },
    { 921, &CSeparateHandler::sc_party_option_changed, H::PRE_REGION },
    { 922, &CSeparateHandler::sc_party_member_state, H::PRE_NONE },
    { 923, &CSeparateHandler::sc_party_member_name, H::PRE_REGION },
    { 924, &CSeparateHandler::sc_party_update_member_lv, H::PRE_REGION },
    { 925, &CSeparateHandler::sc_party_update_member_combat_job_lv, H::PRE_REGION },
    { 926, &CSeparateHandler::sc_party_update_member_life_job_lv, H::PRE_REGION },
    { 927, &CSeparateHandler::sc_party_update_member_hp, H::PRE_REGION },
    { 928, &CSeparateHandler::sc_party_update_member_mp, H::PRE_REGION },
    { 929, &CSeparateHandler::sc_party_update_member_lp, H::PRE_REGION },
    { 930, &CSeparateHandler::sc_party_member_positions, H::PRE_REGION },
    { 931, &CSeparateHandler::sc_party_changed_member_playing_job, H::PRE_REGION },
    { 932, &CSeparateHandler::sc_party_member_add_def, H::PRE_REGION },
    { 933, &CSeparateHandler::sc_party_member_del_def, H::PRE_REGION },
    { 934, &CSeparateHandler::sc_party_member_looted, H::PRE_REGION },
    { 951, &CSeparateHandler::sc_guild_create_ready, H::PRE_REGION },
    { 953, &CSeparateHandler::sc_guild_created, H::PRE_REGION },
    { 955, &CSeparateHandler::sc_guild_disbanded, H::PRE_REGION },
    { 957, &CSeparateHandler::sc_guild_info, H::PRE_REGION },
    { 958, &CSeparateHandler::sc_guild_member_added, H::PRE_REGION },
    { 960, &CSeparateHandler::sc_guild_seceded, H::PRE_REGION },
    { 962, &CSeparateHandler::sc_guild_invited, H::PRE_REGION },
    { 966, &CSeparateHandler::sc_guild_member_connected, H::PRE_REGION },
    { 967, &CSeparateHandler::sc_guild_member_disconnected, H::PRE_REGION },
    { 969, &CSeparateHandler::sc_guild_notice_registered, H::PRE_REGION },
    { 971, &CSeparateHandler::sc_guild_changed_leader, H::PRE_REGION },
    { 973, &CSeparateHandler::sc_guild_option_changed, H::PRE_REGION },
    { 974, &CSeparateHandler::sc_guild_member_state, H::PRE_REGION },
    { 975, &CSeparateHandler::sc_guild_update_member_combat_job_lv, H::PRE_REGION },
    { 976, &CSeparateHandler::sc_guild_update_member_life_job_lv, H::PRE_REGION },
    { 977, &CSeparateHandler::sc_guild_name_update_sight, H::PRE_REGION },
    { 1051, &CSeparateHandler::sc_do_action, H::PRE_READY_AND_REGION },
    { 1052, &CSeparateHandler::sc_changed_pc_appearance, H::PRE_READY_AND_REGION },
    { 1053, &CSeparateHandler::sc_update_expression, H::PRE_READY_AND_REGION },
    { 1054, &CSeparateHandler::sc_do_relation, H::PRE_REGION },
    { 1055, &CSeparateHandler::sc_change_model_to_pc, H::PRE_READY_AND_REGION },
    { 1056, &CSeparateHandler::sc_change_model_to_npc, H::PRE_READY_AND_REGION },
    { 1057, &CSeparateHandler::sc_model_scale, H::PRE_READY_AND_REGION },
    { 1058, &CSeparateHandler::sc_model_transparency, H::PRE_REGION },
    { 1059, &CSeparateHandler::sc_model_color, H::PRE_NONE },
    { 1060, &CSeparateHandler::sc_call_effect, H::PRE_READY_AND_REGION },
    { 1061, &CSeparateHandler::sc_call_ground_effect, H::PRE_READY_AND_REGION },
    { 1062, &CSeparateHandler::sc_call_sound, H::PRE_READY_AND_REGION },
    { 1063, &CSeparateHandler::sc_warp, H::PRE_READY_AND_REGION },
    { 1064, &CSeparateHandler::sc_choose_combat_job, H::PRE_READY_AND_REGION },
    { 1066, &CSeparateHandler::sc_combat_job_chosen, H::PRE_READY_AND_REGION },
    { 1067, &CSeparateHandler::sc_choose_life_job, H::PRE_READY_AND_REGION },
    { 1069, &CSeparateHandler::sc_life_job_chosen, H::PRE_READY_AND_REGION },
    { 1070, &CSeparateHandler::sc_start_continuous_action, H::PRE_REGION },
    { 1071, &CSeparateHandler::sc_stop_continuous_action, H::PRE_REGION },
    { 1072, &CSeparateHandler::sc_macro_camera, H::PRE_REGION },
    { 1073, &CSeparateHandler::sc_show_image, H::PRE_REGION },
};

// The dense table over id - 6; null entries take the unknown-id path.
struct SDenseTable
{
    std::array<const H::SDispatchEntry*, H::LAST_ID - H::FIRST_ID + 1> entries{};
    SDenseTable()
    {
        for (const H::SDispatchEntry& e : kEntries)
            entries[e.id - H::FIRST_ID] = &e;
    }
};

const SDenseTable& Dense()
{
    static const SDenseTable table;
    return table;
}

// One report flag per id: a precondition that fails, or an id without a handler, is reported
// the first time for each id, so that a flood of such packets cannot flood the debug output.
std::array<bool, H::LAST_ID - H::FIRST_ID + 1> g_preconditionReported{};
std::array<bool, CPacketTable::MAX_PACKET_ID> g_unknownReported{};

} // namespace

CSeparateHandler::CSeparateHandler()
    : m_pOwner(nullptr), m_bRefused(false), m_unknownCount(0), m_refusedCount(0)
{
}

uint32_t CSeparateHandler::Peek(uint8_t* buffer, uint32_t n)
{
    return m_pOwner->PeekStream(buffer, n);
}

uint32_t CSeparateHandler::GetReadableSize()
{
    return m_pOwner->GetStreamRecvSize();
}

uint32_t CSeparateHandler::Read(uint8_t* buffer, uint32_t n)
{
    return m_pOwner->ReadStream(buffer, n);
}

const CSeparateHandler::SDispatchEntry* CSeparateHandler::FindEntry(uint32_t id)
{
    if (id < FIRST_ID || id > LAST_ID)
        return nullptr;
    return Dense().entries[id - FIRST_ID];
}

const char* CSeparateHandler::GetPreconditionText(Precondition precondition)
{
    switch (precondition) {
    case PRE_REGION: return "CNetworkMgr::ms_bRegionPacketMode";
    case PRE_READY_AND_REGION: return "CGameMode::ms_bSendCRReady && CNetworkMgr::ms_bRegionPacketMode";
    case PRE_NEITHER: return "!CGameMode::ms_bSendCRReady && !CNetworkMgr::ms_bRegionPacketMode";
    case PRE_NONE: break;
    }
    return "";
}

bool CSeparateHandler::PreconditionHolds(Precondition precondition)
{
    switch (precondition) {
    case PRE_REGION: return CNetworkMgr::ms_bRegionPacketMode;
    case PRE_READY_AND_REGION: return CGameMode::ms_bSendCRReady && CNetworkMgr::ms_bRegionPacketMode;
    case PRE_NEITHER: return !CGameMode::ms_bSendCRReady && !CNetworkMgr::ms_bRegionPacketMode;
    case PRE_NONE: break;
    }
    return true;
}

bool CSeparateHandler::Dispatch(const uint8_t* packet, uint32_t size)
{
    if (packet == nullptr || size < PACKET_HEADER::ID_SIZE) {
        RefusePacket("CSeparateHandler::Dispatch", "shorter than its id", size);
        return false;
    }
    const uint16_t id = ReadLE16(packet);
    const SDispatchEntry* entry = FindEntry(id);
    if (entry == nullptr) {
        // Server input: reported in the debug output, never in a box.
        ++m_unknownCount;
        if (id >= g_unknownReported.size() || !g_unknownReported[id]) {
            if (id < g_unknownReported.size())
                g_unknownReported[id] = true;
            DebugTrace("unknown packet %d", id);
        }
        return true;
    }

    // The handlers read their fixed fields in place: a packet shorter than its registered size
    // (which the separator never cuts) is refused here.
    const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(id);
    if (info != nullptr && info->id == id && size < info->size) {
        RefusePacket("CSeparateHandler::Dispatch", "shorter than its registered size", size);
        return false;
    }

    if (!PreconditionHolds(entry->precondition) && !g_preconditionReported[id - FIRST_ID]) {
        g_preconditionReported[id - FIRST_ID] = true;
        DebugTrace("packet %d outside its mode: %s", id, GetPreconditionText(entry->precondition));
    }

    m_bRefused = false;
    (this->*(entry->handler))(packet, size);
    if (m_bRefused) {
        m_bRefused = false;
        return false;
    }
    return true;
}

void CSeparateHandler::RefusePacket(const char* handler, const char* reason, uint32_t size)
{
    m_bRefused = true;
    ++m_refusedCount;
    DebugTrace("%s: packet refused (%s, %u bytes); the connection is closed", handler, reason, size);
}

bool CSeparateHandler::CheckElementList(const char* handler, const uint8_t* packet, uint32_t size, uint32_t head,
                                        uint32_t elementSize)
{
    (void)packet;
    if (size < head || (size - head) % elementSize != 0) {
        RefusePacket(handler, "not a whole number of list elements", size);
        return false;
    }
    return true;
}
