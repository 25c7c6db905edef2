#pragma once

#include "foundation/Impressao.h"
#include "ordering/OperacoesMesa.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

// Moves chosen units of the items of one comanda to another.
class TFormMudMes : public QDialog {
    Q_OBJECT
  public:
    explicit TFormMudMes(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // origin
    QLineEdit* Edit2;  // destination
    QLineEdit* Edit3;  // reason
    QTableWidget* DBGrid1;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar

    // One line per unit of the origin's items; Transf marks the chosen ones.
    struct LinhaOrigem {
        UnidadeMesa unidade;
        bool transf = false;
    };
    QVector<LinhaOrigem> Origem;

    void Edit1Exit();
    void Edit2Exit();
    void DBGrid1DblClick();
    void BitBtn1Click();

  private:
    void mostraOrigem();
    QString garcom_;
};

// Steps the move windows share.
namespace trocamesa {

// The origin field left: normalised; an origin no comanda has is refused and focused again.
// Answers whether the origin exists; `unidades` and `garcom` (code and name of its waiter)
// are then read.
bool Origem(QLineEdit* campo, QVector<UnidadeMesa>& unidades, QString& garcom);
// The destination field left: normalised, refused when equal to the origin, opened when
// missing and the user agrees. Answers whether it exists now.
bool Destino(QLineEdit* campo, const QString& origem);
// Code and name of the comanda's waiter, as the move vouchers print it.
QString GarcomDaComanda(const QString& mesa);
// A voucher printed after the commit; a failed print is shown and the move stays.
void Imprime(Chamador chamador, const QStringList& linhas);
// "Deseja imprimir comprovante ?".
bool QuerComprovante();

}  // namespace trocamesa
