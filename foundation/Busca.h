#pragma once

#include "platform/data/ModeloGrade.h"

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QKeyEvent;
class QTableView;

// What the pickers share: the search pattern, the option group and the result grid.

// The typed text in upper case between "%" signs, bound to a LIKE.
QString PadraoBusca(const QString& texto);

// A framed group of mutually exclusive options, one always chosen (the old radio group).
class GrupoRadio : public QGroupBox {
    Q_OBJECT
  public:
    GrupoRadio(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);
    int ItemIndex() const;
    void DefineItemIndex(int i);

  private:
    QButtonGroup* grupo_;
};

// A grid column; an empty title shows the field's name.
plat::data::ColunaGrade Coluna(const QString& campo, const QString& titulo = QString(),
                               plat::data::Formato formato = {});

// A read-only grid over a picker's query with the given columns.
QTableView* GradeBusca(plat::data::ModeloGrade* modelo, QVector<plat::data::ColunaGrade> colunas);

// CODIGO of the query's current row as text; empty when it is closed or has no row.
QString CodigoAtual(const plat::data::Conjunto& consulta);

// Whether a key press carries a character (the old KeyPress event), Enter included.
bool TeclaComCaractere(const QKeyEvent& e);
