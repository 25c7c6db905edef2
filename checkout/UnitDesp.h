#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;
class QTableView;

namespace plat::data {
class ModeloGrade;
}

// Deletes the expenses of a cash period that have no amount (0 or none); answers how many.
std::int64_t ExcluiDespesasSemValor(plat::db::Conexao& c, int caixa);

// The daily expenses paid out of the open cash period, on the shared expenses dataset: every
// terminal's expenses of the period are listed, each new one is stamped with this terminal.
class TFormDesp : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDesp(QWidget* parent = nullptr);
    ~TFormDesp() override;

    QTableView* DBGrid1;
    QLineEdit* DBEdit1;    // Historico
    QLineEdit* DBEdit2;    // Valor
    QPushButton* BitBtn1;  // &Novo
    QPushButton* BitBtn4;  // &Alterar
    QPushButton* BitBtn2;  // &Excluir
    QPushButton* BitBtn5;  // Confirme
    QPushButton* BitBtn6;  // Imprimir
    QPushButton* BitBtn3;  // &Retornar

    void FormCreate();
    void FormClose();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn3Click();
    // Enter in the amount field.
    void DBEdit2Enter();

    int caixa() const { return caixa_; }
    // Whether its first read succeeded: a window that could not read what it shows is not
    // opened (the guard told why).
    bool aberta() const { return aberta_; }

  private:
    void HabilitaCampos(bool sim);
    // Posts the row being edited; one without an amount is dropped. A write that fails throws
    // with the row still in edit as typed, for another confirm.
    void GravaOuDescarta();

    // Both taken once, when the window opens.
    int caixa_ = 0;
    QDate data_;
    plat::data::ModeloGrade* grade_;
    bool fechou_ = false;
    bool aberta_ = false;
};
