/*
 * Runs the character creation pages. One creation record, held by the game info, is the shared
 * state: each choice on a page writes a byte of it, and the model in the view, the part lists and
 * the texts are worked out again from those bytes. CharCustomInit sets the start values when the
 * choosing begins, and PageMake steps through the pages. CharCustomMake checks the name and sends
 * the record to the server. Tribe and gender come first, because the parts, cameras and
 * descriptions are looked up by the number made of both.
 */
#include "client/script/LuaGlueCharCustom.h"

#include "client/app/GameApp.h"
#include "client/game/CharacterInfo.h"
#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/SelectPc.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/PcShape.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/LoginWorld.h"

#include <string>

namespace
{
// PageMake closes and reopens the parts window for its successive pages, then goes on to the last
// page window, where the name is confirmed or the creation cancelled.
constexpr int32_t kCharCustomPartsWindow = 49;
constexpr int32_t kCharCustomLastPageWindow = 50;
constexpr int32_t kCharCustomCreatePacket = 56;
// The creation request's name field: 25 bytes and its zero.
constexpr size_t kCharCustomNameBytes = 25;
// Counted in bytes, not letters: four single-byte letters or two double-byte ones are enough.
constexpr int kCharCustomMinimumFirstName = 4;

// Bytes of the creation record.
enum
{
    // The values are indexes into the record's choices. CharCustomResetParts runs over 3 to 6 and
    // from CHAR_CUSTOM_MAKE_FLAG to CHAR_CUSTOM_EYE as ranges, so renumbering one changes what a
    // reset clears.
    CHAR_CUSTOM_TRIBE = 0,
    CHAR_CUSTOM_GENDER = 1,
    // 255 stands for no life job chosen yet; CharCustomMake refuses values from 128 on.
    CHAR_CUSTOM_LIFE_JOB = 2,
    CHAR_CUSTOM_PART_A = 3,
    CHAR_CUSTOM_HAIR_STYLE = 4,
    CHAR_CUSTOM_PART_B = 5,
    CHAR_CUSTOM_POINT = 6,
    CHAR_CUSTOM_UNDERWEAR = 7,
    CHAR_CUSTOM_MAKE_FLAG = 8,
    CHAR_CUSTOM_FACE_COLOR = 9,
    CHAR_CUSTOM_HAIR_COLOR = 10,
    CHAR_CUSTOM_EYEBROW = 11,
    CHAR_CUSTOM_EYE = 12,
};

// Ties a part's combo box to the byte its choice is stored in. A row's position is the part kind
// that is also passed to the game info's customizing part calls, so rows cannot be reordered on
// their own.
struct SCharCustomPart
{
    const char* combo;
    int recordByte;
};
// By part kind 0 to 6.
const SCharCustomPart kCharCustomParts[7] = {
    {"HairStyleComboBox", CHAR_CUSTOM_HAIR_STYLE}, {"UnderWearStyleComboBox", CHAR_CUSTOM_UNDERWEAR},
    {"HairColorComboBox", CHAR_CUSTOM_HAIR_COLOR}, {"PointComboBox", CHAR_CUSTOM_POINT},
    {"FaceColorComboBox", CHAR_CUSTOM_FACE_COLOR}, {"EyeStyleComboBox", CHAR_CUSTOM_EYE},
    {"EyeBrowStyleComboBox", CHAR_CUSTOM_EYEBROW},
};

int CharCustomTribeGender(const SCreateCharacter& record)
{
    // Each tribe takes two consecutive numbers, the even one for gender 0: tribe 1 gives 2 and 3,
    // tribe 2 gives 4 and 5.
    return record.choices[CHAR_CUSTOM_GENDER] + record.choices[CHAR_CUSTOM_TRIBE] * 2;
}

// For texts put together by the caller; CharCustomSystemBox takes the id of a stored message
// instead.
void CharCustomBox(const std::string& text)
{
    if (UIManager::IsCreated())
        UIManager::Get()->ShowMessageBox(-1, -1, text.c_str(), 0);
}

void CharCustomSystemBox(int32_t messageId)
{
    if (UIManager::IsCreated())
        UIManager::Get()->ShowMessageBoxById(-1, -1, messageId, 0);
}

// The view's camera of the creation model.
constexpr int32_t kCharCustomViewCamera = 2;
// Where the creation model stands and where it looks.
const NiPoint3 kCharCustomModelAt(0.0f, 0.0f, 0.0f);
const NiPoint3 kCharCustomModelFacing(0.0f, -0.1f, 0.0f);

UIRenderedTexturesView* CharCustomPlayerView(UIWindow* window)
{
    // The view is optional: a page without it only skips the model.
    return window ? LuaGlueFindControl<UIRenderedTexturesView>(window, "UIRenderedTexturesView", "playerView")
                  : nullptr;
}

// The look of the creation model: the tribe and gender, the head part bytes, the underwear
// style on the four body parts and the four colours and styles of the face; nothing worn.
SPcShape CharCustomAppearance(const SCreateCharacter& record)
{
    const auto c = [&record](int index) { return static_cast<int32_t>(record.choices[index]); };
    // One chosen style dresses four body parts. The start value 255 is passed on as 255, not
    // turned into the shape's empty item.
    const int32_t under = c(CHAR_CUSTOM_UNDERWEAR);
    const int32_t none = SPcShape::EMPTY_ITEM;
    // The arguments count by position: after the six leading values come five empty items, four
    // times the underwear and four more empty items.
    SPcShape shape(c(CHAR_CUSTOM_TRIBE), c(CHAR_CUSTOM_GENDER), c(CHAR_CUSTOM_PART_A), c(CHAR_CUSTOM_HAIR_STYLE),
                   c(CHAR_CUSTOM_PART_B), c(CHAR_CUSTOM_POINT), none, none, none, none, none, under, under, under,
                   under, none, none, none, none);
    shape.skinColorType = c(CHAR_CUSTOM_FACE_COLOR);
    shape.hairColorType = c(CHAR_CUSTOM_HAIR_COLOR);
    shape.eyeBrowColorType = c(CHAR_CUSTOM_EYEBROW);
    shape.eyeColorType = c(CHAR_CUSTOM_EYE);
    return shape;
}

// The view's render-target camera of the tribe and gender.
void CharCustomSetViewCamera(UIRenderedTexturesView* view, int tribeGender)
{
    CGameInfo* info = LuaGlueGameInfo();
    // The tribe is a whole byte of the record, so the number can lie beyond the camera tables and
    // is checked before it is used as an index.
    if (!info || tribeGender < 0 || tribeGender >= SPcShape::TGT_SIZE)
        return;
    // A camera table without the creation camera leaves the view's camera as it was.
    if (info->GetRenderTargetCameraCount(tribeGender) <= static_cast<size_t>(kCharCustomViewCamera))
    {
        DebugTrace("CharCustom: no render-target camera %d for tribe-gender %d", kCharCustomViewCamera, tribeGender);
        return;
    }
    if (const SRenderTargetCamera* camera = info->GetRenderTargetCamera(tribeGender, kCharCustomViewCamera))
        view->SetCamera(NiPoint3(camera->lookAt[0], camera->lookAt[1], camera->lookAt[2]), camera->longitude,
                        camera->latitude, camera->radius, camera->resolution[0], camera->resolution[1], camera->fov,
                        camera->orthogonal != 0);
}

// A new creation model of the record's look (the earlier one goes) shown in the view.
void CharCustomMakeModel(UIRenderedTexturesView* view, const SCreateCharacter& record)
{
    // Without a login world there is nothing to create the model in, and the view keeps what it
    // shows.
    if (!CLoginWorld::Exists())
        return;
    CSelectPc* pc = CLoginWorld::Get()->CreateMakeCharacter(kCharCustomModelAt, kCharCustomModelFacing,
                                                            CharCustomAppearance(record));
    view->SetRenderObject(pc);
}

// Declared ahead because CharCustomPartSelected calls it before its definition.
void CharCustomShowClassDescription(UIWindow* window, int tribeGender);

// The part type id of the combo box's current item goes into the record's byte of the kind;
// the creation model then wears it.
void CharCustomPartSelected(UILuaObject* frame, int kind)
{
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIComboBox, pComboBox, LuaGlueWindowOf(frame), "UIComboBox", kCharCustomParts[kind].combo);
    if (!pComboBox || !info)
        return;
    // The position in the combo box is taken as the part's index. That holds because
    // CharCustomFillLists adds one item for each part, in the same order.
    const int index = pComboBox->GetCurSel();
    SCreateCharacter& record = info->GetCharacterCreation();
    const int tribeGender = CharCustomTribeGender(record);
    // Checked against the part count of the current tribe and gender; a selection outside it
    // leaves the record and the model unchanged.
    if (!LuaGlueInRange(index, 0, info->GetCustomizingPartCount(kind, tribeGender), "part selected", "index"))
        return;
    // What is stored is the part's type id, not its list position, and it is cut to one byte, so
    // type ids have to stay within 0 to 255.
    record.choices[kCharCustomParts[kind].recordByte] =
        static_cast<uint8_t>(info->GetCustomizingPartTypeId(kind, tribeGender, index));
    UIWindow* window = LuaGlueWindowOf(frame);
    CharCustomShowClassDescription(window, tribeGender);
    UIRenderedTexturesView* view = CharCustomPlayerView(window);
    if (!view || !CLoginWorld::Exists())
        return;
    CLoginWorld* world = CLoginWorld::Get();
    // Changes the look of the existing model, where CharCustomMakeModel creates a new one. The
    // record must already hold the new byte, as the whole look is read from it.
    world->UpdateMakeCharacter(CharCustomAppearance(record));
    view->SetRenderObject(world->GetCustomizeCharacter());
}

// The parts, the underwear style and the last five bytes back to their start values.
void CharCustomResetParts(SCreateCharacter& record)
{
    // These are the two part bytes, the hair style and the point. Tribe, gender and life job are
    // left out, so a reset keeps them.
    for (int i = 3; i <= 6; ++i)
        record.choices[i] = 0;
    // The underwear starts at 255 instead of 0, so its list preselects an item only if a part has
    // the type id 255.
    record.choices[CHAR_CUSTOM_UNDERWEAR] = 255;
    for (int i = CHAR_CUSTOM_MAKE_FLAG; i <= CHAR_CUSTOM_EYE; ++i)
        record.choices[i] = 0;
}

void CharCustomShowClassDescription(UIWindow* window, int tribeGender)
{
    LUAGLUE_FIND(UIStaticTextMultilineOptional, pTribeText, window, "UIStaticTextMultilineOptional",
                 "ClassDescription");
    if (!pTribeText)
        return;
    // Group 2 holds the descriptions by tribe and gender, while CharCustomChangeLifeJob reads the
    // life jobs from group 0. The game info is not tested here; the callers have done so.
    const SJobClassInfo* tribeClass = LuaGlueGameInfo()->GetJobClassInfo(2, tribeGender);
    pTribeText->SetText(tribeClass ? tribeClass->exp.c_str() : "");
}

void CharCustomShowFamilyNames(UIWindow* window, int tribe)
{
    // Any other tribe has no family name box of its own, and both boxes stay as they are.
    if (tribe != 1 && tribe != 2)
        return;
    LUAGLUE_FIND(UIComboBox, pHumanComboBox, window, "UIComboBox", "LastNameHumanComboBox");
    LUAGLUE_FIND(UIComboBox, pTurgaComboBox, window, "UIComboBox", "LastNameTurgaComboBox");
    // Each box is handled by itself, so a page with only one of them still shows or hides it
    // correctly.
    if (pHumanComboBox)
        pHumanComboBox->SetShow(tribe == 1);
    if (pTurgaComboBox)
        pTurgaComboBox->SetShow(tribe == 2);
}

void CharCustomFillFamilyNames(UIComboBox* combo, int tribeGender)
{
    const CGameInfo* info = LuaGlueGameInfo();
    combo->ClearItems();
    // The first item is a system text in place of name 0, and the loop starts at 1, so an item's
    // position equals its family name index as long as no name is null.
    combo->AddItem(LuaGlueSystemText(35).c_str());
    const int count = info->GetFamilyNameCount(tribeGender);
    for (int i = 1; i < count; ++i)
        if (const char* name = info->GetFamilyName(i, tribeGender))
            combo->AddItem(name);
}

void CharCustomFillLists(UIWindow* window)
{
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIComboBox, pTurgaComboBox, window, "UIComboBox", "LastNameTurgaComboBox");
    // 4 and 2 are the tribe-gender numbers of gender 0 of tribes 2 and 1, so both genders of a
    // tribe get the same names. Both boxes are filled whatever the tribe, since a change of tribe
    // only shows one and hides the other.
    if (pTurgaComboBox)
        CharCustomFillFamilyNames(pTurgaComboBox, 4);
    LUAGLUE_FIND(UIComboBox, pHumanComboBox, window, "UIComboBox", "LastNameHumanComboBox");
    if (pHumanComboBox)
        CharCustomFillFamilyNames(pHumanComboBox, 2);
    const SCreateCharacter& record = info->GetCharacterCreation();
    const int tribeGender = CharCustomTribeGender(record);
    for (int kind = 0; kind < 7; ++kind)
    {
        LUAGLUE_FIND(UIComboBox, pComboBox, window, "UIComboBox", kCharCustomParts[kind].combo);
        if (!pComboBox)
            continue;
        // Emptied first because the lists are filled again after each change of tribe or gender,
        // and the old parts would otherwise remain in front.
        pComboBox->ClearItems();
        const int count = info->GetCustomizingPartCount(kind, tribeGender);
        for (int k = 0; k < count; ++k)
        {
            const char* name = info->GetCustomizingPartName(kind, tribeGender, k);
            // A part without a name still gets an empty item. Skipping it would shift the later
            // ones, and CharCustomPartSelected would store the wrong part.
            pComboBox->AddItem(name ? name : "");
            // Selects the item whose type id the record holds, so a reopened page shows the
            // earlier choice. If several parts share the id, the last one is selected.
            if (info->GetCustomizingPartTypeId(kind, tribeGender, k) ==
                record.choices[kCharCustomParts[kind].recordByte])
                pComboBox->SetCurSel(k);
        }
    }
}

// What the scan of a first name found.
struct SCharCustomScan
{
    // A space was met. The scan ends there, so the other fields describe only the text in front of
    // it.
    bool blank = false;
    // Set by a single-byte character other than a digit or a space; together with wide it marks a
    // mixed name.
    bool single = false;
    bool wide = false;
    // The two bytes of the character that stopped the scan, kept for the message; empty when there
    // was none.
    std::string incomplete;
    // Digits and other single-byte characters count 1, double-byte ones 2.
    int bytes = 0;
};

SCharCustomScan CharCustomScanName(const std::string& name)
{
    SCharCustomScan scan;
    size_t at = 0;
    while (at < name.size())
    {
        const auto c = static_cast<unsigned char>(name[at]);
        // Digits add to the length but set neither single nor wide, so they may stand beside
        // either kind of letter.
        if (c >= '0' && c <= '9')
        {
            ++scan.bytes;
            ++at;
        }
        else if (c == ' ')
        {
            scan.blank = true;
            break;
        }
        else if (c >= 128)
        {
            // Such a pair counts as an incomplete letter and ends the scan. The size is tested
            // before the second byte is read, so a lead byte at the end of the name does not read
            // beyond it.
            if (c == 164 && at + 1 < name.size() && static_cast<unsigned char>(name[at + 1]) >= 161)
            {
                scan.incomplete = name.substr(at, 2);
                break;
            }
            // A lead byte without a second one counts 2 as well; the position then passes the
            // size, which ends the loop.
            scan.bytes += 2;
            at += 2;
            scan.wide = true;
        }
        else
        {
            ++scan.bytes;
            ++at;
            scan.single = true;
        }
    }
    return scan;
}
} // namespace

namespace LuaGlue
{
int PartDataSize(int)
{
    return -1;
}

const char* GetPartImageName(UILuaObject*, int, int)
{
    return nullptr;
}

void PageMake()
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    // A set make flag skips the remaining part pages. It is cleared once used, so the next call
    // goes by the page number again.
    if (info->GetCharacterMakeFlag())
    {
        ui->CloseWindow(kCharCustomPartsWindow);
        ui->OpenWindow(kCharCustomLastPageWindow);
        info->SetCharacterMakeFlag(0);
        return;
    }
    switch (info->GetCharacterMakePage())
    {
    case 0:
    case 1:
        // The page runs 0, 1, 3 and is never set to 2 here. It is stored before the window reopens
        // because CharCustomInit reads it to tell a first opening from a later one.
        info->SetCharacterMakePage(info->GetCharacterMakePage() == 0 ? 1 : 3);
        ui->CloseWindow(kCharCustomPartsWindow);
        ui->OpenWindow(kCharCustomPartsWindow);
        break;
    case 3:
        // The page number stays at 3, so a further call opens the last page again.
        ui->CloseWindow(kCharCustomPartsWindow);
        ui->OpenWindow(kCharCustomLastPageWindow);
        break;
    default: break;
    }
}

void CharCustomInit(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    SCreateCharacter& record = info->GetCharacterCreation();
    const int tribeGender = CharCustomTribeGender(record);
    // The page first opens from the name entry, at part page 0: the choosing begins there. "Next"
    // (PageMake) opens it again for the following part pages, and what was chosen so far stays:
    // the radio buttons, the model and the lists show it.
    const bool begins = info->GetCharacterMakePage() == 0;
    LUAGLUE_FIND(UIRadioButton, pHumanRadiobutton, window, "UIRadioButton", "Human");
    LUAGLUE_FIND(UIRadioButton, pMaleRadiobutton, window, "UIRadioButton", "Male");
    UIRadioButton* tribeRadio = pHumanRadiobutton;
    UIRadioButton* genderRadio = pMaleRadiobutton;
    if (!begins && record.choices[CHAR_CUSTOM_TRIBE] == 2)
        tribeRadio = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "Turga");
    if (!begins && record.choices[CHAR_CUSTOM_GENDER] == 1)
        genderRadio = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "Female");
    if (tribeRadio)
        tribeRadio->SetCheck(true);
    if (genderRadio)
        genderRadio->SetCheck(true);
    CharCustomShowClassDescription(window, tribeGender);
    if (UIRenderedTexturesView* view = CharCustomPlayerView(window))
    {
        CharCustomSetViewCamera(view, tribeGender);
        if (begins)
        {
            record.choices[CHAR_CUSTOM_TRIBE] = 1;
            record.choices[CHAR_CUSTOM_GENDER] = 0;
            // No life job is chosen yet, and CharCustomMake refuses to send the record until one
            // is.
            record.choices[CHAR_CUSTOM_LIFE_JOB] = 255;
            CharCustomResetParts(record);
        }
        // Built after the start values are in place, because the model's look is read from the
        // record.
        CharCustomMakeModel(view, record);
    }
    // Follows the writes to the record as well: tribe and gender decide which parts are listed,
    // and the other bytes which items are selected.
    CharCustomFillLists(window);
    CharCustomShowFamilyNames(window, record.choices[CHAR_CUSTOM_TRIBE]);
}

void CharTribeGender(UILuaObject* frame, int gender, int tribe)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    SCreateCharacter& record = info->GetCharacterCreation();
    if (UIRenderedTexturesView* view = CharCustomPlayerView(window))
    {
        // A negative tribe or gender means no change, so the script can switch one of the two
        // alone: gender 1 with tribe -1 turns tribe-gender 2 into 3. The tribe must also fit the
        // record's byte.
        if (tribe >= 0 && LuaGlueInRange(tribe, 0, 256, "CharTribeGender", "tribe"))
            record.choices[CHAR_CUSTOM_TRIBE] = static_cast<uint8_t>(tribe);
        if (gender >= 0)
            record.choices[CHAR_CUSTOM_GENDER] = gender ? 1 : 0;
        // Parts are listed by tribe and gender, so the earlier choices may not exist for the new
        // pair and are dropped before the model is built.
        CharCustomResetParts(record);
        CharCustomSetViewCamera(view, CharCustomTribeGender(record));
        CharCustomShowClassDescription(window, CharCustomTribeGender(record));
        CharCustomMakeModel(view, record);
    }
    CharCustomShowFamilyNames(window, record.choices[CHAR_CUSTOM_TRIBE]);
    CharCustomFillLists(window);
}

void CharCustomChangeLifeJob(UILuaObject* frame, int lifeJob)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Stored before the description is looked up, so the choice counts even on a page without that
    // text. A life job of -1 becomes 255, which is the value for none chosen.
    info->GetCharacterCreation().choices[CHAR_CUSTOM_LIFE_JOB] = static_cast<uint8_t>(lifeJob);
    LUAGLUE_FIND(UIStaticTextMultilineOptional, pJobText, LuaGlueWindowOf(frame), "UIStaticTextMultilineOptional",
                 "JobDescription");
    if (!pJobText)
        return;
    const SJobClassInfo* job = info->GetJobClassInfo(0, static_cast<uint8_t>(lifeJob));
    pJobText->SetText(job ? job->exp.c_str() : "");
}

void CharCustomCancel()
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !UIManager::IsCreated())
        return;
    UIManager::Get()->PlaySound(0);
    UIManager::Get()->CloseWindow(kCharCustomLastPageWindow);
    info->ResetNewCharacter();
    // The step is set before the mode change is requested, so that it is in place when the login
    // mode starts.
    info->SetLoginStep(LOGIN_STEP_CHARACTER_SELECT);
    if (CGameApp::Get())
        CGameApp::Get()->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
}

void CharCustomMake(UILuaObject* frame, const char* name)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !UIManager::IsCreated())
        return;
    UIManager::Get()->PlaySound(0);
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UISingleLineEditControl, pEditor, window, "UISingleLineEditControl", "FirstName");
    if (!pEditor)
        return;
    // The rule is applied to the text of the first name field, while the record takes the name
    // passed by the script. CheckKoreaNamingRule has already shown the reason for a refusal, so
    // here the field is only emptied and given the focus again.
    if (!CheckKoreaNamingRule(pEditor->GetText(), kCharCustomMinimumFirstName))
    {
        pEditor->SetText("");
        pEditor->AcquireFocus();
        return;
    }
    SCreateCharacter& record = info->GetCharacterCreation();
    const int tribe = record.choices[CHAR_CUSTOM_TRIBE];
    if (tribe == 1 || tribe == 2)
    {
        LUAGLUE_FIND(UIComboBox, pComboBox, window, "UIComboBox",
                     tribe == 1 ? "LastNameHumanComboBox" : "LastNameTurgaComboBox");
    }
    // A null name shows message 23 and nothing is sent. Names of 25 bytes or more are refused as
    // well, so 24 bytes is the longest that goes out.
    if (!name)
        CharCustomSystemBox(23);
    else if (std::string(name).size() >= kCharCustomNameBytes)
        // The request's field cannot hold it: refused here instead of being dropped unseen.
        CharCustomBox("The character name is too long.");
    else
    {
        // Written before the life job is tested, so the name stays in the record when that test
        // refuses.
        record.name = name;
        record.choices[CHAR_CUSTOM_MAKE_FLAG] = 0;
        // The start value 255 falls in this range, so a player who never picked a life job gets
        // message 22 instead of a request.
        if (record.choices[CHAR_CUSTOM_LIFE_JOB] >= 128)
            CharCustomSystemBox(22);
        else if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kCharCustomCreatePacket, reinterpret_cast<intptr_t>(&record));
    }
    // The hair style is kept as its part type id, as the hair-style choice stores it; a page
    // without the combo box is left alone quietly.
    if (LuaGlueFindControl<UIComboBox>(window, "UIComboBox", kCharCustomParts[0].combo))
        CharCustomPartSelected(frame, 0);
}

// This and the six handlers after it differ only in the part kind, which is the row of
// kCharCustomParts and so decides both the combo box read and the byte written.
void uiCharCustom_HairStyleSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 0);
}
void uiCharCustom_UnderWearStyleSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 1);
}
void uiCharCustom_HairColorTypeSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 2);
}
// Kind 3 reads PointComboBox and writes the point byte.
void uiCharCustom_EarTypeSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 3);
}
// Kind 4 reads FaceColorComboBox; the byte it writes becomes the model's skin colour.
void uiCharCustom_SkinColorTypeSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 4);
}
void uiCharCustom_EyeColorTypeSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 5);
}
void uiCharCustom_EyeBrowColorTypeSelected(UILuaObject* frame)
{
    CharCustomPartSelected(frame, 6);
}

bool CheckKoreaNamingRule(const char* name, int minimumBytes)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    // The rule applies to language kind 1 alone. With another kind, or without the hidden edit,
    // any name passes, even an empty one.
    if (!hidden || hidden->GetLanguageKind() != 1)
        return true;
    // A null name is treated as an empty one, whose 0 bytes fall below any positive minimum.
    const std::string text = name ? name : "";
    std::string filtered;
    // The word checks come before the check of the form, and the first one that fails shows its
    // box and returns, so a refused name gets exactly one message.
    if (FilterSlang(text, filtered))
    {
        CharCustomBox(LuaGlueSystemText(42));
        return false;
    }
    if (const char* word = FindProhibitedName(text.c_str()))
    {
        CharCustomBox("[" + std::string(word) + "]" + LuaGlueSystemText(43));
        return false;
    }
    if (const char* word = FindRestrictedName(text.c_str()))
    {
        CharCustomBox("[" + std::string(word) + "]" + LuaGlueSystemText(44));
        return false;
    }
    // Blank and incomplete are tested before the length because either one ends the scan early and
    // leaves a byte count that is too small. Two single-byte letters and one double-byte letter
    // count 4 bytes: that meets a minimum of 4, but the name is then refused for mixing the two
    // kinds.
    const SCharCustomScan scan = CharCustomScanName(text);
    std::string refusal;
    if (scan.blank)
        refusal = LuaGlueSystemText(45);
    else if (!scan.incomplete.empty())
        refusal = "[" + scan.incomplete + "]" + LuaGlueSystemText(46);
    else if (scan.bytes < minimumBytes)
        refusal = LuaGlueSystemText(47);
    else if (scan.single && scan.wide)
        refusal = LuaGlueSystemText(48);
    else
        return true;
    CharCustomBox(refusal);
    return false;
}
} // namespace LuaGlue
