#pragma once

#include "foundation/Impressao.h"
#include "platform/db/Banco.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QToolButton;

// Every sale of a register at a terminal, sale by sale, with its items and receipts; the
// text always goes to the viewer. The heading shows the terminal as typed.
QStringList LinhasAnalitico(plat::db::Conexao& c, int caixa, int terminal,
                            const QString& terminalDigitado);

class TFormFecAnalitico : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFecAnalitico(QWidget* parent = nullptr);

    QLineEdit* Edit17;  // Terminal
    QLineEdit* Edit1;   // Numero do caixa
    QToolButton* SpeedButton1;
    QPushButton* BitBtn1;  // Imprimir Relatorio Analitico
    QPushButton* BitBtn2;  // Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
};
