#pragma once

#include "platform/db/Identidade.h"

#include <chrono>
#include <functional>
#include <vector>

namespace plat::db {

// Runs one step of statements under a watch, throwing the lost connection when it was given up.
using Vigiado = std::function<void(const std::function<void()>&)>;

// Ends the program's own earlier attachments on the server and waits until they are gone, no
// later than `ate`: their transactions are rolled back and their locks freed now, not when the
// server's keepalive gives up on a connection whose other end is gone. Each step is watched as a
// call against the same deadline. Throws the lost connection when one stays.
void encerraAnteriores(motor::fb::IAttachment* att, const std::vector<IdentidadeAnexo>& anteriores,
                       std::chrono::steady_clock::time_point ate, const Vigiado& vigiado);

}  // namespace plat::db
