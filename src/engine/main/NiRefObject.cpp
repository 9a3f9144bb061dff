/*
 * Keeps the live-object total atomically and starts an object at zero references, so its first
 * holder makes the count 1.
 */
#include "engine/main/NiRefObject.h"

volatile LONG NiRefObject::ms_uiObjects = 0;

NiRefObject::NiRefObject() : m_uiRefCount(0)
{
    InterlockedIncrement(&ms_uiObjects);
}

NiRefObject::~NiRefObject()
{
    InterlockedDecrement(&ms_uiObjects);
}

void NiRefObject::DeleteThis()
{
    delete this;
}
