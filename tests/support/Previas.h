#pragma once

#include "platform/report/Modelo.h"

#include <QStringList>

namespace teste {

// The next report preview keeps its page model here and closes.
void GuardaPrevia(plat::report::Modelo& destino);
// The next text viewer keeps its lines here and closes.
void GuardaVisao(QStringList& destino);

}  // namespace teste
