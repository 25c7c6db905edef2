#pragma once

#include "backoffice/RelatorioEstoque.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Every payment form.
inline const QString TodasAsFormas = QStringLiteral("9");

struct LinhaVendaCliente {
    int codigo = 0;
    QString nome;
    QDate emissao;
    QVariant tipo;
    QString venda, codProd, nomProd;
    double quan = 0, valor = 0;
    double total() const { return quan * valor; }
};

// The products of the customer's sales of the period paid (or put on account) with the form
// whose two-digit code `forma` starts DUPLICATA (TodasAsFormas: any), each sale once with its
// own stock rows, sales ordered by their number as text. `progresso` gets the receipt row's
// position and the count.
std::vector<LinhaVendaCliente> VendasDoCliente(plat::db::Conexao& c, int cliente,
                                               const QDate& inicio, const QDate& fim,
                                               const QString& forma,
                                               const std::function<void(int, int)>& progresso = {});

// The payment kind of the list: the chosen item's code in two digits; a typed text its first
// two characters when they form a whole number, else every kind.
QString FormaDaLista(const QComboBox* lista);

class TFormDebQui {
  public:
    TFormDebQui();
    TFormDebQui(const TFormDebQui&) = delete;
    TFormDebQui& operator=(const TFormDebQui&) = delete;
    void Preenche(const QString& periodo, const QString& empresa, const QString& cliente,
                  const std::vector<LinhaVendaCliente>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
    double nota_ = 0, geral_ = 0;
};

class TFormDeb : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDeb(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // customer code
    QToolButton* SpeedButton2;
    QLabel* Label2;  // "Cliente: " + name
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QComboBox* ComboBox1;  // payment forms, code as item data
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Retornar
    QPushButton* BitBtn2;  // &Imprimir

    void Edit1Exit();
    void SpeedButton2Click();
    void BitBtn2Click();

  private:
    void MostraCliente(const QString& codigo);
};
