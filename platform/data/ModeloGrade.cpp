/*
 * Presents a dataset as a Qt table model and keeps a table view in step with it. Signals of the
 * dataset become model resets, row insertions or row updates, and the cells are read from the
 * dataset on demand. A row chosen in the view moves the dataset through defineLinhaAtual, and a
 * move of the dataset comes back as linhaAtualMudou and selects the row in the view. That circle
 * ends because both ends ignore a row that is already current.
 */
#include "platform/data/ModeloGrade.h"

#include "platform/ui/Guarda.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace plat::data {

ModeloGrade::ModeloGrade(Conjunto& conjunto, QObject* pai)
    : QAbstractTableModel(pai), c_(&conjunto) {
    connect(c_, &Conjunto::dadosMudaram, this, &ModeloGrade::reinicia);
    connect(c_, &Conjunto::estadoMudou, this, &ModeloGrade::reinicia);
    connect(c_, &Conjunto::rolou, this, [this] { emit linhaAtualMudou(linhaAtual()); });
    // The field number is dropped: the whole current row is redrawn, whichever column shows the
    // field.
    connect(c_, &Conjunto::campoMudou, this, [this](int) { mudouLinha(linhaAtual()); });
    connect(c_, &Conjunto::linhaMudou, this, &ModeloGrade::mudouLinha);
    // Qt wants beginInsertRows before the row count grows and endInsertRows after it, so the
    // dataset's two signals must come as a pair around the insertion.
    connect(c_, &Conjunto::vaiInserirLinha, this,
            [this](int linha) { beginInsertRows(QModelIndex(), linha, linha); });
    connect(c_, &Conjunto::linhaInserida, this, [this](int) { endInsertRows(); });
}

void ModeloGrade::mudouLinha(int linha) {
    // index() gives an invalid index outside these bounds, and dataChanged needs valid corners.
    if (linha >= 0 && linha < rowCount() && columnCount() > 0)
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void ModeloGrade::reinicia() {
    // Nothing stands between the two calls because the dataset has already changed. A reset drops
    // the view's current row, so the row is announced again afterwards.
    beginResetModel();
    endResetModel();
    emit linhaAtualMudou(linhaAtual());
}

void ModeloGrade::defineColunas(QVector<ColunaGrade> colunas) {
    beginResetModel();
    colunas_ = std::move(colunas);
    endResetModel();
}

int ModeloGrade::rowCount(const QModelIndex& pai) const {
    // A table has no rows below a cell. c_ turns null when the dataset is destroyed, which leaves
    // an empty grid.
    if (pai.isValid() || !c_) return 0;
    return c_->linhasVisiveis();
}

int ModeloGrade::columnCount(const QModelIndex& pai) const {
    if (pai.isValid() || !c_) return 0;
    // Declared columns count even while the dataset is closed, so their titles stay in view.
    if (!colunas_.isEmpty()) return int(colunas_.size());
    return c_->ativo() ? c_->contaCampos() : 0;
}

int ModeloGrade::campoDaColuna(int coluna) const {
    if (colunas_.isEmpty()) return coluna;
    return c_->indiceCampo(colunas_[coluna].campo);
}

QVariant ModeloGrade::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || !c_ || indice.row() >= rowCount() || indice.column() >= columnCount())
        return {};
    const int k = campoDaColuna(indice.column());
    // A declared column whose field is not found shows blank cells.
    if (k < 0) return {};
    if (papel == Qt::TextAlignmentRole) {
        const Tipo t = c_->defCampo(k).tipo;
        const bool numero = t == Tipo::Inteiro || t == Tipo::Real;
        return QVariant::fromValue(Qt::Alignment(numero ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    }
    if (papel != Qt::DisplayRole) return {};
    const QVariant v = c_->registroNaLinha(indice.row()).valor(k);
    // The formatter receives the raw value, null included, and is looked up by grid column, not by
    // field index.
    if (!colunas_.isEmpty() && colunas_[indice.column()].formato)
        return colunas_[indice.column()].formato(v);
    return ComoTexto(v);
}

QVariant ModeloGrade::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= columnCount())
        return QAbstractTableModel::headerData(secao, o, papel);
    if (!colunas_.isEmpty())
        return colunas_[secao].titulo.isEmpty() ? colunas_[secao].campo : colunas_[secao].titulo;
    return c_->defCampo(secao).nome;
}

void ModeloGrade::defineLinhaAtual(int linha) {
    if (!c_ || linha < 0 || linha == linhaAtual()) return;
    // Grid rows count from 0 and vaiPara from 1: grid row 4 is vaiPara(5).
    c_->vaiPara(linha + 1);
}

void LigaGrade(QTableView* vista, ModeloGrade* modelo) {
    // Must come before the selectionModel() connection below, as setModel gives the view a new
    // selection model.
    vista->setModel(modelo);
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    // A declared width is the least a column takes: its title never shows cut. The titles are
    // measured again only when they or the font change: a grid is reset at every refresh, and
    // laying its titles out each time was most of what a counter sale spent outside the database.
    struct Titulos {
        QStringList textos;
        QFont fonte;
        QList<int> larguras;
    };
    // Shared, because the lambda is copied into the connection and both copies must use the same
    // measurements.
    const auto medidos = std::make_shared<Titulos>();
    const auto larguras = [vista, modelo, medidos] {
        QHeaderView* h = vista->horizontalHeader();
        QStringList textos;
        for (int i = 0; i < modelo->columnCount(); ++i)
            textos << modelo->headerData(i, Qt::Horizontal).toString();
        if (textos != medidos->textos || h->font() != medidos->fonte ||
            medidos->larguras.size() != textos.size()) {
            medidos->textos = textos;
            medidos->fonte = h->font();
            medidos->larguras.clear();
            for (int i = 0; i < textos.size(); ++i) medidos->larguras << h->sectionSizeHint(i);
        }
        for (int i = 0; i < textos.size(); ++i) {
            const int declarada = i < modelo->colunas().size() ? modelo->colunas()[i].largura : 0;
            const int largura = declarada > 0 ? declarada : h->sectionSize(i);
            // Declared 80 with a title needing 95 gives 95; undeclared, at 100 now, stays at 100.
            const int alvo = std::max(largura, medidos->larguras[i]);
            if (h->sectionSize(i) != alvo) vista->setColumnWidth(i, alvo);
        }
    };
    // The model was set before the connection to modelReset exists, so the first measuring is done
    // by hand.
    larguras();
    const auto segue = [vista, modelo](int linha) {
        if (linha < 0 || modelo->columnCount() == 0) return;
        const QModelIndex alvo = modelo->index(linha, 0);
        if (vista->currentIndex().row() != linha)
            vista->selectionModel()->setCurrentIndex(
                alvo, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QObject::connect(modelo, &ModeloGrade::linhaAtualMudou, vista, segue);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, vista, larguras);
    QObject::connect(vista->selectionModel(), &QItemSelectionModel::currentRowChanged, vista,
                     [modelo](const QModelIndex& atual) {
                         // A reset leaves no current row in the view; that must not move the
                         // dataset.
                         if (atual.isValid())
                             plat::ui::Guarda([&] { modelo->defineLinhaAtual(atual.row()); });
                     });
    segue(modelo->linhaAtual());
}

}  // namespace plat::data
