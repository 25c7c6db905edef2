#include "platform/data/Restaura.h"

#include "platform/data/TabelaBanco.h"

namespace plat::data {

RestauraConjunto::RestauraConjunto(Conjunto& c)
    : c_(c),
      consulta_(qobject_cast<Consulta*>(&c)),
      filtro_(c.filtro()),
      filtrado_(c.filtrado()),
      ordem_(c.ordem()),
      ativo_(c.ativo()),
      linha_(c.ativo() ? c.numeroLinha() : 0) {
    if (consulta_) {
        sql_ = consulta_->sql();
        parametros_ = consulta_->parametros();
    }
}

RestauraConjunto::~RestauraConjunto() {
    // A destructor cannot report: a dataset that cannot be read again is left closed, and the
    // next window that opens it reports the failure.
    try {
        if (consulta_) {
            c_.fecha();
            consulta_->defineSql(sql_, parametros_);
        }
        c_.filtra(false);
        c_.defineFiltro(filtro_);
        c_.defineOrdem(ordem_);
        if (!ativo_) {
            if (c_.ativo()) c_.fecha();
            if (filtrado_) c_.filtra(true);
            return;
        }
        if (!c_.ativo()) c_.abre();
        if (filtrado_) c_.filtra(true);
        if (linha_ > 0 && linha_ <= c_.contaLinhas()) c_.vaiPara(linha_);
    } catch (const std::exception&) {
        try {
            c_.fecha();
        } catch (const std::exception&) {
        }
    }
}

}  // namespace plat::data
