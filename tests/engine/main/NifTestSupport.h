#pragma once
// Shared helpers of the engine main tests: a byte writer for hand-built NIF
// fixtures and small concrete classes for the abstract engine bases.
#include "engine/main/NiCollisionObject.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

inline constexpr uint32_t V20_0_0_3 = NI_STREAM_VERSION(20, 0, 0, 3);
inline constexpr uint32_t V20_3_0_9 = NI_STREAM_VERSION(20, 3, 0, 9);

// An array of the values in engine memory, for objects that take ownership of it.
template <typename T>
T* NewArray(const std::initializer_list<T>& kValues)
{
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& k : kValues)
        p[i++] = k;
    return p;
}

// The text of a string the engine allocated, which it frees.
inline std::string Take(char* pc)
{
    std::string k = pc ? pc : "(null)";
    NiMemFree(pc);
    return k;
}

// Little-endian byte writer for NIF fixtures.
class NifBytes
{
public:
    NifBytes& U8(uint8_t uc)
    {
        m_kBytes.push_back(uc);
        return *this;
    }
    NifBytes& U16(uint16_t us) { return U8(static_cast<uint8_t>(us)).U8(static_cast<uint8_t>(us >> 8)); }
    NifBytes& U32(uint32_t ui) { return U16(static_cast<uint16_t>(ui)).U16(static_cast<uint16_t>(ui >> 16)); }
    NifBytes& F32(float f)
    {
        uint32_t ui;
        memcpy(&ui, &f, 4);
        return U32(ui);
    }
    NifBytes& Raw(const std::string& k)
    {
        m_kBytes.insert(m_kBytes.end(), k.begin(), k.end());
        return *this;
    }
    // u32 length and the bytes, no terminator.
    NifBytes& Str(const std::string& k) { return U32(static_cast<uint32_t>(k.size())).Raw(k); }

    // The header line, version, endian byte (from 20.0.0.3), user version and
    // object count.
    NifBytes& Header(uint32_t uiVersion, uint32_t uiObjects, uint8_t ucEndian = 1)
    {
        Raw("Duvividi File Format, Version x\n").U32(uiVersion);
        if (uiVersion >= NI_STREAM_VERSION(20, 0, 0, 3))
            U8(ucEndian);
        return U32(0).U32(uiObjects);
    }

    // The fields of an NiObjectNET/NiAVObject/NiNode record of a 20.x file
    // without names, extra data, controller, properties or collision object.
    NifBytes& PlainNode(uint32_t uiName, uint16_t usFlags, const std::vector<uint32_t>& kChildren)
    {
        U32(uiName).U32(0).U32(0xFFFFFFFF); // name, extra data, controller
        U16(usFlags);                       // flags
        F32(0).F32(0).F32(0);               // translation
        F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
        F32(1);                 // scale
        U32(0).U32(0xFFFFFFFF); // properties, collision
        U32(static_cast<uint32_t>(kChildren.size()));
        for (uint32_t ui : kChildren)
            U32(ui);
        return U32(0); // effects
    }

    const char* Data() const { return reinterpret_cast<const char*>(m_kBytes.data()); }
    int Size() const { return static_cast<int>(m_kBytes.size()); }
    std::vector<uint8_t>& Bytes() { return m_kBytes; }

private:
    std::vector<uint8_t> m_kBytes;
};

// A concrete time controller: records the times it was updated with.
class TestTimeController : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareClone(TestTimeController);

public:
    static NiObject* CreateObject() { return new TestTimeController; }
    void Update(float fTime) override
    {
        if (!ShouldSkipUpdate(fTime))
            m_kTimes.push_back(fTime);
    }
    bool IsTargetTypeValid(NiObjectNET*) const override { return true; }
    bool IsTransformController() const override { return m_bTransform; }
    bool IsStreamable() const override { return m_bStreamable; }

    std::vector<float> m_kTimes;
    bool m_bTransform = false;
    bool m_bStreamable = true;
};

// A concrete collision object.
class TestCollisionObject : public NiCollisionObject
{
    NiDeclareRTTI;

public:
    explicit TestCollisionObject(NiAVObject* pkObject = nullptr) : NiCollisionObject(pkObject) {}
    ~TestCollisionObject() override {}
    static NiObject* CreateObject() { return new TestCollisionObject; }
    void UpdateWorldData() override { m_uiWorldUpdates++; }
    void Notify() override {}

    unsigned int m_uiWorldUpdates = 0;
};

// A geometry leaf with a fixed bound in model space.
class TestGeometry : public NiGeometry
{
    NiDeclareRTTI;

public:
    TestGeometry(const NiPoint3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}
    void UpdateWorldBound() override
    {
        NiBound kModel;
        kModel.SetCenterAndRadius(m_kCenter, m_fRadius);
        m_kWorldBound.Update(kModel, m_kWorld);
    }

    NiPoint3 m_kCenter;
    float m_fRadius;
};

// A property of a chosen kind.
class TestProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    explicit TestProperty(int iType = NiProperty::ALPHA) : m_iType(iType) {}
    static NiObject* CreateObject() { return new TestProperty; }
    int Type() const override { return m_iType; }
    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        TestProperty* pkClone = new TestProperty(m_iType);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    int m_iType;
};

// A dynamic effect that can be streamed (through its scene-object part).
class TestDynamicEffect : public NiDynamicEffect
{
    NiDeclareRTTI;

public:
    static NiObject* CreateObject() { return new TestDynamicEffect; }
    NiObject* CreateClone(NiCloningProcess& kCloning) override
    {
        TestDynamicEffect* pkClone = new TestDynamicEffect;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};

// Registers the test classes with the class factory for the whole run.
void RegisterTestStreamables();
