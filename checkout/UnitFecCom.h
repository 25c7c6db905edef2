#pragma once

#include "checkout/Venda.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Impressao.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/ui/Teclas.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace plat::ui {
class TecladoToque;
}

// Bill closing "Fechar Comanda": works out what the slip owes, takes the payments over the
// payment forms and, on confirmation, records the sale and prints the bill.
class TFormFecCom : public QDialog {
    Q_OBJECT
    Q_PROPERTY(plat::data::TabelaMemoria* JuntaMesa MEMBER JuntaMesa)
    // The sale this window wrote and has not told, as the cashier is told it: a loss met after
    // it is told as a written sale by the opener. Empty when none, or told already.
    Q_PROPERTY(QString VendaGravada MEMBER vendaGravada_)
  public:
    explicit TFormFecCom(QWidget* parent = nullptr);
    ~TFormFecCom() override;

    QLabel* Label24;    // slip - customer, set by the caller
    QLineEdit* Edit2;   // the slip's customer, set by the caller, never read
    QLineEdit* Edit27;  // the slip, set by the caller
    QLabel* Label5;     // items total
    QLineEdit* Edit3;   // service %
    QLabel* Label14;    // service value computed
    QLineEdit* Edit28;  // service value used
    QLineEdit* Edit4;   // people
    QLineEdit* Edit5;   // couvert per person
    QLabel* Label19;    // couvert total
    QLabel* Label30;
    QLabel* Label37;   // delivery fee
    QLineEdit* Edit9;  // discount
    QLineEdit* Edit1;  // advance, read-only
    QLabel* Label4;    // the advance's note
    QLabel* Label15;   // amount due
    QLabel* Label36;
    QLabel* Label22;  // per person
    QLabel* Label7;   // "Troco" / "Falta"
    QLabel* Label8;
    QLabel* Label39;
    QLineEdit* Edit12;          // customer code
    QLabel* Label34;            // customer name
    QToolButton* SpeedButton1;  // customer search
    QLineEdit* MaskEdit2;       // due-date base
    QLineEdit* Edit6;           // days on account
    QLineEdit* Edit30;          // payment form
    QLabel* Label41;
    QLineEdit* Edit31;     // amount
    QPushButton* BitBtn6;  // Confirma
    QTableView* DBGrid1;
    plat::ui::TecladoToque* AdvTouchKeyboard1;
    QToolButton* SpeedButton3;  // recalculation
    QPushButton* BitBtn1;       // leave without closing
    QPushButton* BitBtn2;       // drawer
    QPushButton* BitBtn3;       // [F11] Pagamento Comanda
    QToolButton* SpeedButton2;  // F12: the drawer at once
    QLabel* Label9;             // MesaVenda
    QLineEdit* MaskEdit1;       // sale date
    BufferImpressao impdervo;
    plat::data::TabelaMemoria TabRecebe;
    plat::data::TabelaMemoria* JuntaMesa = nullptr;

    void FormCreate();
    void FormShow();
    void SpeedButton3Click();
    void Edit3Exit();
    void Edit28Exit();
    void Edit4Exit();
    void Edit5Exit();
    void Edit9Exit();
    void Edit12Exit();
    void MaskEdit2Exit();
    void Edit6Exit();
    void Edit30Enter();
    void Edit30Exit();
    void DBGrid1DblClick();
    void BitBtn6Click();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void SpeedButton2Click();
    void BitBtn3Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QStringList mesas();
    double pago();
    void mostraSaldo(double saldo);
    void valorDaForma();
    void divide();
    void saiDe(QLineEdit* campo, std::function<void()> handler);
    void teclas(QKeyEvent& k);
    // What the closing must still do once written: its bill, when one prints.
    VendaPendente pendenciaDoFechamento(int numVenda, const QStringList& slips,
                                        const QStringList& conta, double total);

    // This window's closing left in doubt, until the server tells its fate.
    std::optional<int> pendente_;
    QString vendaGravada_;
    double totalItens_ = 0;
    double somaItens_ = 0;
    double consumacao_ = 0;
    double delivery_ = 0;
    QVector<ItemVenda> itens_;
    bool criada_ = false;
    // The slip code handed over at creation; the pickers reuse CodigoEscolhido afterwards.
    QString codigoComanda_;
    QHash<QWidget*, std::function<void()>> saidas_;
    // Fields typed into since their Exit last ran.
    QSet<QWidget*> digitados_;
    plat::data::ModeloGrade modeloRecebe_;
    std::unique_ptr<plat::ui::TrocaTeclas> teclas_;
};
