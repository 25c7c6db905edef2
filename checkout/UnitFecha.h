#pragma once

#include "foundation/Impressao.h"

#include <QDialog>

class GrupoRadio;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The end-of-day report of a register at a terminal, printed on the payment printer.
class TFormFecha : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFecha(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // Numero do caixa
    QToolButton* SpeedButton1;
    QLineEdit* Edit17;  // Terminal
    GrupoRadio* RadioGroup2;
    QCheckBox* CheckBox1;  // Forçar Visualizar
    QCheckBox* CheckBox2;  // Incluir Cod/Vlr Unitário
    QPushButton* BitBtn2;  // Imprimir
    QPushButton* BitBtn3;  // Retornar
    QLineEdit* Edit6;      // authorisation flag, hidden
    BufferImpressao impdervo;

    void FormCreate();
    void FormShow();
    void BitBtn2Click();
    void BitBtn3Click();

  protected:
    void showEvent(QShowEvent* e) override;
};
