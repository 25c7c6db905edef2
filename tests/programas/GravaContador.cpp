// Saves a counter file as another user, for the test of a shared root: a program of its own, so
// that the test process, which has threads, never changes user or runs file code in a copy of
// itself. grava_contador <uid> <file> <value> answers 0 when saved, 1 when refused and 3 when it
// could not become the user (the uid is taken as the group too).
#include "foundation/Config.h"

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const auto usuario = static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10));
    if (::setgroups(0, nullptr) != 0 || ::setgid(usuario) != 0 || ::setuid(usuario) != 0) return 3;
    try {
        GravaContadorConfig(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}
