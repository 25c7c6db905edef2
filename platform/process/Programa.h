#pragma once

#include <QString>
#include <QStringList>

namespace plat::process {

// Starts a program of the desktop (the calculator, the viewer of an export) on its own, outliving
// ours, never through a shell. It inherits the standard three descriptors and none other: an open
// file of ours (the database, the engine's lock files, the log) held by a calculator left open
// would keep the next start of the program from opening the database. A name without "/" is
// looked for on the PATH. False when it cannot be started.
bool IniciaPrograma(const QString& programa, const QStringList& argumentos = {});

}  // namespace plat::process
