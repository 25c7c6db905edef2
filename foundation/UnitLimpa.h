#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

// A row another workstation keeps: nothing is emptied.
inline const QString kLimpezaEmUso =
    QStringLiteral("Há registros em uso em outra estação. Nada foi apagado; tente de novo.");

// Empties whole areas of the database, each marked "S", in one transaction.
class TFormLimpa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormLimpa(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // Arquivo de Produtos
    QLineEdit* Edit2;      // Ficha de Movimento do estoque
    QLineEdit* Edit3;      // Contas a Receber
    QLineEdit* Edit4;      // Contas a Pagar
    QLineEdit* Edit5;      // Controle de Caixa/Faturamento
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar

    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();

    std::array<QLineEdit*, 5> Areas() const;
};
