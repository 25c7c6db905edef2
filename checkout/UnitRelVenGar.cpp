/*
 * Reports what a waiter sold over a range of registers, for one product or for all. The window
 * extends the common register form with a waiter list, a product code and a product search.
 * Confirming rewrites the number fields in standard form, checks the range, queries the sales and
 * turns them into text lines, which go to the same printing routine as receipts. The product
 * search hands its choice back through the global CodigoEscolhido.
 */
#include "checkout/UnitRelVenGar.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/ListaGarcons.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const JanelaCaixa::Forma kFormaGarcom{.titulo = "Vendas por Garcom",
                                      .quadro = "Relatório por Garçom",
                                      .rotulo = "do Caixa",
                                      .entre = "ao",
                                      .campos = 2,
                                      .teclas = TeclasCaixa::Enter,
                                      .imprimir = "&Confirma",
                                      .retornar = "Cancela",
                                      .dica = false};

// A number field rewritten by its value; "0" when it is not one.
int Normaliza(QLineEdit* e, const QString& padrao) {
    // Text that cannot be read counts as 0, so callers get a number in every case and need no
    // error path.
    const int n = plat::text::leInteiro(e->text().trimmed()).value_or(0);
    // The field is changed too: "7" under the pattern "000000" becomes "000007". SpeedButton4Click
    // later passes that padded text to the query.
    e->setText(FormataNumero(padrao, 0, n));
    return n;
}

}  // namespace

TFormRelVenGar::TFormRelVenGar(QWidget* parent) : JanelaCaixa(kFormaGarcom, parent) {
    setObjectName("TFormRelVenGar");
    Edit1 = campo(0);
    Edit2 = campo(1);
    SpeedButton4 = botaoImprimir();
    SpeedButton5 = botaoRetornar();
    plat::ui::SemFoco(SpeedButton4);
    ComboBox1 = new QComboBox;
    Edit3 = new QLineEdit("0");
    Edit3->setMaxLength(14);
    SpeedButton3 = new QToolButton;
    SpeedButton3->setText("...");
    Label5 = new QLabel("Nome do Produto");
    CheckBox1 = new QCheckBox("  Forçar Visualizar");
    // The added controls start at row 1 and go down to row 4, leaving row 0 to the base form.
    grade()->addWidget(new QLabel("Garçom"), 1, 0);
    grade()->addWidget(ComboBox1, 1, 1, 1, 5);
    grade()->addWidget(new QLabel("Codigo Produto (0 [Zero] para todos)"), 2, 0, 1, 3);
    grade()->addWidget(Edit3, 2, 3);
    grade()->addWidget(SpeedButton3, 2, 4);
    grade()->addWidget(Label5, 3, 0, 1, 6);
    grade()->addWidget(CheckBox1, 4, 0, 1, 6);
    PreencheGarcons(ComboBox1, Logon(), 3, OrdemGarcons::Nome);

    plat::ui::SemFoco(SpeedButton3);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormRelVenGar::SpeedButton3Click);
    plat::ui::Liga(SpeedButton4, &QPushButton::clicked, this, &TFormRelVenGar::SpeedButton4Click);
}

void TFormRelVenGar::SpeedButton3Click() {
    {
        TFormLcPro busca(this);
        plat::ui::ExecutaModal(busca);
    }
    // Taken from the global whether or not something was picked in this search, so the field shows
    // whatever it holds on return.
    Edit3->setText(CodigoEscolhido);
    Label5->clear();
    plat::ui::Foca(Edit3);
}

void TFormRelVenGar::SpeedButton4Click() {
    // The code is the list item's own, whatever its width.
    const int garcom = GarcomEscolhido(ComboBox1).value_or(0);
    const int de = Normaliza(Edit1, "0"), ate = Normaliza(Edit2, "0");
    // A code that is not a number (a composition's) lists every product.
    const int produto = Normaliza(Edit3, "000000");
    // Equal ends are accepted: 5 to 5 covers a single register. This comes after the fields are
    // rewritten, so they show the numbers that were compared.
    if (ate < de) {
        plat::ui::ShowMessage(" Data final menor que data inicial  ");
        return;
    }
    // Lives until the handler returns, so it covers both the query and the printing; a refused
    // range returns before it is made.
    const BotaoOcupado ocupado(SpeedButton4);
    // Product 0 sends an empty code; any other sends the field's padded text, so 15 goes out as
    // "000015".
    const auto vendas =
        VendasGarcomProdutos(Logon(), garcom, de, ate, produto == 0 ? QString() : Edit3->text());
    BufferImpressao impdervo;
    PreparaBuffer(impdervo, Chamador::VendasGarcom);
    for (const QString& l : TextoVendasGarcom(de, ate, QDate::currentDate(), vendas))
        impdervo.adiciona(l);
    // Must follow the report lines, since it adds to the end of the buffer.
    AcrescentaAvanco(impdervo, Chamador::VendasGarcom);
    // The check box is passed along as the request to view the report rather than follow the usual
    // route.
    Imprime(impdervo, Chamador::VendasGarcom, CheckBox1->isChecked());
}
