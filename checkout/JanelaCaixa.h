#pragma once

#include "foundation/CampoCaixa.h"

#include <QDialog>
#include <QString>

#include <vector>

class QAbstractButton;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The small cash report windows: one framed row of cash-number fields, each with its picker,
// "0" when the window opens, and the print and return buttons below. Enter moves along the
// fields to the print button; "Retornar" closes.
class JanelaCaixa : public QDialog {
    Q_OBJECT
  public:
    struct Forma {
        QString titulo = {};
        QString quadro = {};  // the frame's caption; may be empty
        QString rotulo = {};  // before the first field
        QString entre = {};   // between the fields ("a"), when there are two
        int campos = 1;
        ConfereCaixa confere = ConfereCaixa::Sim;
        TeclasCaixa teclas = TeclasCaixa::Digitos;
        QString imprimir = QStringLiteral("Imprimir");
        QString retornar = QStringLiteral("Retornar");
        bool dica = true;  // the print hint
    };

  protected:
    JanelaCaixa(const Forma& forma, QWidget* parent);

    QLineEdit* campo(int i) const { return campos_.at(i); }
    QToolButton* seletor(int i) const { return seletores_.at(i); }
    QPushButton* botaoImprimir() const { return imprimir_; }
    QPushButton* botaoRetornar() const { return retornar_; }
    // The frame's grid, for windows with more fields; row 0 holds the cash fields.
    QGridLayout* grade() const { return grade_; }

  private:
    std::vector<QLineEdit*> campos_;
    std::vector<QToolButton*> seletores_;
    QPushButton* imprimir_;
    QPushButton* retornar_;
    QGridLayout* grade_;
};

// The number in a cash field; not a number stops the run with the conversion message.
int CaixaDoCampo(const QLineEdit* campo);

// Disables a button for one run and enables it again however the run ends.
class BotaoOcupado {
  public:
    explicit BotaoOcupado(QAbstractButton* botao);
    ~BotaoOcupado();
    BotaoOcupado(const BotaoOcupado&) = delete;
    BotaoOcupado& operator=(const BotaoOcupado&) = delete;

  private:
    QAbstractButton* botao_;
};
