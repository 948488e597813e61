#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a loader in a child process whose address space may grow by only `extraBytes`
// beyond what it holds when it starts, as on a machine that is out of memory. The
// child's exit status, or minus the signal that ended it (an uncaught std::bad_alloc
// aborts: -SIGABRT). Call it from a test process without threads of its own.
//
// Sanitizers reserve terabytes of shadow memory up front, so no limit can be set under
// them: sanitizedBuild() lets a test skip.
inline bool sanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

namespace address_limit_detail {
inline size_t addressSpaceInUse()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    size_t kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmSize:", 7) == 0) kilobytes = std::strtoull(line + 7, nullptr, 10);
    }
    std::fclose(status);
    return kilobytes * 1024;
}
} // namespace address_limit_detail

inline int exitStatusUnderAddressLimit(size_t extraBytes, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const size_t inUse = address_limit_detail::addressSpaceInUse();
        if (inUse == 0) _exit(100);
        const rlimit limit{inUse + extraBytes, inUse + extraBytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(101);
        // As in the game: an exception that escapes the loader ends the process
        // (the test framework would otherwise catch it in the child).
        const int status = [&]() noexcept { return body(); }();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 102;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
