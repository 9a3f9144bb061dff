/*
 * Plays one background music at a time and hands over from the old to the new through the old
 * one's sound processor. PlayBgm starts the fade-out and leaves the new music waiting behind a
 * BgmStartCallback, which enables it later. The list of entries, newest last, decides what is
 * already playing and what has to fade.
 */
#include "client/sound/BgmPlayer.h"

uint8_t g_bgSound = 1;
uint8_t g_effectSound = 1;
float g_bgSoundVolume = 0.5f;
float g_effectSoundVolume = 0.8f;

bool BgmStartCallback::OnEnd(ISoundBaseObject*)
{
    // The music is looked up by handle, so one that went away while waiting is simply not found.
    ISoundOBject* next = soundhelper::FindObject(m_next);
    if (!next)
        return false;
    if (SoundProcessor* processor = FindSoundProcessor(next))
        processor->Enable();
    return true;
}

CBgmPlayer* CBgmPlayer::Get()
{
    static CBgmPlayer s_player;
    return &s_player;
}

CBgmPlayer::~CBgmPlayer()
{
    for (const Entry& entry : m_entries)
        soundhelper::DetachOwner(entry.handle);
    m_entries.clear();
}

int32_t CBgmPlayer::PlayBgm(const char* name, const SoundParam& param)
{
    // A listed music is not started again, even while it is fading out.
    if (!name || IsPlaying(name))
        return 0;
    ISoundOBject* old = soundhelper::FindObject(GetLastBgm());
    SoundProcessor* oldProcessor = FindSoundProcessor(old);
    if (old && !oldProcessor)
    {
        // Music without a processor has no fade: it stops when the next one comes, so two
        // musics never play over each other.
        soundhelper::Stop(GetLastBgm());
        old = nullptr;
    }
    if (!old)
    {
        m_entries.clear();
        SoundHandle handle = soundhelper::PlaySound(this, "bgm", name, param);
        // 1 means that a music was asked for, not that it sounds. A failed one is not listed, so
        // the same name can be tried again.
        if (!soundhelper::FindObject(handle))
            return 1;
        if (SoundProcessor* processor = FindSoundProcessor(soundhelper::FindObject(handle)))
            processor->Enable();
        m_entries.push_back({handle, name});
        return 1;
    }
    oldProcessor->FadeOut(false);
    SoundHandle next = soundhelper::PlaySound(this, "bgm", name, param);
    (new BgmStartCallback(next))->RegisterAsCallbackOf(oldProcessor);
    m_entries.push_back({next, name});
    // With A fading and B waiting, a request for C makes the list A, B, C. A is taken off the list
    // first and then stopped, which leaves B and C.
    if (m_entries.size() >= 3)
    {
        SoundHandle oldest = m_entries.front().handle;
        m_entries.pop_front();
        if (oldest)
            soundhelper::Stop(oldest);
    }
    return 1;
}

bool CBgmPlayer::IsPlaying(const char* name) const
{
    for (const Entry& entry : m_entries)
        if (name && entry.name == name)
            return true;
    return false;
}

SoundHandle CBgmPlayer::GetLastBgm() const
{
    return m_entries.empty() ? SoundHandle() : m_entries.back().handle;
}

void CBgmPlayer::RemoveBgm(SoundHandle handle)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->handle == handle)
        {
            m_entries.erase(it);
            return;
        }
}

void CBgmPlayer::OnSoundMessage(ISoundOBject* sound, int32_t message)
{
    if (message == ISoundManaged::MESSAGE_DESTROYED)
        RemoveBgm(MakeSoundHandle(sound));
}

std::vector<std::string> CBgmPlayer::GetNames() const
{
    std::vector<std::string> names;
    for (const Entry& entry : m_entries)
        names.push_back(entry.name);
    return names;
}
