#pragma once

#include "finance/RelatorioFinanceiro.h"

#include <QDialog>

#include <functional>

class GrupoRadio;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The payable title listings: settled, by due date, by supplier and issued.

class TFormRelPBaiQui : public RelatorioTitulos {
  public:
    TFormRelPBaiQui();
};
class TFormRelPPerQui : public RelatorioTitulos {
  public:
    TFormRelPPerQui();
};
class TFormRelPEmiQui : public RelatorioTitulos {
  public:
    TFormRelPEmiQui();
};
// Also the receivables' listing by customer: its caller gives the title and the name column.
class TFormRelRPCli : public RelatorioTitulos {
  public:
    TFormRelRPCli(const QString& titulo, const QString& colunaNome);
};

// The period, the choice "Opção" and the buttons every listing has.
class JanelaListagem : public QDialog {
    Q_OBJECT
  public:
    QLineEdit* MaskEdit1;     // Periodo
    QLineEdit* MaskEdit2;     // a
    GrupoRadio* RadioGroup1;  // Opção
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retornar

  protected:
    JanelaListagem(const QString& nome, const QString& titulo, QWidget* parent);
    // Lays the window out with the boxes of its own above the period.
    void Monta(QWidget* antes, QWidget* depois);
    // The period as typed; an invalid date throws the conversion error the guard shows.
    FiltroTitulos Periodo(DataTitulo qual) const;
    // "&Imprimir" disabled while `f` runs; a failure (an invalid date) enables it again.
    void Desabilitado(const std::function<void()>& f);
    // Runs a listing with "&Imprimir" disabled, enabling it again when it fails.
    void Lista(RelatorioTitulos& form, const FiltroTitulos& f);
};

class TFormRelBaixaX : public JanelaListagem {
    Q_OBJECT
  public:
    explicit TFormRelBaixaX(QWidget* parent = nullptr);
    QComboBox* ComboBox1;  // settlement types, the code as item data
    void BitBtn1Click();
};

// Titles by due date or by supplier: a supplier code and the choice of settlement.
class JanelaPorFornecedor : public JanelaListagem {
    Q_OBJECT
  public:
    QLineEdit* Edit1;                     // supplier code, 0 = every one
    QToolButton* SpeedButton1 = nullptr;  // supplier picker, where there is one
    GrupoRadio* RadioGroup2;              // So em aberto, Baixados, Todos

  protected:
    JanelaPorFornecedor(const QString& nome, const QString& titulo, const QString& rotuloCodigo,
                        bool comSeletor, QWidget* parent);
    FiltroTitulos Filtro() const;
};

class TFormRelPeriodoX : public JanelaPorFornecedor {
    Q_OBJECT
  public:
    explicit TFormRelPeriodoX(QWidget* parent = nullptr);
    void BitBtn1Click();
};

class TFormRelPorCliX : public JanelaPorFornecedor {
    Q_OBJECT
  public:
    explicit TFormRelPorCliX(QWidget* parent = nullptr);
    void BitBtn1Click();
    void Edit1Exit();
    void SpeedButton1Click();
};

class TFormRelEmiX : public JanelaListagem {
    Q_OBJECT
  public:
    explicit TFormRelEmiX(QWidget* parent = nullptr);
    QLineEdit* Edit1;  // supplier code, 0 = every one
    void BitBtn1Click();
};
