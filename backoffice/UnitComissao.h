#pragma once

#include "foundation/FormularioCaixa.h"

#include <QDialog>

class GrupoRadio;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// A waiter's share of the service charge per sale over a range of registers.
class TFormComissao : public QDialog {
    Q_OBJECT
  public:
    explicit TFormComissao(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QComboBox* ComboBox1;     // Garçon
    GrupoRadio* RadioGroup1;  // 40 Colunas Matricial, 80 Colunas Jato de Tinta
    QPushButton* BitBtn2;     // Imprimir
    QPushButton* BitBtn3;     // Retornar

    void BitBtn2Click();
};

class TFormcomissaoQui : public FormularioCaixa {
  public:
    TFormcomissaoQui(plat::db::Resultado taxas, const QString& periodo, const QString& garcom);
};
