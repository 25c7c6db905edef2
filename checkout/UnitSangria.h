#pragma once

#include "foundation/Impressao.h"
#include "platform/db/Banco.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// DCSangria: what a SANGRIA row's DC says. Readers count only "1" as a withdrawal.
inline const QString SangriaRetirada = QStringLiteral("1");
inline const QString SangriaReforco = QStringLiteral("2");

// One withdrawal or reinforcement of the open cash period.
struct MovimentoSangria {
    int caixa = 0;
    int terminal = 0;
    double valor = 0;
    QString dc;  // DCSangria
    QString historico;
};

// Writes the movement's SANGRIA row (the database gives its ID).
void GravaSangria(plat::db::Conexao& c, const MovimentoSangria& m);

// The lines of the signed slip "MOVIMENTO DO CAIXA", with the company header and the operator
// of the process-wide values.
QStringList LinhasSangria(const MovimentoSangria& m, const QDateTime& momento);

// The kind typed in the form: trimmed, and anything but "1" or "2" is a withdrawal.
QString TipoSangria(const QString& digitado);

// What the cash windows share.

// NumTerminal as the whole number the cash rows carry; throws plat::text::ErroConversao.
int NumeroTerminal();

// The buttons of a cash window side by side, each pressed by Enter when it has the focus.
QHBoxLayout* LinhaDeBotoes(std::initializer_list<QPushButton*> botoes);

// Withdrawals ("Sangria") and reinforcements ("Reforço") of the open cash period, each
// recorded and printed on the payment printer.
class TFormSangria : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSangria(QWidget* parent = nullptr);

    QLabel* Label5;        // the period's number
    QLineEdit* Edit1;      // Valor
    QLineEdit* Edit2;      // 1-Sangria / 2-Reforço
    QLineEdit* Edit3;      // Historico
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // &Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void Edit2Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    // Whether its first read succeeded: a window that could not read what it shows is not
    // opened (the guard told why).
    bool aberta() const { return aberta_; }

  private:
    // Taken once: a movement belongs to the period open when the window came up.
    int caixa_ = 0;
    bool aberta_ = false;
};
