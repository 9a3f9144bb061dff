#pragma once
// Sets the global shader factory aside for a scope, so that a test can make its own factory the
// global one (or have none); the former factory is put back at the end.
#include "engine/main/NiShaderFactory.h"

class ShaderFactoryAside
{
public:
    ShaderFactoryAside() : m_pkFormer(NiShaderFactory::GetInstance()) { Access::Set(nullptr); }
    ~ShaderFactoryAside() { Access::Set(m_pkFormer); }
    ShaderFactoryAside(const ShaderFactoryAside&) = delete;
    ShaderFactoryAside& operator=(const ShaderFactoryAside&) = delete;

private:
    // Never made: it only reaches the factory's protected setter.
    struct Access : NiShaderFactory
    {
        static void Set(NiShaderFactory* pkFactory) { SetGlobalFactory(pkFactory); }
    };
    NiShaderFactory* m_pkFormer;
};
