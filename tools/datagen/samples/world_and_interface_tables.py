"""World and interface tables: props, faces, wave motions, vehicles, maps and world places,
loading screens, quests, interface tables, server tables, active props and decals."""
from xmlgen import element, document

# Gathering props: type id -> name; the prop animations and the active props share them. A prop
# is drawn in the model of its type's id (the world finds its prop animations by the model).
PROPS = [(1001, "약초"), (1002, "Iron vein"), (1003, "고목"), (1004, "Old chest")]
# The player's animation and effect for each way of looting a prop (dig, gather, cut, search):
# sequences of both player bodies, effects of the effect table.
PROP_LOOT_ANIMATIONS = (7001, 7002, 7003, 7004)
PROP_LOOT_EFFECTS = (831, 832, 833, 834)


def prop_ani_info():
    children = []
    ways = ("dig", "gather", "cut", "search")
    looting = ([(way + "Ani", ani) for way, ani in zip(ways, PROP_LOOT_ANIMATIONS)]
               + [(way + "EffectId", effect) for way, effect in zip(ways, PROP_LOOT_EFFECTS)])
    for type_id, _ in PROPS:
        children.append(element("Prop", [("typeId", type_id)] + looting))
    return document("PropAniInfo", children)


def active_prop_info():
    children = []
    for n, (type_id, name) in enumerate(PROPS):
        children.append(element("Prop", [("typeID", type_id), ("propName", name), ("effectID", 811 + n),
                                         ("questEffectID", 821), ("gather", int(n in (0, 3))),
                                         ("cut", int(n == 2)), ("dig", int(n == 1)), ("search", int(n == 3))]))
    return document("ActivePropInfo", children)


def facial_expression():
    groups = {1: [101, 102], 3: [103], 7: [104, 105]}
    return document("FacialExpression", [
        element("FacialType", [("id", facial)], [element("AniId", [("id", ani)], indent=2) for ani in anis])
        for facial, anis in groups.items()])


def wave_controller_info():
    motions = [("camera", "ROT", "LEFT", 3, "0.5", "0.2", "0.0", 1, 0),
               ("camera", "MOVE", "UP", 2, "1.0", "0.3", "0.1", 1, 1),
               ("camera", "MOVE", "FRONT", 1, "2.0", "0.5", "0.0", 0, 0)]
    children = [element("MotionData", [("bind", bind), ("type", kind), ("dir", direction), ("iCount", count),
                                       ("fRange", rng), ("fLength", length), ("fDelay", delay),
                                       ("bRestore", restore), ("bChangeDir", change)])
                for bind, kind, direction, count, rng, length, delay, restore, change in motions]
    return document("WaveControllerInfo", children, [("active", 1)])


def vehicle_info():
    return document("VehicleInfo", [element("Vehicle", [("kfm", "mov_batoo01.kfm")]),
                                    element("Vehicle", [("kfm", "mov_batoo02.kfm")])])


# ---- maps: two mini-map areas of the sample world; their maps' world-map type ids key the
# loading screens, and the world-map areas name the world areas by index.
MAP_TARGETS = [
    # type id, explanation, area index, world-map type id, position
    (1, "마을 광장", 0, 0, (120.0, 80.0, 0.0)),
    (2, "Smithy", 0, 0, (140.0, 60.0, 0.0)),
    (3, "게시판", 0, 0, (100.0, 100.0, 0.0)),
    (4, "Herb field", 1, 1, (-300.0, 450.0, 12.0)),
    (5, "상인 아란", 1, 1, (-280.0, 420.0, 10.0)),
]


def map_target_info():
    children = []
    for type_id, exp, world_index, world_map, (x, y, z) in MAP_TARGETS:
        children.append(element("MapTarget", [("typeId", type_id), ("exp", exp), ("worldIndex", world_index),
                                              ("worldMapTypeId", world_map), ("posX", x), ("posY", y), ("posZ", z),
                                              ("imageName", "icon_target%d.dds" % type_id),
                                              ("worldImageName", "wicon_target%d.dds" % type_id),
                                              ("worldImageX", 16), ("worldImageY", 16)]))
    return document("MapTargetInfo", children)


def minimap_info():
    # A map's worldMapTypeId is the world area it lies in: the index of its WorldAreaMap record
    # (the world map shows that record's picture and places the player on it). Each of the nine
    # maps of the sample world's 3 x 3 area (data/maps/world.area) has its map, by map index.
    area0 = element("Area", [("name", "Sample village"), ("width", 3), ("height", 3)], [
        element("Map", [("name", "village_%02d" % block), ("imageName", "minimap_village_%02d.dds" % (block % 2)),
                        ("worldMapTypeId", 0)], indent=2) for block in range(9)])
    area1 = element("Area", [("name", "평원"), ("width", 1), ("height", 1)], [
        element("Map", [("name", "field_00"), ("imageName", "minimap_field_00.dds"), ("worldMapTypeId", 1)],
                indent=2)])
    worlds = element("WorldAreaMap", None, [
        element("Map", [("typeId", 0), ("name", "Sample village"), ("imageName", "world_village.dds"),
                        ("frameimageName", "world_village_frame.dds"), ("width", 3), ("height", 3),
                        ("offSetX", 0), ("offSetY", 0)], indent=2),
        element("Map", [("typeId", 1), ("name", "평원"), ("imageName", "world_field.dds"),
                        ("frameimageName", "world_field_frame.dds"), ("width", 1), ("height", 1),
                        ("offSetX", -1), ("offSetY", 1)], indent=2)])
    return document("MinimapInfo", [area0, area1, worlds])


def worldmap_target_info():
    def naming(naming_id, target, places):
        return element("Naming", [("namingID", naming_id), ("mapTargetID", target)], [
            element("Place", [("placeType", kind)],
                    [element("PlaceList", [("placeID", n), ("mapTargetID", t)], indent=5) for n, t in enumerate(ids)],
                    indent=4) for kind, ids in enumerate(places)], indent=3)

    areas = [element("Area", [("continentID", 1), ("mapTypeID", 0)],
                     [naming(1, 1, [[2], [3], [1]])], indent=2),
             element("Area", [("continentID", 1), ("mapTypeID", 1)],
                     [naming(2, 4, [[4], [], [5]])], indent=2)]
    return document("WorldmapTargetInfo", [
        # The continent of the sample zone's area (0, the area the player enters): the world map
        # opens on it, with the player's area chosen.
        element("Worldmap", [("continentID", 1), ("areaTypeID", 0), ("continentName", "케스트라 대륙"),
                             ("imageName", "worldmap_continent.dds"), ("frameimageName", "worldmap_frame.dds")],
                areas)])


def local_area_info():
    return document("LocalAreaInfo", [
        element("AreaInfoPos", [("posX", "512.0"), ("posY", "96.0")]),
        element("AreaInfo", [("name", "마을 광장"), ("nameID", 1), ("wallpapername", "area_square.dds"),
                             ("showtime", 3000), ("width", 256), ("height", 64)]),
        element("AreaInfo", [("name", "Smithy"), ("nameID", 2), ("wallpapername", "area_smithy.dds"),
                             ("showtime", 2000), ("width", 256), ("height", 64)]),
        element("AreaInfo", [("name", "평원"), ("nameID", 3), ("wallpapername", "area_field.dds"),
                             ("showtime", 3000), ("width", 256), ("height", 64)]),
    ])


def loading_screen_info():
    return document("LoadingScreenInfo", [
        element("Screen", [("areaIndex", 0), ("screenFilename", "loading_village.dds")]),
        element("Screen", [("areaIndex", 1), ("screenFilename", "loading_field.dds")]),
        element("LoadingHelp", [("helpDetail", "퀘스트 창은 Q 키로 엽니다.")]),
        element("LoadingHelp", [("helpDetail", "Press M to open the world map.")]),
        element("LoadingHelp", [("helpDetail", "약초는 채집 도구로 캘 수 있습니다.")]),
    ])


# ---- quests: the list names two quest files below xmls\quest\; rewards are sample items after
# the money (type id 2100000000), which is always a quest's first basic reward.
def quest(type_id, name, group, lv, job, subjects, basic, choice=None, limit=1):
    children = [element("BasicReward", [("typeID", t), ("count", c)], indent=2) for t, c in basic]
    children += [element("ChoiceReward", [("typeID", t), ("count", c)], indent=2) for t, c in (choice or [])]
    for subject_name, desc, npc, targets in subjects:
        pos = [element("subjectPos", [("subjectStr", s), ("mapTargetId", m)], indent=3) for s, m in targets]
        children.append(element("Subject", [("typeName", subject_name), ("func", "talk"), ("desc", desc),
                                            ("draft", subject_name), ("npc", npc)], pos, indent=2))
    attrs = [("typeID", type_id), ("typeName", name), ("group", group), ("NPC", "촌장"), ("reportTo", "촌장"),
             ("cancelable", 1), ("repeatable", 0), ("lv", lv), ("desc", name + " - sample quest"),
             ("difficulty", "normal"), ("ChoiceRewardLimit", limit), ("rewardEXP", 100 * lv),
             ("rewardLifeJobEXP", 10 * lv), ("rewardCombatJobEXP", 20 * lv)]
    if job:
        attrs.append(("relativeJob", job))
    return element("Quest", attrs, children)


def quest_main():
    return document("QuestFile", [
        # The elder's quest holds the one subject the test server's world plays: the talk with the
        # smith, who stands at the smithy (map target 2), the target its progress texts name.
        quest(1001, "마을의 부탁", 1, 1, "COMBAT",
              [("Talk to the smith", "대장장이와 이야기하십시오.", "Smith", [("Talk to the smith", 2)])],
              [(2100000000, 1500), (111, 1)], [(201, 1), (301, 1)]),
        quest(1002, "First hunt", 1, 3, "COMBAT",
              [("Hunt wolves", "늑대 다섯 마리를 잡으십시오.", "", [("Wolf", 4)])],
              [(2100000000, 3000), (901, 5)]),
    ])


def quest_life():
    return document("QuestFile", [
        quest(2001, "약초 캐기", 2, 2, "LIFE",
              [("Gather herbs", "약초 세 개를 캐십시오.", "상인 아란", [("Herb", 4), ("Aran", 5)])],
              [(2100000000, 800), (902, 3)]),
    ])


def quest_list():
    return document("QuestList", [element("quest", [("fileName", "quest_main.xml")]),
                                  element("quest", [("fileName", "quest_life.xml")])])


def quest_icon_info():
    groups = [element("Group", [("typeId", g), ("imageName", "quest_group%d.dds" % g)], indent=2) for g in (1, 2)]
    levels = [element("Level", [("typeId", k), ("imageName", "quest_level%d.dds" % k)], indent=2) for k in (0, 1, 2)]
    return document("QuestInfo", [element("QuestIcon", None, groups), element("LevelList", None, levels)])


# ---- interface tables
def command_menu_info():
    # The tips say what each command does: 0 runs, 1 sits, 3 the quests, 4 the map, 12 and 13 the
    # item and the material making.
    commands = [(0, "달리기"), (1, "Sit"), (3, "퀘스트"), (4, "Map"), (12, "아이템 제작"), (13, "Material making")]
    return document("CommandMenuInfo", [
        element("Menu", [("typeID", t), ("toolTip", tip)] +
                [("imagename%d" % n, "cmd_%d_%d.dds" % (t, n)) for n in range(1, 6)]) for t, tip in commands])


def menu_info():
    items = [(0, "귓속말", "0"), (1, "Party invite", "0"), (2, "거래", "5.0"), (3, "Follow", "10.0")]
    entries = [element("menuiteminfo", [("index", i), ("text", text), ("distance", dist)] +
                       [("image%d" % n, "menu_%d_%d.dds" % (i, n)) for n in range(1, 6)]) for i, text, dist in items]
    sets = element("menusetinfo", [("maxdistance", "10.0")], [
        element("menuset", [("setindex", 0)], [element("item", [("itemindex", i)], indent=3) for i in (0, 1, 2, 3)],
                indent=2),
        element("menuset", [("setindex", 1)], [element("item", [("itemindex", i)], indent=3) for i in (0, 1)],
                indent=2)])
    return document("MenuInfo", entries + [sets])


COLORS = [(255, 255, 255), (255, 0, 0), (0, 255, 0), (80, 160, 255), (255, 210, 0), (160, 160, 160)]


def color_table_info():
    types = [element("ColorTable", [("TypeID", t), ("ColorIndex", t % len(COLORS))]) for t in range(12)]
    colors = [element("ColorIndex", [("Index", i), ("Red", r), ("Green", g), ("Blue", b)])
              for i, (r, g, b) in enumerate(COLORS)]
    return document("ColorTableInfo", types + colors)


def ani_image_info():
    # 0 "focus": the blinking frame around the bag's slot an item is being used on, and around the
    # job the combat job choice points at. Their pictures are made by the interface generator.
    return document("AniImageInfo", [
        element("AniImage", [("typeID", 0), ("name", "focus"), ("imagefilename", "ani_focus.dds"),
                             ("loof", 1), ("width", 34), ("height", 34)],
                [element("frameinfo", [("offsetX", 0), ("offsetY", 0), ("totalframe", 2), ("interval", "0.3")],
                         indent=2)]),
        element("AniImage", [("typeID", 1), ("name", "loading_spin"), ("imagefilename", "ani_loading.dds"),
                             ("loof", 1), ("width", 32), ("height", 32)],
                [element("frameinfo", [("offsetX", 0), ("offsetY", 0), ("totalframe", 8), ("interval", "0.1")],
                         indent=2)]),
        element("AniImage", [("typeID", 2), ("name", "quest_mark"), ("imagefilename", "ani_quest.dds"),
                             ("loof", 1), ("width", 16), ("height", 24)],
                [element("frame", [("interval", "0.2"), ("movex", 0), ("movey", -2), ("index", 0)], indent=2),
                 element("frame", [("interval", "0.2"), ("movex", 0), ("movey", 2), ("index", 1)], indent=2)]),
    ])


def emoticon_info():
    # The names are the chat commands without their slash: "/smile" plays emoticon 2; the motions
    # are sequences of both player bodies.
    faces = [(1, "인사", 901, 301), (2, "smile", 902, 302), (3, "춤", 903, 303), (4, "sit", -1, 304)]
    return document("EmoticonInfo", [
        element("Emoticon", [("id", i), ("name", name), ("effectId", effect), ("motionID", motion)])
        for i, name, effect, motion in faces])


# ---- server tables
def server_error_info():
    errors = [(1, "서버 점검 중입니다.", 1), (2, "The character name is already used.", 0),
              (3, "인벤토리가 가득 찼습니다.", 0), (4, "You cannot do that now.", 0)]
    return document("ServerErrorInfo", [element("Message", [("id", i), ("text", text), ("type", kind)])
                                        for i, text, kind in errors])


def server_image_info():
    return document("ServerImageInfo", [element("Image", [("id", 1), ("image", "event_banner.dds"), ("uiType", 0)]),
                                        element("Image", [("id", 2), ("image", "event_full.dds"), ("uiType", 1)])])


def decal():
    colors = ["255 255 255", "255 64 64", "64 255 64", "255 255 0", "64 160 255"]
    return document("Decal", [element("decal", [("color", c)]) for c in colors],
                    [("shadowTextureName", "shadow.dds"), ("selectionTextureName", "select.dds"),
                     ("groundSelectionTextureName", "ground_select.dds"),
                     ("mouseClickMoveDestTextureName", "move_dest.dds"), ("shadowDimmer", "0.7"),
                     ("selectionHighlight", "0.55 0.3 0.77")])


FILES = {
    "PropAniInfo.xml": prop_ani_info,
    "ActivePropInfo.xml": active_prop_info,
    "FacialExpression.xml": facial_expression,
    "WaveControllerInfo.xml": wave_controller_info,
    "vehicleInfo.xml": vehicle_info,
    "MapTargetInfo.xml": map_target_info,
    "MinimapInfo.xml": minimap_info,
    "WorldmapTargetInfo.xml": worldmap_target_info,
    "LocalAreaInfo.xml": local_area_info,
    "LoadingScreenInfo.xml": loading_screen_info,
    "questList.xml": quest_list,
    "quest/quest_main.xml": quest_main,
    "quest/quest_life.xml": quest_life,
    "QuestInfo.xml": quest_icon_info,
    "CommandMenuInfo.xml": command_menu_info,
    "Menuinfo.xml": menu_info,
    "ColorTableInfo.xml": color_table_info,
    "AniImageInfo.xml": ani_image_info,
    "EmoticonInfo.xml": emoticon_info,
    "ServerErrorInfo.xml": server_error_info,
    "ServerImageInfo.xml": server_image_info,
    "decal.xml": decal,
}
