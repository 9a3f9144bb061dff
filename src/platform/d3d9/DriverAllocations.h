#pragma once
// The OpenGL driver and SDL's video layer keep (and never free) allocations of their own when a
// window or context is made. Leak checking ignores what is allocated inside this scope.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace kd3d
{
struct DriverAllocations
{
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
} // namespace kd3d
#else
namespace kd3d
{
struct DriverAllocations
{
    DriverAllocations() {}
    ~DriverAllocations() {}
};
} // namespace kd3d
#endif
