/*
 * Carries out the calls by which the game starts, finds, changes and stops sounds in one tree of
 * nodes. A play runs from a group name to the group node, then to a cached sound below it, then to
 * a new instance attached to that sound, and ends in a handle. Later calls turn the handle back
 * into an instance by searching the tree, so a stale one does no harm. Functions that make or look
 * up groups use GetSystem, which creates the root on demand; those that work on handles, the
 * listener or the frame step peek at it and do nothing without one.
 */
#include "client/sound/SoundHelper.h"

#include "platform/os/PathCheck.h"

#include <cstring>
#include <string>
#include <type_traits>

// A null object gives the empty handle, which tests false.
SoundHandle MakeSoundHandle(ISoundOBject* object)
{
    SoundHandle handle;
    if (object)
    {
        handle.object = object;
        handle.serial = object->GetSerial();
    }
    return handle;
}

namespace
{
FMOD_VECTOR HelperVector(const NiPoint3& point)
{
    return FMOD_VECTOR{point.x, point.y, point.z};
}

// The first node of type T named `name` in the pre-order of the subtree. Only nodes are walked:
// a leaf (a playing instance) is never a node, and a node without node children is not entered,
// so a crowd's footsteps under their cached sounds are not visited by every search.
template <class T>
T* HelperFindNodeBelow(ISoundNode* node, const char* name, size_t length)
{
    static_assert(std::is_base_of_v<ISoundNode, T>, "only nodes are searched for");
    // A node whose name matches but whose type does not is passed over and its children are still
    // searched, so a sound group and a channel group may share a name.
    if (node->HasName(name, length))
        if (T* found = SoundCast<T>(node))
            return found;
    if (node->GetNodeChildCount() == 0)
        return nullptr;
    for (ISoundOBject* child : node->GetChildren())
        if (ISoundNode* childNode = SoundCast<ISoundNode>(child))
            if (T* found = HelperFindNodeBelow<T>(childNode, name, length))
                return found;
    return nullptr;
}

template <class T>
T* HelperFindNode(const char* name)
{
    FmodSystem* root = soundhelper::GetSystem();
    if (!name || !root)
        return nullptr;
    // The length is measured once here and handed down the recursion. The root itself is the first
    // candidate.
    return HelperFindNodeBelow<T>(root, name, std::strlen(name));
}

// A file name from a table stays below its group's folder: no absolute path, no drive, no "..".
bool HelperFileNameIsSafe(const char* file)
{
    return OsIsSafeName(file, OsNameRule::RelativePath);
}

// A name already used by a group of the same type gives that group back after a report; the folder
// passed with the second call is ignored and the first path stays.
template <class T>
ISoundNode* HelperCreateGroup(const char* name, const char* folder, const char* existsText)
{
    FmodSystem* root = soundhelper::GetSystem();
    if (!name || !root)
        return nullptr;
    if (T* existing = HelperFindNode<T>(name))
    {
        SOUND_ASSERT_FORMAT("0", existsText, name);
        return existing;
    }
    T* group = new T();
    group->SetName(name);
    // The root is both the parent and the data handed to the attach step. The name is set before
    // this, the path only after it.
    root->AddChildWithData(group, root);
    group->SetData("path", folder ? folder : "");
    return group;
}

// Works on direct children of the root, which is where HelperCreateGroup puts every group.
template <class T>
bool HelperRemoveGroup(const char* name, const char* missingText)
{
    FmodSystem* root = soundhelper::GetSystem();
    if (!name || !root)
        return false;
    if (T* group = HelperFindNode<T>(name))
        return root->RemoveChild(group);
    SOUND_ASSERT_FORMAT("0", missingText, name);
    return false;
}

// Starts the visitor at the first node of that name, whatever its type. An unknown or null name
// visits nothing.
void HelperVisit(const char* nodeName, IVisitor& visitor)
{
    if (ISoundNode* node = HelperFindNode<ISoundNode>(nodeName))
        node->Accept(&visitor);
}
} // namespace

namespace soundhelper
{
FmodSystem* GetSystem()
{
    return GetSoundSystem();
}

FMOD::System* GetFmodSystem()
{
    FmodSystem* root = GetSystem();
    return root ? root->GetFmodSystem() : nullptr;
}

void CreateSystem()
{
    CreateFmodSystem();
}

void SetSoundCreator(ISoundCreator* creator)
{
    // Ownership passes to this function in either case: with no root to take the creator, it is
    // deleted here, so the caller must not use or delete it afterwards.
    if (FmodSystem* root = GetSystem())
        root->SetCreator(creator);
    else
        delete creator;
}

void Shutdown()
{
    // The release has to come before the count, or the objects of the living tree would be
    // reported as left over.
    ReleaseFmodSystem();
    if (ObjectChecker::GetCnt() != 0)
        SOUND_ASSERT_FORMAT("!ObjectChecker::GetCnt()",
                            SOUND_TEXT("%d개의 오브젝트에 대한 해제가 이루어지지 않았습니다."),
                            ObjectChecker::GetCnt());
}

void Update(float dt)
{
    // Peeking matters here: a frame step that runs after Shutdown must not bring the root back to
    // life.
    FmodSystem* root = PeekSoundSystem();
    if (!root)
        return;
    // Keeps the root alive until both passes are over, even if something they run gives it up.
    SoundRef<ISoundOBject> hold(root);
    root->UpdateProcessors(dt);
    root->OnUpdate(dt);
}

ISoundNode* CreateChannelGroup(const char* name, const char* folder)
{
    return HelperCreateGroup<ChannelGroupNode>(name, folder, SOUND_TEXT("채널그룹[%s]이 이미 존재합니다."));
}

ISoundNode* CreateSoundGroup(const char* name, const char* folder)
{
    return HelperCreateGroup<SoundGroupNode>(name, folder, SOUND_TEXT("사운드그룹[%s]이 이미 존재합니다."));
}

bool RemoveChannelGroup(const char* name)
{
    return HelperRemoveGroup<ChannelGroupNode>(name, SOUND_TEXT("채널그룹[%s]이 존재하지 않습니다."));
}

bool RemoveSoundGroup(const char* name)
{
    return HelperRemoveGroup<SoundGroupNode>(name, SOUND_TEXT("사운드그룹[%s]이 존재하지 않습니다."));
}

bool SetGroupVolume(const char* name, float volume)
{
    if (!name || !GetSystem())
        return false;
    // Sound groups are tried first. If a channel group has the same name, only the sound group's
    // volume changes.
    if (SoundGroupNode* group = HelperFindNode<SoundGroupNode>(name))
    {
        group->SetVolume(volume);
        return true;
    }
    if (ChannelGroupNode* group = HelperFindNode<ChannelGroupNode>(name))
    {
        group->SetVolume(volume);
        return true;
    }
    return false;
}

// Finds or loads the sound a play needs. The suffix keeps the 2-D and 3-D forms of one file apart:
// "step.wav" is cached as "step.wav2d" or "step.wav3d". The mode is not part of the key, so a file
// first loaded without streaming is returned as it is when a later call asks for a stream, for as
// long as it stays cached.
CachedSoundNode* GetCachedSound(const char* group, const char* file, const char* suffix, FMOD_MODE mode)
{
    FmodSystem* root = GetSystem();
    if (!file || !root)
        return nullptr;
    ISoundNode* node = HelperFindNode<ISoundNode>(group);
    if (!node)
        return nullptr;
    // Tested before a node is made, so a refused name leaves nothing in the tree.
    if (!HelperFileNameIsSafe(file))
    {
        ReportSoundDebug("Sound file name refused (it leaves its folder): %s", file);
        return nullptr;
    }
    // Built in a string kept per thread: a sound played again and again looks its cache up
    // without allocating.
    static thread_local std::string key;
    key.assign(file);
    key += suffix ? suffix : "";
    // The group itself is not a candidate: the first cached sound of its children's subtrees.
    for (ISoundOBject* child : node->GetChildren())
        if (ISoundNode* childNode = SoundCast<ISoundNode>(child))
            if (CachedSoundNode* cached = HelperFindNodeBelow<CachedSoundNode>(childNode, key.c_str(), key.size()))
                return cached;
    const std::string name = key; // the load below may look other sounds up
    CachedSoundNode* cached = new CachedSoundNode(CACHE_KEEP_TIME, mode);
    // The node is attached under the bare file name because attaching is what loads the file. The
    // suffixed name, which the search above compares, is set only afterwards.
    cached->SetName(file);
    SoundRef<ISoundOBject> hold(cached);
    node->AddChildWithData(cached, root);
    cached->SetName(name.c_str());
    return cached;
}

// Attaches the instance, then chooses who starts it. A loop with both delay and fade gets a
// processor that nobody enables here; the caller has to, as PlayEffect does. Any other delay or
// fade gets a processor that is enabled at once, and with neither the instance is unpaused
// directly.
void SetupInstance(ISoundManaged* owner, CachedSoundNode* cached, ISoundInstance* instance, bool loop, float volume,
                   float delay, float fade)
{
    if (!cached || !instance)
        return;
    // Attaching gives the instance its channel, so it must come before pausing, looping or volume,
    // which do nothing without one.
    cached->AddChildWithData(instance, GetSystem());
    // The delay goes in the fourth argument here and in the third below. A loop with delay 2 and
    // fade 1 makes (1, 1, 0, 2), while a single play with the same values makes (1, 1, 2, 0).
    if (loop && delay != 0.0f && fade != 0.0f)
        (new SoundProcessor(fade, fade, 0.0f, delay, volume, loop))->Attach(instance);
    else if (delay != 0.0f || fade != 0.0f)
    {
        SoundProcessor* processor = new SoundProcessor(fade, fade, delay, 0.0f, volume, loop);
        // Keeps the processor valid for the Enable call after Attach.
        SoundRef<IProcessor> hold(processor);
        if (processor->Attach(instance))
            processor->Enable();
    }
    else
    {
        instance->SetPaused(false);
        instance->SetLoop(loop);
    }
    instance->SetVolume(volume);
    // Set last, so the steps above run while the instance has no owner.
    instance->SetOwner(owner);
}

SoundHandle Create2DSound(ISoundManaged* owner, const char* group, const char* file, bool loop, bool stream,
                          float volume, float delay, float fade)
{
    CachedSoundNode* cached = GetCachedSound(group, file, "2d", MODE_2D | (stream ? FMOD_CREATESTREAM : 0));
    if (!cached)
        return SoundHandle();
    SoundInstance2D* instance = new SoundInstance2D();
    instance->SetName(file);
    // Holds the instance through the set-up, so that its parent can still be asked for below if
    // the attach was refused.
    SoundRef<ISoundOBject> hold(instance);
    SetupInstance(owner, cached, instance, loop, volume, delay, fade);
    // No parent means the instance is not in the tree. The caller then gets an empty handle and
    // the local reference is dropped.
    return instance->GetParent() ? MakeSoundHandle(instance) : SoundHandle();
}

SoundHandle Create3DSound(ISoundManaged* owner, const char* group, const char* file, bool loop, bool stream,
                          float volume, float delay, float fade, float minDistance, float maxDistance,
                          const NiPoint3& position)
{
    CachedSoundNode* cached = GetCachedSound(group, file, "3d", MODE_3D | (stream ? FMOD_CREATESTREAM : 0));
    if (!cached)
        return SoundHandle();
    // The position travels in the constructor because it can be applied only once attaching has
    // produced a channel.
    SoundInstance3D* instance = new SoundInstance3D(minDistance, maxDistance, HelperVector(position));
    instance->SetName(file);
    SoundRef<ISoundOBject> hold(instance);
    SetupInstance(owner, cached, instance, loop, volume, delay, fade);
    return instance->GetParent() ? MakeSoundHandle(instance) : SoundHandle();
}

// Suffix and mode must match those of Create2DSound and Create3DSound, or the preloaded sound
// would sit under a key that no play looks up.
CachedSoundNode* LoadSound(const char* group, const char* file, const SoundParam& param)
{
    const FMOD_MODE stream = param.bStream ? FMOD_CREATESTREAM : 0;
    return param.b3DSound ? GetCachedSound(group, file, "3d", MODE_3D | stream)
                          : GetCachedSound(group, file, "2d", MODE_2D | stream);
}

SoundHandle PlaySound(ISoundManaged* owner, const char* group, const char* file, const SoundParam& param)
{
    if (param.b3DSound)
        return Create3DSound(owner, group, file, param.bLoop != 0, param.bStream != 0, param.volume, param.delay,
                             param.fade, param.minDist, param.maxDist, param.position);
    return Create2DSound(owner, group, file, param.bLoop != 0, param.bStream != 0, param.volume, param.delay,
                         param.fade);
}

ISoundOBject* FindObject(SoundHandle handle)
{
    FmodSystem* root = PeekSoundSystem();
    if (!handle || !root)
        return nullptr;
    // The handle's pointer may be stale, so it is only passed to the search; the serial is read
    // from the object the tree returned.
    ISoundOBject* found = root->FindByObject(handle.object);
    return found && found->GetSerial() == handle.serial ? found : nullptr;
}

ISoundInstance* FindInstance(SoundHandle handle)
{
    return SoundCast<ISoundInstance>(FindObject(handle));
}

ISoundOBject* FindObjectByName(const char* name)
{
    FmodSystem* root = PeekSoundSystem();
    return name && root ? root->FindByName(name) : nullptr;
}

bool Stop(SoundHandle handle)
{
    // Without a root the call fails quietly; the message below is for a handle that is not found
    // in an existing tree.
    if (!PeekSoundSystem())
        return false;
    if (ISoundOBject* found = FindObject(handle))
    {
        // Leaving the tree drops the parent's hold; an instance stops its channel in its
        // destructor.
        found->SetParent(nullptr);
        return true;
    }
    ReportSoundDebug("%s", SOUND_TEXT("해당 핸들에 해당하는 사운드가 존재하지 않습니다."));
    return false;
}

bool StopByName(const char* name)
{
    ISoundOBject* found = FindObjectByName(name);
    // An object without a parent cannot be detached. Returning true for it would make
    // StopAllByName loop for ever.
    if (!found || !found->GetParent())
        return false;
    found->SetParent(nullptr);
    return true;
}

void StopAllByName(const char* name)
{
    // Each pass detaches one match, so several sounds of the same name all go.
    while (StopByName(name))
    {}
}

void StopAll()
{
    FmodSystem* root = PeekSoundSystem();
    if (!root)
        return;
    RemoveInstanceVisitor visitor;
    root->Accept(&visitor);
}

void RemoveInstances(const char* nodeName)
{
    RemoveInstanceVisitor visitor;
    HelperVisit(nodeName, visitor);
}

void PauseGroup(const char* nodeName, bool pause)
{
    PauseVistor visitor(pause);
    HelperVisit(nodeName, visitor);
}

void MuteGroup(const char* nodeName, bool mute)
{
    MuteVistor visitor(mute);
    HelperVisit(nodeName, visitor);
}

void DetachOwner(SoundHandle handle)
{
    // The sound stays in the tree and plays on; only its link to the owner is cut.
    if (ISoundOBject* found = FindObject(handle))
        found->SetOwner(nullptr);
}

bool SetMasterVolume(float volume)
{
    FMOD::System* system = PeekSoundSystem() ? PeekSoundSystem()->GetFmodSystem() : nullptr;
    FMOD::ChannelGroup* master = nullptr;
    // All channels end in the master group, so this volume scales on top of the group and instance
    // volumes.
    if (!system || system->getMasterChannelGroup(&master) != FMOD_OK || !master)
        return false;
    master->setVolume(volume);
    return true;
}

bool Set3DAttributes(SoundHandle handle, const NiPoint3& position, const NiPoint3& velocity)
{
    ISoundInstance* instance = FindInstance(handle);
    if (!instance)
        return false;
    // True means only that the instance was found: the base version ignores the call, and a 3-D
    // instance does so while it is not playing.
    instance->Set3DAttributes(HelperVector(position), HelperVector(velocity));
    return true;
}

bool SetListener(const NiPoint3& position, const NiPoint3& velocity, const NiPoint3& forward, const NiPoint3& up)
{
    FmodSystem* root = PeekSoundSystem();
    if (!root)
        return false;
    return root->SetListener(HelperVector(position), HelperVector(velocity), HelperVector(forward), HelperVector(up));
}

void GetListenerPosition(NiPoint3& position)
{
    FmodSystem* root = PeekSoundSystem();
    // Overwritten before the root is tested, so the caller's old value does not survive when there
    // is none.
    position = NiPoint3();
    if (root)
    {
        const FMOD_VECTOR& kept = root->GetListenerPosition();
        position = NiPoint3(kept.x, kept.y, kept.z);
    }
}

void MuteLock(SoundHandle sound, SoundHandle other)
{
    // Both sounds must still be in the tree. The processor is attached to `other` and receives
    // `sound` as the one it locks.
    ISoundInstance* locked = FindInstance(sound);
    ISoundInstance* target = FindInstance(other);
    if (!locked || !target)
        return;
    (new MuteLockProcessor(locked))->Attach(target);
}

void MuteLockTimeFade(SoundHandle sound, SoundHandle other, float fadeTime)
{
    ISoundInstance* locked = FindInstance(sound);
    ISoundInstance* target = FindInstance(other);
    if (!locked || !target)
        return;
    (new MuteLockTimeFadeProcessor(locked, fadeTime))->Attach(target);
}

void MuteLockIntervalFade(SoundHandle sound, SoundHandle other, float fadeTime)
{
    ISoundInstance* target = FindInstance(other);
    ISoundInstance* locked = FindInstance(sound);
    if (!target || !locked)
        return;
    (new MuteLockTimeFadeProcessor(locked, fadeTime))->Attach(target);
    // Milliseconds to seconds: 2500 becomes 2.5. The cast comes before the division to keep the
    // fraction. This second processor goes on the locked sound, the first on the other.
    float total = static_cast<float>(target->GetSoundLength()) / 1000.0f;
    (new IntervalFadeOutInSoundProcessor(total, fadeTime))->Attach(locked);
}
} // namespace soundhelper
