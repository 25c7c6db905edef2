/*
 * Asks for a customer, a range of cash register numbers and a kind of report, then previews what
 * that customer bought. BitBtn2Click turns the widgets into a FiltroCliente, MovimentoDoCliente
 * answers the rows, and Preenche loads them into a TFormFicCliQui made for that one preview. The
 * report works out the value of each row while printing it and adds it to a total, which starts
 * from zero at every rendering.
 */
#include "backoffice/UnitFicCli.h"

#include "backoffice/Avisos.h"

#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitVerCaixa.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace plat::report;

namespace {

// A cash number that is not a whole number is 0.
int Caixa(QLineEdit* campo) {
    // The result goes back into the box, so the user sees the number that will count: " 12 "
    // becomes "12", and an empty box becomes "0".
    const int n = plat::text::leInteiro(campo->text().trimmed()).value_or(0);
    campo->setText(QString::number(n));
    return n;
}
}  // namespace

// The names match by position the values that Preenche passes, so "sai" receives l.saida. The
// detail band reads by these names: a column renamed or moved here must change there too.
TFormFicCliQui::TFormFicCliQui() : linhas_({"Unidade", "Data", "Nome", "custo", "sai", "Classe"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Movimento por Cliente", y, LinhaData);
    LinhaDoCabecalho(QuickRep1, y, "PRODUTO", "cliente");
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"Caixa", 0},
             {"Data", 16},
             {"Produto", 36},
             {">Valor", 140},
             {">Saida", 164},
             {">Saldo", 194}});
    col.moldura(false, true, false, false);

    auto& d = QuickRep1.detalhe(4);
    d.campo("Unidade", 0, 0).nome("caixa").tamanhoFonte(7);
    d.campo("Data", 16, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.campo("Nome", 36, 0).nome("nome").tamanhoFonte(7);
    d.campo("custo", 140, 0)
        .nome("valor")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraValor));
    d.campo("sai", 164, 0)
        .nome("saida")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("##,##0.0"));
    // Created without text, because the amount is not in the source: the handler below fills it in
    // for each row.
    d.rotulo(QString(), 194, 0).nome("saldo").direita().tamanhoFonte(7);
    d.antesImprimir([this](Banda& b) {
        // Unit value times quantity: 2.50 and 4 print 10.00, and the same 10.00 goes into the
        // total.
        const double v = b.valor("custo").toDouble() * b.valor("sai").toDouble();
        b.elemento("saldo").texto(Numero(kMascaraValor, v));
        geral_ += v;
    });

    ResumoTotal(QuickRep1, "Total", 164, 194, kMascaraValor, geral_);
    // Without this reset a second rendering would add to the first, and a total of 10.00 would
    // come out as 20.00.
    QuickRep1.aoIniciar([this] { geral_ = 0; });
}

// Appends to the rows already there, so it is meant to be called once per report object.
void TFormFicCliQui::Preenche(const QString& cliente, const std::vector<LinhaCliente>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("cliente").texto(cliente);
    for (const auto& l : linhas)
        linhas_.linha({l.caixa, l.data, l.nome, l.valor, l.saida, l.chave});
}

TFormFicCli::TFormFicCli(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFicCli");
    setWindowTitle(".: Movimento de Produto por clientes :.");
    Edit3 = new QLineEdit;
    SpeedButton1 = Seletor();
    Label1 = new QLabel;
    Edit1 = new QLineEdit("0");
    SpeedButton3 = Seletor();
    Edit2 = new QLineEdit("0");
    SpeedButton4 = Seletor();
    // The product filter is kept but not offered: it stays "0".
    Edit4 = new QLineEdit("0", this);
    Edit4->setVisible(false);
    ComboBox1 = new QComboBox;
    ComboBox1->addItems({"Analítico", "Sintético"});
    // BitBtn2Click recognises Sintético by index 1, so the order of the items is part of the
    // logic. The same holds for the radio group below, where index 1 restricts the report to
    // C/Corrente.
    ComboBox1->setCurrentIndex(1);
    RadioGroup1 = new GrupoRadio("| Tipo de Filtro |", {"Todas Vendas", "Somente C/Corrente"});
    RadioGroup1->DefineItemIndex(0);
    ProgressBar1 = BarraProgresso();
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Sair");
    MontaJanelaEstoque(
        this,
        {{"Codigo do Cliente", Linha({Edit3, SpeedButton1, Label1})},
         {"do Caixa Numero", Linha({Edit1, SpeedButton3, new QLabel("a"), Edit2, SpeedButton4})},
         {"Tipo de Relatório", ComboBox1},
         {QString(), RadioGroup1},
         {"Progresso", ProgressBar1}},
        {BitBtn2, BitBtn1});
    plat::ui::EnterVai(Edit3, Edit1);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    plat::ui::AoSair(Edit3, [this] { Edit3Exit(); });
    // The lambda copies the pointer, since it runs long after the loop variable is gone.
    for (QLineEdit* e : {Edit1, Edit2}) plat::ui::AoSair(e, [e] { Caixa(e); });
    plat::ui::AoSair(Edit4, [this] {
        if (Edit4->text().trimmed().isEmpty()) Edit4->setText("0");
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormFicCli::SpeedButton1Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormFicCli::SpeedButton3Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormFicCli::SpeedButton4Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFicCli::BitBtn2Click);
}

void TFormFicCli::Edit3Exit() {
    // Leaving by closing the window, or before typing a code, looks nothing up.
    if (!isVisible() || Edit3->text().trimmed().isEmpty()) return;
    const auto codigo = plat::text::leInteiro(Edit3->text().trimmed());
    // A text that is not a number is sent as an empty QVariant, and the test of `codigo` below
    // rejects it whatever the query answers.
    const auto r =
        Logon().executa(QStringLiteral("select first 1 NOME from CLIENTES where CODIGO = ?"),
                        {codigo ? QVariant(*codigo) : QVariant()});
    if (codigo && !r.vazio()) {
        Label1->setText(r.primeiro("NOME").toString());
        return;
    }
    plat::ui::Mensagem("       Cliente não Localizado        ");
    plat::ui::Foca(Edit3);
}

// The inner block destroys the search window before the focus is moved. The choice comes back
// through CodigoEscolhido, not through the window.
void TFormFicCli::SpeedButton1Click() {
    {
        TFormBusca busca(this);
        plat::ui::ExecutaModal(busca);
    }
    Edit3->setText(CodigoEscolhido);
    // Setting the text looks nothing up. With the focus here, Edit3Exit finds the customer's name
    // when the user moves on.
    plat::ui::Foca(Edit3);
}

void TFormFicCli::EscolheCaixa(QLineEdit* campo) {
    TFormVerCaixa janela(this);
    plat::ui::ExecutaModal(janela);
    // The number is read from the first five characters of the chosen label. Caixa then turns
    // anything that is not a whole number into 0.
    campo->setText(janela.Label1->text().left(5).trimmed());
    Caixa(campo);
}

void TFormFicCli::SpeedButton3Click() {
    EscolheCaixa(Edit1);
}

void TFormFicCli::SpeedButton4Click() {
    EscolheCaixa(Edit2);
}

void TFormFicCli::BitBtn2Click() {
    FiltroCliente f;
    const auto de = plat::text::leInteiro(Edit1->text().trimmed());
    const auto ate = plat::text::leInteiro(Edit2->text().trimmed());
    // One unreadable end resets both, so half a range is never used: "5" to "x" becomes 0 to 0.
    if (!de || !ate) {
        Edit1->setText("0");
        Edit2->setText("0");
    }
    f.cliente = plat::text::leInteiro(Edit3->text().trimmed()).value_or(0);
    f.caixaDe = de && ate ? *de : 0;
    f.caixaAte = de && ate ? *ate : 0;
    f.sintetico = ComboBox1->currentIndex() == 1;
    f.somenteContaCorrente = RadioGroup1->ItemIndex() == 1;
    f.produto = Edit4->text();
    // The rows are gathered before the report exists, and the callback moves the progress bar
    // meanwhile.
    const auto linhas =
        MovimentoDoCliente(Logon(), f, [this](int i, int n) { MoveProgresso(ProgressBar1, i, n); });
    // The report and its rows live in this local object, so they last only until visualiza()
    // returns.
    TFormFicCliQui form;
    form.Preenche(Edit3->text() + " - " + Label1->text(), linhas);
    form.QuickRep1.visualiza();
}
