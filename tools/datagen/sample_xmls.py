#!/usr/bin/env python3
"""Writes the sample XML tables of data/xmls as code page 949 files.

The texts are written here in UTF-8 and converted when the files are written; every file
declares "euc-kr" as the game's files do. Run from the repository root:
    python3 tools/datagen/sample_xmls.py data/xmls
"""
import importlib
import os
import sys


from xmlgen import element, document  # noqa: E402
from samples.world_and_interface_tables import PROPS  # noqa: E402


# ---- texts: 141 system messages, each with its own string id
MESSAGES = {
    # the connection lost, the server's data not understood (the boxes before the log-in ends)
    0: "서버와의 연결이 끊어졌습니다.",
    1: "The server sent what the client cannot read; the connection is closed.",
    2: "아이디 또는 비밀번호가 틀렸습니다.",
    # the character selection's question before a character is deleted
    3: "이 캐릭터를 삭제하시겠습니까?",
    4: "Not enough money.",
    5: "아이템을 사용할 수 없습니다.",
    # the options' boxes: quit the game, the options applied
    6: "게임을 종료하시겠습니까?",
    7: "The options are applied.",
    # the party's and the guild's questions: disband (leader) or leave the party, join the
    # party or the guild invited to, leave or disband the guild, the log-in refused, expel a member
    8: "Disband the party?",
    9: "파티를 떠나시겠습니까?",
    10: "파티에 참가하시겠습니까?",
    11: "Join the guild?",
    12: "길드를 떠나시겠습니까?",
    13: "Disband the guild?",
    14: "로그인하지 못했습니다.",
    15: "Expel this member from the party?",
    # a quest's reward not chosen, an item worn offered for sale or trade, nothing chosen to
    # make, a job the tribe cannot take, a letter without the money to send it, an item of the
    # other job's set
    20: "Choose a reward first.",
    21: "착용 중인 아이템은 팔거나 교환할 수 없습니다.",
    # the creation page: no life job chosen, no name
    22: "Choose a life job.",
    23: "이름을 입력하세요.",
    24: "Choose what to make first.",
    25: "This tribe cannot take that job.",
    26: "우편을 보낼 돈이 모자랍니다.",
    27: "Put on the combat job to wear this.",
    28: "Put on the life job to wear this.",
    # a quest's target reached (the quest window)
    30: "(완료)",
    # the experience gauges' tooltip: experience, the combat and the life job
    32: "Experience ",
    33: "Combat job",
    34: "생활 직업",
    # the first entry of a list of choices
    35: "없음",
    # the repair button's cost
    41: "Repair cost",
    42: "사용할 수 없는 단어가 들어 있습니다.",
    43: "이름에 쓸 수 없는 단어입니다.",
    44: "사용할 수 없는 이름입니다.",
    # a first name refused: a space, a letter not whole ("[letter]" before it), too short, mixed
    # letters
    45: "A name cannot hold a space.",
    46: " is not a whole letter.",
    47: "The name is too short.",
    48: "A name cannot mix Korean and Latin letters.",
    # the click board's question, the guild training quests done, the kind of chat room, a chat
    # room's title and password too long
    49: "How many?",
    53: "quests done",
    54: "chat room",
    # the chat room's kinds: of the players, of the life job 101's
    55: "Open",
    56: "Craft",
    57: "The room's title is too long.",
    58: "The room's password is too long.",
    # an item tooltip's restrictions: not to be sold, traded, thrown away, the line's end
    63: "판매 불가",
    64: "교환 불가",
    65: "버리기 불가",
    66: " 아이템",
    # skill tooltips: the life side (status types 0 and 2) and the combat side of a skill
    67: "Life skill",
    68: "Combat skill",
    # money: the thousands and the rest of a price
    75: "gold",
    76: "silver",
    # chat: a slash word that is no command, whispering oneself
    79: "There is no such command.",
    82: "You cannot whisper to yourself.",
    # chat lines: say, shout, whisper (chat window and whisper window), a whisper sent (to the
    # partner, in the chat window)
    83: "%s: %s",
    84: "%s (shout): %s",
    85: "%s (whisper): %s",
    86: "To %s: %s",
    # the bag's changes: an item (its link and count) come or gone, money come or gone
    88: "You got %s x%s.",
    89: "You lost %s x%s.",
    90: "You got %s coins.",
    91: "Your coins changed by %s.",
    # a notice of the server's, in every chat tab
    92: "[Notice] %s",
    # experience gained (the amount), none gained
    94: "You gained %s experience.",
    129: "You gained no experience.",
    # party and guild lines: a member's chat line (name, line)
    96: "[Party] %s: %s",
    97: "[Guild] %s: %s",
    98: "%s: %s",
    # the player's own line in a whisper window (own name, the line)
    99: "%s: %s",
    # party lines: invitation, a member joined, a member left
    101: "%s invites you to the party %s.",
    102: "%s joined the party.",
    # the party made, disbanded (its name), a member come and gone (name), the guild
    # disbanded and invited to (its name), a guild member come (name), a new leader (name)
    100: "The party is made.",
    103: "The party %s is disbanded.",
    104: "%s is here.",
    105: "%s left the game.",
    106: "길드 %s 이(가) 해산되었습니다.",
    107: "You are invited to the guild %s.",
    108: "%s came into the game.",
    109: "%s leads the party now.",
    110: "%s left the party.",
    # a member's loot (name, item)
    111: "%s got %s.",
    # the jewel window's advice
    124: "Put a jewel and the item to set it in.",
    # the quest list's two roots: the quests of the player's jobs, the others; giving a quest up
    126: "일반 퀘스트",
    127: "Other quests",
    128: "이 퀘스트를 포기하시겠습니까?",
    # following the target begun and ended
    120: "You follow your target.",
    121: "You stop following.",
    # the party's loot options: in turn, free for all
    122: "In turn",
    123: "자유 획득",
    # the kinds of object the hover notice names: monster, villager, quest giver, gathering place,
    # merchant, another object, player
    112: "몬스터",
    113: "Villager",
    114: "Quest giver",
    115: "Gathering place",
    116: "상인",
    117: "Object",
    118: "Player",
    # an item tooltip's durability and price labels
    134: "Durability",
    135: "Price",
    # an item tooltip's level requirement: of the combat job, the life job, either
    131: "Combat level ",
    132: "Life level ",
    133: "Level ",
    # an item thrown away (its name), making in the combat job
    136: "Throw away %s?",
    137: "Making opens in the life job only.",
    # a quest's job when the player's level is too low for it: life, combat
    138: "Life level",
    139: "Combat level",
    # a quest checked beyond the quest list's six
    140: "No more quests can be watched.",
}


def message_text(i):
    return MESSAGES.get(i, "System message %d" % i)


def string_table():
    first = [element("Message", [("id", 1000 + i), ("text", message_text(i))], indent=2) for i in range(0, 80)]
    second = [element("Message", [("id", 1000 + i), ("text", message_text(i))], indent=2) for i in range(80, 141)]
    extra = [
        element("Message", [("id", 5001), ("text", "검")], indent=2),
        element("Message", [("id", 5002), ("text", "Leather cap")], indent=2),
        # the item-making window's groups: the smithy and the potions
        element("Message", [("id", 5003), ("text", "Smithy")], indent=2),
        element("Message", [("id", 5004), ("text", "물약")], indent=2),
    ]
    return document("StringTable", [element("MessageRoot", None, first + extra),
                                    element("MessageRoot", None, second)])


def system_text():
    return document("SystemText", [element("Message", [("id", i), ("stringid", 1000 + i)]) for i in range(141)])


def tag_text():
    return document("TagTextInfo", [
        element("ImageTagInfo", [("imageTagTypeID", 1), ("imageFileName", "icon_gold.dds")]),
        element("ImageTagInfo", [("imageTagTypeID", 2), ("imageFileName", "icon_silver.dds")]),
        element("ImageTagInfo", [("imageTagTypeID", 3), ("imageFileName", "icon_party.dds")]),
    ])


# ---- items: the default weapon 111 and the equipment the two shapes wear
ITEMS = [
    # id, type, name, model id, weapon type, extra attributes (ascending ids)
    # an equipment slot with nothing in it: its model -1 is "dummy.nif" in every part
    (-1, 0, "none", -1, 0, []),
    (111, 1, "낡은 검", 5111, 1, [("durable", 100), ("price", 250), ("isSell", 1)]),
    (112, 1, "Short bow", 5112, 4, [("durable", 80), ("price", 900), ("isSell", 1), ("isExchange", 1)]),
    # the life job's tool in the hand, in the sword's model (every other item is the combat job's)
    (121, 1, "Pruning knife", 5111, 1, [("jobClassType", 0), ("durable", 100), ("price", 60)]),
    (201, 2, "나무 방패", 6201, 0, [("durable", 60), ("price", 120)]),
    # the underwear a new character chooses (a creation byte), worn on the four body parts
    (250, 9, "속옷", 7300, 0, [("durable", 50), ("price", 10)]),
    (301, 5, "Leather cap", 7301, 0, [("durable", 40), ("price", 80)]),
    (302, 9, "천 옷", 7302, 0, [("durable", 50), ("price", 90)]),
    (303, 10, "천 바지", 7303, 0, [("durable", 50), ("price", 70)]),
    (304, 11, "Sandals", 7304, 0, [("durable", 30), ("price", 40)]),
    (305, 12, "Gloves", 7305, 0, [("durable", 30), ("price", 40)]),
    (901, 97, "체력 물약", -1, 0, [("price", 30), ("isSell", 1), ("isDiscard", 1), ("skillId", 2001)]),
    (902, 98, "Iron ore", -1, 0, [("price", 15), ("stuffType", 3)]),
    # what a herb of the village gives to the gathering skill
    (903, 98, "약초", -1, 0, [("price", 8), ("stuffType", 3)]),
    # what the village's old tree gives to logging, and its old chest to a search
    (904, 98, "Wood", -1, 0, [("price", 6), ("stuffType", 3)]),
    (905, 98, "낡은 동전", -1, 0, [("price", 20), ("stuffType", 3)]),
    # what the life job's ore working makes of two pieces of iron ore
    (906, 98, "Iron ingot", -1, 0, [("price", 40)]),
]


def item_info():
    children = []
    for item_id, item_type, name, model_id, weapon_type, extra in ITEMS:
        job = dict(extra).get("jobClassType", 1)
        extra = [(key, value) for key, value in extra if key != "jobClassType"]
        attrs = [("id", item_id), ("type", item_type), ("name", name), ("desc", name + " - sample"),
                 ("imageName", "item_%d.dds" % item_id), ("smallImageName", "item_%d_s.dds" % item_id),
                 ("modelId", model_id), ("weaponType", weapon_type), ("jobClassType", job), ("level", 1)] + extra
        inherits = []
        if item_type in (1, 2):
            inherits = [element("Inherit", [("typeID", 7), ("val", 25)], indent=2),
                        element("Inherit", [("typeID", 9), ("val", 3)], indent=2)]
        children.append(element("Item", attrs, inherits))
    return document("ItemInfo", children)


# ---- skills: the combat skills of a job (its class named) show on the skill window's combat page
# (status type 1), the others on the life page (0). Target: 0 at an object, 1 at a place; friendly
# (targetAttribute) skills go on a friend, or on the player when the target is hostile.
# The looting, which the game plays as a skill action of its own.
LOOT_ACTION = 200004
SKILLS = [
    (1001, "베기", "Slash", "전사", -1, 0, 15, 0, 0),
    (1002, "Double slash", "Double slash", "전사", 1001, 2, 20, 0, 0),
    (2001, "치유", "Heal", "치유사", -1, 0, 30, 0, 1),
    (3001, "Gathering", "Gathering", "", -1, 0, 10, 1, 1),
    # The four gathering skills of the collect window, each used at the prop chosen (a herb, a
    # vein, a tree, a chest) from the prop's reach.
    (200000, "채굴", "Digging", "", -1, 0, 50, 0, 0),
    (200001, "채집", "Herb gathering", "", -1, 0, 50, 0, 0),
    (200002, "벌목", "Logging", "", -1, 0, 50, 0, 0),
    (200003, "Searching", "Searching", "", -1, 0, 50, 0, 0),
    # The life job's makings (ItemMakeInfo.xml): the smithing forges the old sword of ore and wood,
    # the brewing makes a potion of a herb; the ore working processes iron ore into ingots.
    (200010, "Smithing", "Smithing", "", -1, 0, 10, 0, 0),
    (200011, "조제", "Brewing", "", -1, 0, 10, 0, 0),
    (200012, "Ore working", "Ore working", "", -1, 0, 10, 0, 0),
]
# The status type of a making skill: 5 an item making (the item-making window lists it), 6 a
# material processing (the processing window).
MAKING_STATUS_TYPES = {200010: 5, 200011: 5, 200012: 6}


def skill_info():
    children = []
    for skill_id, name, name_eng, class_name, chain, casting_attr, range_, target, friendly in SKILLS:
        levels = []
        for level in (1, 2, 3):
            subjects = [element("subject", [("skillId", skill_id), ("level", level)], indent=4)]
            levels.append(element("SubjectList", [("subjectLevel", level), ("detail", "Lv %d" % level),
                                                  ("range", range_), ("castingTime", 500 * level),
                                                  ("coolTime", 2000 + 500 * level), ("useMP", 5 * level),
                                                  ("useMPStyle", 0)], subjects, indent=3))
        status_type = MAKING_STATUS_TYPES.get(skill_id, 1 if class_name else 0)
        attrs = [("id", skill_id), ("type", 1), ("name", name), ("nameEng", name_eng), ("detail", name + " skill"),
                 ("imageName", "skill_%d.dds" % skill_id), ("castingTime", 500), ("coolTime", 3000),
                 ("target", target), ("targetAttribute", friendly), ("class", class_name), ("slot", 1), ("comBoGauge", 0),
                 ("weaponOnBody", 1), ("skillStatusType", status_type), ("castingAttr", casting_attr),
                 ("soundid", 40), ("range", "%.1f" % (range_ / 10.0)), ("chainSkill", chain), ("series", 0),
                 ("isCombo", 0), ("motionDelay", "0.2")]
        children.append(element("Skill", attrs, [element("Subject", None, levels, indent=2)]))
    return document("SkillInfo", children)


# ---- character shapes: Human Female (the default shape) and Pam Male. The mesh names differ
# from every bone name of the skeletons ("Bip01 Head"...): a part's mesh is detached by its
# name from the whole body.
EQUIP = [("HelmetEquip", 7301, "Helmet"), ("BandEquip", None, "Band"), ("EyeEquip", None, "Glasses"),
         ("MouthEquip", None, "Mask"), ("EarEquip", None, "Earring"), ("UpperEquip", 7302, "Upper"),
         ("UnderEquip", 7303, "Under"), ("FootEquip", 7304, "Shoes"), ("HandEquip", 7305, "Gloves"),
         ("ShoulderEquip", None, None), ("BeltEquip", None, "Belt")]
# Hide type 0 (materials "12" and "13"): the helmet hides the top of the hair, the upper garment
# the gloves' cuffs, the shoes the lower garment's hem.
HIDE_TYPES = {"HelmetEquip": 0, "UpperEquip": 0, "FootEquip": 0}
# The underwear's model: a new character wears it on the upper and lower body, the feet and the
# hands, each part drawn with that part's garment (a body has no limbs but its garments).
UNDERWEAR_MODEL = 7300
UNDERWEAR_PARTS = ("UpperEquip", "UnderEquip", "FootEquip", "HandEquip")


def tribe_gender(prefix, kfm):
    parts = []
    head_types = []
    for type_id in (0, 1):
        morphs = [element("MorphType", [("id", m), ("nifName", "%s/head%d_morph%d.nif" % (prefix, type_id, m))],
                          indent=5) for m in (0, 1)]
        head_types.append(element("Type", [("id", type_id), ("nifName", "%s/head%d.nif" % (prefix, type_id)),
                                           ("tciName", "")], morphs, indent=4))
    parts.append(element("HeadType", [("meshName", "Face")], head_types, indent=3))
    for name, meshes in (("HairType", [("meshName", "Hair")]),
                         ("EyeType", [("meshName1", "LEye"), ("meshName2", "REye")]),
                         ("EarType", [("meshName1", "LEar"), ("meshName2", "REar")])):
        types = [element("Type", [("id", t), ("nifName", "%s/%s%d.nif" % (prefix, name.lower(), t)),
                                  ("tciName", "")], indent=4) for t in (0, 1)]
        parts.append(element(name, meshes, types, indent=3))
    for name, model_id, mesh in EQUIP:
        if name == "ShoulderEquip":
            meshes = [("meshName1", "LShoulder"), ("meshName2", "RShoulder")]
        else:
            meshes = [("meshName", mesh)]
        # id -1: nothing worn
        items = [element("Item", [("id", -1), ("nifName", "dummy.nif"), ("tciName", ""), ("lodid", -1)],
                         indent=4)]
        if model_id is not None:
            hide = [("hideType", HIDE_TYPES[name])] if name in HIDE_TYPES else []
            worn = [UNDERWEAR_MODEL, model_id] if name in UNDERWEAR_PARTS else [model_id]
            items += [element("Item", [("id", m), ("nifName", "%s/%d.nif" % (prefix, model_id)),
                                       ("tciName", ""), ("lodid", 0)] + hide, indent=4) for m in worn]
        parts.append(element(name, meshes, items, indent=3))
    weapons = [element("Item", [("id", m), ("nifName", "%s/weapon%d.nif" % (prefix, m)), ("tciName", ""),
                                ("left", "Bip01 L Hand"), ("right", "Bip01 R Hand"), ("bodyL", "Bip01 Spine L"),
                                ("bodyR", "Bip01 Spine R"), ("zoom", "1.0")], indent=4) for m in (5111, 5112)]
    parts.append(element("WeaponEquip", [("meshName", "Weapon"), ("meshName2", "Weapon2")], weapons,
                         indent=3))
    guards = [element("Item", [("id", -1), ("nifName", "dummy.nif"), ("tciName", ""), ("hand", "Bip01 L Hand"),
                               ("body", "Bip01 Spine"), ("zoom", "1.0")], indent=4),
              element("Item", [("id", 6201), ("nifName", "%s/guard6201.nif" % prefix), ("tciName", ""),
                               ("hand", "Bip01 L Hand"), ("body", "Bip01 Spine"), ("zoom", "1.0")], indent=4)]
    parts.append(element("WeaponGuardEquip", [("meshName", "Guard"), ("meshName2", "Guard2")], guards,
                         indent=3))
    return [("kfmName", kfm)], parts


def pc_shape_info():
    hf_attrs, hf_parts = tribe_gender("pc/hf", "pc/hf.kfm")
    pm_attrs, pm_parts = tribe_gender("pc/pm", "pc/pm.kfm")
    # The human man, the creation page's first choice, wears the Pam man's body and parts.
    hm_attrs, hm_parts = tribe_gender("pc/pm", "pc/pm.kfm")
    hide = element("PartsHideInfos", None, [
        element("PartsHideInfo", [("type", 0)], [element("HideMaterial", [("name", "12")], indent=3),
                                                 element("HideMaterial", [("name", "13")], indent=3)], indent=2)])
    lods = element("LodModels", None, [element("LodModel", [("id", 0), ("nifName", "pc/lod0.nif")], indent=2),
                                       element("LodModel", [("id", 1), ("nifName", "pc/lod1.nif")], indent=2)])
    return document("PcShapeInfo", [
        element("Pam", None, [element("Male", pm_attrs, pm_parts, indent=2)]),
        element("Human", None, [element("Male", hm_attrs, hm_parts, indent=2),
                                element("Female", hf_attrs, hf_parts, indent=2)]),
        hide, lods])


# ---- models: monsters and villagers, each naming a sound entry
# The sample characters are made at world size, scaled by this factor (datagen::SAMPLE_ACTOR_SCALE
# of SampleAnimations.h): the table's height, radius and effect place are given at that size.
SAMPLE_ACTOR_SCALE = 7.5
MODEL_HEIGHT = 1.8 * SAMPLE_ACTOR_SCALE
MODEL_RADIUS = 0.5 * SAMPLE_ACTOR_SCALE
MODEL_EFFECT_HEIGHT = 1.0 * SAMPLE_ACTOR_SCALE
# The shadow under a character is its shadow block (also the grid radius of the shadow's
# receivers) times the weight of the shadow kind, in whole units, and reaches the depth below.
MODEL_SPHERE_SHADOW_WEIGHT = round(1 * SAMPLE_ACTOR_SCALE)
MODEL_REAL_SHADOW_WEIGHT = round(3 * SAMPLE_ACTOR_SCALE)
MODEL_SHADOW_DEPTH = 2.0 * SAMPLE_ACTOR_SCALE
# (model id, name, kind of ModelsTypeInfo.xml, sound id): the test world's elder stands in model 1
# and its wolves in model 3, and an NPC's hover and target windows name it by its model's kind.
MODELS = [(1, "촌장", 2, 15), (2, "Forest spider", 1, 16), (3, "늑대", 1, 17), (4, "Merchant", 3, 18)]
# The gathering props, each in the model of its prop type's id, of the gathering kind, drawn with
# the files of model 2.
MODELS += [(type_id, name, 4, 16) for type_id, name in PROPS]
# Models drawn with another model's files.
MODEL_FILES = {type_id: 2 for type_id, _ in PROPS}


def models_info():
    children = []
    for type_id, _, model_type, sound_id in MODELS:
        anis = [element("Ani", [("id", 10 * type_id + n), ("mixId", -1), ("effectId", 300 + n),
                                ("duration", "%.2f" % (0.8 + 0.1 * n)), ("hitTime", "%.2f" % (0.4 + 0.05 * n))],
                        indent=2) for n in range(3)]
        files = MODEL_FILES.get(type_id, type_id)
        attrs = [("typeId", type_id), ("fileName", "monster/m%d.kfm" % files),
                 ("nifName", "monster/m%d.nif" % files), ("tciName", ""), ("height", "%.2f" % MODEL_HEIGHT),
                 ("scale", "1.0"), ("actorRadius", "%.2f" % MODEL_RADIUS), ("autoEffectScale", "1.0"),
                 ("autoEffectPos", "0.0 0.0 %.1f" % MODEL_EFFECT_HEIGHT),
                 ("runFreq", "1.2"), ("walkFreq", "0.9"), ("selectDecalZoom", "1.0"), ("soundId", sound_id),
                 ("noAni", 0), ("noShadow", 0), ("type", model_type), ("weaponType", 3), ("useNif", files % 2),
                 ("grass", 0)]
        if files == 2:
            attrs.append(("shadowBlock", 2))
        children.append(element("Model", attrs, anis))
    return document("ModelsInfo", children, [("realShadowWeight", MODEL_REAL_SHADOW_WEIGHT),
                                            ("sphereShadowWeight", MODEL_SPHERE_SHADOW_WEIGHT), ("shadowBlock", 1),
                                            ("modelShadowVertexCount", 8),
                                            ("modelShadowDepth", "%.1f" % MODEL_SHADOW_DEPTH),
                                            ("modelShadowTextureSize", 128)])


def models_type_info():
    return document("ModelsTypeInfo", [
        element("ModelsType", [("typeId", 1), ("typeName", "몬스터")]),
        element("ModelsType", [("typeId", 2), ("typeName", "Villager")]),
        element("ModelsType", [("typeId", 3), ("typeName", "상인")]),
        element("ModelsType", [("typeId", 4), ("typeName", "채집물")]),
    ])


def npc_model_effect_info():
    kinds = [element("effectKind", [("effectID", 501), ("effectOrder", "1")], indent=3),
             element("effectKind", [("effectID", 502), ("effectOrder", "2")], indent=3)]
    return document("NpcModelEffectInfo", [
        element("modelEffect", [("typeId", 3)], [element("effect", None, kinds, indent=2)])])


# ---- sounds
SOUND_NAMES = {1: "swing_sword1.wav", 2: "swing_sword2.wav", 3: "hit_flesh.wav", 4: "hit_metal.wav",
               5: "defense_block.wav", 6: "step_grass.wav", 7: "step_stone.wav", 8: "jump_ground.wav",
               9: "jump_water.wav", 10: "hf_attack.wav", 11: "hf_hurt.wav", 12: "pm_attack.wav",
               13: "ui_click.wav", 14: "ui_open.wav", 15: "wolf_growl.wav", 16: "wolf_die.wav",
               17: "villager_hello.wav", 18: "merchant_hello.wav", 19: "skill_slash.wav", 20: "call_bell.wav",
               21: "effect_fire.wav", 22: "textkey_step.wav", 23: "money.wav"}


def sound_info():
    names = element("SoundNameRoot", None, [element("SoundName", [("id", k), ("name", v)], indent=2)
                                             for k, v in sorted(SOUND_NAMES.items())])
    weapon = element("WeaponRoot", None, [
        # 0: a blow without a weapon (and the hit of a damage message, which names no weapon).
        element("Weapon", [("WeaponTypeID", 0)], [element("Swing", [("SoundID", "2")], indent=3),
                                                  element("Hit", [("TypeID", 0), ("SoundID", "3")], indent=3),
                                                  element("Hit", [("TypeID", 1), ("SoundID", "4")], indent=3)],
                indent=2),
        element("Weapon", [("WeaponTypeID", 1), ("volume", "0.9")], [
            element("Swing", [("SoundID", "1,2")], indent=3),
            element("Hit", [("TypeID", 0), ("SoundID", "3")], indent=3),
            element("Hit", [("TypeID", 1), ("SoundID", "4"), ("volume", "0.8")], indent=3),
            element("Defense", [("TypeID", 0), ("SoundID", "5")], indent=3)], indent=2),
        element("Weapon", [("WeaponTypeID", 3)], [element("Swing", [("SoundID", "2")], indent=3),
                                                  element("Hit", [("TypeID", 0), ("SoundID", "3")], indent=3)],
                indent=2)])
    server = element("ServerCallRoot", None, [element("Call", [("IndexID", 1), ("OwnType", 1), ("SoundID", "20")],
                                                      indent=2)])
    effect = element("EffectRoot", None, [element("Effect", [("EffectID", 301), ("OwnType", 2), ("SoundID", "21"),
                                                             ("Category", 1), ("b3DSound", 1)], indent=2)])
    textkey = element("TextKeyRoot", None, [element("Key", [("KeyIndex", 1), ("SoundID", "22")], indent=2)])
    # Every character kind has a voice for each of the 4 combat voices and a sound for each of
    # the 10 actions the characters play (landing, actions, idle clips and the rest).
    pcs = []
    action_sounds = ("11", "22", "8", "9", "8", "9", "5", "6", "7", "3")
    # The three bodies of the sample: the Pam man, the human man (as the Pam man) and woman.
    for tg, attack in ((0, "12"), (2, "12"), (3, "10")):
        voices = (attack, attack, "11", "11")
        pcs.append(element("TribeGender", [("TribeGenderID", tg), ("RunType", 2), ("WalkType", 1)], [
            element("Combat", None, [element("Voice", [("VoiceTypeID", i), ("SoundID", v)], indent=4)
                                     for i, v in enumerate(voices)], indent=3),
            element("Action", None, [element("Action", [("ActionTypeID", i), ("SoundID", a)], indent=4)
                                     for i, a in enumerate(action_sounds)], indent=3),
            element("Message", None, [element("Msg", [("MessageTypeID", 3), ("SoundID", "11")], indent=4)],
                    indent=3),
            # A voice for each of the five states of a skill the character says (an empty one reports).
            element("SaySkill", [("SkillTypeID", 1001)], [element("Voice", [("VoiceTypeID", i), ("SoundID", attack)],
                                                                  indent=4) for i in range(5)], indent=3),
            element("Emoticon", None, [element("Emo", [("EmoticonTypeID", 1), ("SoundID", "11")], indent=4)],
                    indent=3)], indent=2))
    pc = element("PcRoot", None, pcs)
    moves = []
    for type_id in (1, 2):
        moves.append(element("MoveTypeSound", [("TypeID", type_id)], [
            element("Sounds", [("JumpWaterSoundID", "9"), ("JumpGroundSoundID", "8"), ("b3DSound", 1)],
                    [element("Move", [("TypeID", s), ("SoundID", "6,7")], indent=4) for s in range(3)], indent=3)],
            indent=2))
    moves.append(element("MoveTypeVehicleSound", [("TypeID", 1)], [
        element("Sounds", [("JumpWaterSoundID", "9"), ("JumpGroundSoundID", "8")],
                [element("Move", [("TypeID", 0), ("SoundID", "7")], indent=4)], indent=3)], indent=2))
    move = element("MoveTypeRoot", None, moves)
    # Every sample skill sounds as it is used: the blows the slash, the heal and the gatherings what
    # they touch (grass, metal, wood; the search a click; the makings metal and grass), in each of the five states a use plays
    # (an empty state reports); the looting (the action 200004) the coins it finds.
    skill_sounds = {1001: "19", 1002: "19", 2001: "21", 3001: "6", 200000: "4", 200001: "6", 200002: "1",
                    200003: "13", 200010: "4", 200011: "6", 200012: "4", LOOT_ACTION: "23"}
    skill = element("SkillRoot", None, [
        element("Skill", [("SkillTypeID", skill_id)],
                [element("SkillSound", [("typeID", state), ("SoundID", sound)], indent=3) for state in range(5)],
                indent=2)
        for skill_id, sound in skill_sounds.items()])
    # Every interface sound id the client plays (the bag's 47 and 48 and the whisper's 53 among
    # them) has its sound: the clicks at odd ids, the opening tone at even ones.
    ui = element("UIRoot", [("volume", "0.7")], [element("UI", [("UITypeID", i), ("SoundID", "13" if i % 2 else "14")],
                                                         indent=2) for i in range(59)])
    bgm = element("BGMRoot", [("bLoop", 1), ("bStream", 1)], [
        element("LocalBGM", [("BGMIndex", i), ("SoundName", "bgm_%02d.ogg" % i), ("fade", "2.0")], indent=2)
        for i in range(8)])
    # A monster's sounds are found by its model's sound id (ModelsInfo.xml); any model may walk as
    # a monster, and each plays its voices 0 to 3 (waiting, two idle clips, death).
    def monster_sounds(type_id, actions):
        return element("Monster", [("MonsterTypeID", type_id), ("RunType", 2), ("WalkType", 1), ("WeaponType", 3),
                                   ("ArmorMaterialType", 0)], [
            # Combat 3 to 5: the attack voice, the damage voice and the guard.
            element("Combat", None, [element("C", [("CombatTypeID", c), ("SoundID", v)], indent=4)
                                     for c, v in ((0, "15"), (3, "15"), (4, "16"), (5, "5"))], indent=3),
            element("Action", None, [element("A", [("ActionTypeID", a), ("SoundID", "16")], indent=4)
                                     for a in actions], indent=3),
            element("SaySkill", None, [element("Skill", [("SkillTypeID", 1001)], [
                element("S", [("TypeID", 0), ("SoundID", "15")], indent=5)], indent=4)], indent=3)], indent=2)

    # One sound record per sound id (the gathering place shares model 2's).
    sound_ids = sorted({sound_id for _, _, _, sound_id in MODELS})
    monsters = [monster_sounds(1, [1])] + [monster_sounds(sound_id, range(4)) for sound_id in sound_ids]
    npc = element("NpcRoot", None, monsters + [
        element("Villager", None, [element("Type", [("VillagerTypeID", 3)], [
            element("GreetingVoice", [("categoryIndex", 0), ("soundID", "17")], indent=4),
            element("Action", None, [element("A", [("ActionTypeID", 0), ("SoundID", "17")], indent=5)], indent=4)],
            indent=3)], indent=2),
        element("Merchant", None, [element("Type", [("MerchantTypeID", 4)], [
            element("GreetingVoice", [("GreetingTypeID", 0), ("SoundID", "18")], indent=4)], indent=3)], indent=2)])
    return document("SoundInfo", [names, weapon, server, effect, textkey, pc, move, skill, ui, bgm, npc])


def forbidden_words():
    slang = element("Slang", None, [
        element("Korea", [("PermitPre", "시,개"), ("Word", "바보"), ("PermitSuf", "상자"), ("Convert", "**")], indent=2),
        element("Korea", [("Word", "멍청이"), ("Convert", "")], indent=2),
        element("English", [("English", "BAD"), ("Convert", "***")], indent=2),
        element("English", [("English", "dumb"), ("Convert", "d***")], indent=2),
        element("Prefix", [("Korea", "왕"), ("Convert", "")], indent=2)])
    names = element("Name", None, [
        element("PublicName", [("Prohibit", "운영자"), ("Restrict", "GM")], indent=2),
        element("PublicName", [("Prohibit", "admin")], indent=2),
        element("NpcName", [("Restrict", "촌장")], indent=2)])
    return document("ForbiddenWord", [slang, names])


FILES = {
    "StringTable.xml": string_table,
    "systemText.xml": system_text,
    "TagTextInfo.xml": tag_text,
    "itemInfo.xml": item_info,
    "skillInfo.xml": skill_info,
    "pcShapeInfo.xml": pc_shape_info,
    "ModelsInfo.xml": models_info,
    "ModelsTypeInfo.xml": models_type_info,
    "NpcModelEffectInfo.xml": npc_model_effect_info,
    "SoundInfo.xml": sound_info,
    "forbiddenword.xml": forbidden_words,
}


def all_files():
    """The files of this module and of every module in samples/, each module a FILES map."""
    files = dict(FILES)
    here = os.path.dirname(os.path.abspath(__file__))
    for entry in sorted(os.listdir(os.path.join(here, "samples"))):
        if entry.endswith(".py") and not entry.startswith("_"):
            module = importlib.import_module("samples." + entry[:-3])
            for name in module.FILES:
                if name in files:
                    raise SystemExit("two generators write " + name)
            files.update(module.FILES)
    return files


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/xmls"
    os.makedirs(folder, exist_ok=True)
    for name, make in all_files().items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(make().replace("\n", "\r\n").encode("cp949"))


if __name__ == "__main__":
    main()
