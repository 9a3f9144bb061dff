// Map, character creation, options, clocks and the small values of the game state.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

#include "client/game/GameInfoUi.h"
#include "client/render/RenderOptions.h"
#include "client/sound/BgmPlayer.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

using namespace gameInfoUi;

namespace
{
// The frame clock: process-wide, reset by the modes when they start.
uint32_t g_frameTotal = 0;
// Tick of the last reset or GetFrameTime call; the next step is measured from it.
uint32_t g_frameLastTick = 0;
} // namespace

void SetGrassOption(bool grass)
{
    g_bSectionGrass = grass ? 1 : 0;
    g_bSectionGrassLoad = grass ? 1 : 0;
}

// Stores the time as seconds since midnight together with the tick at which it was true, so the
// present time can be worked out from the ticks passed since. 13:05:09 gives 46800 + 300 + 9 =
// 47109.
void SServerClock::Set(int32_t hours, int32_t minutes, int32_t secs)
{
    tick = timeGetTime();
    seconds = hours * 3600 + minutes * 60 + secs;
}

void CGameInfo::ResetCharacterMakeInfo()
{
    static const uint8_t defaults[8] = {1, 0, 255, 0, 0, 0, 0, 0};
    m_characterCreation.name.clear();
    // Bounded by both the default table and CHOICE_COUNT, so a change to either size cannot run
    // past an array. Choices beyond the eighth keep their values.
    for (size_t i = 0; i < 8 && i < SCharacterCreation::CHOICE_COUNT; ++i)
        m_characterCreation.choices[i] = defaults[i];
}

// Only grass and postEffect reach the applied set here. The other applied fields keep their values
// until SyncGraphicOptions(false) reads them from the globals, and no global changes until
// SyncGraphicOptions(true) runs.
void CGameInfo::SetGraphicOptions(const SGraphicOptions& options)
{
    m_graphicOptions = options;
    m_appliedGraphicOptions.grass = options.grass;
    m_appliedGraphicOptions.postEffect = options.postEffect;
}

// Copies in one of two directions: with apply the applied options go out to the render globals,
// without it the globals are read back. A new option needs a line in both halves, or one direction
// will carry an old value.
void CGameInfo::SyncGraphicOptions(bool apply)
{
    SGraphicOptions& o = m_appliedGraphicOptions;
    if (apply)
    {
        // Shadows are switched off whatever o.shadow holds, so a later read back gives o.shadow 0.
        g_bShadow = 0;
        g_bGrass = o.grass;
        g_bGrassLoad = o.grass;
        // Grass is held in four globals: the two set above and the two section switches set by
        // this call. They have to change together.
        SetGrassOption(o.grass != 0);
        g_bPostEffect = o.postEffect;
        g_bSilShader = o.silShader;
        g_bFullScreen = o.fullScreen;
        g_bAntialiasing = o.antialiasing;
        g_screenWidth = o.width;
        g_screenHeight = o.height;
        g_splittingReduceCount = o.splittingReduceCount;
        g_lightmapReduceCount = o.lightmapReduceCount;
        g_textureReduceCount = o.textureReduceCount;
        g_multiSampleType = o.multiSampleType;
        return;
    }
    // Reduced to 0 or 1, unlike the other fields, which are copied as they are.
    o.shadow = g_bShadow != 0 ? 1 : 0;
    o.grass = g_bGrass;
    o.postEffect = g_bPostEffect;
    o.silShader = g_bSilShader;
    o.fullScreen = g_bFullScreen;
    o.antialiasing = g_bAntialiasing;
    o.width = g_screenWidth;
    o.height = g_screenHeight;
    o.splittingReduceCount = g_splittingReduceCount;
    o.lightmapReduceCount = g_lightmapReduceCount;
    o.textureReduceCount = g_textureReduceCount;
    o.multiSampleType = g_multiSampleType;
}

// Uses the same two directions as SyncGraphicOptions: apply writes the sound globals, otherwise
// m_soundOptions is filled from them.
void CGameInfo::SyncSoundOptions(bool apply)
{
    if (apply)
    {
        g_bgSound = m_soundOptions.bgSound;
        g_effectSound = m_soundOptions.effectSound;
        g_bgSoundVolume = m_soundOptions.bgSoundVolume;
        g_effectSoundVolume = m_soundOptions.effectSoundVolume;
        return;
    }
    m_soundOptions.bgSound = g_bgSound;
    m_soundOptions.effectSound = g_effectSound;
    m_soundOptions.bgSoundVolume = g_bgSoundVolume;
    m_soundOptions.effectSoundVolume = g_effectSoundVolume;
}

// Reads the live globals into both option sets, overwriting values there that have not been
// applied yet.
void CGameInfo::ReadOptionSwitches()
{
    SyncGraphicOptions(false);
    SyncSoundOptions(false);
}

// With apply the saved flags go into the live members, without it the members go into the flags.
// Mouse movement is the exception, since CGameWorld holds a third copy. The members are assigned
// directly, so the refreshes and events of the single setters do not happen here.
void CGameInfo::SyncOptionFlags(bool apply)
{
    SOptionFlags& f = m_optionFlags;
    if (apply)
    {
        m_bMouseClickSwap = f.mouseClickSwap;
        m_bLeftClickAttack = f.leftClickAttack;
        m_bWhisperPopup = f.whisperPopup;
        m_bShowMonsterName = f.monsterName;
        m_bShowVillagerName = f.villagerName;
        m_bShowMerchantName = f.merchantName;
        m_bShowPcName = f.pcName;
        m_bShowPlayerName = f.playerName;
        m_bQuickSlotAltVisibility = f.quickSlotAltVisibility;
        m_bQuickSlotCtrlVisibility = f.quickSlotCtrlVisibility;
        m_bAutoLoot = f.autoLooting;
        m_bAutoLootShiftOnly = f.autoLootingShift;
        m_bShowHelmet = f.showHelmet;
        // The mouse-move switch is the world's: both copies take its value.
        f.mouseMove = CGameWorld::ms_bMouseMove;
        m_bMouseMove = CGameWorld::ms_bMouseMove;
        return;
    }
    f.mouseClickSwap = m_bMouseClickSwap;
    f.leftClickAttack = m_bLeftClickAttack;
    f.whisperPopup = m_bWhisperPopup;
    f.monsterName = m_bShowMonsterName;
    f.villagerName = m_bShowVillagerName;
    f.merchantName = m_bShowMerchantName;
    f.pcName = m_bShowPcName;
    f.playerName = m_bShowPlayerName;
    f.quickSlotAltVisibility = m_bQuickSlotAltVisibility;
    f.quickSlotCtrlVisibility = m_bQuickSlotCtrlVisibility;
    f.autoLooting = m_bAutoLoot;
    f.autoLootingShift = m_bAutoLootShiftOnly;
    f.showHelmet = m_bShowHelmet;
    // In this direction the member is the source, and the world's switch follows it so that all
    // three copies agree.
    f.mouseMove = m_bMouseMove;
    CGameWorld::ms_bMouseMove = m_bMouseMove;
}

// The member is stored before the event goes out, so a window that reads it while handling the
// event finds the new value.
void CGameInfo::SetQuickSlotAltVisibility(uint8_t visible)
{
    m_bQuickSlotAltVisibility = visible;
    Send(WND_QUICK_SLOT, EV_CHECK_QUICKSLOT_ALT);
}

void CGameInfo::SetQuickSlotCtrlVisibility(uint8_t visible)
{
    m_bQuickSlotCtrlVisibility = visible;
    Send(WND_QUICK_SLOT, EV_CHECK_QUICKSLOT_CTRL);
}

// The flag is kept even when no world exists; only the redraw of the name is skipped then.
void CGameInfo::SetShowPlayerName(uint8_t show)
{
    m_bShowPlayerName = show;
    if (CGameWorld::Exists())
        CGameWorld::Get()->RefreshObjectName(m_playerId, show != 0);
}

namespace
{
// Shared by the four setters below. Each stores its own flag first, so without a world the choice
// is still remembered.
void ShowNamesOfKind(int32_t kind, uint8_t show)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->RefreshNamesOfKind(kind, show != 0);
}
} // namespace

void CGameInfo::SetShowPcName(uint8_t show)
{
    m_bShowPcName = show;
    ShowNamesOfKind(6, show);
}

void CGameInfo::SetShowMerchantName(uint8_t show)
{
    m_bShowMerchantName = show;
    ShowNamesOfKind(4, show);
}

void CGameInfo::SetShowVillagerName(uint8_t show)
{
    m_bShowVillagerName = show;
    ShowNamesOfKind(1, show);
}

void CGameInfo::SetShowMonsterName(uint8_t show)
{
    m_bShowMonsterName = show;
    ShowNamesOfKind(0, show);
}

void CGameInfo::SetShowHelmet(uint8_t show)
{
    // Compared before the member is overwritten below; storing first would make the values equal
    // and the world would never be told.
    if (show != m_bShowHelmet && CGameWorld::Exists())
        CGameWorld::Get()->SetHelmetShown(show);
    m_bShowHelmet = show;
    // The player's shape and the saved flags hold their own copies, updated even when the value
    // did not change.
    m_playerShape.showHelmet = show;
    m_optionFlags.showHelmet = show;
}

void CGameInfo::SetAutoLoot(int32_t kind, int64_t target)
{
    m_autoLootKind = kind;
    m_autoLootTarget = target;
}

// Starts the server clock from the computer's local time.
void CGameInfo::InitTimeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[16];
    // The text is eight characters and a terminator, which fits the buffer, and sscanf splits the
    // same layout back into three numbers.
    std::strftime(text, sizeof(text), "%H:%M:%S", &local);
    int32_t hours = 0, minutes = 0, seconds = 0;
    std::sscanf(text, "%2d:%2d:%2d", &hours, &minutes, &seconds);
    m_serverClock.Set(hours, minutes, seconds);
}

// Call before the first GetFrameTime of a run; otherwise the first step is measured from an older
// tick.
void CGameInfo::ResetFrameTimer()
{
    g_frameTotal = 0;
    g_frameLastTick = timeGetTime();
}

// Advances the shared frame clock, so each call uses up the time since the one before: a second
// call in the same frame gets a delta near 0. Both results are in seconds.
void CGameInfo::GetFrameTime(float& total, float& delta)
{
    const uint32_t now = timeGetTime();
    // Unsigned subtraction stays right when the millisecond tick wraps past its 32-bit maximum.
    uint32_t step = now - g_frameLastTick;
    // A long pause counts as 100 ms at most. After a gap of 250 ms, delta is 0.1 and total grows
    // by 0.1, so total can run behind real time.
    if (step > 100)
        step = 100;
    g_frameLastTick = now;
    g_frameTotal += step;
    total = static_cast<float>(g_frameTotal) / 1000.0f;
    delta = static_cast<float>(step) / 1000.0f;
}

// 2345 gives 2 and 345. Division truncates toward zero, so -1500 gives -1 and -500.
void CGameInfo::SplitMilliseconds(int32_t ms, int32_t& seconds, int32_t& rest)
{
    seconds = ms / 1000;
    rest = ms % 1000;
}

void CGameInfo::AddSightCharacter(int64_t id, const uint8_t* record, size_t size)
{
    constexpr size_t RECORD_SIZE = 152;
    // Shorter records are refused because the copy below reads exactly RECORD_SIZE bytes; bytes
    // beyond that are ignored.
    if (!record || size < RECORD_SIZE)
    {
        DebugTrace("CGameInfo: sight record of %zu bytes dropped", size);
        return;
    }
    m_sightCharacters.emplace(id, std::vector<uint8_t>(record, record + RECORD_SIZE));
}

// The pointer leads to the stored copy and is valid only while that entry stays in
// m_sightCharacters.
const std::vector<uint8_t>* CGameInfo::FindPcInfo(int64_t id) const
{
    auto it = m_sightCharacters.find(id);
    return it == m_sightCharacters.end() ? nullptr : &it->second;
}

// The caller must supply count * LEARN_SKILL_SIZE readable bytes. A null list leaves the
// collection empty.
void CGameInfo::SetLearnableSkills(const uint8_t* elements, size_t count)
{
    m_learnableSkills.clear();
    if (!elements)
        return;
    // Two passes put the flagged elements first and keep the given order within each group: A, B,
    // C, D with only B and D flagged are stored as B, D, A, C.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t* e = elements + i * LEARN_SKILL_SIZE;
            const bool flagged = e[16] != 0;
            if (flagged == (pass == 0))
                m_learnableSkills.emplace_back(e, e + LEARN_SKILL_SIZE);
        }
}

void CGameInfo::SetChatLink(const SItemData& item, const char* text, const UIFont& font)
{
    // The link must be pending before the event goes out, because the event itself carries neither
    // item nor text.
    SetPendingLink(item, text ? text : "", font);
    Send(WND_CHAT, EV_ADD_TAG_TEXT);
}

bool CGameInfo::TakeFirstEntry()
{
    const bool first = m_bFirstEntry != 0;
    m_bFirstEntry = 1;
    return first;
}

bool CGameInfo::IsChatFocused() const
{
    // IsCreated is tested first so that Get is not called before the interface exists.
    return UIManager::IsCreated() && UIManager::Get()->HasFocusedEdit();
}

bool CGameInfo::IsOtherEditFocused() const
{
    return UIManager::IsCreated() && UIManager::Get()->IsDialogEditFocused();
}

// Strict comparison over all three axes: for a difference of (3, 4, 0) the length is 5, so a
// distance of 4.9 gives true and 5 gives false. Without a world the answer is false.
bool CGameInfo::IsTargetFartherThan(float distance) const
{
    if (!CGameWorld::Exists())
        return false;
    const CGameWorld* world = CGameWorld::Get();
    const NiPoint3 difference = *world->GetPlayerPosition() - *world->GetPlayerTargetPosition();
    return distance < std::fabs(difference.Length());
}

// Writes the member and the world's switch together. SyncOptionFlags(true) takes the world's
// value, so setting the member alone would be undone there.
void CGameInfo::SetMouseMove(uint8_t move)
{
    m_bMouseMove = move;
    CGameWorld::ms_bMouseMove = move;
}
