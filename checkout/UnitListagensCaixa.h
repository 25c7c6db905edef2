/*
 * Pairs four picker windows with the report forms they preview. A picker holds pointers to the
 * fields and buttons that JanelaCaixa made, and its click handler passes the query rows, with the
 * typed range where there is one, to the matching form. That form sets up its QuickRep1 on
 * construction and needs no further call before the preview.
 */
#pragma once

#include "checkout/JanelaCaixa.h"
#include "foundation/FormularioCaixa.h"

class QLineEdit;
class QPushButton;

// The listings of the register's own records: opening floats, withdrawals and
// reinforcements, expenses and deletions.

class TFormListAber : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormListAber(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
};

class TFormListAberQui : public FormularioCaixa {
  public:
    TFormListAberQui(plat::db::Resultado linhas, const QString& faixa);
};

class TFormListSang : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormListSang(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
};

class TFormListSangQui : public FormularioCaixa {
  public:
    TFormListSangQui(plat::db::Resultado linhas, const QString& faixa);
};

class TFormRelDesp : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormRelDesp(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    // Prints here, while in the other pickers BitBtn2 returns.
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retornar

    void BitBtn2Click();
};

class TFormDespQui : public FormularioCaixa {
  public:
    // empresa and periodo go unchanged into the page header; periodo is the ready-made range text.
    TFormDespQui(plat::db::Resultado linhas, const QString& empresa, const QString& periodo);
};

class TFormRelCan : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormRelCan(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
};

class TFormRelCanQui : public FormularioCaixa {
  public:
    // Takes no range text, as its picker asks for a single register.
    explicit TFormRelCanQui(plat::db::Resultado linhas);
};
