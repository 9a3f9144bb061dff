#include "client/sound/SoundHelperEx.h"

#include "client/sound/BgmPlayer.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"

#include <vector>

SOUND_DEFINE_TYPE(PositionUpdateProcessor, &IProcessor::TypeInfo(), "PositionUpdateProcessor")

bool ZipSoundCreator::Create(FMOD::System* system, FMOD::Sound** sound, FMOD_MODE mode, const char* path)
{
    if (!system || !sound || !path)
        return false;
    int32_t size = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(path) : 0;
    if (size <= 0)
        return FileSoundCreator::Create(system, sound, mode, path);
    bool made = false;
    if (static_cast<uint32_t>(size) <= SOUND_MAX_ARCHIVE_ENTRY)
    {
        std::vector<char> buffer(static_cast<size_t>(size));
        if (CZipManager::Get()->GetFileImage(path, buffer.data(), size))
        {
            FMOD_CREATESOUNDEXINFO info = {};
            info.cbsize = static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO));
            info.length = static_cast<uint32_t>(size);
            FMOD_MODE memoryMode = mode | FMOD_OPENMEMORY;
            FMOD_RESULT result = (mode & FMOD_CREATESTREAM)
                                     ? system->createStream(buffer.data(), memoryMode, &info, sound)
                                     : system->createSound(buffer.data(), memoryMode, &info, sound);
            made = result == FMOD_OK;
        }
    }
    if (!made)
        SOUND_ASSERT_FORMAT("0", SOUND_TEXT("[%s] 해당 파일이 존재하지 않을 수 있습니다."), path);
    return made;
}

// ---- following a scene node

PositionUpdateProcessor::PositionUpdateProcessor(NiAVObject* node) : IProcessor("PositionUpdateProcessor"), m_node(node)
{
    if (m_node)
        m_node->IncRefCount();
}

PositionUpdateProcessor::~PositionUpdateProcessor()
{
    if (m_node)
        m_node->DecRefCount();
}

bool PositionUpdateProcessor::OnStart()
{
    if (!GetTarget() || !m_node)
        return false;
    m_previous = m_node->GetWorldTranslate();
    Enable();
    return true;
}

int32_t PositionUpdateProcessor::OnProcess(float dt)
{
    ISoundInstance* instance = TargetInstance();
    if (!instance)
        return 0;
    // The world position throughout; the velocity is the displacement over the step.
    const NiPoint3& now = m_node->GetWorldTranslate();
    NiPoint3 velocity;
    if (dt > 0.0f)
        velocity = NiPoint3((now.x - m_previous.x) / dt, (now.y - m_previous.y) / dt, (now.z - m_previous.z) / dt);
    instance->Set3DAttributes(FMOD_VECTOR{now.x, now.y, now.z}, FMOD_VECTOR{velocity.x, velocity.y, velocity.z});
    m_previous = now;
    return 1;
}

// ---- services

namespace
{
// A looping effect with both a delay and a fade gets a processor that waits to be enabled;
// effects have no one else to enable it, so it starts here (else it would never sound and
// would keep its channel). The object is the one the handle names in the sound tree, or null.
void StartWaitingEffect(ISoundOBject* object)
{
    if (SoundProcessor* processor = FindSoundProcessor(object))
        processor->Enable();
}

// soundhelper::FindObject's answer for a handle that a play has just returned. A handle that is
// not null names the instance the play put below its cached sound, which that parent holds; it is
// in the tree when its parents lead up to the root, so the answer is found from it upwards rather
// than by a search of the whole tree. Only for such a handle: another may name an object gone.
ISoundOBject* FindJustPlayedObject(SoundHandle handle)
{
    FmodSystem* root = PeekSoundSystem();
    if (!handle || !root)
        return nullptr;
    for (const ISoundOBject* object = handle.object; object; object = object->GetParent())
        if (object == root)
            return handle.object->GetSerial() == handle.serial ? handle.object : nullptr;
    return nullptr;
}
} // namespace

ISoundNode* InitSoundSystem(bool loadFromZip)
{
    soundhelper::CreateSystem();
    if (loadFromZip)
        soundhelper::SetSoundCreator(new ZipSoundCreator());
    else
        soundhelper::SetSoundCreator(new FileSoundCreator());
    soundhelper::CreateSoundGroup("bgm", CDataPath::GetBgmDir());
    return soundhelper::CreateChannelGroup("effect", CDataPath::GetSoundDir());
}

void ShutdownSoundSystem()
{
    soundhelper::Shutdown();
}

SoundHandle PlayEffect(ISoundManaged* owner, const char* file, const SoundParam& param)
{
    if (!file)
        return SoundHandle();
    SoundHandle handle = soundhelper::PlaySound(owner, "effect", file, param);
    StartWaitingEffect(FindJustPlayedObject(handle));
    return handle;
}

SoundHandle PlayUnownedEffect(const char* file, const SoundParam& param)
{
    return PlayEffect(nullptr, file, param);
}

SoundHandle PlayEffectNeedUpdatePosition(NiAVObject* node, const char* file, const SoundParam& param,
                                         ISoundManaged* owner)
{
    if (!file)
        return SoundHandle();
    SoundHandle handle = soundhelper::PlaySound(owner, "effect", file, param);
    // One look-up of the instance for both: enabling a waiting processor leaves the instance in
    // its place.
    ISoundOBject* object = FindJustPlayedObject(handle);
    StartWaitingEffect(object);
    if (object)
        (new PositionUpdateProcessor(node))->Attach(object);
    else
        SOUND_ASSERT_FORMAT("0", "[PlayEffectNeedUpdatePosition Failed] %s", file);
    return handle;
}

int32_t PlayBgm(const char* file, const SoundParam& param)
{
    if (!file)
        return 0;
    return CBgmPlayer::Get()->PlayBgm(file, param);
}

void SetBgmVolume(float volume)
{
    soundhelper::SetGroupVolume("bgm", volume);
}

void SetEffectVolume(float volume)
{
    soundhelper::SetGroupVolume("effect", volume);
}

void PauseBgm(bool pause)
{
    soundhelper::PauseGroup("bgm", pause);
}

void StopAllSounds()
{
    soundhelper::StopAll();
}

SoundProcessor* FindSoundProcessor(ISoundOBject* object)
{
    if (!object)
        return nullptr;
    for (IProcessor* processor : object->GetProcessors())
        if (processor->GetType() == &SoundProcessor::TypeInfo())
            return static_cast<SoundProcessor*>(processor);
    return nullptr;
}
