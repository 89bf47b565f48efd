#pragma once
// Peak memory of a piece of work, measured where it cannot be missed: the work runs in a child
// process whose address space may grow by a given number of bytes beyond what it had when it
// was made, and no more. Every allocation counts, however briefly held.
#include "support/testenv.h"

#include <QtGlobal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>

namespace testenv {

// Under the address sanitizer the address space says nothing (it reserves terabytes up front).
inline constexpr bool kAddressSpaceMeasured = !kSanitized;

enum class Within { Yes, OutOfMemory, Failed };

// Runs `work` in a child allowed `bytes` more address space (no limit when the address space
// is not measured): Yes when it returned true, OutOfMemory when an allocation failed, Failed
// when it returned false, threw anything else or did not end normally.
inline Within RunWithin(quint64 bytes, const std::function<bool()> &work)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return Within::Failed;
    if (pid == 0) {
        unsigned long pages = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        if (kAddressSpaceMeasured) {
            rlimit rl{};
            getrlimit(RLIMIT_AS, &rl);
            rl.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(bytes);
            if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(3);
        }
        try {
            _exit(work() ? 0 : 3);
        } catch (const std::bad_alloc &) {
            _exit(2);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return Within::Failed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return Within::Yes;
    case 2:
        return Within::OutOfMemory;
    default:
        return Within::Failed;
    }
}

} // namespace testenv
