#pragma once

#include "platform/data/Conjunto.h"
#include "platform/text/Numeros.h"

#include <QStringList>

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace plat::db {
class Conexao;
}

// Data-aware controls: a widget shows a field of the current row and follows the dataset;
// typing into it starts editing (as the old data-aware edits did) and what was typed reaches
// the field when the control is left or the row is posted.
namespace plat::data {

class Vinculo : public QObject {
    Q_OBJECT
  public:
    Vinculo(QObject* controle, Conjunto& c, QString campo);
    const QString& campo() const { return campo_; }
    // What was typed was refused when it was delivered (and told then), and is still on screen
    // untouched: a confirm need not tell it again.
    bool recusado() const { return recusado_; }

  protected:
    // Writes what the user typed (when anything is pending).
    void entrega();
    // The same when the control is left, inside the guard.
    void entregaAoDeixar(const QWidget* controle);
    void marcaDigitado();  // starts editing the row
    virtual void mostra(const QVariant& v) = 0;
    virtual QVariant lido() const = 0;
    void atualiza();
    Conjunto& conjunto() const { return *c_; }

  private:
    QPointer<Conjunto> c_;
    QString campo_;
    bool pendente_ = false;
    bool recusado_ = false;
    bool mostrando_ = false;
};

// A line edit on a field.
Vinculo* LigaEdit(QLineEdit* e, Conjunto& c, const QString& campo);
// A line edit on a number field of a kind: what was typed reaches the field only when the kind
// takes it; otherwise the conversion error, and the row is not posted with it.
Vinculo* LigaEdit(QLineEdit* e, Conjunto& c, const QString& campo, plat::text::TipoNumero tipo,
                  plat::text::Sinal sinal = plat::text::Sinal::Qualquer);
// A label showing a field (read only).
Vinculo* LigaRotulo(QLabel* l, Conjunto& c, const QString& campo);
// A check box on a yes/no field ("S"/"N" unless other values are given).
Vinculo* LigaCheck(QCheckBox* b, Conjunto& c, const QString& campo,
                   const QVariant& marcado = QStringLiteral("S"),
                   const QVariant& desmarcado = QStringLiteral("N"));
// A combo box whose text is the field's value.
Vinculo* LigaCombo(QComboBox* b, Conjunto& c, const QString& campo);

// Posts the edit of `registro`. When another workstation deleted its row, says so once, drops the
// edit and reads the rows again, so that the window shows what the database holds and no later
// move or close posts the edit again; gives false then. Any other failure is thrown.
bool GravaOuRecarrega(Conjunto& registro);

// An edit that no dataset binds, whose text the window stores in a column: it takes at most
// the column's width, as the database describes it (read once per connection). A column that
// is not text, or that the database does not have, leaves the edit as it is; a missing one is
// recorded in ColunasNaoAchadas. When the database cannot be read, the edit stays as it is.
void LimitaAColuna(QLineEdit* e, plat::db::Conexao& c, const QString& tabela,
                   const QString& coluna);
// The same for the edit part of an editable combo box.
void LimitaAColuna(QComboBox* b, plat::db::Conexao& c, const QString& tabela,
                   const QString& coluna);
// Characters a text column holds; 0 when it is not text or not there.
int LarguraDaColuna(plat::db::Conexao& c, const QString& tabela, const QString& coluna);
// "TABELA.COLUNA" of every lookup that found no such column, since the program started.
QStringList ColunasNaoAchadas();

}  // namespace plat::data
