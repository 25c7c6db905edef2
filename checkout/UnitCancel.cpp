/*
 * Lists closed sales and cancels the chosen one. The in-memory Vendas table feeds the grid; a
 * click copies its current row into Edit1 and Label5, and from then on those two widgets hold the
 * choice, since OK and Confirma parse the number and date back out of their texts. Typing in Edit1
 * blanks the date, so a row has to be picked again. OK only reads the items into Memo1, while
 * Confirma cancels through CancelaVenda and reloads the list.
 */
#include "checkout/UnitCancel.h"

#include "checkout/Cancelamento.h"
#include "checkout/UnitSangria.h"
#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Has to stay a text that leData refuses: both buttons take a readable date in Label5 as the sign
// that a sale was picked.
const QString kSemData = QStringLiteral("__/__/__");

}  // namespace

TFormCancel::TFormCancel(QWidget* parent)
    : QDialog(parent),
      Vendas({{"CAIXA", plat::data::Tipo::Inteiro},
              {"NFISCAL", plat::data::Tipo::Inteiro},
              {"EMISSAO", plat::data::Tipo::Data},
              {"TOTAL", plat::data::Tipo::Real}}) {
    setObjectName("TFormCancel");
    setWindowTitle("Cancelar Venda");
    Vendas.cria();
    auto* modelo = new plat::data::ModeloGrade(Vendas, this);
    DBGrid1 = GradeBusca(modelo, {Coluna("CAIXA"), Coluna("NFISCAL", "CUPOM"), Coluna("EMISSAO"),
                                  Coluna("TOTAL", QString(), [](const QVariant& v) {
                                      return plat::text::formataFloat("0.00", v.toDouble());
                                  })});
    DBGrid1->setObjectName("DBGrid1");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    Label5 = new QLabel(kSemData);
    Label5->setObjectName("Label5");
    BitBtn3 = new QPushButton("OK");
    BitBtn3->setObjectName("BitBtn3");
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    QFont fixa(QStringLiteral("DejaVu Sans Mono"));
    fixa.setStyleHint(QFont::Monospace);
    Memo1->setFont(fixa);
    BitBtn1 = new QPushButton("Confirma");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("Retornar");
    BitBtn2->setObjectName("BitBtn2");

    auto* linha = new QGridLayout;
    linha->addWidget(new QLabel("Entre com o numero do cupom"), 0, 0);
    linha->addWidget(Edit1, 0, 1);
    linha->addWidget(Label5, 0, 2);
    linha->addWidget(BitBtn3, 0, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(linha);
    v->addWidget(Memo1, 1);
    v->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    resize(640, 560);

    plat::ui::EnterVai(Edit1, BitBtn3);
    plat::ui::EnterClica(BitBtn3, BitBtn3);
    BitBtn3->setAutoDefault(false);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    // textEdited fires for the user's typing only, so the setText calls in DBGrid1Click and
    // Edit1Exit leave the date in place.
    plat::ui::Liga(Edit1, &QLineEdit::textEdited, this, &TFormCancel::Edit1Change);
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormCancel::DBGrid1Click);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormCancel::DBGrid1Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCancel::BitBtn3Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCancel::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormCancel::BitBtn2Click);
    // Runs once the grid and its model exist; a failed first read leaves aberta_ false for the
    // caller to check.
    aberta_ = plat::ui::Guarda([this] { FormCreate(); });
}

// Refills Vendas from the database. The first load goes by register and number and ends on the
// last row; the reload after a cancellation goes by descending number and ends on the first, the
// highest number.
void TFormCancel::leVendas(bool inicio) {
    Vendas.cria();
    for (const VendaFechada& v : UltimasVendas(
             Logon(), inicio ? OrdemVendas::CaixaENumero : OrdemVendas::NumeroDecrescente)) {
        Vendas.acrescenta();
        Vendas.define("CAIXA", v.caixa);
        Vendas.define("NFISCAL", v.nfiscal);
        Vendas.define("EMISSAO", v.emissao);
        Vendas.define("TOTAL", v.total);
        Vendas.grava();
    }
    if (inicio)
        Vendas.ultimo();
    else
        Vendas.primeiro();
}

void TFormCancel::FormCreate() {
    leVendas(true);
}

void TFormCancel::DBGrid1Click() {
    if (Vendas.vazio()) return;
    // Taken from the current row of Vendas, not from the index of the click, so the handler serves
    // single and double clicks alike.
    Edit1->setText(Vendas.valor("NFISCAL").toString());
    const QDate dia = Vendas.valor("EMISSAO").toDate();
    Label5->setText(dia.isValid() ? plat::text::formataData(dia) : kSemData);
}

void TFormCancel::Edit1Change() {
    // A typed number is no longer the picked line's sale: its date must be picked again.
    Label5->setText(kSemData);
}

// Anything that is no integer becomes 0, the number Confirma refuses.
void TFormCancel::Edit1Exit() {
    if (!plat::text::leInteiro(Edit1->text())) Edit1->setText("0");
}

void TFormCancel::BitBtn3Click() {
    const auto numero = plat::text::leInteiro(Edit1->text());
    const auto dia = plat::text::leData(Label5->text());
    if (!numero || !dia) {
        plat::ui::ShowMessage("  Selecione um cupom na tela superior ");
        return;
    }
    Memo1->setPlainText(ItensDaVenda(Logon(), *numero, *dia).join(u'\n'));
}

void TFormCancel::BitBtn1Click() {
    // Repeated here so that the check does not depend on the field having lost the focus first.
    Edit1Exit();
    const int numero = plat::text::leInteiro(Edit1->text()).value_or(0);
    const auto dia = plat::text::leData(Label5->text());
    if (numero == 0 || !dia) {
        plat::ui::ShowMessage("  Selecione um cupom ");
        return;
    }
    // The reload runs as the success step. On a refusal the number, date and items stay on screen
    // for another try; the lambda borrows the locals, so it must run before this method returns.
    if (!plat::ui::GravaOuAvisa([&] { CancelaVenda(Logon(), numero, *dia); },
                                [this] {
                                    plat::ui::ShowMessage("       venda Extornada          ");
                                    leVendas(false);
                                }))
        return;
    Memo1->clear();
    // With the field empty, a second press of Confirma reads 0 and stops at the check above,
    // although Label5 still shows the date.
    Edit1->clear();
    plat::ui::Foca(Edit1);
}

void TFormCancel::BitBtn2Click() {
    reject();
}
