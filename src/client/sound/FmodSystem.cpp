/*
 * Wraps the FMOD library in a tree of reference-counted nodes. The root owns the FMOD system;
 * groups and cached sounds make their FMOD objects in OnAttach, when the root is handed to them,
 * and release them in their destructors after their children are gone. Nodes talk through Notify
 * codes, by which a sound joins its group, a channel is bound and an idle sound asks to be
 * removed. One root is shared by the process: GetSoundSystem makes it on demand, ReleaseFmodSystem
 * gives it up.
 */
#include "client/sound/FmodSystem.h"

#include "client/sound/SoundInstance.h"
#include "platform/os/Time.h"
#include "platform/sound/SoundDevice.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace
{
FmodSystem* g_fmodSystemRoot = nullptr;
// Set by ReleaseFmodSystem: the root is not made again on a later lookup, only by
// CreateFmodSystem (owners that go away after shut-down find no sound system).
bool g_fmodSystemShutDown = false;

// The pointer must have been passed as an ISoundOBject*, since a cast from void* cannot adjust it.
// A root whose FMOD system is gone counts as no root.
FmodSystem* FmodSystemOf(void* data)
{
    FmodSystem* system = SoundCast<FmodSystem>(static_cast<ISoundOBject*>(data));
    return system && system->GetFmodSystem() ? system : nullptr;
}
} // namespace

SOUND_DEFINE_TYPE(ISystem, &ISoundNode::TypeInfo(), "ISystem")
SOUND_DEFINE_TYPE(FmodSystem, &ISystem::TypeInfo(), "FmodSystem")
SOUND_DEFINE_TYPE(ChannelGroupNode, &ISoundNode::TypeInfo(), "ChannelGroupNode")
SOUND_DEFINE_TYPE(SoundGroupNode, &ISoundNode::TypeInfo(), "SoundGroupNode")
SOUND_DEFINE_TYPE(CachedSoundNode, &ISoundNode::TypeInfo(), "CachedSoundNode")

// ---- system

ISystem::~ISystem()
{
    delete m_creator;
}

// Takes ownership of the creator and deletes the former one. Setting the same pointer again must
// do nothing, or the creator in use would be deleted.
void ISystem::SetCreator(ISoundCreator* creator)
{
    if (creator == m_creator)
        return;
    delete m_creator;
    m_creator = creator;
}

FmodSystem::FmodSystem()
{
    FMOD_System_Create(&m_system);
    uint32_t version = 0;
    m_system->getVersion(&version);
    if (version < SOUND_REQUIRED_VERSION)
    {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "Error!  You are using an old version of FMOD %08x.  This program requires %08x\n", version,
                      SOUND_REQUIRED_VERSION);
        // Released by hand because the destructor does not run for an object whose constructor
        // throws.
        m_system->release();
        m_system = nullptr;
        throw std::runtime_error(text);
    }
    FMOD_CAPS caps = FMOD_CAPS_NONE;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
    // FMOD accepts a speaker mode only before init, so the driver is asked for its own mode and
    // that is set first.
    m_system->getDriverCaps(0, &caps, nullptr, nullptr, &speakerMode);
    if (m_system->setSpeakerMode(speakerMode) != FMOD_OK)
    {
        m_system->release();
        m_system = nullptr;
        throw std::runtime_error("install SoundDriver or check SoundCard");
    }
    m_system->init(256, FMOD_INIT_3D_RIGHTHANDED, nullptr);
    // The arguments are Doppler scale, distance factor and rolloff scale: a Doppler scale of 0
    // turns pitch shifts from movement off.
    m_system->set3DSettings(0.0f, 1.0f, 1.0f);
}

FmodSystem::~FmodSystem()
{
    // The children hold FMOD sounds and groups that belong to this system, so they have to go
    // before it is released.
    RemoveAllChildren();
    if (m_system)
        m_system->release();
    m_system = nullptr;
}

int32_t FmodSystem::OnUpdate(float dt)
{
    if (ISoundNode::OnUpdate(dt) == 0 || !m_system)
        return 0;
    m_system->update();
    return 1;
}

bool FmodSystem::SetListener(const FMOD_VECTOR& position, const FMOD_VECTOR& velocity, const FMOD_VECTOR& forward,
                             const FMOD_VECTOR& up)
{
    if (m_system)
        m_system->set3DListenerAttributes(0, &position, &velocity, &forward, &up);
    m_listenerPosition = position;
    return true;
}

// Loads the file into the node's own sound slot through the creator. It gives false without a
// creator or a system, for a node of another type, and for one that already has a sound, whose
// slot would otherwise be overwritten.
bool FmodSystem::CreateSound(ISoundOBject* cachedSound, const char* fullPath)
{
    if (!GetCreator())
        return false;
    CachedSoundNode* node = SoundCast<CachedSoundNode>(cachedSound);
    if (!node)
        return false;
    if (node->GetSound())
    {
        SOUND_ASSERT_FORMAT("0", SOUND_TEXT("사운드[%s]가 이미 생성되어 있습니다."), fullPath ? fullPath : "");
        return false;
    }
    if (!m_system)
        return false;
    return GetCreator()->Create(m_system, node->GetSoundSlot(), node->GetMode(), fullPath);
}

void CreateFmodSystem()
{
    if (g_fmodSystemRoot)
    {
        SOUND_ASSERT_FORMAT("0", "%s", SOUND_TEXT("FmodSystem이 이미 생성되어 있습니다."));
        return;
    }
    FmodSystem* root = nullptr;
    try
    {
        root = new FmodSystem();
    }
    catch (const std::exception& error)
    {
        // The half-made root is gone; the game goes on without sound rather than ending.
        ReportSoundDebug("%s", error.what());
        OsUseSilentSoundDeviceOnce();
        // The second attempt comes after the silent device was asked for. An exception from it is
        // not caught here and reaches the caller.
        root = new FmodSystem();
    }
    g_fmodSystemShutDown = false;
    g_fmodSystemRoot = root;
    CreateSoundLibraryLock();
    // This is the reference that ReleaseFmodSystem gives back.
    root->AddRef();
}

FmodSystem* GetSoundSystem()
{
    if (!g_fmodSystemRoot && !g_fmodSystemShutDown)
        CreateFmodSystem();
    return g_fmodSystemRoot;
}

// Unlike GetSoundSystem, this never makes a root: it gives null before the first creation and
// after the release.
FmodSystem* PeekSoundSystem()
{
    return g_fmodSystemRoot;
}

void ReleaseFmodSystem()
{
    FmodSystem* root = g_fmodSystemRoot;
    g_fmodSystemShutDown = true;
    // Forgotten first: callbacks that run while the tree is torn down find no root.
    g_fmodSystemRoot = nullptr;
    // Release returns the references still held. 0 is expected; anything else means that another
    // holder kept the root, and it is reported below.
    int32_t left = root ? root->Release() : 0;
    DeleteSoundLibraryLock();
    if (left != 0)
        SOUND_ASSERT_FORMAT("0", SOUND_TEXT("레퍼런스 카운트가 %d입니다. 누수가 존재합니다."), left);
}

// ---- groups

ChannelGroupNode::~ChannelGroupNode()
{
    RemoveAllChildren();
    if (m_group)
        m_group->release();
}

// Makes a channel group with the node's name and hangs it under FMOD's master group. When this
// fails m_group stays null, which the other methods test for.
bool ChannelGroupNode::OnAttach(void* data)
{
    FmodSystem* system = FmodSystemOf(data);
    if (!system)
        return false;
    FMOD::ChannelGroup* master = nullptr;
    if (system->GetFmodSystem()->createChannelGroup(GetName(), &m_group) != FMOD_OK)
        return false;
    system->GetFmodSystem()->getMasterChannelGroup(&master);
    if (master)
        master->addGroup(m_group);
    return true;
}

int32_t ChannelGroupNode::Notify(int32_t code, ISoundOBject* about)
{
    if (code != NOTIFY_BIND_CHANNEL)
        return ISoundNode::Notify(code, about);
    ISoundInstance* instance = SoundCast<ISoundInstance>(about);
    // An instance without a channel is passed over, yet the notice still counts as handled.
    if (instance && instance->GetChannel() && m_group)
        instance->GetChannel()->setChannelGroup(m_group);
    return 1;
}

void ChannelGroupNode::SetVolume(float volume)
{
    if (m_group)
        m_group->setVolume(volume);
}

float ChannelGroupNode::GetVolume() const
{
    float volume = 0.0f;
    if (m_group)
        m_group->getVolume(&volume);
    return volume;
}

SoundGroupNode::~SoundGroupNode()
{
    RemoveAllChildren();
    if (m_group)
        m_group->release();
}

bool SoundGroupNode::OnAttach(void* data)
{
    FmodSystem* system = FmodSystemOf(data);
    if (!system)
        return false;
    if (system->GetFmodSystem()->createSoundGroup(GetName(), &m_group) != FMOD_OK)
        return false;
    m_group->setMuteFadeSpeed(3.0f);
    // With this behaviour a sound over the limit fails to play instead of pushing another out:
    // after SetMaxAudible(4) a fifth one does not start.
    m_group->setMaxAudibleBehavior(FMOD_SOUNDGROUP_BEHAVIOR_FAIL);
    return true;
}

int32_t SoundGroupNode::Notify(int32_t code, ISoundOBject* about)
{
    if (code == NOTIFY_ADDED)
    {
        CachedSoundNode* cached = SoundCast<CachedSoundNode>(about);
        // FMOD sound groups hold sounds, not channels, so the sound joins when its node is added
        // and must be loaded by then.
        if (cached && cached->GetSound() && m_group)
            cached->GetSound()->setSoundGroup(m_group);
        return 1;
    }
    // Channel binding ends here: a sound group has nothing to set on a channel.
    if (code == NOTIFY_BIND_CHANNEL)
        return 1;
    return ISoundNode::Notify(code, about);
}

void SoundGroupNode::SetVolume(float volume)
{
    if (m_group)
        m_group->setVolume(volume);
}

float SoundGroupNode::GetVolume() const
{
    float volume = 0.0f;
    if (m_group)
        m_group->getVolume(&volume);
    return volume;
}

void SoundGroupNode::SetMaxAudible(int32_t count)
{
    if (m_group)
        m_group->setMaxAudible(count);
}

// ---- cached sound

CachedSoundNode::CachedSoundNode(uint32_t keepTime, FMOD_MODE mode)
    : m_keepTime(keepTime), m_lastUseTime(timeGetTime()), m_mode(mode)
{}

CachedSoundNode::~CachedSoundNode()
{
    // The instances stop their channels before the sound goes.
    RemoveAllChildren();
    if (m_sound)
        m_sound->release();
}

bool CachedSoundNode::OnAttach(void* data)
{
    FmodSystem* system = SoundCast<FmodSystem>(static_cast<ISoundOBject*>(data));
    if (!GetParent() || !system)
        return false;
    SoundData* path = dynamic_cast<SoundData*>(FindData("path"));
    if (!path || !SoundTypeIsA(path->GetType(), &SoundData::TypeInfo()))
        return false;
    // The two parts are joined as they are, so the path value has to end with its own separator:
    // "sound/" and "a.wav" give "sound/a.wav".
    std::string fullPath = std::string(path->GetValue()) + GetName();
    return system->CreateSound(this, fullPath.c_str());
}

void CachedSoundNode::PlaySound(ISoundOBject* system, FMOD::Channel** channel)
{
    FmodSystem* root = FmodSystemOf(system);
    if (!root)
        return;
    // The third argument starts the channel paused, so the caller can set it up before it is
    // heard. Without a sound, *channel is left untouched.
    if (m_sound)
        root->GetFmodSystem()->playSound(FMOD_CHANNEL_FREE, m_sound, true, channel);
    m_lastUseTime = timeGetTime();
}

uint32_t CachedSoundNode::GetLength() const
{
    uint32_t length = 0;
    if (m_sound)
        m_sound->getLength(&length, FMOD_TIMEUNIT_MS);
    return length;
}

int32_t CachedSoundNode::Notify(int32_t code, ISoundOBject* about)
{
    switch (code)
    {
    case NOTIFY_ADDED:
        // A new child's channel is offered to the parent for binding, as this node has no group
        // itself.
        if (GetParent())
            GetParent()->Notify(NOTIFY_BIND_CHANNEL, about);
        return 1;
    // The keep time counts from the moment a child leaves, not from when it began to play.
    case NOTIFY_REMOVED: m_lastUseTime = timeGetTime(); return 1;
    case NOTIFY_EXPIRED:
        if (GetParent())
            GetParent()->Notify(NOTIFY_REMOVE_ME, about);
        return 1;
    default: return ISoundNode::Notify(code, about);
    }
}

int32_t CachedSoundNode::OnUpdate(float dt)
{
    if (ISoundNode::OnUpdate(dt) == 0)
        return 0;
    // A sound with instances never expires, however long ago it was last used.
    if (!GetChildren().empty())
        return 0;
    // With a keep time of 5000 and a last use at 1000, the node stays at 6000 and expires at 6001.
    // The unsigned difference also holds when the clock wraps: from 4294967290 to 10 is 16. The
    // parent may drop this node during the call, so no member is touched after it.
    if (timeGetTime() - m_lastUseTime > m_keepTime)
        Notify(NOTIFY_EXPIRED, this);
    return 1;
}
