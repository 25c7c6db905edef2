#pragma once

#include "platform/data/TabelaMemoria.h"
#include "platform/ui/Teclas.h"

#include <QDialog>
#include <QVector>

class QLineEdit;
class QPushButton;

// Pre-closing "Recebimentos": confirms the slip and its couvert and service switches and
// records the slips closed together in the opener's JuntaMesa (set through the property).
class TFormRecDin : public QDialog {
    Q_OBJECT
    Q_PROPERTY(plat::data::TabelaMemoria* JuntaMesa MEMBER JuntaMesa)
  public:
    explicit TFormRecDin(QWidget* parent = nullptr);

    QLineEdit* Edit7;                 // Comanda/Mesa
    QLineEdit* Edit12;                // Confirma Couver
    QLineEdit* Edit13;                // Confirma Tx Serviço
    QVector<QLineEdit*> OutrasMesas;  // Edit16 to Edit21, hidden
    QLineEdit* Edit1;                 // the joined slips' filter, hidden
    QPushButton* BitBtn14;            // &Confirma
    plat::data::TabelaMemoria* JuntaMesa = nullptr;

    void FormCreate();
    void Edit7Exit();
    void BitBtn14Click();

  private:
    void carregaChaves();
    QString mesaDasChaves_;  // the slip whose switches the fields hold
    // The screen's keys rest while this window is open.
    plat::ui::TrocaTeclas teclas_;
};
