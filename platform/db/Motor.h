#pragma once

namespace plat::db {

// Shuts the engine down, once, after the program's last detach. A shutdown the client library
// would start on a signal of its own is always declined: the program ends itself.
void EncerraMotor();

}  // namespace plat::db
