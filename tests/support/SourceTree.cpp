// The source and build folders of the test executables, at run time.
//
// The tests name their files as KESTRAVA_SOURCE_DIR "/tests/data/..." and KESTRAVA_BINARY_DIR
// "/tools/...". Were those the folders' absolute paths, every source that uses them would
// compile differently in each clone, and a clone at another path (every CI run) would miss the
// compiler cache for them. Instead the two macros are the same in every clone,
// "/proc/self/fd/<n>" (tests/CMakeLists.txt): before anything else of the process runs, this
// file opens the two folders on those descriptor numbers. Such a path reaches the folder from
// any working directory, and in the processes a test starts (they inherit the descriptors).
// Only this file is compiled with the real paths.
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace
{
void OpenFolderAt(const char* path, int fd)
{
    const int opened = open(path, O_RDONLY | O_DIRECTORY);
    if (opened < 0)
    {
        std::fprintf(stderr, "cannot open the folder %s for the tests\n", path);
        std::abort();
    }
    if (opened != fd)
    {
        if (dup2(opened, fd) != fd)
        {
            std::fprintf(stderr, "cannot keep the folder %s on descriptor %d\n", path, fd);
            std::abort();
        }
        close(opened);
    }
}

__attribute__((constructor(101))) void OpenSourceTree()
{
    OpenFolderAt(KESTRAVA_SOURCE_TREE, KESTRAVA_SOURCE_FD);
    OpenFolderAt(KESTRAVA_BINARY_TREE, KESTRAVA_BINARY_FD);
}
} // namespace
