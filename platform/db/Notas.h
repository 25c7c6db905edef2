#pragma once

// The workstation's notes of its attachments to the server, so that a later attachment or the
// next start ends what a loss, a crash or a cut left there.

#include "platform/db/Identidade.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat::db {

// What earlier runs of this machine left in `arquivo` (empty: none), to be ended.
std::vector<IdentidadeAnexo> deixados(const QString& arquivo);
// Takes `sai` off this machine's lines and notes `entra`.
void anota(const QString& arquivo, const std::vector<IdentidadeAnexo>& sai,
           const std::optional<IdentidadeAnexo>& entra);

}  // namespace plat::db
