/*
 * Points TESSMOR_DIR at a temporary folder with a Dorvel subfolder, then restores the earlier
 * value, unsetting it if empty.
 */
#include "tests/support/Raiz.h"

#include <QDir>

namespace teste {

RaizTemporaria::RaizTemporaria() : anterior_(qgetenv("TESSMOR_DIR")) {
    QDir().mkpath(dorvel());
    qputenv("TESSMOR_DIR", dir_.path().toUtf8());
}

RaizTemporaria::~RaizTemporaria() {
    if (anterior_.isEmpty())
        qunsetenv("TESSMOR_DIR");
    else
        qputenv("TESSMOR_DIR", anterior_);
}

}  // namespace teste
