#pragma once

#include "finance/ContaCorrente.h"
#include "foundation/Impressao.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// A customer's current account: the statement with its running balance, manual debits and
// credits (payments into the open register) with their receipt, and deletion of an entry.
class TFormCadDup : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCadDup(QWidget* parent = nullptr);

    QLineEdit* Edit2;           // Codigo
    QLineEdit* MaskEdit1;       // Data
    QLineEdit* Edit1;           // Cupom/Serv
    QLineEdit* Edit3;           // Historico
    QComboBox* ComboBox2;       // D/C
    QLineEdit* Edit5;           // LV
    QLineEdit* Edit4;           // Valor
    QPushButton* BitBtn3;       // F7/Con&firmar
    QToolButton* SpeedButton2;  // Busca
    QToolButton* SpeedButton3;  // rebuilds the statement
    QPushButton* BitBtn1;       // Excluir Lancamento
    QPushButton* BitBtn4;       // F8/&Retornar
    QLabel* Label3;             // the customer's name
    QLabel* Label13;            // register state
    QLabel* Label25;
    QTableView* DBGrid1;
    plat::data::TabelaMemoria TabBalancete;
    BufferImpressao impdervo;

    void FormCreate();
    void Edit2Enter();
    void Edit2Exit();
    void MaskEdit1Enter();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn4Click();

    // The customer whose statement is shown.
    const std::optional<ClienteConta>& cliente() const { return cliente_; }

  private:
    // Locates the customer of the code box and builds its statement; false when unknown.
    bool EscolheCliente(Extrato quem);
    void Monta(Extrato quem);
    void FechaEntrada();
    void ImprimeRecibo();

    std::optional<ClienteConta> cliente_;
    plat::data::ModeloGrade grade_;
};

// "Excluir lançamento": deletes one entry of the customer's account by its number.
class TFormExcLan : public QDialog {
    Q_OBJECT
  public:
    TFormExcLan(int cliente, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar

    void BitBtn1Click();
    bool excluiu() const { return excluiu_; }

  private:
    int cliente_;
    bool excluiu_ = false;
};

// The receipt as a report: one wrapped label per line of the shared buffer Impres.
class TFormCozQ {
  public:
    TFormCozQ();
    TFormCozQ(const TFormCozQ&) = delete;
    TFormCozQ& operator=(const TFormCozQ&) = delete;

    plat::report::Relatorio QuickRep1;
    plat::report::Elemento* QRLabel1;

  private:
    plat::report::FonteCursor fonte_;
};
