#pragma once
// The process-wide services of the client: static Create, Destroy and Get over one static
// pointer. Create asserts when the instance exists, Get and Destroy when it does not.
#include "client/util/Assert.h"

// The Destroy and Get of a class that keeps its one instance in its own static pointer (and
// makes it in a Create of its own): Destroy and Get assert when there is none.
#define SINGLETON_DEFINE_DESTROY_AND_GET(Class, instance)                                                              \
    void Class::Destroy()                                                                                              \
    {                                                                                                                  \
        KASSERT(instance);                                                                                             \
        delete instance;                                                                                               \
        instance = nullptr;                                                                                            \
    }                                                                                                                  \
                                                                                                                       \
    Class* Class::Get()                                                                                                \
    {                                                                                                                  \
        KASSERT(instance);                                                                                             \
        return instance;                                                                                               \
    }

template <class T>
class TSingleton
{
public:
    static void Create()
    {
        KASSERT(nullptr == ms_pInstance);
        if (!ms_pInstance)
            ms_pInstance = new T();
    }
    static void Destroy()
    {
        KASSERT(ms_pInstance);
        delete ms_pInstance;
        ms_pInstance = nullptr;
    }
    static T* Get()
    {
        KASSERT(ms_pInstance);
        return ms_pInstance;
    }
    static bool Exists() { return ms_pInstance != nullptr; }

protected:
    TSingleton() = default;
    ~TSingleton() = default;

private:
    static inline T* ms_pInstance = nullptr;
};
