/*
 * Shows a customer's account as a statement with a running balance, takes manual debits and
 * credits for it and deletes entries by number. The code in Edit2 leads through EscolheCliente to
 * cliente_, and Monta turns that customer's entries into rows of TabBalancete, which the grid
 * displays; saving and deleting come back to Monta to show the result. BitBtn3Click can also fill
 * impdervo with a receipt, which ImprimeRecibo sends out directly or, through the shared table
 * Impres, as the report TFormCozQ. Saving needs an open register, while a deletion needs a
 * customer and an authorization.
 */
#include "finance/UnitCadDup.h"

#include "finance/Formularios.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using plat::data::DefCampo;
using plat::data::Tipo;

namespace {

const QString kErroPreenchimento = QStringLiteral("|     erro no preenchimento...     |");

// NOME holds ":" and the history in 30 characters.
constexpr int kLarguraHistorico = 29;

// Monta puts debits in Valor, credits in Custo and the running balance in Juros, and the grid
// headings name them accordingly. The names here must match those given to define and
// defineColunas.
QVector<DefCampo> CamposBalancete() {
    return {{"Entrada", Tipo::Real},    {"Duplicata", Tipo::Texto, 14},
            {"Data", Tipo::Data},       {"Historico", Tipo::Texto, 25},
            {"Vencimento", Tipo::Data}, {"Valor", Tipo::Real},
            {"Custo", Tipo::Real},      {"Juros", Tipo::Real},
            {"Codigo", Tipo::Inteiro},  {"Cliente", Tipo::Texto, 30},
            {"Emissao", Tipo::Data},    {"baixa", Tipo::Data},
            {"Ent", Tipo::Real},        {"Sai", Tipo::Real},
            {"Saida", Tipo::Real}};
}

}  // namespace

// grade_ is built on TabBalancete, so the table must stay declared before it in the class.
TFormCadDup::TFormCadDup(QWidget* parent)
    : QDialog(parent), TabBalancete(CamposBalancete()), grade_(TabBalancete) {
    setObjectName("TFormCadDup");
    setWindowTitle(".: Controle do Contas a Rec - Selecione um Cliente :.");

    const auto edit = [] {
        auto* e = new QLineEdit;
        plat::ui::Maiusculas(e);
        return e;
    };
    Edit2 = edit();
    MaskEdit1 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    Edit1 = edit();
    Edit3 = edit();
    Edit3->setMaxLength(kLarguraHistorico);
    ComboBox2 = new QComboBox;
    ComboBox2->addItems({"D", "C"});
    Edit5 = edit();
    // One letter is enough: BitBtn3Click acts on S alone and takes anything else as no release.
    Edit5->setMaxLength(1);
    Edit4 = edit();
    plat::ui::VirgulaDecimal(Edit4);
    BitBtn3 = new QPushButton("F7/Con&firmar");
    SpeedButton2 = new QToolButton;
    SpeedButton2->setText("Busca");
    SpeedButton3 = new QToolButton;
    // The theme's picture where there is one, else a drawn arrow.
    SpeedButton3->setText(QString(QChar(0x21BB)));
    SpeedButton3->setIcon(QIcon::fromTheme("view-refresh"));
    SpeedButton3->setToolTip("Atualiza o extrato");
    plat::ui::SemFoco(SpeedButton2);
    plat::ui::SemFoco(SpeedButton3);
    BitBtn1 = new QPushButton("Excluir Lancamento");
    BitBtn4 = new QPushButton("F8/&Retornar");
    Label3 = new QLabel("Cliente");
    Label13 = new QLabel;
    Label25 =
        new QLabel("Para informar pagamentos ou informar débitos, é necessario abrir o caixa");
    DBGrid1 = new QTableView;
    DBGrid1->verticalHeader()->hide();
    // Entrada is a real column holding an entry number, so its formatter goes through toLongLong
    // to show 125 without decimals.
    grade_.defineColunas({{"Entrada", "Cod Lanc", 60,
                           [](const QVariant& v) { return QString::number(v.toLongLong()); }},
                          {"Duplicata", "Titulo", 100, {}},
                          {"Data", "Data", 70, DataConta},
                          {"Historico", "Historico", 200, {}},
                          {"Vencimento", "Vencimento", 80, DataConta},
                          {"Valor", "Débito", 80, ValorConta},
                          {"Custo", "Crédito", 80, ValorConta},
                          {"Juros", "Saldo", 80, ValorConta}});

    auto* g = new QGridLayout;
    int coluna = 0;
    // Puts the label in row 0 and the box under it in row 1, then moves one column on. Widgets
    // without a label are added by hand and must advance coluna themselves.
    const auto poe = [&](const char* rotulo, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), 0, coluna);
        g->addWidget(w, 1, coluna);
        ++coluna;
    };
    poe("Codigo", Edit2);
    g->addWidget(SpeedButton2, 1, coluna++);
    g->addWidget(SpeedButton3, 1, coluna++);
    poe("Data", MaskEdit1);
    poe("Cupom/Serv", Edit1);
    poe("Historico", Edit3);
    poe("D/C", ComboBox2);
    auto* lv = new QLabel("LV");
    lv->setToolTip("Libera Comissão Vendedor");
    g->addWidget(lv, 0, coluna);
    g->addWidget(Edit5, 1, coluna++);
    poe("Valor", Edit4);
    g->addWidget(BitBtn3, 1, coluna++);
    // Column 5 is Historico, counting from 0: code 0, the two tool buttons 1 and 2, date 3,
    // Cupom/Serv 4. It takes the spare width.
    g->setColumnStretch(5, 1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(Label3, 1);
    topo->addWidget(Label13);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addStretch(1);
    botoes->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(g);
    v->addWidget(new QLabel("Libera Comissão Vendedor"));
    v->addWidget(Label25);
    v->addWidget(DBGrid1, 1);
    v->addLayout(botoes);
    resize(900, 560);

    const QList<QWidget*> ordem{Edit2, MaskEdit1, Edit1, Edit3, ComboBox2, Edit5, Edit4, BitBtn3};
    for (int i = 0; i + 1 < ordem.size(); ++i) plat::ui::EnterVai(ordem[i], ordem[i + 1]);

    plat::ui::AoEntrar(Edit2, [this] { Edit2Enter(); });
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::AoEntrar(MaskEdit1, [this] { MaskEdit1Enter(); });
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormCadDup::SpeedButton2Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormCadDup::SpeedButton3Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCadDup::BitBtn3Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCadDup::BitBtn1Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormCadDup::BitBtn4Click);

    // The table is created in here, before the grid is bound to its model.
    plat::ui::Guarda([this] { FormCreate(); });
    plat::data::LigaGrade(DBGrid1, &grade_);
}

// Starts the window on its default entry, a credit with no release, and lets the register state
// decide whether entries can be made at all.
void TFormCadDup::FormCreate() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, MaskEdit1}) e->clear();
    ComboBox2->setCurrentText("C");
    Edit5->setText("N");
    TabBalancete.cria();
    // Zero means no open register. The text placed in Label13 is also the state that BitBtn3Click
    // tests.
    if (CaixaAtual(Logon()) != 0)
        Label13->setText(CaixaAbertoTexto);
    else
        FechaEntrada();
}

// No method of this window enables these boxes again, so once the register is found closed, entry
// stays off until the window is opened anew.
void TFormCadDup::FechaEntrada() {
    Label13->setText(CaixaFechado);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, Edit2, Edit3, Edit4, MaskEdit1})
        w->setEnabled(false);
}

// Takes the previous name away while another code is typed. cliente_ itself changes only once a
// customer has been read.
void TFormCadDup::Edit2Enter() {
    Label3->setText("Cliente");
}

// An entry begins at its date, so coming back here drops the number used for the one before.
void TFormCadDup::MaskEdit1Enter() {
    Edit1->clear();
}

// An unreadable code and an unknown customer end the same way: a message, the focus back on the
// box, and cliente_ and the statement left as they were. On success cliente_ is set before Monta,
// which reads it.
bool TFormCadDup::EscolheCliente(Extrato quem) {
    const auto codigo = CodigoCliente(Edit2->text());
    const auto c = codigo ? LeCliente(Logon(), *codigo) : std::nullopt;
    if (!c) {
        plat::ui::Mensagem(ClienteNaoCadastrado);
        plat::ui::FocaDepois(Edit2);
        return false;
    }
    cliente_ = c;
    Label3->setText(c->nome);
    Monta(quem);
    return true;
}

// Rows are appended one by one, so the method relies on cria giving a table without the earlier
// ones. With no customer the statement ends there.
void TFormCadDup::Monta(Extrato quem) {
    TabBalancete.cria();
    if (!cliente_) return;
    const auto linhas =
        MontaExtrato(quem, LancamentosDoCliente(Logon(), cliente_->codigo), cliente_->nome);
    for (const LinhaExtrato& l : linhas) {
        TabBalancete.acrescenta();
        TabBalancete.define("Entrada", l.entrada);
        // An entry without a title number keeps the column null instead of holding an empty text.
        if (!l.duplicata.isEmpty()) TabBalancete.define("Duplicata", l.duplicata);
        TabBalancete.define("Data", l.data);
        TabBalancete.define("Historico", l.historico);
        TabBalancete.define("Vencimento", DataOuNulo(l.vencimento));
        // Only the column of the entry's side is set. A credit of 50 fills Custo and leaves Valor
        // unset, while the balance comes ready in l.saldo and is not added up here.
        if (l.lado == Lado::Debito)
            TabBalancete.define("Valor", l.debito);
        else
            TabBalancete.define("Custo", l.credito);
        TabBalancete.define("Juros", l.saldo);
        TabBalancete.grava();
    }
    // Appending leaves the cursor on the last row; the statement is shown from its start.
    TabBalancete.primeiro();
}

void TFormCadDup::Edit2Exit() {
    EscolheCliente(Extrato::Codigo);
}

// Only fills the boxes. The focus is put on Edit2, and leaving it runs Edit2Exit, which builds the
// statement.
void TFormCadDup::SpeedButton2Click() {
    if (CaixaAtual(Logon()) == 0) {
        plat::ui::Mensagem(CaixaPrecisaAbrir);
        return;
    }
    if (const auto c = PedeCliente(this)) {
        Edit2->setText(QString::number(c->codigo));
        // The history box takes the name as far as the stored history can hold it.
        Edit3->setText(c->nome.left(kLarguraHistorico));
    }
    plat::ui::Foca(Edit2);
}

void TFormCadDup::SpeedButton3Click() {
    if (CaixaAtual(Logon()) == 0) {
        plat::ui::Mensagem(CaixaPrecisaAbrir);
        return;
    }
    // Works from the code now in the box, so a refresh after typing another code also changes the
    // customer.
    EscolheCliente(Extrato::Figura);
    Label3->repaint();
}

// The save step can end without writing and without an error, so c, dia, valor and g live outside
// it and the tests afterwards tell what stopped it. An empty c is an unknown customer, an empty
// dia or valor a badly filled box, and a register of 0 a closed one.
void TFormCadDup::BitBtn3Click() {
    if (Label13->text() == CaixaFechado) return;
    // Everything is checked before anything is written. The customer is read as part of the
    // save: a loss there is told as a write that did not happen.
    const auto codigo = CodigoCliente(Edit2->text());
    const auto dia = plat::text::leData(MaskEdit1->text());
    // A negative amount is refused: the D/C box, not a sign, says which side the entry falls on.
    const auto valor = plat::text::leDinheiro(Edit4->text(), plat::text::Sinal::NaoNegativo);
    std::optional<ClienteConta> c;
    NovoLancamento l;
    std::optional<Gravado> g;
    // The boxes keep what was typed.
    if (!plat::ui::GravaOuAvisa(
            [&] {
                c = codigo ? LeCliente(Logon(), *codigo) : std::nullopt;
                if (!c || !dia || !valor) return;
                l.codigo = c->codigo;
                l.historico = Edit3->text();
                l.data = *dia;
                l.valor = *valor;
                l.lado = ComboBox2->currentText().startsWith(u'C') ? Lado::Credito : Lado::Debito;
                if (Edit5->text().trimmed().toUpper() == QStringLiteral("S")) {
                    // A sale number: what no sale can be numbered releases nothing.
                    const auto venda =
                        plat::text::leNumero(plat::text::TipoNumero::Inteiro, Edit1->text());
                    // With S in the LV box, a readable number goes to liberaServico and back into
                    // the box as it was read; an unreadable one puts 9999999 in both.
                    Edit1->setText(venda ? plat::text::textoFloat(*venda)
                                         : QStringLiteral("9999999"));
                    l.liberaServico = venda.value_or(9999999);
                }
                g = GravaLancamento(Logon(), l);
            },
            [&] {
                // The window turns to this customer only when the entry was written, so a refused
                // one leaves the previous statement up.
                if (!g || g->caixa == 0) return;
                cliente_ = c;
                Label3->setText(c->nome);
                Monta(Extrato::Lancamento);
            }))
        return;
    // The customer is tested first, so an unknown code is reported before a bad date or amount.
    if (!c) {
        plat::ui::Mensagem(ClienteNaoCadastrado);
        plat::ui::Foca(Edit2);
        return;
    }
    if (!dia || !valor) {
        plat::ui::Mensagem(kErroPreenchimento);
        return;
    }
    if (g && g->caixa == 0) {
        // Closed elsewhere since the window opened: nothing was written.
        plat::ui::Mensagem(CaixaPrecisaAbrir);
        FechaEntrada();
        return;
    }
    // A number that served a release is cleared so the next entry does not use it again. This
    // comes before the receipt is put together, which then carries no number.
    if (l.liberaServico) Edit1->clear();

    // Without the register the write answered (the connection lost once it stood) no receipt.
    if (g && l.lado == Lado::Credito &&
        plat::ui::Mensagem("Deseja Imprimir Recibo do pagamento?", "Imprimir Recibo",
                           plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao,
                           plat::ui::Nao) == plat::ui::Sim) {
        // Filled by position, so the order must follow the fields of DadosRecibo. The date and
        // history boxes are read as typed and may be cleared only after this.
        DadosRecibo r{NomeEmpresa,
                      EnderecoEmpresa,
                      CidadeEmpresa,
                      EstadoEmpresa,
                      CnpjEmpresa,
                      *c,
                      QDateTime::currentDateTime(),
                      g->caixa,
                      Edit1->text(),
                      Edit3->text(),
                      MaskEdit1->text(),
                      *valor};
        // The buffer is a member kept between entries; without emptying it the previous receipt
        // would be printed again in front of this one.
        impdervo.limpa();
        impdervo.tamanhoFonte = TamanhoFonteCupom();
        for (const QString& linha : ReciboPagamento(r)) impdervo.adiciona(linha);
        // The entry is stored: a receipt that fails is reported and the window goes on.
        plat::ui::Guarda([this] { ImprimeRecibo(); });
    }
    // The customer code stays, so a further entry for the same customer starts at the date.
    for (QLineEdit* e : {Edit3, Edit4, MaskEdit1}) e->clear();
    plat::ui::Foca(MaskEdit1);
}

// ImprimeLegado gets the first try, and only the answer LayoutProprio leaves the printing to this
// method. It then copies the buffer into Impres and prints TFormCozQ from there; if that throws,
// the same buffer is put on view instead.
void TFormCadDup::ImprimeRecibo() {
    if (ImprimeLegado(impdervo, ImpressoraConferencia, false, true) != RotaLegada::LayoutProprio)
        return;
    try {
        auto& impres = Tabela().Impres;
        impres.cria();
        // One row per receipt line, numbered from 0 in print order, each ending in a line feed.
        // The field name linha is the one TFormCozQ reads.
        for (int i = 0; i < impdervo.linhas().size(); ++i) {
            impres.acrescenta();
            impres.define("ID", i);
            impres.define("linha", impdervo.linhas()[i] + QChar(10));
            impres.grava();
        }
        TFormCozQ form;
        // The font size comes from the setup.INI entry and is 8 when that is not a whole number.
        form.QRLabel1->tamanhoFonte(
            plat::text::leInteiro(LeLinhaConfig("setup.INI", 10).trimmed()).value_or(8));
        form.QuickRep1.imprime();
    } catch (const std::exception&) {
        Visualiza(impdervo);
    }
}

void TFormCadDup::BitBtn1Click() {
    // A number from any account would be taken without a customer to hold it to.
    if (!cliente_) {
        plat::ui::Mensagem(ClienteNaoCadastrado);
        return;
    }
    // Both globals are reset first, so an answer left by an earlier request cannot authorize this
    // one. Afterwards S or C in MasterAutorizador lets the deletion go on.
    MasterAutorizador = "N";
    DireitosAutorizador = 0;
    PedeAutorizacao();
    if (MasterAutorizador != "S" && MasterAutorizador != "C") {
        plat::ui::Mensagem("     Usuario não autorizado      ");
        return;
    }
    // The statement read again after a deletion is what shows it.
    plat::ui::GravaOuAvisa(
        [&] {
            // The dialog gets the customer's code, which goes with the typed number to
            // ExcluiLancamento. The step after it does not ask excluiu(), so the statement is read
            // again even when the dialog was cancelled.
            TFormExcLan exc(cliente_->codigo, this);
            plat::ui::ExecutaModal(exc);
        },
        [&] { Monta(Extrato::Exclusao); });
    DBGrid1->viewport()->update();
}

void TFormCadDup::BitBtn4Click() {
    accept();
}

TFormExcLan::TFormExcLan(int cliente, QWidget* parent) : QDialog(parent), cliente_(cliente) {
    setObjectName("TFormExcLan");
    setWindowTitle(".: Excluir lançamento :.");
    Edit1 = new QLineEdit("0");
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Retornar");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Lançamento"), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel("Esse processo é irreversível"), 1, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormExcLan::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
}

// An unreadable number or 0 deletes nothing and still closes the dialog with accept, so only
// excluiu() tells whether an entry went. A deletion that fails returns before accept and leaves
// the dialog open for another try.
void TFormExcLan::BitBtn1Click() {
    const auto id = plat::text::leInteiro(Edit1->text().trimmed());
    if (!id) Edit1->setText("0");
    if (!plat::ui::GravaOuAvisa([&] {
            if (id && *id != 0) excluiu_ = ExcluiLancamento(Logon(), *id, cliente_);
        }))
        return;
    accept();
}

// The report walks Impres through these functions for first row, next row, end, value and field
// names, so the table must be filled before imprime. The report keeps a pointer to fonte_ and the
// print hook captures this, which is why the class cannot be copied.
TFormCozQ::TFormCozQ()
    : fonte_({[] { Tabela().Impres.primeiro(); }, [] { Tabela().Impres.proximo(); },
              [] { return Tabela().Impres.fim(); },
              [](const QString& campo) { return Tabela().Impres.valor(campo); },
              [] { return Tabela().Impres.nomesCampos(); }}) {
    QuickRep1.legenda("Recibo");
    QuickRep1.dados(&fonte_);
    auto& det = QuickRep1.detalhe(4);
    QRLabel1 = &det.rotulo(QString(), 0, 0)
                    .nome("QRLabel1")
                    .familia("Lucida Console")
                    .tamanho(QuickRep1.pagina().larguraUtil(), 0)
                    .quebraLinha();
    // The label is created empty and takes the text of the current Impres row just before each
    // detail band is printed.
    det.antesImprimir(
        [this](plat::report::Banda& b) { QRLabel1->texto(b.valor("linha").toString()); });
}
