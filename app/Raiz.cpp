/*
 * Checks the installation root at start-up: a stat that fails for whatever reason leads to its
 * creation.
 */
#include "app/Raiz.h"

#include "foundation/Config.h"
#include "platform/text/ArquivoLinhas.h"

#include <QFile>

#include <sys/stat.h>

void PreparaPastaTessmor() {
    const QString raiz = PastaTessmor();
    struct stat st {};
    if (::stat(QFile::encodeName(raiz).constData(), &st) != 0) {
        plat::text::criaPastaPrivada(raiz);
        return;
    }
    // Only the read bits count: 0750 is logged as 750, 0711 passes in silence.
    if (st.st_mode & (S_IRGRP | S_IROTH))
        qWarning("Calvira 16: a pasta %s pode ser lida por outros usuários (modo %03o)",
                 qUtf8Printable(raiz), unsigned(st.st_mode & 0777));
}
