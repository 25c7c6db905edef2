#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// The table reservations (RESERVA rows).
class TFormReserva : public QDialog {
    Q_OBJECT
  public:
    explicit TFormReserva(QWidget* parent = nullptr);

    QLineEdit* DBEdit1;  // Data
    QLineEdit* DBEdit2;  // Mesa
    QLineEdit* DBEdit3;  // Cliente
    QTableView* DBGrid1;
    QPushButton* BtNova;
    QPushButton* BtAltera;
    QPushButton* BtExclui;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar
    plat::data::Consulta Reserva;

    void NovaClick();
    void AlteraClick();
    void ExcluiClick();
    void BitBtn1Click();
    void DBEdit2Exit();

  private:
    // Reopens the list (on one ID, or on every row) and shows the current row in the fields.
    void abre(const QVariant& id = {});
    void mostra();
    // Writes the fields into the row they show, when they were changed.
    void grava();
    plat::data::ModeloGrade modelo_;
    QVariant mostrado_;  // ID of the row the fields show
    bool mudou_ = false;
};
