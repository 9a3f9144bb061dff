/*
 * Supplies the base class of the render-state properties and the macros that concrete properties
 * are put together from. One macro adds the flag word, another the constructor, destructor and
 * Type(), and NiImplementOneFlagProperty writes the member functions of a property with a single
 * switch. Flag changes run from SetBit or SetField into SetFlags, which calls the hook and then
 * stores. The number returned by Type() decides which slot of a NiPropertyState the property
 * occupies, so the enum and the state's arrays have to agree.
 */
#pragma once

#include "engine/main/NiObjectNET.h"

#include <cstdint>

// The flag word of a property with its bit and field accessors; every change goes through
// SetFlags, which first calls onChange(old, new). It is the class's first member, so it is
// placed before any other.
#define NiDeclarePropertyFlagsTelling(onChange)                                                                        \
public:                                                                                                                \
    uint16_t GetFlags() const                                                                                          \
    {                                                                                                                  \
        return m_usFlags;                                                                                              \
    }                                                                                                                  \
    void SetFlags(uint16_t usFlags)                                                                                    \
    {                                                                                                                  \
        onChange(m_usFlags, usFlags);                                                                                  \
        m_usFlags = usFlags;                                                                                           \
    }                                                                                                                  \
    void SetBit(bool bOn, uint16_t usMask)                                                                             \
    {                                                                                                                  \
        SetFlags(static_cast<uint16_t>(bOn ? (m_usFlags | usMask) : (m_usFlags & ~usMask)));                           \
    }                                                                                                                  \
    bool GetBit(uint16_t usMask) const                                                                                 \
    {                                                                                                                  \
        return (m_usFlags & usMask) != 0;                                                                              \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    unsigned int GetField(uint16_t usMask, unsigned int uiShift) const                                                 \
    {                                                                                                                  \
        return static_cast<unsigned int>((m_usFlags & usMask) >> uiShift);                                             \
    }                                                                                                                  \
    void SetField(unsigned int uiValue, uint16_t usMask, unsigned int uiShift)                                         \
    {                                                                                                                  \
        SetFlags(static_cast<uint16_t>((m_usFlags & ~usMask) | ((uiValue << uiShift) & usMask)));                      \
    }                                                                                                                  \
    uint16_t m_usFlags

// Flags no material reads: nothing to tell of a change.
inline void NiPropertyFlagsUnread(uint16_t, uint16_t)
{}
// This form installs the empty hook, so SetFlags merely stores. A class that must react to changes
// uses the Telling form; its hook runs before the store, while m_usFlags is still the old word,
// and also when both words are equal. SetField cuts a value to its mask: with mask 0x0006, shift 1
// and flags 0x0001, the value 2 gives 0x0005 and reads back as 2, but 5 is cut to 1. The expansion
// ends in a protected section and without a semicolon, which the user of the macro adds.
#define NiDeclarePropertyFlags NiDeclarePropertyFlagsTelling(NiPropertyFlagsUnread)

// The default constructor, the destructor and the kind of a property class.
#define NiDeclarePropertyType(classname, type)                                                                         \
public:                                                                                                                \
    classname();                                                                                                       \
    ~classname() override;                                                                                             \
    int Type() const override                                                                                          \
    {                                                                                                                  \
        return NiProperty::type;                                                                                       \
    }                                                                                                                  \
    static int GetType()                                                                                               \
    {                                                                                                                  \
        return NiProperty::type;                                                                                       \
    }

// The stream, clone and viewer members of a property whose whole state is
// one switch in bit 0 of its flag word. The expanding file includes
// NiStream.h and NiViewerStrings.h.
#define NiImplementOneFlagProperty(classname, viewername, getter)                                                      \
    classname::classname() : m_usFlags(DEFAULT_FLAGS)                                                                  \
    {}                                                                                                                 \
                                                                                                                       \
    classname::~classname()                                                                                            \
    {}                                                                                                                 \
                                                                                                                       \
    void classname::LoadBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiProperty::LoadBinary(kStream);                                                                               \
        NiStreamLoadBinary(kStream, m_usFlags);                                                                        \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementBaseStreamLinks(classname, NiProperty);                                                                 \
                                                                                                                       \
    void classname::SaveBinary(NiStream& kStream)                                                                      \
    {                                                                                                                  \
        NiProperty::SaveBinary(kStream);                                                                               \
        NiStreamSaveBinary(kStream, m_usFlags);                                                                        \
    }                                                                                                                  \
                                                                                                                       \
    bool classname::IsEqual(NiObject* pkObject)                                                                        \
    {                                                                                                                  \
        if (!NiProperty::IsEqual(pkObject))                                                                            \
            return false;                                                                                              \
        classname* pk = static_cast<classname*>(pkObject);                                                             \
        return (m_usFlags & 0x0001) == (pk->m_usFlags & 0x0001);                                                       \
    }                                                                                                                  \
                                                                                                                       \
    void classname::GetViewerStrings(NiViewerStringsArray* pkStrings)                                                  \
    {                                                                                                                  \
        NiProperty::GetViewerStrings(pkStrings);                                                                       \
        pkStrings->Add(NiViewerStringHeader(classname::ms_RTTI.GetName()));                                            \
        pkStrings->Add(NiViewerStringBool(viewername, getter()));                                                      \
    }                                                                                                                  \
                                                                                                                       \
    void classname::CopyMembers(classname* pkDest, NiCloningProcess& kCloning)                                         \
    {                                                                                                                  \
        NiProperty::CopyMembers(pkDest, kCloning);                                                                     \
        pkDest->m_usFlags = m_usFlags;                                                                                 \
    }                                                                                                                  \
                                                                                                                       \
    NiImplementCreateClone(classname)

// Stands ahead of the class so that NiPropertyPtr can be used from here on; NiPropertyState keeps
// its defaults in an array of these pointers.
NiSmartPointer(NiProperty);

// Base of the render-state objects of the scene graph. The kind of a
// property is also its slot in a property state.
class NiProperty : public NiObjectNET
{
    // Goes with the NiImplementRTTI line in NiProperty.cpp, which names NiObjectNET as the parent.
    NiDeclareRTTI;
    // The abstract form fits a class that cannot be instantiated because Type() is pure. A derived
    // property's LoadBinary and SaveBinary call this class's versions first and then handle their
    // own fields, so both directions must keep that order.
    NiDeclareAbstractStream;
    // Derived properties call this class's GetViewerStrings before adding their own header and
    // values, which puts the inherited text first.
    NiDeclareViewerStrings;

public:
    // These values are array indices, so they must be distinct, start at 0 and stay below
    // MAX_TYPES. Two kinds with one value would push each other out of the same slot. The values
    // are written out, so a new kind needs both its own number and a raised MAX_TYPES; otherwise
    // the range checks in NiPropertyState would silently ignore it.
    enum
    {
        // The lowest slot; anything below it is rejected by the range checks in NiPropertyState.
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        REND_SPEC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        // _SDMInit makes no default texturing property, so code that reads this slot from a state
        // must be ready for null.
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        // The last slot in use, and the first one that _SDMShutdown clears, as it walks the array
        // downwards.
        ZBUFFER = 11,
        // The number of slots and not a kind: it sizes the default array and is the exclusive
        // upper bound, so 11 is accepted and 12 refused.
        MAX_TYPES = 12
    };

    // Sets nothing of its own. The flag word belongs to the derived classes, and each gives it a
    // starting value in its own constructor, as NiImplementOneFlagProperty does with
    // DEFAULT_FLAGS.
    NiProperty();
    // Overrides a virtual destructor, so deleting a property through a base pointer also runs the
    // derived class's destructor.
    ~NiProperty() override;

    // NiDeclarePropertyType implements this together with a static GetType() that returns the same
    // constant, so a slot can also be named without an object at hand. The result must not change
    // during the object's life: a state files the property under the number it gets at that moment
    // and would not move it later.
    virtual int Type() const = 0;
    // Passes fTime to each controller attached to the property. An override that leaves out the
    // call to this version also leaves those controllers without their update.
    virtual void Update(float fTime);

protected:
    // Not virtual: each class has its own version taking its own type, calls the parent's first
    // and then copies the fields it adds. This one only forwards to NiObjectNET, so a derived
    // class with a flag word has to copy that word itself. Protected, because it fills an object
    // that is still being cloned and is meant to be called from the derived classes.
    void CopyMembers(NiProperty* pkDest, NiCloningProcess& kCloning);
};
