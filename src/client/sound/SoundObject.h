#pragma once
// The sound object tree: reference-counted objects with class-type records, tree objects
// with a parent, named data, processors and an owner, interior nodes with children, the
// visitors, the owner interface and the library's assertion report.
#include "client/util/Assert.h"
#include "client/util/KeptNodeAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class ISoundNode;
class ISoundOBject;
class IProcessor;
class IVisitor;

// A node's children and an object's processors: a sound played and ended every step takes its
// entries' nodes from those of the sounds before it.
using SoundObjectList = std::list<ISoundOBject*, KeptNodeAllocator<ISoundOBject*>>;
using SoundProcessorList = std::list<IProcessor*, KeptNodeAllocator<IProcessor*>>;

// Class-type record: parent record and class name.
struct SoundTypeInfo
{
    const SoundTypeInfo* parent;
    const char* name;
};

#define SOUND_DECLARE_TYPE()                                                                                           \
    static const SoundTypeInfo& TypeInfo();                                                                            \
    const SoundTypeInfo* GetType() const override
#define SOUND_DEFINE_TYPE(Class, Parent, Name)                                                                         \
    const SoundTypeInfo& Class::TypeInfo()                                                                             \
    {                                                                                                                  \
        static const SoundTypeInfo info = {Parent, Name};                                                              \
        return info;                                                                                                   \
    }                                                                                                                  \
    const SoundTypeInfo* Class::GetType() const                                                                        \
    {                                                                                                                  \
        return &TypeInfo();                                                                                            \
    }

// Process-wide count of live sound objects.
class ObjectChecker
{
public:
    static int32_t GetCnt() { return Count().load(); }
    static std::atomic<int32_t>& Count();
};

class SoundRefObject
{
public:
    SoundRefObject() { ObjectChecker::Count().fetch_add(1); }
    virtual ~SoundRefObject() { ObjectChecker::Count().fetch_sub(1); }
    SoundRefObject(const SoundRefObject&) = delete;
    SoundRefObject& operator=(const SoundRefObject&) = delete;

    void AddRef() { m_refCount.fetch_add(1); }
    // Returns the count left; deletes the object at 0.
    int32_t Release();
    int32_t GetRefCount() const { return m_refCount.load(); }

private:
    std::atomic<int32_t> m_refCount{0};
};

// A counted reference held for a scope (or in a snapshot list).
template <class T>
class SoundRef
{
public:
    SoundRef() = default;
    explicit SoundRef(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    SoundRef(const SoundRef& other) : SoundRef(other.m_object) {}
    SoundRef& operator=(const SoundRef& other)
    {
        SoundRef copy(other);
        std::swap(m_object, copy.m_object);
        return *this;
    }
    ~SoundRef()
    {
        if (m_object)
            m_object->Release();
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }

private:
    T* m_object = nullptr;
};

class ISoundCallback;

class ISoundBaseObject : public SoundRefObject
{
public:
    enum Flags : uint32_t
    {
        FLAG_ACTIVE = 1,
        FLAG_PROCESSORS = 2,
        FLAG_KEEP_ALIVE = 2,
        FLAG_FROZEN = 4,
    };

    ISoundBaseObject(uint32_t flags, const char* name);
    ~ISoundBaseObject() override;

    static const SoundTypeInfo& TypeInfo();
    virtual const SoundTypeInfo* GetType() const;
    // OnUpdate when this object is held, else 0.
    virtual int32_t Update(float dt);
    virtual int32_t OnUpdate(float dt) = 0;

    void SetCallback(ISoundCallback* callback);
    ISoundCallback* GetCallback() const { return m_callback; }

    const char* GetName() const { return m_bLongName ? m_longName.c_str() : m_shortName; }
    void SetName(const char* name);
    // Whether the name is `name`, whose length (std::strlen) is `length`: a name of another
    // length is told apart without reading either.
    bool HasName(const char* name, size_t length) const
    {
        return m_nameLength == length && std::memcmp(GetName(), name, length) == 0;
    }

    void SetFlag(bool on, uint32_t bits) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
    bool HasFlag(uint32_t bits) const { return (m_flags & bits) != 0; }
    uint32_t GetFlags() const { return m_flags; }
    void SetHold(bool hold) { m_hold = hold; }
    bool IsHeld() const { return m_hold; }

private:
    // Names shorter than SHORT_NAME_SIZE (the effects' file names, the processors' class names)
    // are kept in the object, longer ones on the heap: a sound made every step allocates no name.
    static constexpr size_t SHORT_NAME_SIZE = 48;

    ISoundCallback* m_callback = nullptr;
    char m_shortName[SHORT_NAME_SIZE] = {};
    std::string m_longName;
    size_t m_nameLength = 0;
    bool m_bLongName = false;
    uint32_t m_flags;
    bool m_hold = false;
};

// True when `info` is `base` or descends from it.
bool SoundTypeIsA(const SoundTypeInfo* info, const SoundTypeInfo* base);

template <class T, class U>
T* SoundCast(U* object)
{
    if (!object || !SoundTypeIsA(object->GetType(), &T::TypeInfo()))
        return nullptr;
    return static_cast<T*>(object);
}

// The owner interface of game objects that start sounds.
class ISoundManaged
{
public:
    enum Message
    {
        MESSAGE_DESTROYED = 1,
        MESSAGE_OWNED = 2,
    };
    virtual ~ISoundManaged() = default;
    virtual void OnSoundMessage(ISoundOBject* sound, int32_t message) = 0;
};

class IExternalSoundData
{
public:
    explicit IExternalSoundData(const char* name) : m_name(name ? name : "") {}
    static const SoundTypeInfo& TypeInfo();
    virtual const SoundTypeInfo* GetType() const;
    virtual ~IExternalSoundData() = default;
    virtual IExternalSoundData* Clone() const = 0;
    const char* GetName() const { return m_name.c_str(); }

private:
    std::string m_name;
};

class SoundData : public IExternalSoundData
{
public:
    SoundData(const char* name, const char* value) : IExternalSoundData(name), m_value(value ? value : "") {}
    static const SoundTypeInfo& TypeInfo();
    const SoundTypeInfo* GetType() const override;
    IExternalSoundData* Clone() const override { return new SoundData(GetName(), m_value.c_str()); }
    const char* GetValue() const { return m_value.c_str(); }

private:
    std::string m_value;
};

class ISoundOBject : public ISoundBaseObject
{
public:
    // Notification codes inside the tree.
    enum Notice
    {
        NOTIFY_ADDED = 1,
        NOTIFY_REMOVED = 2,
        NOTIFY_REMOVE_ME = 3,
        NOTIFY_CHANNEL_ENDED = 4,
        NOTIFY_BIND_CHANNEL = 1002,
        NOTIFY_EXPIRED = 1003,
    };
    // Message codes from processors.
    enum ProcessorMessage
    {
        MESSAGE_PROCESSOR_ADDED = 1,
        MESSAGE_PROCESSOR_REMOVED = 2,
        MESSAGE_PROCESSOR_DONE = 5,
        MESSAGE_TAKE_CONTROL = 1001,
        MESSAGE_RETURN_CONTROL_DONE = 1002,
        MESSAGE_RETURN_CONTROL = 1003,
    };

    ISoundOBject();
    ~ISoundOBject() override;

    SOUND_DECLARE_TYPE();
    int32_t OnUpdate(float dt) override;
    virtual ISoundOBject* FindByObject(ISoundOBject* object);
    virtual ISoundOBject* FindByName(const char* name);
    // FindByName with the name's length (std::strlen) given.
    virtual ISoundOBject* FindByNameOfLength(const char* name, size_t length);
    virtual bool AddChild(ISoundOBject* child);
    virtual bool AddChildWithData(ISoundOBject* child, void* data);
    virtual bool RemoveChild(ISoundOBject* child);
    virtual bool UpdateProcessors(float dt);
    virtual bool AddProcessor(IProcessor* processor);
    virtual bool RemoveProcessor(IProcessor* processor);
    virtual int32_t OnMessage(int32_t code, ISoundBaseObject* sender);
    virtual int32_t Notify(int32_t code, ISoundOBject* about);
    virtual bool OnAttach(void* data);
    virtual bool Accept(IVisitor* visitor);

    ISoundNode* GetParent() const { return m_parent; }
    void SetParent(ISoundNode* parent);
    void ClearParentField() { m_parent = nullptr; }
    void SetOwner(ISoundManaged* owner);
    ISoundManaged* GetOwner() const { return m_owner; }

    bool SetData(const char* name, const char* value);
    IExternalSoundData* GetData(const char* name) const;
    IExternalSoundData* FindData(const char* name) const;
    bool RemoveData(const char* name);

    IProcessor* FindProcessorOfType(IProcessor* processor) const;
    const SoundProcessorList& GetProcessors() const { return m_processors; }
    bool HasProcessor(const IProcessor* processor) const;

    // A number no other sound object of the process has had; handles compare it.
    uint32_t GetSerial() const { return m_serial; }

protected:
    // Runs over a snapshot of the processors (each counted) that are still attached when
    // their turn comes; stops when `step` returns false.
    void ForEachProcessor(const std::function<bool(IProcessor*)>& step);

    SoundProcessorList m_processors;

private:
    ISoundNode* m_parent = nullptr;
    std::map<std::string, IExternalSoundData*> m_data;
    ISoundManaged* m_owner = nullptr;
    uint32_t m_serial;
};

class ISoundNode : public ISoundOBject
{
public:
    ISoundNode() = default;
    ~ISoundNode() override;

    SOUND_DECLARE_TYPE();
    int32_t OnUpdate(float dt) override;
    ISoundOBject* FindByObject(ISoundOBject* object) override;
    ISoundOBject* FindByName(const char* name) override;
    ISoundOBject* FindByNameOfLength(const char* name, size_t length) override;
    bool AddChild(ISoundOBject* child) override;
    bool AddChildWithData(ISoundOBject* child, void* data) override;
    bool RemoveChild(ISoundOBject* child) override;
    bool UpdateProcessors(float dt) override;
    int32_t Notify(int32_t code, ISoundOBject* about) override;
    bool Accept(IVisitor* visitor) override;

    void RemoveAllChildren();
    bool RemoveObject(ISoundOBject* handle);
    const SoundObjectList& GetChildren() const { return m_children; }
    bool HasChild(const ISoundOBject* child) const;
    // How many children are nodes themselves. A node without any holds only leaves (a cached
    // sound's playing instances), which a search for a node need not visit.
    unsigned int GetNodeChildCount() const { return m_nodeChildren; }

protected:
    // Runs over a snapshot of the children (each counted) that are still children when their
    // turn comes; stops when `step` returns false.
    void ForEachChild(const std::function<bool(ISoundOBject*)>& step);

private:
    bool Adopt(ISoundOBject* child, void* data, bool attach);

    SoundObjectList m_children;
    unsigned int m_nodeChildren = 0;
};

class IVisitor : public SoundRefObject
{
public:
    static const SoundTypeInfo& TypeInfo();
    virtual const SoundTypeInfo* GetType() const;
    virtual bool VisitNode(ISoundNode*) { return true; }
    virtual bool VisitObject(ISoundOBject*) { return true; }
};

class RemoveInstanceVisitor : public IVisitor
{
public:
    SOUND_DECLARE_TYPE();
    bool VisitNode(ISoundNode* node) override;
};

class PauseVistor : public IVisitor
{
public:
    explicit PauseVistor(bool pause) : m_pause(pause) {}
    SOUND_DECLARE_TYPE();
    bool VisitObject(ISoundOBject* object) override;

private:
    bool m_pause;
};

class MuteVistor : public IVisitor
{
public:
    explicit MuteVistor(bool mute) : m_mute(mute) {}
    SOUND_DECLARE_TYPE();
    bool VisitObject(ISoundOBject* object) override;

private:
    bool m_mute;
};

class ISoundCallback : public SoundRefObject
{
public:
    static const SoundTypeInfo& TypeInfo();
    virtual const SoundTypeInfo* GetType() const;
    virtual bool OnEnd(ISoundBaseObject*) { return true; }
    // Becomes the callback of another object (SetCallback there), holding a reference on itself
    // for the call, so that a callback with no other holder survives the exchange.
    void RegisterAsCallbackOf(ISoundBaseObject* object);
};

// The library's critical section, held for the body of a tree object's destruction.
void CreateSoundLibraryLock();
void DeleteSoundLibraryLock();

// The library's assertion dialog: formats "%s \n\n File : %s \n Line : %d \n\n sAssert(%s, %s)"
// into 512 bytes and asks Yes (debug) / No / Cancel (ignore always); headless it goes to
// standard error and answers No. True when the caller should stop in the debugger (Yes, with
// a debugger attached).
bool ReportSoundAssertion(const char* expression, const char* message, int32_t line, const char* file,
                          std::atomic<bool>* ignoreAlways);
// Formats the message into 1024 bytes first.
bool ReportSoundAssertionFormat(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways,
                                const char* format, ...) __attribute__((format(printf, 5, 6)));
// A report that shows no dialog (stale handles, unknown codes): one debug line.
void ReportSoundDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Observes every sound report (dialog or debug line) with its formatted message; tests use it.
typedef std::function<void(const char* message)> SoundReportRecorder;
void SetSoundReportRecorder(SoundReportRecorder recorder);

// A text written in the source as UTF-8, converted once to code page 949.
const char* SoundCp949(const char* utf8, std::string& storage);
#define SOUND_TEXT(utf8)                                                                                               \
    ([]() -> const char* {                                                                                             \
        static std::string soundTextStorage_;                                                                          \
        static const char* soundText_ = SoundCp949(utf8, soundTextStorage_);                                           \
        return soundText_;                                                                                             \
    }())

#define SOUND_ASSERT_FORMAT(expression, ...)                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> soundIgnoreAlways_{false};                                                            \
        if (!soundIgnoreAlways_.load() &&                                                                              \
            ReportSoundAssertionFormat(expression, __LINE__, __FILE__, &soundIgnoreAlways_, __VA_ARGS__))              \
            AssertionBreak();                                                                                          \
    } while (0)
