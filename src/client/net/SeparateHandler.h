/*
 * Turns a raw server packet into a call of one member function: Dispatch goes from the packet's id
 * to its SDispatchEntry, which names the handler and the mode it needs, and the handler receives
 * the bytes and their length. Handlers return nothing, so a malformed packet is reported back
 * through the shared refused mark, which becomes the result of Dispatch. BeginProcess and
 * EndProcess bracket a pass in which the handlers share one time. SetOwner has to come before the
 * first pass, because the stream being read belongs to the owner.
 */
#pragma once
// The network manager's separator handler: reads the manager's stream for the separator and
// dispatches each whole server packet to the handler of its id.
#include "common/PacketSeparator.h"

#include <cstdint>

// A forward declaration is enough here, since only a pointer to the manager is stored and passed.
// A source file that calls into the manager has to include its full definition.
class CNetworkMgr;

// The state falls into three groups: the link to the manager, the outcome of dispatching (refused
// mark and two counts), and the time of the current pass. The fields are plain members with no
// lock in the class, so passes, handlers and SetOwner need to run on one thread or be serialized
// by the caller.
class CSeparateHandler : public ISeparateHandler
{
public:
    // Has to set m_pOwner, m_bRefused, m_unknownCount and m_refusedCount, which have no
    // initializer in the class. The three pass-time fields do have one and are valid without help
    // from here.
    CSeparateHandler();

    // Stores the bare pointer without a null check and takes no ownership: the class declares no
    // destructor that would delete it. The manager therefore has to stay alive for as long as this
    // handler is used. A change of owner leaves the two counts, the refused mark and the pass
    // state as they are.
    void SetOwner(CNetworkMgr* owner) { m_pOwner = owner; }
    CNetworkMgr* GetOwner() const { return m_pOwner; }

    // The stream functions serve the separator, not the packet handlers, which already get their
    // whole packet as arguments. A handler that consumed stream bytes itself would shift the start
    // of the next packet. The override keyword turns a signature that drifts from ISeparateHandler
    // into a compile error instead of a new, never called function.
    uint32_t Peek(uint8_t* buffer, uint32_t n) override;
    uint32_t GetReadableSize() override;
    uint32_t Read(uint8_t* buffer, uint32_t n) override;
    // Runs the handler of the packet's id. False when the packet was refused as malformed:
    // the separator stops and the manager drops the connection.
    bool Dispatch(const uint8_t* packet, uint32_t size) override;
    // Within a separator pass the clock is read once, by the first handler that asks.
    void BeginProcess() override;
    // Must follow BeginProcess on each way out of a pass, including the one where Dispatch
    // returned false and the separator stopped early. If the pass stayed open, GetProcessTime
    // would go on handing out the time already read, and later timing would stand still.
    void EndProcess() override;
    // timeGetTime for handlers: the pass's time inside a separator pass, the clock outside one.
    uint32_t GetProcessTime();

    // Mode preconditions of the server packets.
    enum Precondition : uint8_t
    {
        // Has the value 0, which is also what an aggregate-initialized table row gets when its
        // last member is left out. Such a row compiles and quietly carries PRE_NONE, so write the
        // precondition out in each row.
        PRE_NONE,
        // The values count up from 0 and are not bit flags. PRE_REGION is 1 and
        // PRE_READY_AND_REGION is 2, but joining them with a bitwise or gives 3, which is
        // PRE_NEITHER. A row can hold just one precondition, so a new combination needs an
        // enumerator of its own.
        PRE_REGION,
        PRE_READY_AND_REGION,
        PRE_NEITHER,
    };
    // A pointer to a non-static member function, so a call needs an object as well:
    // (this->*entry->handler)(packet, size). The one shared type is what lets all handlers stand
    // in one table. Its price is that the compiler can't notice a row that pairs an id with the
    // wrong handler.
    typedef void (CSeparateHandler::*Handler)(const uint8_t* packet, uint32_t size);
    struct SDispatchEntry
    {
        // Sixteen bits hold ids up to 65535, well above LAST_ID. FindEntry takes 32 bits, so
        // compare in the wider type: cut down to 16 bits, 65542 would become 6 and match the first
        // handler.
        uint16_t id;
        // Names the function only. The object is supplied at the call, so the same row serves any
        // CSeparateHandler.
        Handler handler;
        // Kept beside the handler so that the mode can be tested before the handler runs, through
        // PreconditionHolds, instead of being repeated in the body of each handler.
        Precondition precondition;
    };
    // The lowest id noted beside a handler below, that of sc_exception. Ids are unsigned, so an
    // offset taken before the lower bound is checked wraps: 5 - 6 gives 4294967295, not -1.
    static constexpr uint32_t FIRST_ID = 6;
    // The highest id noted below, that of sc_show_image. Both bounds are inclusive, so the range
    // spans 1073 - 6 + 1 = 1068 ids, with offsets 0 to 1067. The range has gaps, for example 9 and
    // 53, so an id inside the bounds can still have no handler and the result of FindEntry needs
    // its null check. A handler with a higher id needs this bound raised too.
    static constexpr uint32_t LAST_ID = 1073;
    // The handler of an id, or null when it takes the unknown-id path.
    static const SDispatchEntry* FindEntry(uint32_t id);
    // Gives the words for a precondition, for use in reports. A new enumerator needs a text here
    // as well as a rule in PreconditionHolds.
    static const char* GetPreconditionText(Precondition precondition);
    // Static, so it sees neither m_pOwner nor any other field: the mode it tests has to come from
    // outside this object. The answer holds for the moment of the call only, so ask again for each
    // packet instead of once per pass, as an earlier packet may have changed the mode.
    static bool PreconditionHolds(Precondition precondition);

    // Handled and refused packets since construction (the handler's own bookkeeping).
    uint32_t GetUnknownCount() const { return m_unknownCount; }
    // Refused means malformed. It is counted apart from packets whose id has no handler, so the
    // two numbers tell a broken layout from an unhandled id. Both are 32-bit and wrap to 0 after
    // 4294967295.
    uint32_t GetRefusedCount() const { return m_refusedCount; }

private:
    // Marks the packet being dispatched as malformed: it is dropped and the connection closed.
    // The report names the handler and the fault, never the packet's texts.
    void RefusePacket(const char* handler, const char* reason, uint32_t size);
    // A list of fixed-size elements after a head: false (and the packet refused) when the
    // length is shorter than the head or not a whole number of elements.
    bool CheckElementList(const char* handler, const uint8_t* packet, uint32_t size, uint32_t head,
                          uint32_t elementSize);

    // The sight-extend tail of an object that just entered sight: whole records are applied in
    // order; a record that runs past the tail or of an unknown type ends it, with a report.
    void ParsingAndApplySightExtend(const uint8_t* tail, uint32_t varSize, uint64_t objectId, const float position[3],
                                    const float direction[3]);
    // Takes a kind and a head length on top of the usual arguments, so it doesn't fit the Handler
    // type and can't stand in the dispatch table. It has to be called from a handler that supplies
    // both values. The head must match the packet layout of that caller, because a wrong length
    // moves the point where the variable part begins.
    void EnterSightNpc(const uint8_t* packet, uint32_t size, int32_t kind, uint32_t head);

    // Not owned, and no initializer here: it holds what the constructor puts in until SetOwner is
    // called.
    CNetworkMgr* m_pOwner;
    // The only way for a handler to report failure, as handlers return void. It belongs to a
    // single packet: left set from an earlier one, it would make a well-formed packet count as
    // refused and cost the connection. Marking doesn't end the handler that asked for it, so that
    // handler has to return by itself before it reads further.
    bool m_bRefused;
    // Counts packets that took the unknown-id path, where FindEntry gives null. They are not
    // malformed, so they don't belong in m_refusedCount.
    uint32_t m_unknownCount;
    // Goes with RefusePacket. When CheckElementList returns false the packet is already refused,
    // so the caller just returns; refusing again would risk counting one packet twice.
    uint32_t m_refusedCount;
    // Meaningful only while m_timeRead is true. Say a pass begins at 1000, the first handler asks
    // at 1003 and the next at 1007: both get 1003. After EndProcess a call gets the clock again.
    // The value is in milliseconds and wraps after about 49.7 days, so compare times by unsigned
    // subtraction: 0x00000010 - 0xFFFFFFF0 gives 0x20, or 32 ms.
    uint32_t m_processTime = 0;
    // Chooses between the shared time and the clock in GetProcessTime. It starts false, so a call
    // made before the first pass reads the clock.
    bool m_inPass = false;
    // Needed apart from the time itself, because 0 is a value timeGetTime can return after it
    // wraps and can't stand for "not read yet". It has to be false again at the start of each
    // pass, or the new pass would reuse the time of the last one.
    bool m_timeRead = false;

public:
    // One handler per handled id.
    void sc_exception(const uint8_t* packet, uint32_t size);                         // 6
    // The signature promises nothing about the content: each handler has to hold size against its
    // own layout before it reads a field. The byte pointer promises no alignment either, so a
    // field of two or more bytes is best copied out with memcpy.
    void sc_typical_exception(const uint8_t* packet, uint32_t size);                 // 7
    void sc_login_ticketing(const uint8_t* packet, uint32_t size);                   // 8
    void sc_notice(const uint8_t* packet, uint32_t size);                            // 10
    void sc_enter_lobby(const uint8_t* packet, uint32_t size);                       // 51
    void sc_reenter_lobby(const uint8_t* packet, uint32_t size);                     // 52
    void sc_login_result(const uint8_t* packet, uint32_t size);                      // 54
    // For packets with a list, CheckElementList separates good lengths from bad. With a head of 12
    // and elements of 8, a size of 36 gives (36 - 12) / 8 = 3 elements, 12 gives an empty list,
    // and 38 is refused because 26 is no multiple of 8. The head must be compared first: for a
    // size of 4, the unsigned 4 - 12 wraps to 4294967288, which is a multiple of 8 and would pass
    // the second test.
    void sc_pc_list(const uint8_t* packet, uint32_t size);                           // 55
    void sc_pc_created(const uint8_t* packet, uint32_t size);                        // 57
    void sc_pc_deleted(const uint8_t* packet, uint32_t size);                        // 59
    // The zone packets are where preconditions need the most care: a row that demands a region for
    // a packet that has to arrive before there is one would keep that packet from its handler.
    void sc_load_zone(const uint8_t* packet, uint32_t size);                         // 101
    void sc_enter_zone(const uint8_t* packet, uint32_t size);                        // 103
    void sc_server_time(const uint8_t* packet, uint32_t size);                       // 104
    void sc_moving_zone(const uint8_t* packet, uint32_t size);                       // 105
    // GetProcessTime stands still within a pass, so it can't measure what happens between two
    // packets of the same pass: the difference is 0. For such an interval read the clock itself.
    void sc_pong(const uint8_t* packet, uint32_t size);                              // 107
    void sc_mission_zone_creating(const uint8_t* packet, uint32_t size);             // 108
    void sc_lobby_return_failed(const uint8_t* packet, uint32_t size);               // 111
    void sc_time(const uint8_t* packet, uint32_t size);                              // 112
    void sc_new_post_alarm(const uint8_t* packet, uint32_t size);                    // 113
    void sc_post_list(const uint8_t* packet, uint32_t size);                         // 114
    void sc_post(const uint8_t* packet, uint32_t size);                              // 116
    void sc_post_item(const uint8_t* packet, uint32_t size);                         // 118
    void sc_deleted_post(const uint8_t* packet, uint32_t size);                      // 120
    void sc_send_post_result(const uint8_t* packet, uint32_t size);                  // 122
    void sc_mission_zone_failed(const uint8_t* packet, uint32_t size);               // 123
    void sc_direction(const uint8_t* packet, uint32_t size);                         // 155
    // Packets dispatched in one pass get the same GetProcessTime value. Where two movements of one
    // object fall into the same pass, their order has to come from the order of dispatch, not from
    // their times.
    void sc_move(const uint8_t* packet, uint32_t size);                              // 166
    void sc_move_to_destination(const uint8_t* packet, uint32_t size);               // 167
    void sc_stop(const uint8_t* packet, uint32_t size);                              // 169
    void sc_jump(const uint8_t* packet, uint32_t size);                              // 170
    // A text inside a packet is bounded by size alone, as a byte pointer promises no closing zero.
    // Copy it by length and terminate the copy. If the layout is wrong, the reason given to
    // RefusePacket must be a fixed phrase and must not quote the text.
    void sc_say(const uint8_t* packet, uint32_t size);                               // 171
    void sc_party_say(const uint8_t* packet, uint32_t size);                         // 172
    void sc_guild_say(const uint8_t* packet, uint32_t size);                         // 173
    void sc_whisper(const uint8_t* packet, uint32_t size);                           // 176
    void sc_shout(const uint8_t* packet, uint32_t size);                             // 177
    void sc_sat(const uint8_t* packet, uint32_t size);                               // 178
    void sc_stood_up(const uint8_t* packet, uint32_t size);                          // 179
    void sc_action_target(const uint8_t* packet, uint32_t size);                     // 181
    void sc_action_target_canceled(const uint8_t* packet, uint32_t size);            // 183
    void sc_died(const uint8_t* packet, uint32_t size);                              // 184
    void sc_resurrected(const uint8_t* packet, uint32_t size);                       // 186
    void sc_mounted(const uint8_t* packet, uint32_t size);                           // 187
    void sc_dismounted(const uint8_t* packet, uint32_t size);                        // 189
    void sc_changed_job_line(const uint8_t* packet, uint32_t size);                  // 191
    void sc_insert_def(const uint8_t* packet, uint32_t size);                        // 192
    void sc_remove_def(const uint8_t* packet, uint32_t size);                        // 193
    void sc_def_list(const uint8_t* packet, uint32_t size);                          // 194
    void sc_release_knock(const uint8_t* packet, uint32_t size);                     // 195
    void sc_pushed(const uint8_t* packet, uint32_t size);                            // 196
    void sc_blown_away(const uint8_t* packet, uint32_t size);                        // 197
    void sc_helmet_show_mode(const uint8_t* packet, uint32_t size);                  // 199
    // Where an object type has both packets here, the leave id is the enter id plus one, as with
    // 251 and 252. Don't build on odd and even, though: sc_leave_zoneobj has the odd id 271.
    void sc_enter_sight_pc(const uint8_t* packet, uint32_t size);                    // 251
    void sc_leave_sight_pc(const uint8_t* packet, uint32_t size);                    // 252
    // An object has to exist before its sight-extend tail is applied, since
    // ParsingAndApplySightExtend is given its id, position and direction. Records ahead of a bad
    // one stay applied, so a broken tail can leave the object with part of its extras.
    void sc_enter_sight_monster(const uint8_t* packet, uint32_t size);               // 253
    void sc_leave_sight_monster(const uint8_t* packet, uint32_t size);               // 254
    void sc_enter_sight_villager(const uint8_t* packet, uint32_t size);              // 255
    void sc_leave_sight_villager(const uint8_t* packet, uint32_t size);              // 256
    void sc_enter_sight_quest_board(const uint8_t* packet, uint32_t size);           // 257
    void sc_leave_sight_quest_board(const uint8_t* packet, uint32_t size);           // 258
    void sc_enter_sight_collect(const uint8_t* packet, uint32_t size);               // 259
    void sc_leave_sight_collect(const uint8_t* packet, uint32_t size);               // 260
    void sc_enter_sight_merchant(const uint8_t* packet, uint32_t size);              // 261
    void sc_leave_sight_merchant(const uint8_t* packet, uint32_t size);              // 262
    void sc_leave_sight_teleporter(const uint8_t* packet, uint32_t size);            // 264
    // The item pair that follows has the same signatures and differs from this pair only by two in
    // the id, so check the table rows when either is changed.
    void sc_enter_sight_bullet_skill(const uint8_t* packet, uint32_t size);          // 267
    void sc_leave_sight_bullet_skill(const uint8_t* packet, uint32_t size);          // 268
    void sc_enter_sight_bullet_item(const uint8_t* packet, uint32_t size);           // 269
    void sc_leave_sight_bullet_item(const uint8_t* packet, uint32_t size);           // 270
    void sc_leave_zoneobj(const uint8_t* packet, uint32_t size);                     // 271
    void sc_start_combating(const uint8_t* packet, uint32_t size);                   // 304
    void sc_stop_combating(const uint8_t* packet, uint32_t size);                    // 305
    void sc_weapon_hit_result(const uint8_t* packet, uint32_t size);                 // 306
    void sc_combo_released(const uint8_t* packet, uint32_t size);                    // 307
    void sc_stream_gauge_usable(const uint8_t* packet, uint32_t size);               // 309
    void sc_stream_gauge_usable_ended(const uint8_t* packet, uint32_t size);         // 310
    void sc_stream_gauge_using(const uint8_t* packet, uint32_t size);                // 311
    void sc_stream_gauge_finished(const uint8_t* packet, uint32_t size);             // 312
    void sc_stream_gauge_rest_started(const uint8_t* packet, uint32_t size);         // 313
    void sc_stream_gauge_rest_ended(const uint8_t* packet, uint32_t size);           // 314
    // The noted ids jump here from 314 to 353. Ids in such gaps have no handler and take the
    // unknown-id path, which does not close the connection the way a refusal does.
    void sc_talk(const uint8_t* packet, uint32_t size);                              // 353
    void sc_talk_choices(const uint8_t* packet, uint32_t size);                      // 356
    void sc_talk_end(const uint8_t* packet, uint32_t size);                          // 358
    void sc_board_quests(const uint8_t* packet, uint32_t size);                      // 403
    void sc_quest_board_closed(const uint8_t* packet, uint32_t size);                // 405
    void sc_quest_list(const uint8_t* packet, uint32_t size);                        // 406
    void sc_quest_acquired(const uint8_t* packet, uint32_t size);                    // 408
    void sc_quest_deleted(const uint8_t* packet, uint32_t size);                     // 410
    void sc_update_quest_state(const uint8_t* packet, uint32_t size);                // 411
    void sc_change_quest_subject(const uint8_t* packet, uint32_t size);              // 412
    void sc_quest_failed(const uint8_t* packet, uint32_t size);                      // 413
    void sc_quest_report_talk(const uint8_t* packet, uint32_t size);                 // 414
    void sc_quest_completed(const uint8_t* packet, uint32_t size);                   // 416
    void sc_basic_status(const uint8_t* packet, uint32_t size);                      // 451
    void sc_pc_status(const uint8_t* packet, uint32_t size);                         // 453
    void sc_pc_natural_recovery_hp(const uint8_t* packet, uint32_t size);            // 455
    void sc_pc_natural_recovery_mp(const uint8_t* packet, uint32_t size);            // 456
    void sc_pc_natural_recovery_lp(const uint8_t* packet, uint32_t size);            // 457
    void sc_life_job_level_up(const uint8_t* packet, uint32_t size);                 // 458
    void sc_life_job_exp(const uint8_t* packet, uint32_t size);                      // 459
    void sc_combat_job_level_up(const uint8_t* packet, uint32_t size);               // 461
    void sc_combat_job_exp(const uint8_t* packet, uint32_t size);                    // 462
    // From here to sc_life_job_stat_point the ids run from 463 to 489 without a gap. A table row
    // that is off by one still compiles and writes one status value into another: 464 is hp, 465
    // is mp and 467 is mhp. Check id and name together when adding or moving a row.
    void sc_changed_stream(const uint8_t* packet, uint32_t size);                    // 463
    void sc_changed_hp(const uint8_t* packet, uint32_t size);                        // 464
    void sc_changed_mp(const uint8_t* packet, uint32_t size);                        // 465
    void sc_changed_lp(const uint8_t* packet, uint32_t size);                        // 466
    void sc_changed_mhp(const uint8_t* packet, uint32_t size);                       // 467
    void sc_changed_mmp(const uint8_t* packet, uint32_t size);                       // 468
    void sc_changed_mlp(const uint8_t* packet, uint32_t size);                       // 469
    void sc_changed_str(const uint8_t* packet, uint32_t size);                       // 470
    void sc_changed_inl(const uint8_t* packet, uint32_t size);                       // 471
    void sc_changed_dex(const uint8_t* packet, uint32_t size);                       // 472
    void sc_changed_agi(const uint8_t* packet, uint32_t size);                       // 473
    void sc_changed_vit(const uint8_t* packet, uint32_t size);                       // 474
    void sc_changed_spi(const uint8_t* packet, uint32_t size);                       // 475
    void sc_changed_ide(const uint8_t* packet, uint32_t size);                       // 476
    void sc_changed_ses(const uint8_t* packet, uint32_t size);                       // 477
    void sc_changed_crt(const uint8_t* packet, uint32_t size);                       // 478
    void sc_changed_melee_hit_rate(const uint8_t* packet, uint32_t size);            // 479
    void sc_changed_dodge(const uint8_t* packet, uint32_t size);                     // 480
    void sc_changed_critical_rate(const uint8_t* packet, uint32_t size);             // 481
    void sc_changed_melee_atk(const uint8_t* packet, uint32_t size);                 // 482
    void sc_changed_melee_defense(const uint8_t* packet, uint32_t size);             // 483
    void sc_changed_spell_atk(const uint8_t* packet, uint32_t size);                 // 484
    void sc_changed_spell_defense(const uint8_t* packet, uint32_t size);             // 485
    void sc_changed_parry(const uint8_t* packet, uint32_t size);                     // 486
    void sc_changed_block(const uint8_t* packet, uint32_t size);                     // 487
    void sc_changed_hit_speed_ratio(const uint8_t* packet, uint32_t size);           // 488
    void sc_life_job_stat_point(const uint8_t* packet, uint32_t size);               // 489
    void sc_changed_pc_speeds(const uint8_t* packet, uint32_t size);                 // 502
    void sc_changed_velocity_ratio(const uint8_t* packet, uint32_t size);            // 503
    void sc_start_holding_breath(const uint8_t* packet, uint32_t size);              // 504
    void sc_stop_holding_breath(const uint8_t* packet, uint32_t size);               // 505
    void sc_changed_collect_success_rate(const uint8_t* packet, uint32_t size);      // 506
    void sc_changed_collection_increase_rate(const uint8_t* packet, uint32_t size);  // 507
    void sc_changed_make_time_decrease_amount(const uint8_t* packet, uint32_t size); // 508
    void sc_item_make_update_report(const uint8_t* packet, uint32_t size);           // 553
    void sc_item_make_casting(const uint8_t* packet, uint32_t size);                 // 555
    void sc_item_make_finish(const uint8_t* packet, uint32_t size);                  // 556
    void sc_stuff_make_ready_success(const uint8_t* packet, uint32_t size);          // 561
    void sc_stuff_make_add_list_success(const uint8_t* packet, uint32_t size);       // 563
    void sc_stuff_make_delete_list_success(const uint8_t* packet, uint32_t size);    // 565
    void sc_stuff_make_casting(const uint8_t* packet, uint32_t size);                // 567
    void sc_stuff_make_finish(const uint8_t* packet, uint32_t size);                 // 568
    void sc_inventory_item_list(const uint8_t* packet, uint32_t size);               // 601
    void sc_bank_opened(const uint8_t* packet, uint32_t size);                       // 602
    void sc_pet_item_list(const uint8_t* packet, uint32_t size);                     // 603
    void sc_insert_slot_item(const uint8_t* packet, uint32_t size);                  // 604
    void sc_update_slot_item(const uint8_t* packet, uint32_t size);                  // 605
    void sc_delete_slot_item(const uint8_t* packet, uint32_t size);                  // 606
    void sc_slot_moved(const uint8_t* packet, uint32_t size);                        // 608
    void sc_canceled_using_item(const uint8_t* packet, uint32_t size);               // 616
    // The three casting packets differ in what they aim at: an object, a position or a slot. The
    // handlers share one type, so a row that takes the wrong one reads the bytes by the wrong
    // layout and is caught only if the length check happens to fail.
    void sc_start_casting_item_obj(const uint8_t* packet, uint32_t size);            // 617
    void sc_start_casting_item_pos(const uint8_t* packet, uint32_t size);            // 618
    void sc_start_casting_item_slot(const uint8_t* packet, uint32_t size);           // 619
    void sc_fired_bullet_item_obj(const uint8_t* packet, uint32_t size);             // 621
    void sc_fired_bullet_item_pos(const uint8_t* packet, uint32_t size);             // 622
    void sc_bullet_item_result_list(const uint8_t* packet, uint32_t size);           // 623
    void sc_terminated_continuous_bulletitem(const uint8_t* packet, uint32_t size);  // 624
    void sc_use_item_obj_result_list(const uint8_t* packet, uint32_t size);          // 625
    void sc_use_item_pos_result_list(const uint8_t* packet, uint32_t size);          // 626
    void sc_use_item_slot_result(const uint8_t* packet, uint32_t size);              // 627
    void sc_item_synthesis_opened(const uint8_t* packet, uint32_t size);             // 629
    void sc_item_synthesis_finished(const uint8_t* packet, uint32_t size);           // 632
    void sc_slot_item_info(const uint8_t* packet, uint32_t size);                    // 634
    void sc_item_slot_count_changed(const uint8_t* packet, uint32_t size);           // 635
    void sc_item_durability_changed(const uint8_t* packet, uint32_t size);           // 636
    // This block and the life job block after it run in parallel, each life job id being the
    // combat job id plus 7: 651 and 658, 653 and 660, 655 and 662, 656 and 663, 657 and 664. A
    // change to one handler usually calls for a look at its twin.
    void sc_combat_job_equip_list(const uint8_t* packet, uint32_t size);             // 651
    void sc_combat_job_equip_changed(const uint8_t* packet, uint32_t size);          // 653
    void sc_combat_job_unequipped(const uint8_t* packet, uint32_t size);             // 655
    void sc_combat_job_wired_unequipped(const uint8_t* packet, uint32_t size);       // 656
    void sc_combat_job_equip_durability(const uint8_t* packet, uint32_t size);       // 657
    void sc_life_job_equip_list(const uint8_t* packet, uint32_t size);               // 658
    void sc_life_job_equip_changed(const uint8_t* packet, uint32_t size);            // 660
    void sc_life_job_unequipped(const uint8_t* packet, uint32_t size);               // 662
    void sc_life_job_wired_unequipped(const uint8_t* packet, uint32_t size);         // 663
    void sc_life_job_equip_durability(const uint8_t* packet, uint32_t size);         // 664
    void sc_repair_cost(const uint8_t* packet, uint32_t size);                       // 668
    void sc_repair_all_cost(const uint8_t* packet, uint32_t size);                   // 670
    void sc_repaired_item(const uint8_t* packet, uint32_t size);                     // 672
    void sc_repaired_all(const uint8_t* packet, uint32_t size);                      // 674
    void sc_lootable_item_list(const uint8_t* packet, uint32_t size);                // 703
    void sc_looting(const uint8_t* packet, uint32_t size);                           // 705
    void sc_looting_finished(const uint8_t* packet, uint32_t size);                  // 706
    void sc_enabled_looting(const uint8_t* packet, uint32_t size);                   // 708
    void sc_own_lootable_item_exists(const uint8_t* packet, uint32_t size);          // 709
    void sc_disabled_looting(const uint8_t* packet, uint32_t size);                  // 710
    void sc_own_lootable_items_taken(const uint8_t* packet, uint32_t size);          // 711
    void sc_looted(const uint8_t* packet, uint32_t size);                            // 712
    void sc_skill_list(const uint8_t* packet, uint32_t size);                        // 751
    void sc_skill_add(const uint8_t* packet, uint32_t size);                         // 752
    // Close to the item packets from 616 on, but with no fixed distance: 616 to 618 match 758 to
    // 760, which is 142 more, while 621 to 626 match 762 to 767, which is 141 more. Look each id
    // up and don't compute one from the other.
    void sc_canceled_using_skill(const uint8_t* packet, uint32_t size);              // 758
    void sc_start_casting_skill_obj(const uint8_t* packet, uint32_t size);           // 759
    void sc_start_casting_skill_pos(const uint8_t* packet, uint32_t size);           // 760
    void sc_delayed_skill_casting(const uint8_t* packet, uint32_t size);             // 761
    void sc_fired_bullet_skill_obj(const uint8_t* packet, uint32_t size);            // 762
    void sc_fired_bullet_skill_pos(const uint8_t* packet, uint32_t size);            // 763
    void sc_bullet_skill_result_list(const uint8_t* packet, uint32_t size);          // 764
    void sc_terminated_continuous_bulletskill(const uint8_t* packet, uint32_t size); // 765
    void sc_use_skill_obj_result_list(const uint8_t* packet, uint32_t size);         // 766
    void sc_use_skill_pos_result_list(const uint8_t* packet, uint32_t size);         // 767
    void sc_skill_lv_up(const uint8_t* packet, uint32_t size);                       // 768
    void sc_skill_deleted(const uint8_t* packet, uint32_t size);                     // 769
    void sc_enable_using_skill(const uint8_t* packet, uint32_t size);                // 770
    void sc_disable_using_skill(const uint8_t* packet, uint32_t size);               // 771
    void sc_learnable_skill_list(const uint8_t* packet, uint32_t size);              // 772
    void sc_trade_requested(const uint8_t* packet, uint32_t size);                   // 803
    void sc_trade_request_received(const uint8_t* packet, uint32_t size);            // 804
    void sc_trade_started(const uint8_t* packet, uint32_t size);                     // 807
    void sc_trade_item_added(const uint8_t* packet, uint32_t size);                  // 809
    // Own and partner packets sit side by side, 809 with 810 and 812 with 813. Swapped rows would
    // compile and put an item on the wrong side of the trade.
    void sc_trade_partner_item_added(const uint8_t* packet, uint32_t size);          // 810
    void sc_trade_item_removed(const uint8_t* packet, uint32_t size);                // 812
    void sc_trade_partner_item_removed(const uint8_t* packet, uint32_t size);        // 813
    void sc_trade_partner_ready(const uint8_t* packet, uint32_t size);               // 815
    void sc_trade_all_ready(const uint8_t* packet, uint32_t size);                   // 816
    void sc_trade_partner_retrade(const uint8_t* packet, uint32_t size);             // 818
    void sc_trade_partner_completed(const uint8_t* packet, uint32_t size);           // 820
    void sc_trade_succeeded(const uint8_t* packet, uint32_t size);                   // 822
    void sc_trade_failed(const uint8_t* packet, uint32_t size);                      // 823
    // Trade with a merchant has its own ids, 853 to 863, apart from trade with a partner at 803 to
    // 823. sc_trade_price, at 860, lies in the merchant range although its name doesn't say so.
    void sc_merchant_trade_info(const uint8_t* packet, uint32_t size);               // 853
    void sc_sold_item_list(const uint8_t* packet, uint32_t size);                    // 855
    void sc_trade_price(const uint8_t* packet, uint32_t size);                       // 860
    void sc_merchant_trade_closed(const uint8_t* packet, uint32_t size);             // 863
    void sc_party_created(const uint8_t* packet, uint32_t size);                     // 902
    void sc_party_disbanded(const uint8_t* packet, uint32_t size);                   // 904
    void sc_party_joined(const uint8_t* packet, uint32_t size);                      // 906
    void sc_party_member_added(const uint8_t* packet, uint32_t size);                // 907
    void sc_party_seceded(const uint8_t* packet, uint32_t size);                     // 909
    void sc_party_invited(const uint8_t* packet, uint32_t size);                     // 911
    void sc_party_member_banned(const uint8_t* packet, uint32_t size);               // 915
    void sc_party_member_connected(const uint8_t* packet, uint32_t size);            // 916
    void sc_party_member_disconnected(const uint8_t* packet, uint32_t size);         // 917
    void sc_party_changed_leader(const uint8_t* packet, uint32_t size);              // 919
    void sc_party_option_changed(const uint8_t* packet, uint32_t size);              // 921
    // From here to sc_party_member_looted the ids run from 922 to 934 without a gap, so a shifted
    // row lands on another party handler and not on the unknown-id path, where it would at least
    // be counted.
    void sc_party_member_state(const uint8_t* packet, uint32_t size);                // 922
    void sc_party_member_name(const uint8_t* packet, uint32_t size);                 // 923
    void sc_party_update_member_lv(const uint8_t* packet, uint32_t size);            // 924
    void sc_party_update_member_combat_job_lv(const uint8_t* packet, uint32_t size); // 925
    void sc_party_update_member_life_job_lv(const uint8_t* packet, uint32_t size);   // 926
    void sc_party_update_member_hp(const uint8_t* packet, uint32_t size);            // 927
    void sc_party_update_member_mp(const uint8_t* packet, uint32_t size);            // 928
    void sc_party_update_member_lp(const uint8_t* packet, uint32_t size);            // 929
    void sc_party_member_positions(const uint8_t* packet, uint32_t size);            // 930
    void sc_party_changed_member_playing_job(const uint8_t* packet, uint32_t size);  // 931
    void sc_party_member_add_def(const uint8_t* packet, uint32_t size);              // 932
    void sc_party_member_del_def(const uint8_t* packet, uint32_t size);              // 933
    void sc_party_member_looted(const uint8_t* packet, uint32_t size);               // 934
    // Many guild packets mirror party packets, but the distance varies: created is 902 and 953,
    // member connected 916 and 966, changed leader 919 and 971. A party row can't be turned into a
    // guild row by adding a constant.
    void sc_guild_create_ready(const uint8_t* packet, uint32_t size);                // 951
    void sc_guild_created(const uint8_t* packet, uint32_t size);                     // 953
    void sc_guild_disbanded(const uint8_t* packet, uint32_t size);                   // 955
    void sc_guild_info(const uint8_t* packet, uint32_t size);                        // 957
    void sc_guild_member_added(const uint8_t* packet, uint32_t size);                // 958
    void sc_guild_seceded(const uint8_t* packet, uint32_t size);                     // 960
    void sc_guild_invited(const uint8_t* packet, uint32_t size);                     // 962
    void sc_guild_member_connected(const uint8_t* packet, uint32_t size);            // 966
    void sc_guild_member_disconnected(const uint8_t* packet, uint32_t size);         // 967
    void sc_guild_notice_registered(const uint8_t* packet, uint32_t size);           // 969
    void sc_guild_changed_leader(const uint8_t* packet, uint32_t size);              // 971
    void sc_guild_option_changed(const uint8_t* packet, uint32_t size);              // 973
    void sc_guild_member_state(const uint8_t* packet, uint32_t size);                // 974
    void sc_guild_update_member_combat_job_lv(const uint8_t* packet, uint32_t size); // 975
    void sc_guild_update_member_life_job_lv(const uint8_t* packet, uint32_t size);   // 976
    void sc_guild_name_update_sight(const uint8_t* packet, uint32_t size);           // 977
    void sc_do_action(const uint8_t* packet, uint32_t size);                         // 1051
    void sc_changed_pc_appearance(const uint8_t* packet, uint32_t size);             // 1052
    void sc_update_expression(const uint8_t* packet, uint32_t size);                 // 1053
    void sc_do_relation(const uint8_t* packet, uint32_t size);                       // 1054
    // The two model changes have neighbouring ids, 1055 for a PC and 1056 for an NPC, and the same
    // signature, so nothing but the table row keeps them apart.
    void sc_change_model_to_pc(const uint8_t* packet, uint32_t size);                // 1055
    void sc_change_model_to_npc(const uint8_t* packet, uint32_t size);               // 1056
    void sc_model_scale(const uint8_t* packet, uint32_t size);                       // 1057
    void sc_model_transparency(const uint8_t* packet, uint32_t size);                // 1058
    void sc_model_color(const uint8_t* packet, uint32_t size);                       // 1059
    void sc_call_effect(const uint8_t* packet, uint32_t size);                       // 1060
    void sc_call_ground_effect(const uint8_t* packet, uint32_t size);                // 1061
    void sc_call_sound(const uint8_t* packet, uint32_t size);                        // 1062
    void sc_warp(const uint8_t* packet, uint32_t size);                              // 1063
    void sc_choose_combat_job(const uint8_t* packet, uint32_t size);                 // 1064
    void sc_combat_job_chosen(const uint8_t* packet, uint32_t size);                 // 1066
    void sc_choose_life_job(const uint8_t* packet, uint32_t size);                   // 1067
    void sc_life_job_chosen(const uint8_t* packet, uint32_t size);                   // 1069
    void sc_start_continuous_action(const uint8_t* packet, uint32_t size);           // 1070
    void sc_stop_continuous_action(const uint8_t* packet, uint32_t size);            // 1071
    void sc_macro_camera(const uint8_t* packet, uint32_t size);                      // 1072
    // Carries the highest id, so LAST_ID has to equal the number noted here. A handler added after
    // it needs a declaration, a table row with its precondition, and a new LAST_ID; without the
    // last, the id would lie outside the declared range.
    void sc_show_image(const uint8_t* packet, uint32_t size);                        // 1073
};
