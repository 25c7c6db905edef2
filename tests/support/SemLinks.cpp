/*
 * Runs a callable on a thread whose seccomp filter refuses hard links, then joins it. An installed
 * filter cannot be removed, so it is left to end with the thread.
 */
#include "tests/support/SemLinks.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <thread>

namespace teste {

namespace {

// A seccomp filter holds only the thread that sets it (and those it starts).
void RecusaLinks() {
    // A jump skips that many instructions on a match: 2 from the first test and 1 from the second
    // both reach the EPERM return.
    sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_link
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 2, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 2, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog programa{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    // Without this flag the kernel refuses a filter from an unprivileged process.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &programa) != 0)
        throw std::runtime_error("seccomp recusado");
}

}  // namespace

void SemLinks(const std::function<void()>& f) {
    std::exception_ptr erro;
    std::thread t([&] {
        try {
            RecusaLinks();
            f();
        } catch (...) {
            // An exception leaving the thread's function would terminate the program.
            erro = std::current_exception();
        }
    });
    t.join();
    if (erro) std::rethrow_exception(erro);
}

}  // namespace teste
