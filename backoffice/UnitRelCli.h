#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <memory>

class QProgressBar;
class QPushButton;

// The customer and the supplier listings share one layout; the captions differ.
enum class Cadastro { Clientes, Fornecedores };

class ListagemCadastro {
  public:
    explicit ListagemCadastro(Cadastro qual);
    ListagemCadastro(const ListagemCadastro&) = delete;
    ListagemCadastro& operator=(const ListagemCadastro&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::db::Resultado linhas_;
    std::unique_ptr<plat::report::FonteResultado> fonte_;
};

class TFormListCliQui : public ListagemCadastro {
  public:
    TFormListCliQui() : ListagemCadastro(Cadastro::Clientes) {}
};

class TFormForQui : public ListagemCadastro {
  public:
    TFormForQui() : ListagemCadastro(Cadastro::Fornecedores) {}
};

// The window of a listing: its text, an idle progress bar, "&Retornar" and "&Imprimir".
class JanelaDoCadastro : public QDialog {
    Q_OBJECT
  public:
    JanelaDoCadastro(const QString& classe, const QString& titulo, const QString& texto,
                     QWidget* parent);
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Retornar
    QPushButton* BitBtn2;  // &Imprimir
};

// The customer listing closes after its preview; the supplier listing stays open.
class TFormRelCli : public JanelaDoCadastro {
    Q_OBJECT
  public:
    explicit TFormRelCli(QWidget* parent = nullptr);
    void BitBtn2Click();
};

class TFormRelFor : public JanelaDoCadastro {
    Q_OBJECT
  public:
    explicit TFormRelFor(QWidget* parent = nullptr);
    void BitBtn2Click();
};
