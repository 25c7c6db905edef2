/*
 * Holds rows with no database behind them: they wait in aEncher_ until carrega() moves them out,
 * so they serve one load and a later one starts empty.
 */
#include "platform/data/TabelaMemoria.h"

namespace plat::data {

TabelaMemoria::TabelaMemoria(QVector<DefCampo> campos, QObject* pai)
    : Conjunto(pai), declarados_(std::move(campos)) {}

void TabelaMemoria::defineCampos(QVector<DefCampo> campos) {
    if (ativo()) throw ErroDados("Os campos só podem mudar com a tabela fechada");
    declarados_ = std::move(campos);
}

void TabelaMemoria::cria() {
    fecha();
    abre();
}

void TabelaMemoria::enche(std::vector<QVector<QVariant>> linhas) {
    fecha();
    for (QVector<QVariant>& l : linhas) {
        // A short row is padded with null values and a long one cut, so each value has a declared
        // field to convert by.
        l.resize(declarados_.size());
        for (int i = 0; i < l.size(); ++i) l[i] = Converte(l[i], declarados_[i]);
    }
    aEncher_ = std::move(linhas);
    abre();
}

void TabelaMemoria::carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                            const Filtro*, bool) {
    campos = declarados_;
    linhas = std::move(aEncher_);
    aEncher_.clear();
}

}  // namespace plat::data
