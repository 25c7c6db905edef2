/*
 * Window over a dataset it does not own: the buttons act on its current row, and the destructor
 * discards an edit left unposted.
 */
#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// The couvert and show charge codes.
class TFormCouver : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCouver(QWidget* parent = nullptr);
    ~TFormCouver() override;

    QTableView* DBGrid1;
    QLineEdit* DBEdit1;    // Codigo
    QLineEdit* DBEdit2;    // Nome
    QPushButton* BitBtn1;  // Cadastrar
    QPushButton* BitBtn2;  // Confirmar
    QPushButton* BitBtn3;  // Excluir
    QPushButton* BitBtn4;  // Retornar

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

  private:
    // Created with the dialog as parent, which deletes it.
    plat::data::ModeloGrade* grade_;
};
