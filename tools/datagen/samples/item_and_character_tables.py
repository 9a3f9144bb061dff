"""Item and character tables of the sample set: item options and series, the equip rules,
item making, character customisation, select slots, names, cameras, head rotation, job
classes and the experience per level.

Kept consistent with sample_xmls.py: the items carry the options 7 and 9, series 0, equip-job
type 0 and equip-race type 0; the making skill is the gathering skill 3001 and uses the iron
ore 902; the job classes name the skills 1001, 1002, 2001 and 3001; group texts are the
string ids 5001 and 5002.
"""
import math

from xmlgen import element, document

TRIBES = ("Pam", "Human", "Turga")
GENDERS = ("Male", "Female")


def tribe_gender_sections(make, indent=1):
    """Elements "Pam", "Human", "Turga" with "Male" and "Female"; make(tg) -> (attrs, children)."""
    sections = []
    for t, tribe in enumerate(TRIBES):
        genders = []
        for g, gender in enumerate(GENDERS):
            attrs, children = make(t * 2 + g)
            genders.append(element(gender, attrs, children, indent=indent + 1))
        sections.append(element(tribe, None, genders, indent=indent))
    return sections


# ---- item options ("Inherit" ids of the items) and series
def inherit():
    return document("Inherit", [
        element("Inherit", [("typeID", 7), ("typeName", "STR"), ("desc", "힘")], [
            element("soketItemTypeID", [("value", 25), ("itemTypeID", 902)], indent=2)]),
        element("Inherit", [("typeID", 9), ("typeName", "DEX"), ("desc", "Dexterity")], [
            element("soketItemTypeID", [("value", 3), ("itemTypeID", 902)], indent=2),
            element("soketItemTypeID", [("value", 5), ("itemTypeID", 901)], indent=2)]),
        element("Inherit", [("typeID", 12), ("typeName", "HP"), ("desc", "생명력")]),
    ])


ITEM_TYPES = [(1, "한손검"), (2, "방패"), (5, "Helmet"), (9, "상의"), (10, "하의"), (11, "Shoes"), (12, "Gloves"),
              (97, "물약"), (98, "Stuff")]


def item_subject_info():
    series = [element("series", [("typeID", 0), ("typeName", "일반")]),
              element("series", [("typeID", 1), ("typeName", "Forest series")])]
    types = [element("ItemType", [("typeID", t), ("typeName", n)]) for t, n in ITEM_TYPES]
    return document("ItemSubjectInfo", series + types)


# ---- equip rules: type 0 admits everyone; the items use it
COMBAT_JOBS = [(1, "전사", 1001, 1002), (2, "도적", 1001, -1), (3, "마술사", 2001, -1), (4, "치유사", 2001, -1),
               (5, "조련사", 1001, -1), (6, "인형술사", 1001, -1), (7, "악사", 2001, -1)]
LIFE_JOBS = [(1, "채집가", 3001), (2, "Smith", 3001)]
TRIBE_CLASSES = [(0, "팜"), (1, "Human"), (2, "투르가")]


def equipable_job():
    every = [element("Job", [("typeID", j)], indent=2) for j in range(0, 8)]
    return document("EquipableJob", [
        element("Type", [("typeID", 0), ("typeName", "모든 직업")], every),
        element("Type", [("typeID", 1), ("typeName", "전사")], [element("Job", [("typeID", 1)], indent=2)]),
        element("Type", [("typeID", 2), ("typeName", "Healers")], [element("Job", [("typeID", 4)], indent=2)]),
    ])


def equipable_race():
    return document("EquipableRace", [
        element("Type", [("typeID", 0), ("typeName", "모든 종족")],
                [element("Race", [("typeID", r)], indent=2) for r in range(3)]),
        element("Type", [("typeID", 1), ("typeName", "Human")], [element("Race", [("typeID", 1)], indent=2)]),
    ])


# ---- item making: gathering makes stuff of type 3 (the iron ore's) and works the ore; the life
# job's smithing forges the old sword (111) of two pieces of iron ore (902) and a wood (904), its
# brewing a potion (901) of a herb (903), and its ore working processes the stuff of type 3 (the
# test server's world makes the same, and works two pieces of ore into an iron ingot, 906).
def making_materials(materials):
    slots = list(materials) + [(-1, 0)] * (5 - len(materials))
    attrs = []
    for n, (item_id, count) in enumerate(slots, 1):
        attrs += [("itemID%d" % n, item_id), ("count%d" % n, count)]
    return attrs


def item_make_info():
    return document("ItemMakeInfo", [
        element("MakeItemSkill", [("skillID", 3001), ("motionID", 610), ("groupId", 1)] + making_materials([(902, 3)])),
        element("MakeItemSkill", [("skillID", 200010), ("motionID", 610), ("groupId", 3)]
                + making_materials([(902, 2), (904, 1)])),
        element("MakeItemSkill", [("skillID", 200011), ("motionID", 610), ("groupId", 4)]
                + making_materials([(903, 1)])),
        element("MakeStuffSkill", [("skillID", 3001), ("motionID", 620), ("groupId", 2), ("stuffType", 3)]),
        element("MakeStuffSkill", [("skillID", 200012), ("motionID", 620), ("groupId", 3), ("stuffType", 3)]),
        element("Group", [("groupId", 1), ("stringId", 5001)]),
        element("Group", [("groupId", 2), ("stringId", 5002)]),
        element("Group", [("groupId", 3), ("stringId", 5003)]),
        element("Group", [("groupId", 4), ("stringId", 5004)]),
    ])


# ---- character creation: slots 0 to 6, two choices per tribe-gender. A choice is a byte of the
# creation request: the first underwear is the underwear item 250 (worn on the four body parts).
SLOTS = [(0, "HairStyle"), (1, "UnderWear"), (2, "HairColor"), (3, "Point"), (4, "FaceColor"), (5, "EyeStyle"),
         (6, "EyeBrowStyle")]


def pc_customizing_info():
    parts = []
    for slot_id, slot_name in SLOTS:
        selects = []
        for tg in range(6):
            customs = []
            for n in range(2):
                type_id = 250 if slot_id == 1 and n == 0 else n
                label = ("기본 %d" % (n + 1)) if n == 0 else ("Style %d" % (n + 1))
                customs.append(element("custom", [("typeId", type_id), ("name", label),
                                                  ("imageName", "custom_%d_%d_%d.dds" % (slot_id, tg, n))], indent=4))
            selects.append(element("Select", [("race", tg)], customs, indent=3))
        parts.append(element("Part", [("slotId", slot_id), ("slotName", slot_name)], selects, indent=2))
    race = element("Race", None, [element("Part", [("slotId", 0)], [
        element("Select", [("typeId", t), ("name", n), ("imageName", "tribe_%d.dds" % t)], indent=3)
        for t, n in TRIBE_CLASSES], indent=2)])
    life = element("LifeJob", None, [element("Part", [("slotId", 0)], [
        element("Select", [("typeId", t), ("name", n), ("imageName", "lifejob_%d.dds" % t)], indent=3)
        for t, n, _ in LIFE_JOBS], indent=2)])
    return document("PcCustomizingInfo", [race, life, element("CustomizingPart", None, parts)])


# ---- character selection: one slot per tribe-gender; "rot" is the direction the character
# faces, a horizontal unit vector (heading 0)
def pc_select_slot_info():
    slots = []
    for tg in range(6):
        slots.append(element("PcSlot", [("tribeGender", "%s%s" % (TRIBES[tg // 2], GENDERS[tg % 2])),
                                        ("pos", "0.0 0.0 0.0"), ("rot", "0.0 -1.0 0.0"),
                                        ("mapName", "login_select.xml"), ("orthogonal", 0), ("lightType", 1),
                                        ("cameraLookAt", "0.0 0.0 %.1f" % (10.0 + tg)), ("radius", "60.0"),
                                        ("longitude", radians(90.0)), ("latitude", radians(10.0)),
                                        ("fov", radians(45.0))]))
    return document("PcSelectSlotInfo", slots)


# ---- floating names
def name_style(tag, color, size):
    return element(tag, [("textColor", "%d %d %d" % color), ("fontname", "굴림"), ("fontHeight", 12),
                         ("fontWeight", 400), ("nameSize", size)], indent=3)


RELATIONS = [(255, 64, 64), (255, 160, 0), (255, 255, 255), (128, 255, 128), (64, 160, 255)]
# Non-player styles have one more relation state, 3: the notices over the local player (level up).
NPC_RELATIONS = RELATIONS + [(255, 230, 90)]
# Player styles too: state 3 is the local player's own plate.
PC_RELATIONS = RELATIONS + [(255, 255, 160)]


# A player's name stands over its head: its height above the feet is the bodies' height at world
# size (1.8 times the actor scale 7.5 of sample_xmls.py, as the villagers' model height), a little
# more for each later shape.
PC_NAME_HEIGHT = 1.8 * 7.5


def name_info():
    pcs = [element("Name", [("type", "tg%d" % tg), ("height", "%.1f" % (PC_NAME_HEIGHT + 0.1 * tg)), ("scale", "1.0")],
                   [name_style("PcName", c, "1.0") for c in PC_RELATIONS], indent=2) for tg in range(6)]
    npcs = [element("Name", [("type", "kind%d" % k)], [name_style("NpcName", c, "0.9") for c in NPC_RELATIONS], indent=2)
            for k in range(7)]

    def family(tg):
        return None, [element("Name", [("type", n), ("familyName", name)], indent=4)
                      for n, name in enumerate(("김", "Ash", "박"))]

    return document("NameInfo", [element("Pc", None, pcs), element("Npc", None, npcs),
                                 element("FamilyName", None, tribe_gender_sections(family, 2))])


# ---- cameras
def pc_camera_tall():
    def tall(tg):
        rides = [element("RideTall", [("tall", "%.1f" % (20.0 + k + tg))], indent=3) for k in range(4)]
        return [("default", "%.1f" % (12.0 + tg)), ("sitDec", "-8.0"), ("eyeAdd", "2.4")], rides

    return document("pcCameraTall", tribe_gender_sections(tall))


# The cameras of the views that show a character: its angles in radians, as the camera takes them
# (in front of a character that faces -y, a little above it, a field of view of 30 degrees).
def render_target_camer_info():
    def cameras(tg):
        return None, [element("Camera", [("uiType", name), ("orthogonal", 0), ("cameraLookAt", "0.0 0.0 %.1f" % z),
                                         ("radius", "%.1f" % r), ("longitude", "1.5708"), ("latitude", "0.0873"),
                                         ("resolution", "256.0 512.0"), ("fov", "0.5236")], indent=3)
                      for name, z, r in (("status", 10.0 + tg, 50.0), ("equip", 10.0 + tg, 45.0),
                                         ("customize", 15.0, 25.0))]

    npc = element("Npc", None, [element("Model", [("typeId", 3)], [
        element("Camera", [("uiType", "talk"), ("orthogonal", 0), ("cameraLookAt", "0.0 0.0 15.0"), ("radius", "30.0"),
                           ("longitude", "1.5708"), ("latitude", "0.0"), ("resolution", "128.0 128.0"),
                           ("fov", "0.5236")], indent=3)], indent=2)])
    return document("RenderTargetCamerInfo", tribe_gender_sections(cameras) + [npc])


# The scenes' maps: descriptions datagen writes from data/maps/login_scene.xml.
LOGIN_SCENES = [("login_main.xml", 0), ("login_lobby.xml", 1), ("login_select.xml", 1), ("login_create.xml", 2)]


def radians(degrees):
    """The scene cameras' angles are radians, written with four decimals."""
    return "%.4f" % math.radians(degrees)


def login_mode_camer_info():
    return document("LoginModeCamerInfo", [
        element("Camera", [("mapName", name), ("orthogonal", 0), ("lightType", light),
                           ("cameraLookAt", "0.0 0.0 %.1f" % (10.0 + n)), ("radius", "80.0"),
                           ("longitude", radians(90.0)), ("latitude", radians(15.0)), ("fov", radians(45.0))])
        for n, (name, light) in enumerate(LOGIN_SCENES)])


def mecro_camera_info():
    return document("MecroCameraInfo", [
        element("CameraInfo", [("index", 0), ("fileName", "macro_intro.cam"), ("loop", 0)]),
        element("CameraInfo", [("index", 1), ("fileName", "macro_village.cam"), ("loop", 1)]),
    ])


# ---- head rotation, job classes, experience
def pc_head_rot_adjust():
    return document("pcHeadRotAdjust", tribe_gender_sections(lambda tg: ([("runForward", "%.1f" % (8.0 + tg))], None)))


def pc_job_class_info():
    def job(tag, type_id, name, skill1, skill2, gage):
        return element(tag, [("typeId", type_id), ("typeName", name), ("exp", name + " - sample"),
                             ("pcInfoImageName", "job_%s_%d.dds" % (tag.lower(), type_id)),
                             ("statusImageName", "status_%s_%d.dds" % (tag.lower(), type_id)), ("gageType", gage),
                             ("jobCoolTime", 1000), ("baseSkill1", skill1), ("baseSkill2", skill2)])

    children = [job("LifeJob", t, n, s, -1, 0) for t, n, s in LIFE_JOBS]
    children += [job("ComBatJob", t, n, s1, s2, t % 3) for t, n, s1, s2 in COMBAT_JOBS]
    children += [job("TribeClass", t, n, -1, -1, 0) for t, n in TRIBE_CLASSES]
    return document("PcJobClassInfo", children)


def pc_status():
    return document("PcStatus", [
        element("Exp", [("level", lv), ("exp", 100 * lv * lv), ("lifeExp", 80 * lv * lv), ("combatExp", 120 * lv * lv)])
        for lv in range(1, 99)])


FILES = {
    "inherit.xml": inherit,
    "ItemSubjectInfo.xml": item_subject_info,
    "equipableJob.xml": equipable_job,
    "equipableRace.xml": equipable_race,
    "ItemMakeInfo.xml": item_make_info,
    "PcCustomizingInfo.xml": pc_customizing_info,
    "PcSelectSlotInfo.xml": pc_select_slot_info,
    "NameInfo.xml": name_info,
    "pcCameraTall.xml": pc_camera_tall,
    "RenderTargetCamerInfo.xml": render_target_camer_info,
    "loginModeCamerInfo.xml": login_mode_camer_info,
    "MecrocameraInfo.xml": mecro_camera_info,
    "pcHeadRotAdjust.xml": pc_head_rot_adjust,
    "PcJobClassInfo.xml": pc_job_class_info,
    "PcStatus.xml": pc_status,
}
