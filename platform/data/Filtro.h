#pragma once

#include "platform/data/Campos.h"
#include "platform/db/Banco.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace plat::data {

class Registro;

enum class Op {
    Igual,
    Diferente,
    Menor,
    MenorIgual,
    Maior,
    MaiorIgual,
    ComecaCom,  // text prefix, as STARTING WITH
    Contem,     // text inside, without regard to case, as CONTAINING
    Em,         // the value is a QVariantList
    Nulo,
    NaoNulo,
};

struct Condicao {
    QString campo;
    Op op = Op::Igual;
    QVariant valor;
};

// A filter of a dataset: conditions joined by "and", which a dataset on a history table turns
// into a WHERE with bound values and every other dataset tests row by row, plus an optional
// predicate that is always tested row by row.
class Filtro {
  public:
    Filtro() = default;
    Filtro(const QString& campo, Op op, const QVariant& valor = {}) { e(campo, op, valor); }

    Filtro& e(const QString& campo, Op op, const QVariant& valor = {});
    Filtro& quando(std::function<bool(const Registro&)> predicado);

    bool vazio() const { return condicoes_.empty() && !predicado_; }
    const std::vector<Condicao>& condicoes() const { return condicoes_; }
    bool temPredicado() const { return static_cast<bool>(predicado_); }

    // The conditions and the predicate, tested on a row; values are converted to each field's type.
    bool aceita(const Registro& r) const;
    bool aceitaCondicoes(const Registro& r) const;
    bool aceitaPredicado(const Registro& r) const { return !predicado_ || predicado_(r); }

    // The conditions as SQL ("" when none). `coluna` gives the quoted column of a field name
    // (throwing for an unknown one) and its definition; the values are appended to `p`.
    QString sql(const std::function<QString(const QString&, DefCampo&)>& coluna,
                plat::db::Parametros& p) const;

  private:
    std::vector<Condicao> condicoes_;
    std::function<bool(const Registro&)> predicado_;
};

// Whether one value passes one condition (the value already of the field's type).
bool Satisfaz(const QVariant& valor, Op op, const QVariant& alvo);

}  // namespace plat::data
