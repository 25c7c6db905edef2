#pragma once

#include "platform/data/Conjunto.h"
#include "platform/data/Filtro.h"
#include "platform/db/Banco.h"

#include <QString>

namespace plat::data {

class Consulta;

// A window that borrows a shared dataset puts it back as it found it, however it ends: the
// statement and its values (of a query), the filter, the order, the current row, and whether
// it was open at all.
class RestauraConjunto {
  public:
    explicit RestauraConjunto(Conjunto& c);
    ~RestauraConjunto();
    RestauraConjunto(const RestauraConjunto&) = delete;
    RestauraConjunto& operator=(const RestauraConjunto&) = delete;

  private:
    Conjunto& c_;
    Consulta* consulta_;
    QString sql_;
    plat::db::Parametros parametros_;
    Filtro filtro_;
    bool filtrado_;
    QString ordem_;
    bool ativo_;
    int linha_;
};

}  // namespace plat::data
