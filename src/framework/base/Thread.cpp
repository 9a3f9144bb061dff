/*
 * Runs ThreadMain on an OS thread and tracks its life in m_hThread, which the new thread itself
 * sets to 0 at its end. Stop raises m_bStop and polls for that 0; CloseFinished then joins the
 * thread and closes the handle.
 */
#include "framework/base/Thread.h"

#include "framework/base/BaseRoutines.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>

CThread::CThread() : m_bStop(0), m_hThread(-1), m_hOsThread(nullptr), m_affinityMask(-1)
{}

// The subclass part is already destroyed here, so a thread that uses subclass members must be
// stopped before that.
CThread::~CThread()
{
    // A thread still running would use this object after it is gone: stop it first.
    if (IsRunning())
        Stop(INFINITE);
    CloseFinished();
}

bool CThread::IsRunning() const
{
    intptr_t h = m_hThread.load();
    return h != -1 && h != 0;
}

void CThread::Start(void*, intptr_t affinityMask)
{
    m_bStop = 0;
    m_affinityMask = affinityMask;
    CloseFinished();
    // Made suspended, so that the handle is stored before the thread can finish.
    HANDLE handle = CreateThread(nullptr, 0, &CThread::ThreadStartRoutine, this, CREATE_SUSPENDED, nullptr);
    if (!handle)
    {
        ReportLastError();
        VERIFY(false);
    }
    m_hOsThread = handle;
    m_hThread = reinterpret_cast<intptr_t>(handle);
    ResumeThread(handle);
}

// Must not be called with INFINITE from the thread itself: the 0 it waits for comes only after
// ThreadMain returns.
void CThread::Stop(DWORD timeOut)
{
    if (m_hThread.load() == 0 || m_hThread.load() == -1)
        return;
    m_bStop = 1;
    DWORD start = timeGetTime();
    while (m_hThread.load() != 0)
    {
        // Unsigned subtraction survives the timer's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms. On
        // a timeout m_bStop stays set and the handle stays open for a later call.
        if (timeOut != INFINITE && timeGetTime() - start > timeOut)
            return;
        Sleep(2);
    }
    CloseFinished();
}

void CThread::CloseFinished()
{
    if (m_hOsThread && m_hThread.load() == 0)
    {
        WaitForSingleObject(m_hOsThread, INFINITE);
        CloseHandle(m_hOsThread);
        m_hOsThread = nullptr;
    }
}

DWORD CThread::ThreadStartRoutine(void* argument)
{
    auto* thread = static_cast<CThread*>(argument);
    if (!thread)
        return 0;
    if (thread->m_affinityMask != -1)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        // Bit n stands for processor n: mask 5 selects processors 0 and 2.
        for (int cpu = 0; cpu < static_cast<int>(sizeof(intptr_t) * 8) && cpu < CPU_SETSIZE; ++cpu)
            if (static_cast<uintptr_t>(thread->m_affinityMask) & (static_cast<uintptr_t>(1) << cpu))
                CPU_SET(cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0)
            OsLog(OsLogLevel::Warning, "스레드 CPU할당에 실패 %s, 그래도 스레드는 시작됨~", strerror(errno));
    }
    thread->ThreadMain();
    OsLog(OsLogLevel::Debug, "스레드 종료 %p", static_cast<void*>(thread));
    // The handle is closed by Stop (or the destructor), which joins the finished thread.
    thread->m_hThread = 0;
    // Nothing may use the object after the 0 is stored, since its owner may then go on to destroy
    // it.
    return 0;
}
