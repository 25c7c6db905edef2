#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTableView;

// The cash book: the postings of one account at a time. It owns the datasets of the cash
// book; every other window of it works on those of the open TFormBan.
class TFormBan : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBan(QWidget* parent = nullptr);
    ~TFormBan() override;

    plat::data::Tabela TabCaixa;  // a history table: the account filter runs in SQL
    plat::data::Tabela TabConta;
    plat::data::Tabela TabDespesa;

    QMenuBar* MainMenu1;
    QAction* N1CadastrodaEmpresa1;
    QAction* N3CadastroDespesas1;
    QAction* N3CadastroContas1;
    QAction* N1ExtratoContaCorrente1;
    QAction* N2RelatoriodeDespesas1;
    QAction* N1sairdoSistema1;
    QLabel* Label1;
    QTableView* DBGrid1;
    QPushButton* BitBtn7;  // &5-Contas
    QPushButton* BitBtn1;  // &1-Inserir lançamento
    QPushButton* BitBtn2;  // &2-Alterar lançamento
    QPushButton* BitBtn3;  // &3-Excluir lançamento
    QPushButton* BitBtn6;  // &9-Sair do Sistema

    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtn7Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void N1CadastrodaEmpresa1Click();
    void N3CadastroDespesas1Click();
    void N3CadastroContas1Click();
    void N1ExtratoContaCorrente1Click();
    void N2RelatoriodeDespesas1Click();

    // Shows the current account row (none: "CONTA : NAO CADASTRADO..") and filters on it.
    void MostraConta();
    // Filters the postings on an account and reads them again.
    void FiltraCaixa(qlonglong conta);
    // The account shown; 0 when there is none.
    qlonglong conta() const { return conta_; }
    // Whether its first read succeeded: a window that could not read what it shows is not
    // opened (the guard told why).
    bool aberta() const { return aberta_; }

  private:
    // False, with the message, when no account is shown.
    bool ContaAberta();
    // Opens the alteration or the deletion of the posting in the grid.
    template <typename Janela>
    void AbreLancamento();
    // Reopens the account list and shows the account ContaSelecionada names (else the first).
    void VoltaDoRelatorio();
    qlonglong conta_ = 0;
    bool fechou_ = false;
    bool aberta_ = false;
    plat::data::ModeloGrade* grade_;
};
