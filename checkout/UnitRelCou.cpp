/*
 * Offers two windows that each turn a typed range into a previewed report: couvert charges by
 * register, and delivery commissions by date for one delivery man. In both, the click handler
 * reads the fields, runs the query and hands the rows to a report form, which sets its heading,
 * columns and total in its constructor. The report is a local object, so it exists only until
 * visualiza returns and the handler ends.
 */
#include "checkout/UnitRelCou.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace plat::report;

namespace {

// Two fields are requested here because the constructor takes campo(0) and campo(1) as the ends of
// the range.
const JanelaCaixa::Forma kForma{
    .titulo = "Relatorio Couver / Show", .rotulo = "Caixa de Numeros", .entre = "a", .campos = 2};

}  // namespace

TFormRelCou::TFormRelCou(QWidget* parent) : JanelaCaixa(kForma, parent) {
    setObjectName("TFormRelCou");
    // The base window builds these controls; the members are just names for them.
    Edit1 = campo(0);
    Edit2 = campo(1);
    BitBtn2 = botaoImprimir();
    BitBtn1 = botaoRetornar();
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelCou::BitBtn2Click);
}

void TFormRelCou::BitBtn2Click() {
    // The query gets the converted register numbers, while the heading repeats the fields' text.
    TFormRelCouQui form(ServicosCouvert(Logon(), CaixaDoCampo(Edit1), CaixaDoCampo(Edit2)),
                        "Caixa do periodo de:" + Edit1->text() + " a " + Edit2->text());
    form.QuickRep1.visualiza();
}

TFormRelCouQui::TFormRelCouQui(plat::db::Resultado linhas, const QString& periodo)
    : FormularioCaixa(std::move(linhas)) {
    // The rows were already handed to the base class, so from here on the constructor only
    // describes how they are shown.
    cabecalho("RELATÓRIO DE VENDA - COUVER / SHOWS", Papel::Carta, {periodo});
    ColunasCaixa(QuickRep1, {{"CAIXA", "CAIXA", 0},
                             {"DATA", "DATA", 25, false, FormatoData()},
                             {"NOTA", "CONTROLE", 50, false, FormatoValor("0")},
                             {"SERVIÇO", "SERVICO", 80},
                             {"TAXA", "VALOR", 170, true, FormatoValor("0.00")}});
    // The formatter ignores the row's value and prints the same words on every line. The element
    // is reached by the column's field name in lower case.
    QuickRep1.detalhe().elemento("servico").formato(
        [](const QVariant&) { return QStringLiteral("COUVER / SHOWS"); });
    // Placed at 170 like the VALOR column, so the sum stands under the amounts it adds; move both
    // together.
    TotaisCaixa(QuickRep1, "Total", {{"total", 170, "0.00", ParcelaCampo("VALOR")}});
}

TFormEntCom::TFormEntCom(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEntCom");
    setWindowTitle("Relatorio de Comissão por Entrega");
    Edit1 = new QLineEdit("0");
    // Nine digits reach 999999999 at most, which still fits an int.
    Edit1->setMaxLength(9);
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) plat::ui::MascaraData(e);
    BitBtn1 = new QPushButton("&Confirmar");
    BitBtn2 = new QPushButton("&Retornar");
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Informe o Codigo do entregador"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(new QLabel("Periodo"), 1, 0);
    campos->addWidget(MaskEdit1, 1, 1);
    campos->addWidget(new QLabel("a"), 1, 2);
    campos->addWidget(MaskEdit2, 1, 3);
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn1, BitBtn2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit1, MaskEdit2);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEntCom::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn2);
}

// Replaces text that is not a whole number, an empty field included, with "0"; a valid code is
// left as typed. BitBtn1Click depends on this.
void TFormEntCom::Edit1Exit() {
    if (!plat::text::leInteiro(Edit1->text().trimmed())) Edit1->setText("0");
}

void TFormEntCom::BitBtn1Click() {
    Edit1Exit();
    // Dereferenced without a test because Edit1Exit has just made sure that the field holds an
    // integer.
    const int codigo = *plat::text::leInteiro(Edit1->text().trimmed());
    // Both dates first: a half-typed one stops the run before any report.
    const QDate de = plat::text::converteData(MaskEdit1->text());
    const QDate ate = plat::text::converteData(MaskEdit2->text());
    auto& c = Logon();
    // The query uses the converted dates, and the heading repeats the text of the fields. The
    // delivery man's name is looked up separately, so the heading does not depend on the report
    // having rows.
    TFormEntComQ form(ComissoesEntrega(c, codigo, de, ate),
                      MaskEdit1->text() + " A " + MaskEdit2->text(),
                      "Codigo/Nome " + QString::number(codigo) + " " + NomeEntregador(c, codigo));
    form.QuickRep1.visualiza();
}

TFormEntComQ::TFormEntComQ(plat::db::Resultado linhas, const QString& periodo,
                           const QString& entregador)
    : FormularioCaixa(std::move(linhas)) {
    cabecalho("Relatorio de Comissão de Entrega", Papel::Carta,
              {"PERIODO DE " + periodo, entregador});
    // Column fields must match those of the rows from ComissoesEntrega. VALOR uses the same
    // position and number format as the total below, which keeps the sum aligned with its column.
    ColunasCaixa(QuickRep1, {{"CODIGO", "CODIGO", 15, true},
                             {"DATA", "DATA", 25, false, FormatoData()},
                             {"Nota", "NOTA", 55, false, FormatoValor("0")},
                             {"Caixa", "CAIXA", 85},
                             {"Total Comissão", "VALOR", 170, true, FormatoValor("#0.00")}});
    TotaisCaixa(QuickRep1, "Total", {{"total", 170, "#0.00", ParcelaCampo("VALOR")}});
}
