# Combat tables of the sample set: effects, skill effects, buffs, attack and skill animations,
# motions by weapon, hit and event effects.
#
# They follow the first tables: skills 1001, 1002, 2001 and 3001, weapon types 0..5 (the items
# carry 1 and 4, the models 3), NPC models 1 to 3, and the three sample shapes, Pam
# male (tribe-gender 0), Human male (2, the creation page's first choice, in the Pam male's body)
# and Human female (3, the default shape). Every effect id
# that a table names is in effectInfo.xml, as are the model attack effects 300..302, the NPC
# model effects 501 and 502, the NPC hit default 5 and the fallback effect 7.
from xmlgen import element, document

WEAPON_TYPES = range(6)
SKILL_IDS = (1001, 1002, 2001, 3001)
# The four gathering skills: their launch plays no motion of its own (the prop's looting
# animation plays on).
GATHER_SKILL_IDS = (200000, 200001, 200002, 200003)
# The NPC models with attacks: 1 and 2, and 3, the test world's wolves, which attack the player.
NPC_MODELS = (1, 2, 3)
TRIBE_GENDERS = (("Pam", "Male", 0), ("Human", "Male", 2), ("Human", "Female", 3))

EFFECTS = {
    5: "hit_default", 7: "no_effect", 300: "model_attack0", 301: "model_attack1", 302: "model_attack2",
    501: "villager_glow", 502: "villager_mark",
    601: "skill_cast", 602: "skill_cast_loop", 603: "skill_shoot", 604: "skill_shoot_loop", 605: "skill_damage",
    606: "heal_light", 701: "hit_normal", 702: "hit_critical", 703: "hit_stream", 704: "hit_npc",
    705: "hit_npc_critical", 801: "buff_haste", 802: "buff_stun", 803: "debuff_poison", 901: "event_levelup",
    902: "event_respawn", 911: "weapon_trail_r", 912: "weapon_trail_l",
    # the gathering props' own glows (ActivePropInfo.xml) and a quest's mark over them, and the
    # effects of the four ways of looting one (PropAniInfo.xml)
    811: "prop_herb", 812: "prop_vein", 813: "prop_tree", 814: "prop_chest", 821: "prop_quest_mark",
    831: "loot_dig", 832: "loot_gather", 833: "loot_cut", 834: "loot_search",
    # the dance emoticon's notes (the greeting and the smile show the events' glows), and the sign
    # over a fallen monster that has loot
    903: "emote_dance", 2001: "loot_sign",
    # played by number: ground dust of footsteps (3, 30) and landings (8, 31), water ripples of
    # swimming and wading (2003-2005), the splash of a step in water (2025) and of entering it (2026)
    3: "dust_stone", 8: "landing_dust_stone", 30: "dust_soil", 31: "landing_dust_soil",
    2003: "water_swim", 2004: "water_wade", 2005: "water_swim_wake", 2025: "water_splash", 2026: "water_enter",
}

# One effect for each motion 1-9: (id, name, motion, fileName, sourcNode, speed, arg1, arg2, scale).
# The trail (8) names its texture, its life (arg1), its quads (arg2) and its height (scale); the
# decal (9) its texture, its life and half its size.
MOTION_EFFECTS = [
    (1101, "motion_attached", 1, "effect/motion_attached.nif", "Bip01 Head", "1.0", "0.0", 1, "1.0"),
    (1102, "motion_2", 2, "effect/motion_2.nif", "Bip01", "1.0", "0.0", 0, "1.0"),
    (1103, "motion_projectile", 3, "effect/motion_projectile.nif", "Bip01 R Hand", "20.0", "0.0", 0, "1.0"),
    (1104, "motion_arc", 4, "effect/motion_arc.nif", "Bip01 R Hand", "15.0", "0.5", 0, "1.0"),
    (1105, "motion_beam", 5, "effect/motion_beam.nif", "Bip01 R Hand", "30.0", "12.0", 0, "1.0"),
    (1106, "motion_6", 6, "effect/motion_6.nif", "Bip01", "1.0", "0.0", 0, "1.0"),
    (1107, "motion_straight", 7, "effect/motion_straight.nif", "Bip01", "10.0", "0.0", 0, "1.0"),
    (1108, "motion_trail", 8, "eff_trail.dds", "Bip01 R Hand", "0.2", "1.0", 20, "0.8"),
    (1109, "motion_decal", 9, "eff_decal_ring.dds", "Bip01", "1.0", "2.0", 0, "1.5"),
]


def tribe_sections(make_gender):
    """Pam > Male and Human > Male, Female elements, each filled by make_gender(tribe-gender)."""
    tribes = []
    for tribe, gender, tg in TRIBE_GENDERS:
        if not tribes or tribes[-1][0] != tribe:
            tribes.append((tribe, []))
        tribes[-1][1].append(element(gender, None, make_gender(tg), indent=2))
    return [element(tribe, None, genders) for tribe, genders in tribes]


def effect_kinds(pairs, indent, name="effectKind"):
    return [element(name, [("effectID", effect_id), ("effectOrder", order)], indent=indent)
            for order, effect_id in pairs]


# ---- effectInfo.xml
def effect_info():
    children = []
    for type_id, name in sorted(EFFECTS.items()):
        children.append(element("effect", [
            ("typeId", type_id), ("name", name), ("fileName", "effect/%s.nif" % name), ("sourcNode", "Bip01"),
            ("loop", 1 if type_id in (602, 604, 801, 802, 803, 2001) else 0), ("rotLink", 0), ("motion", 0),
            ("offsetPos", "0.0 0.0 0.0"), ("rot", "0.0 0.0 0.0 1.0"), ("scale", "1.0"),
            ("Color_E", "1.0 1.0 1.0"), ("Color_D", "1.0 1.0 1.0"), ("scaleAuto", 0), ("speed", "1.0"),
            ("arg1", "0.0"), ("arg2", 0)]))
    for type_id, name, motion, file_name, node, speed, arg1, arg2, scale in MOTION_EFFECTS:
        children.append(element("effect", [
            ("typeId", type_id), ("name", name), ("fileName", file_name), ("sourcNode", node), ("loop", 0),
            ("rotLink", 0), ("motion", motion), ("offsetPos", "0.0 0.0 0.0"), ("rot", "0.0 0.0 0.0 1.0"),
            ("scale", scale), ("Color_E", "1.0 1.0 1.0"), ("Color_D", "0.0 0.0 0.0" if motion == 8 else "1.0 1.0 1.0"),
            ("scaleAuto", 0), ("speed", speed), ("arg1", arg1), ("arg2", arg2)]))
    return document("EffectInfo", children)


# ---- skillEffect.xml: four states and one damage entry per skill
def skill_effect():
    children = []
    for n, skill_id in enumerate(SKILL_IDS):
        base = 100 * (n + 1)
        states = [
            element("cast", [("motionID", PC_BODY_SKILL_PHASES["cast"])], effect_kinds([("1", 601)], 4), indent=3),
            element("castLoop", [("motionID", PC_BODY_SKILL_PHASES["castLoop"])], effect_kinds([("1", 602)], 4),
                    indent=3),
            element("shoot", [("motionID", PC_BODY_SKILL_PHASES["shoot"]), ("mixmotionID", PC_BODY_ATTACKS[0][1])],
                    effect_kinds([("1", 606 if skill_id == 2001 else 603), ("2", 911)], 4), indent=3),
            element("shootLoop", [("motionID", PC_BODY_SKILL_PHASES["shootLoop"])], effect_kinds([("1", 604)], 4),
                    indent=3),
            element("damage", [("effectID", 605)], indent=3),
        ]
        children.append(skill_effect_row(skill_id, states))
    for skill_id in GATHER_SKILL_IDS:
        states = [element(state, [("motionID", 0)], indent=3) for state in ("cast", "castLoop", "shoot", "shootLoop")]
        children.append(skill_effect_row(skill_id, states + [element("damage", [("effectID", 7)], indent=3)]))
    return document("SkillEffect", children)


def skill_effect_row(skill_id, states):
    return element("skillEffect", [("typeID", skill_id), ("name", "skill %d" % skill_id)],
                   [element("skillState", None, states, indent=2)])


# ---- BuffInfo.xml
BUFFS = [
    # id, type, text, stun, effect
    (101, 0, "이동 속도 증가", 0, 801),
    (102, 0, "Stunned", 1, 802),
    (201, 1, "중독", 0, 803),
]


def buff_info():
    children = []
    for buff_id, buff_type, text, stun, effect_id in BUFFS:
        state = element("buffState", None, [
            element("state", [("motionID", 2060000 if stun else 0)], effect_kinds([("1", effect_id)], 4), indent=3)],
            indent=2)
        subject = element("Subject", None, [
            element("SubjectList", [("subjectLevel", level), ("detail", "%s Lv %d" % (text, level))], indent=3)
            for level in (1, 2, 3)], indent=2)
        children.append(element("buff", [("id", buff_id), ("buffExp", text), ("imageName", "buff_%d.dds" % buff_id),
                                         ("smallImageName", "buff_%d_s.dds" % buff_id), ("buffType", buff_type),
                                         ("stun", stun)], [state, subject]))
    return document("BuffInfo", children)


# ---- ResultStateEffect.xml
def result_state_effect():
    children = []
    for kind, attribute, effects in (("hitEffect", 0, (701,)), ("hitEffect", 1, (702, 703)),
                                     ("buffEffect", 1, (801,)), ("stateEffect", 2, (802, 803))):
        children.append(element(kind, [("attribute", attribute), ("effectId", effects[0])],
                                [element("effectList", [("effectId", e)], indent=2) for e in effects]))
    return document("ResultStateEffect", children)


# ---- pcAttackAniInfo.xml: three normal attacks per weapon type, two retired skill slots
# Extra hit times per (weapon type, attack): two on every third attack, three on the last
# attack of weapon type 5.
PC_ATTACK_COMBO_COUNT = {**{(w, 2): 2 for w in WEAPON_TYPES}, (5, 2): 3}


# The sample bodies carry one set of attacks, the one-handed blows 1 to 3 (each with its upper-body
# mix), which every weapon type plays, and one combat stand, a loop, which the skills' casting
# states play as well; a skill's shot is the first blow.
PC_BODY_ATTACKS = ((2040003, 2040004), (2040005, 2040006), (2040007, 2040008))
PC_BODY_COMBAT_STAND = 2040001
PC_BODY_SKILL_PHASES = {"cast": PC_BODY_COMBAT_STAND, "castLoop": PC_BODY_COMBAT_STAND,
                        "shoot": PC_BODY_ATTACKS[0][0], "shootLoop": PC_BODY_COMBAT_STAND}


def pc_attack_ani_info():
    def gender(tg):
        sets = []
        for w in WEAPON_TYPES:
            anis = []
            for n in range(3):
                ani_id, mix_id = PC_BODY_ATTACKS[n]
                combo = [element("HitTimeCombo", [("comboId", c), ("hitTime", "%.2f" % (0.2 + 0.15 * c))], indent=6)
                         for c in range(PC_ATTACK_COMBO_COUNT.get((w, n), 0))]
                right = [element("rightEffectKind", [("effectID", 911), ("effectOrder", "1")], indent=6)]
                left = [element("leftEffectKind", [("effectID", 912), ("effectOrder", "1")], indent=6)] if w == 2 else []
                anis.append(element("Ani", [("id", ani_id), ("mixId", mix_id), ("hitTime", "%.2f" % (0.3 + 0.05 * n))],
                                    combo + right + left, indent=5))
            sets.append(element("Set", [("aniRatio", "%.1f" % (1.0 + 0.1 * w))], anis, indent=4))
        skills = [element("Ani", [("id", 2009000 + tg * 10 + k), ("mixId", -1), ("hitTime", "0.50")], indent=4)
                  for k in range(2)]
        return [element("NormalAttack", None, sets, indent=3), element("SkillAttack", None, skills, indent=3)]
    return document("PcAttackAniInfo", tribe_sections(gender))


# ---- pcSkillAttackAniInfo.xml
def pc_skill_attack_ani_info():
    def gender(tg):
        skills = []
        for skill_id in SKILL_IDS:
            combo = [element("HitTimeCombo", [("comboId", c), ("hitTime", "%.2f" % (0.25 + 0.2 * c))], indent=5)
                     for c in range(2 if skill_id == 1002 else 0)]
            skills.append(element("PcSkillAttackAni", [("skillId", skill_id), ("id", PC_BODY_ATTACKS[1][0]),
                                                       ("mixId", -1), ("hitTime", "0.40")], combo, indent=4))
        weapons = [element("PcSkillAttackAniByWeapon", [("type", w), ("id", PC_BODY_ATTACKS[2][0]), ("mixId", -1),
                                                        ("hitTime", "0.45")], indent=4) for w in WEAPON_TYPES]
        return [element("PcSkillAttackAniRoot", None, skills, indent=3),
                element("PcSkillAttackAniByWeaponRoot", None, weapons, indent=3)]
    return document("PcSkillAttackAniInfo", tribe_sections(gender))


# ---- npcSkillAttackAniInfo.xml
def npc_skill_attack_ani_info():
    children = []
    for model in NPC_MODELS:
        anis = [element("NpcSkillAttackAni", [("skillId", 1001), ("id", 10 * model + 5), ("mixId", -1),
                                              ("hitTime", "0.50")],
                        [element("HitTimeCombo", [("comboId", 0), ("hitTime", "0.30")], indent=3)], indent=2)]
        children.append(element("Model", [("typeId", model)], anis))
    return document("NpcSkillAttackAniInfo", children)


# ---- pcCombatStandAniInfo.xml
def pc_combat_stand_ani_info():
    return document("PcCombatStandAniInfo", [element("table", [("AttackType", w), ("MotionId", PC_BODY_COMBAT_STAND)])
                                             for w in WEAPON_TYPES])


# ---- pcSkillMotionByWeapon.xml: skill 1001 follows the weapon
def pc_skill_motion_by_weapon():
    skills = element("Skills", None, [element("Skill", [("id", s), ("motionByWeapon", 1 if s == 1001 else 0)],
                                              indent=2) for s in SKILL_IDS])

    def gender(tg):
        weapons = []
        for w in WEAPON_TYPES:
            phases = []
            for p, name in enumerate(("cast", "castLoop", "shoot", "shootLoop")):
                keys = [element("effectKey", [("id", 601 + p), ("key", "1")], indent=5)]
                phases.append(element(name, [("id", PC_BODY_SKILL_PHASES[name])], keys, indent=4))
            weapons.append(element("Weapon", [("type", w)], phases, indent=3))
        return weapons
    return document("PcSkillMotionByWeapon", [skills] + tribe_sections(gender))


# ---- pcWeaponDefenceMotion.xml: the bodies' parries, bare-handed (2080000) and with a weapon
# (2080001 with the upper body's 2081001), which every weapon type plays
PC_BODY_HAND_DEFENCE = 2080000
PC_BODY_WEAPON_DEFENCE = (2080001, 2081001)


def pc_weapon_defence_motion():
    weapons = [element("Weapon", [("type", w), ("motionId", PC_BODY_WEAPON_DEFENCE[0] if w else PC_BODY_HAND_DEFENCE),
                                  ("upperMotionId", PC_BODY_WEAPON_DEFENCE[1] if w else -1)],
                       indent=2) for w in WEAPON_TYPES]
    return document("PcWeaponDefenceMotion", [element("Weapons", None, weapons)])


# ---- NpcAttackEffectInfo.xml
def npc_attack_effect_info():
    children = []
    for model in NPC_MODELS:
        attacks = []
        for a in range(3):
            effects = element("effect", None, effect_kinds([("1", 300 + a)], 4), indent=3)
            attacks.append(element("attack%d" % a, None, [effects, element("damage", [("effectID", 704)], indent=3)],
                                   indent=2))
        children.append(element("attackEffect", [("typeId", model)], attacks))
    return document("NpcAttackEffectInfo", children)


# ---- WeaponHitEffectInfo.xml: one Effect per weapon type, three hit slots each
def weapon_hit_effect_info():
    def gender(tg):
        return [element("Effect", [("weaponType", w)], [
            element("weaponTypeEffect", [("hitEffect", 701), ("criticalHitEffect", 702), ("streamHitEffect", 703)],
                    indent=4) for _ in range(3)], indent=3) for w in WEAPON_TYPES]
    npc = element("Npc", None, [element("Hit", [("hitEffect", 704)], indent=2),
                                element("Hit", [("hitEffect", 705)], indent=2)])
    return document("WeaponHitEffectInfo", tribe_sections(gender) + [npc])


# ---- EventEffect.xml and PcEventEffect.xml
def event_effects(indent):
    out = []
    # The events the game plays: 2 the job line's change, 3 a job chosen, 5 a resurrection, 6 and 7
    # the life and combat level-ups (the level-ups play the bodies' 2090001, the others 2090002);
    # and, as a glow alone without a motion, 8 and 9 a making failed and done, 10 a quest
    # completed, 11 and 12 a skill learned and raised, 13 and 14 an item used and refused.
    for event_id, name, effect_id, motion_id in (
            (1, "level up", 901, 2090001), (2, "job line", 902, 2090002), (3, "job chosen", 902, 2090002),
            (5, "resurrected", 902, 2090002), (6, "life level up", 901, 2090001),
            (7, "combat level up", 901, 2090001), (8, "making failed", 902, 0), (9, "making done", 901, 0),
            (10, "quest completed", 901, 0), (11, "skill learned", 901, 0), (12, "skill raised", 901, 0),
            (13, "item used", 901, 0), (14, "item refused", 902, 0)):
        motion = element("motion", [("motionID", motion_id)], effect_kinds([("1", effect_id)], indent + 3),
                         indent=indent + 2)
        out.append(element("EventEffect", [("eventID", event_id), ("eventName", name)],
                           [element("eventState", None, [motion], indent=indent + 1)], indent=indent))
    return out


def event_effect():
    return document("EventEffect", event_effects(1))


def pc_event_effect():
    return document("PcEventEffect", tribe_sections(lambda tg: event_effects(3)))


# ---- HitNumberInfo.xml: player and monster hits, nine number types each
def hit_number_info():
    def hits(colors):
        return [element("Hit", [("hitColor", "%d %d %d" % colors[n % len(colors)]), ("hitSize", "%.1f" % (1.0 + 0.1 * n))],
                        indent=2) for n in range(9)]
    return document("HitNumberInfo", [element("Pc", None, hits([(255, 255, 255), (255, 128, 0)])),
                                      element("Monster", None, hits([(255, 0, 0), (255, 255, 0)]))])


FILES = {
    "effectInfo.xml": effect_info,
    "skillEffect.xml": skill_effect,
    "BuffInfo.xml": buff_info,
    "ResultStateEffect.xml": result_state_effect,
    "pcAttackAniInfo.xml": pc_attack_ani_info,
    "pcSkillAttackAniInfo.xml": pc_skill_attack_ani_info,
    "npcSkillAttackAniInfo.xml": npc_skill_attack_ani_info,
    "pcCombatStandAniInfo.xml": pc_combat_stand_ani_info,
    "pcSkillMotionByWeapon.xml": pc_skill_motion_by_weapon,
    "pcWeaponDefenceMotion.xml": pc_weapon_defence_motion,
    "NpcAttackEffectInfo.xml": npc_attack_effect_info,
    "WeaponHitEffectInfo.xml": weapon_hit_effect_info,
    "EventEffect.xml": event_effect,
    "PcEventEffect.xml": pc_event_effect,
    "HitNumberInfo.xml": hit_number_info,
}
