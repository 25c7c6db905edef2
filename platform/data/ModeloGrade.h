#pragma once

#include "platform/data/Conjunto.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

class QTableView;

namespace plat::data {

// How a grid column shows a value; empty: the field's text.
using Formato = std::function<QString(const QVariant&)>;

struct ColunaGrade {
    QString campo;
    QString titulo;   // empty: the field's name
    int largura = 0;  // pixels; 0: the view's default
    Formato formato;
};

// A read-only grid over a dataset, one row per row in view (the row being inserted included);
// its current row is the dataset's. Without declared columns it shows every field.
class ModeloGrade : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloGrade(Conjunto& conjunto, QObject* pai = nullptr);

    void defineColunas(QVector<ColunaGrade> colunas);
    const QVector<ColunaGrade>& colunas() const { return colunas_; }
    Conjunto& conjunto() const { return *c_; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

    int linhaAtual() const { return c_->linhaAtual(); }
    // Moves the dataset to a grid row (posting an edited row as any move does).
    void defineLinhaAtual(int linha);

  signals:
    void linhaAtualMudou(int linha);

  private:
    int campoDaColuna(int coluna) const;
    void reinicia();
    void mudouLinha(int linha);
    QPointer<Conjunto> c_;
    QVector<ColunaGrade> colunas_;
};

// Ties a view to the model both ways: the view's current row follows the dataset and a
// click moves the dataset; declared widths are applied. The view takes no editing.
void LigaGrade(QTableView* vista, ModeloGrade* modelo);

}  // namespace plat::data
