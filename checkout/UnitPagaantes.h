#pragma once

#include "foundation/Impressao.h"
#include "platform/db/Banco.h"
#include "platform/ui/Teclas.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The receipt "RECIBO PAGTO PACIAL" of an advance.
struct ReciboParcial {
    QString mesa;
    QDate data;
    QString forma;  // the form as listed: "01 DINHEIRO"
    double valor = 0;
};
QStringList LinhasReciboParcial(const ReciboParcial& r);

// Adds an amount paid in advance to an open slip, in one statement, so that two
// workstations taking advances on one slip both count.
// Answers false when no slip has the number.
bool SomaAntecipado(plat::db::Conexao& c, const QString& mesa, double valor, const QString& forma);

// Partial payment ".: Pagamento Parcial :. ".
class TFormPagaantes : public QDialog {
    Q_OBJECT
  public:
    explicit TFormPagaantes(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // slip
    QLabel* Label4;    // already paid
    QLineEdit* Edit2;  // new amount
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // &Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void FormShow();
    void Edit1Exit();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    bool mostraComanda();
    bool mostrada_ = false;
    // The screen's keys rest while this window is open.
    plat::ui::TrocaTeclas teclas_;
};
