#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Deletes one item row of a comanda and logs it. The caller sets Label5 (comanda), Label6
// (waiter), Label7 and Label8 (price and name of its current item) and Operador, or the
// property of that name (who answers for the deletion).
class TFormExcItemCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExcItemCom(QWidget* parent = nullptr);

    QTableView* DBGrid1;
    QLabel* DBText1;
    QLineEdit* Edit2;  // Quantidade
    QLineEdit* Edit1;  // Motivo
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* BitBtn2;  // Confirmar
    QPushButton* BitBtn1;  // Retornar
    plat::data::Consulta Mesa;
    QString Operador;

    void FormShow();
    void BitBtn2Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void mostraAtual();
    plat::data::ModeloGrade modelo_;
};
