#pragma once
// The texts and the time limit of the long-text layout cases: a server or another player may send
// a text of any length, and laying it out must stay within a frame whatever its bytes are.
#include <ctime>
#include <string>

namespace ui_test
{
// The longest a layout of such a text may take, in the build's own speed.
inline double LongTextLimitMs()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 150.0; // the sanitizers' run time
#elif defined(NDEBUG)
    return 5.0;
#else
    return 50.0; // an unoptimised build
#endif
}

// Bytes that no double-byte code page reads as text (64 KiB unless asked otherwise): lead bytes
// without a trail, trails without a lead and lead bytes followed by control codes.
inline std::string InvalidDoubleByteText(size_t bytes = 65536)
{
    std::string invalid(bytes, '\xFF');
    for (size_t i = 0; i < invalid.size(); i += 3)
        invalid[i] = '\x80';
    for (size_t i = 1; i + 1 < invalid.size(); i += 7)
    {
        invalid[i] = '\xC8';
        invalid[i + 1] = '\x01';
    }
    return invalid;
}

// The calling thread's processor time a call takes, in milliseconds.
template <class Call>
double ThreadMillisecondsOf(Call&& call)
{
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    call();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    return static_cast<double>(after.tv_sec - before.tv_sec) * 1000.0 +
           static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
}
} // namespace ui_test
