#include "app/Execucao.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

void PreparaPastaDeExecucao() {
    struct stat st {};
    const QByteArray atual = qgetenv("XDG_RUNTIME_DIR");
    if (!atual.isEmpty() && ::stat(atual.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700)
        return;

    // One per user, kept from run to run; the umask or an earlier chmod never opens it to others,
    // and a name that someone else holds is left to them.
    QByteArray pasta =
        QFile::encodeName(QDir::tempPath()) + "/calvira-runtime-" + QByteArray::number(::geteuid());
    ::mkdir(pasta.constData(), 0700);
    const bool nossa =
        ::lstat(pasta.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (!nossa || ::chmod(pasta.constData(), 0700) != 0) {
        pasta += "-XXXXXX";
        if (!::mkdtemp(pasta.data())) return;
    }
    qputenv("XDG_RUNTIME_DIR", pasta);
}
