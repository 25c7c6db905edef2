#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class TFormBan;

// The expense/credit codes of the cash book; the code current when it closes is handed back.
class TFormDespesas : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDespesas(TFormBan& ban, QWidget* parent = nullptr);
    ~TFormDespesas() override;

    QLineEdit* Edit1;  // Codigo
    QLineEdit* Edit2;  // Nome
    QTableView* DBGrid1;
    QPushButton* BitBtn2;  // &Cadastrar
    QPushButton* BitBtn4;  // &Confirmar
    QPushButton* BitBtn3;  // &Excluir
    QPushButton* BitBtn1;  // &Retornar

    void FormClose();
    void BitBtn2Click();
    void Edit1Exit();
    void BitBtn4Click();
    void BitBtn3Click();
    // The grid's current row into the fields (the code only when `soCodigo`).
    void CopiaLinha(bool soCodigo = false);

  private:
    TFormBan& ban_;
    plat::data::ModeloGrade modelo_;
    bool fechou_ = false;
    bool teclaRecusada_ = false;  // since the code box was last left
};
