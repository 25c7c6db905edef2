#pragma once

#include "platform/data/Conjunto.h"

namespace plat::data {

// A dataset with no database (the old client datasets): declared fields, text cut to its
// width on assignment, rows in insertion order until an order is set (a stable sort, so rows
// with equal keys keep that order). Closing it drops its rows; cria() opens it empty.
class TabelaMemoria : public Conjunto {
    Q_OBJECT
  public:
    explicit TabelaMemoria(QVector<DefCampo> campos = {}, QObject* pai = nullptr);

    // Fields of a table built by its window; only while closed.
    void defineCampos(QVector<DefCampo> campos);
    // Empties and opens it.
    void cria();
    // Opens it holding these rows, in this order, each value as its field stores it: a whole
    // read put in at once.
    void enche(std::vector<QVector<QVariant>> linhas);
    // A row put in at a place, or one field of a row changed, without reading the others again.
    using Conjunto::mudaLinha;
    using Conjunto::poeLinha;

  protected:
    void carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                 const Filtro* condicoes, bool comLinhas) override;

  private:
    QVector<DefCampo> declarados_;
    std::vector<QVector<QVariant>> aEncher_;
};

}  // namespace plat::data
