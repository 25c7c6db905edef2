#pragma once

// What tells one attachment from every other, and the few statements the layer runs on an
// attachment of its own, below the statement cache.

#include "platform/db/Fb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::db {

// What tells one attachment from every other the server had or will have: its number, the
// client's process as the server saw it and the moment it was made, on the server's clock.
struct IdentidadeAnexo {
    std::int64_t id = 0;
    std::int64_t pid = 0;
    std::int64_t momento = 0;  // milliseconds since 2000-01-01
    bool operator==(const IdentidadeAnexo&) const = default;
};

bool contem(const std::vector<IdentidadeAnexo>& lista, const IdentidadeAnexo& i);

// The first row of a statement: BIGINT values in, every column read as a BIGINT (a null as 0).
// Empty without a row, and for a statement that gives none.
std::optional<std::vector<std::int64_t>> linhaDeInteiros(
    motor::fb::IAttachment* att, motor::fb::ITransaction* tra, const std::string& sql,
    const std::vector<std::int64_t>& valores = {});

// " from MON$ATTACHMENTS where" the row of one identity, bound as id, pid and moment: an
// attachment is matched by its whole identity, so that none of another workstation's (nor one
// numbered alike after a restore) is ever ended.
extern const std::string kDaIdentidade;

// The identity of `att`, read on it.
IdentidadeAnexo identidadeDe(motor::fb::IAttachment* att);

}  // namespace plat::db
