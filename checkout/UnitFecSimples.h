#pragma once

#include "checkout/TextoConta.h"
#include "foundation/Comanda.h"
#include "foundation/Entrega.h"
#include "foundation/Impressao.h"
#include "platform/ui/Teclas.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

// Everything the check bill prints.
struct Conferencia {
    QString mesa;
    int pessoas = 1;
    bool delivery = false;
    QString servico = QStringLiteral("N");  // the switches as the window holds them
    QString couver = QStringLiteral("N");
    QString desconto = QStringLiteral("0");  // percentage, as typed
    double consumacaoMinima = 0;
    OpcoesDeVenda opcoes;
    QDateTime momento;

    // The slip.
    QString garcom;
    QString hora;
    double taxaEntrega = 0;  // CABMESA.DELIVERY
    double antecipado = 0;   // CABMESA.VALOR
    QVector<ItemConta> itens;

    // A delivery slip: what the delivery assignment handed back and the customer.
    QString entregador;
    QString controle;
    QStringList observacoes;
    QString cliente, endereco, complemento, cidade, estado, fone, referencia;

    // setup.INI.
    QString rotuloServico;
    double percentualServico = 0;
    double couverPessoa = 0;
    QString rotuloCouver;
    QString rodape1, rodape2;
};

// The lines of the check bill "SIMPLES CONFERENCIA DA CONTA", feed lines included.
QStringList LinhasConferencia(const Conferencia& c);

// The check bill of an open slip: prints a conference copy for the customer and marks the slip
// as billed with its service and couvert switches and its number of people.
class TFormFecSimples : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFecSimples(QWidget* parent = nullptr);

    QLabel* Label24;       // slip - client, set by the caller
    QLineEdit* Edit2;      // Mesa/Comanda
    QLineEdit* Edit1;      // Cliente a mesa
    QLineEdit* MaskEdit1;  // Delivery
    QLineEdit* Edit12;     // Confirma Couver
    QLineEdit* Edit13;     // Confirma Tx Serviço
    QLineEdit* Edit15;     // Listar Ingrediente
    QLineEdit* Edit22;     // Desconto (%)
    QPushButton* BitBtn1;  // &Fechar/Imprimir
    QPushButton* BitBtn2;  // &Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void FormClose();
    void Edit2Exit();
    void Edit1Exit();
    void Edit22Exit();
    void BitBtn1Click();
    void BitBtn2Click();

  private:
    void imprime(const QString& mesa, int pessoas, const Entrega::Devolucao& entrega);
    plat::ui::TrocaTeclas teclas_;
};
