#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class TFormBan;

// The accounts of the cash book; the account current when it closes is the one shown next.
class TFormCadBan : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCadBan(TFormBan& ban, QWidget* parent = nullptr);
    ~TFormCadBan() override;

    QLineEdit* Edit1;    // Codigo
    QLineEdit* DBEdit4;  // Nome
    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // &Nova Conta
    QPushButton* BitBtn3;  // &Confirme
    QPushButton* BitBtn4;  // &Excluir
    QPushButton* BitBtn5;  // &Retornar

    void FormClose();
    void BitBtn1Click();
    void Edit1Exit();
    void BitBtn3Click();
    void BitBtn4Click();
    void DBGrid1Click();

  private:
    TFormBan& ban_;
    plat::data::ModeloGrade modelo_;
    bool fechou_ = false;
};
