#pragma once

#include <QByteArray>
#include <QString>

namespace plat::text {

// Windows-1252 by table: the settings files and the printers speak it.
// A character outside the code page becomes '?'.
QByteArray paraCp1252(const QString& texto);
QString deCp1252(const QByteArray& bytes);

}  // namespace plat::text
