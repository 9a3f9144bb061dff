/*
 * Stands in for real sound output: LoadClip fills a clip from the scripted tables and notes the
 * request, while the channel queries run Advance first, so a sound whose time is up has already
 * left its slot when they look. The methods that read or change channel slots hold the device
 * lock. Ending a channel goes through the base device's FreeSlot, so old handles to it stop
 * working just as after a normal finish.
 */
#include "platform/sound/RecordingSound.h"

#include <cstring>
#include <mutex>

namespace
{
// Cuts after whichever separator comes last, so "a\b/c.wav" gives "c.wav"; a name without a
// separator is returned whole.
std::string RecordingFileName(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    const char* forward = std::strrchr(path, '/');
    if (forward && (!slash || forward > slash))
        slash = forward;
    return slash ? slash + 1 : path;
}
} // namespace

OsRecordingSoundDevice* OsRecordingSoundDevice::Current()
{
    return dynamic_cast<OsRecordingSoundDevice*>(OsCurrentSoundDevice());
}

FMOD_RESULT OsRecordingSoundDevice::LoadClip(OsSoundClip& clip, const char* nameOrData, FMOD_MODE mode,
                                             const FMOD_CREATESOUNDEXINFO* exinfo)
{
    std::string name;
    if (mode & FMOD_OPENMEMORY)
    {
        if (!exinfo || exinfo->cbsize != static_cast<int>(sizeof(FMOD_CREATESOUNDEXINFO)) || exinfo->length == 0)
            return FMOD_ERR_INVALID_PARAM;
        m_memoryLengths.push_back(exinfo->length);
        name = "(memory)";
    }
    else
    {
        m_paths.push_back(nameOrData);
        name = RecordingFileName(nameOrData);
    }
    // Counted before the missing-file test, so failed loads show up in m_loads too.
    ++m_loads[name];
    if (m_missing.count(name))
        return FMOD_ERR_FILE_NOTFOUND;
    auto length = m_lengths.find(name);
    clip.name = name;
    clip.channels = 1;
    // At 1000 frames a second the scripted milliseconds can be stored as frames unchanged.
    clip.rate = 1000;
    clip.frames = length != m_lengths.end() ? length->second : m_defaultLengthMs;
    return FMOD_OK;
}

int OsRecordingSoundDevice::ChannelOf(const std::string& name)
{
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < m_channels.size(); ++i)
    {
        if (!m_channels[i].used)
            continue;
        Advance(static_cast<int>(i));
        // Advance may just have freed this slot and cleared its sound, so `used` is tested again
        // before the pointer is followed.
        if (m_channels[i].used && m_channels[i].sound->m_clip->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int OsRecordingSoundDevice::LiveChannelCount()
{
    std::lock_guard lock(m_lock);
    int count = 0;
    for (size_t i = 0; i < m_channels.size(); ++i)
    {
        if (m_channels[i].used)
            Advance(static_cast<int>(i));
        count += m_channels[i].used ? 1 : 0;
    }
    return count;
}

void OsRecordingSoundDevice::EndChannel(int index)
{
    std::lock_guard lock(m_lock);
    if (index >= 0 && static_cast<size_t>(index) < m_channels.size())
        FreeSlot(index);
}

void OsRecordingSoundDevice::SetPositionMs(int index, uint32_t position)
{
    std::lock_guard lock(m_lock);
    if (index >= 0 && static_cast<size_t>(index) < m_channels.size() && m_channels[static_cast<size_t>(index)].used)
        m_channels[static_cast<size_t>(index)].frame = position;
}

std::vector<std::string> OsRecordingSoundDevice::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : m_calls)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}
