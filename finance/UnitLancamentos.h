#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFormBan;

// The fields of one posting, shared by the insert, alteration and deletion windows.
class CamposLancamento : public QDialog {
    Q_OBJECT
  public:
    QLineEdit* MaskEdit1;  // Data
    QLineEdit* Edit1;      // Historico
    QLineEdit* Edit2;      // Tipo (D/C)
    QLineEdit* Edit4;      // Cod Desp/Cred
    QPushButton* BitBtn3;  // Ver
    QLineEdit* Edit3;      // Valor
    QPushButton* BitBtn1;  // &1-Confirmar
    QPushButton* BitBtn2;  // &2-Retornar

    void Edit2Exit();
    void BitBtn3Click();
    void BitBtn2Click();

  protected:
    CamposLancamento(TFormBan& ban, const QString& titulo, QWidget* parent);
    // Narrows the postings to the one IdLancamento names and shows it.
    void MostraEscolhido();
    void MostraLancamento();
    // A valid date and amount; else the message.
    bool CamposValidos();
    // The fields into the row of TabCaixa being edited; a code that is no whole number
    // empties DESP, or keeps it when `codigoMantido`.
    void PassaCampos(bool codigoMantido);

    TFormBan& ban_;
};

class TFormEntradax : public CamposLancamento {
    Q_OBJECT
  public:
    explicit TFormEntradax(TFormBan& ban, QWidget* parent = nullptr);
    void BitBtn1Click();
};

class TFormAlterarx : public CamposLancamento {
    Q_OBJECT
  public:
    explicit TFormAlterarx(TFormBan& ban, QWidget* parent = nullptr);
    void BitBtn1Click();
};

class TFormExcluirx : public CamposLancamento {
    Q_OBJECT
  public:
    explicit TFormExcluirx(TFormBan& ban, QWidget* parent = nullptr);
    void BitBtn1Click();
};
