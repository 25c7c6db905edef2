/*
 * Runs the purchase order screen, whose header fields and item grid are bound to two shared
 * tables, the orders and their items. Moving to another order goes through FiltraItens, which
 * narrows the items to that order's number, looks up the supplier's name and ends in MostraTotais.
 * Creating and deleting an order go straight to the database through Logon(), so those handlers
 * reload the tables before showing anything. Item changes made on the tables only need the totals
 * redone. Leaving the screen must drop pending edits and the item filter, since both tables
 * outlive it.
 */
#include "backoffice/UnitCompras.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Compras.h"
#include "backoffice/PadraoCadastro.h"
#include "backoffice/UnitAltItens.h"
#include "backoffice/UnitCompraQui.h"
#include "backoffice/UnitInsItens.h"
#include "backoffice/UnitVerPedComp.h"
#include "foundation/Globais.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = plat::ui;
using plat::text::formataFloat;

namespace {

plat::data::Tabela& Pedidos() {
    return Tabela().TabCompras;
}

plat::data::Tabela& Itens() {
    return Tabela().TabPedComp;
}

// Turns the first row of a result into a map from column name to value. An empty result gives an
// empty map, so looking up a name later yields an invalid QVariant instead of reading a row that
// is not there.
QVariantMap Linha(const plat::db::Resultado& r) {
    QVariantMap m;
    if (!r.vazio())
        for (int i = 0; i < r.colunas().size(); ++i) m.insert(r.colunas().at(i), r.linha(0).at(i));
    return m;
}

}  // namespace

// Builds the widgets, binds them to the tables and connects the handlers before FormCreate runs.
// That order matters: FormCreate ends by writing to the supplier and total labels, which must
// exist by then.
TFormCompras::TFormCompras(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCompras");
    setWindowTitle(".: Controle de Compras :.");
    auto& pedidos = Pedidos();

    DBEdit1 = new QLineEdit;
    DBEdit1->setReadOnly(true);
    DBEdit2 = new QLineEdit;
    DBEdit3 = new QLineEdit;
    for (QLineEdit* e : {DBEdit2, DBEdit3}) ui::MascaraData(e);
    DBEdit4 = new QLineEdit;
    DBEdit5 = new QLineEdit;
    DBEdit6 = new QLineEdit;
    plat::data::LigaEdit(DBEdit1, pedidos, "CODIGO");
    plat::data::LigaEdit(DBEdit2, pedidos, "DATA");
    plat::data::LigaEdit(DBEdit3, pedidos, "ENTREGA");
    plat::data::LigaEdit(DBEdit4, pedidos, "PRAZO");
    plat::data::LigaEdit(DBEdit5, pedidos, "FORNE");
    plat::data::LigaEdit(DBEdit6, pedidos, "OBS");
    LabelFornecedor = new QLabel;
    SpeedButton1 = BotaoBusca();

    DBGrid1 = new QTableView;
    // The grid reads the same items table that FiltraItens filters and MostraTotais sums, so rows
    // on screen and totals agree as long as totals are redone after each change.
    auto* modelo = new plat::data::ModeloGrade(Itens(), this);
    modelo->defineColunas({{"CODIGO", "Codigo", 90, {}},
                           {"Nome", "Nome", 220, {}},
                           {"QUANT", "Quant", 70, {}},
                           {"CUSTO", "Custo", 80, FormatoDecimal("0.00")},
                           {"IPI", "IPI", 50, {}},
                           {"ICM", "ICMS", 50, {}},
                           {"Total", "Total", 90, FormatoDecimal("0.00")}});
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    LabelPedido = new QLabel;
    LabelIpi = new QLabel;
    LabelTotal = new QLabel;

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Pedido"), 0, 0);
    campos->addWidget(DBEdit1, 0, 1);
    campos->addWidget(new QLabel("Data pedido"), 1, 0);
    campos->addWidget(DBEdit2, 1, 1);
    campos->addWidget(new QLabel("Data para entrega"), 1, 2);
    campos->addWidget(DBEdit3, 1, 3);
    campos->addWidget(new QLabel("Prazo"), 2, 0);
    campos->addWidget(DBEdit4, 2, 1);
    campos->addWidget(new QLabel("Fornecedor"), 3, 0);
    campos->addWidget(DBEdit5, 3, 1);
    auto* forne = new QHBoxLayout;
    forne->addWidget(SpeedButton1);
    forne->addWidget(LabelFornecedor, 1);
    campos->addLayout(forne, 3, 2, 1, 2);
    campos->addWidget(new QLabel("Observação"), 4, 0);
    campos->addWidget(DBEdit6, 4, 1, 1, 3);

    BitBtn1 = new QPushButton("&A-Novo Pedido");
    BitBtn2 = new QPushButton("&B-Ver Pedidos");
    BitBtn3 = new QPushButton("&C-Excluir Pedido");
    BitBtn4 = new QPushButton("&D-Confirme");
    BitBtn5 = new QPushButton("&E-Inserir");
    BitBtn6 = new QPushButton("&F-Alterar");
    BitBtn7 = new QPushButton("&G-Excluir");
    BitBtn8 = new QPushButton("&P-Imprimir");
    BitBtn9 = new QPushButton("&R-Retornar");
    auto* cima = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) cima->addWidget(b);
    auto* baixo = new QHBoxLayout;
    for (QPushButton* b : {BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9}) baixo->addWidget(b);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one. Here Enter has to walk the fields instead.
    for (QPushButton* b :
         {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9})
        b->setAutoDefault(false);
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    for (auto [rotulo, valor] : {std::pair{"Pedido", LabelPedido}, std::pair{"IPI", LabelIpi},
                                 std::pair{"Total", LabelTotal}}) {
        totais->addWidget(new QLabel(rotulo));
        totais->addWidget(valor);
    }
    // Installing this layout on the dialog gives the widgets in the nested layouts their parent,
    // so the dialog deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(cima);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totais);
    layout->addLayout(baixo);
    resize(820, 600);

    // Enter leads from the order date through delivery, term, supplier and note to BitBtn4, which
    // stores the header.
    ui::EnterVai(DBEdit2, DBEdit3);
    ui::EnterVai(DBEdit3, DBEdit4);
    ui::EnterVai(DBEdit4, DBEdit5);
    ui::EnterVai(DBEdit5, DBEdit6);
    ui::EnterVai(DBEdit6, BitBtn4);
    ui::AoSair(DBEdit5, [this] { DBEdit5Exit(); });
    ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormCompras::SpeedButton1Click);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCompras::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormCompras::BitBtn2Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCompras::BitBtn3Click);
    ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormCompras::BitBtn4Click);
    ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormCompras::BitBtn5Click);
    ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormCompras::BitBtn6Click);
    ui::Liga(BitBtn7, &QPushButton::clicked, this, &TFormCompras::BitBtn7Click);
    ui::Liga(BitBtn8, &QPushButton::clicked, this, &TFormCompras::BitBtn8Click);
    ui::Liga(BitBtn9, &QPushButton::clicked, this, &TFormCompras::BitBtn9Click);
    ui::Liga(this, &QDialog::finished, this, &TFormCompras::FormClose);

    // Stays the last step, as loading needs all the widgets and bindings above.
    ui::Guarda([this] { FormCreate(); });
}

// Covers a dialog destroyed without having finished. After a normal close FormClose has already
// run from the finished signal, so it must stay harmless when run twice.
TFormCompras::~TFormCompras() {
    FormClose();
}

// Opens the tables, goes to the first order and only then filters the items, because the filter
// takes its number from the current order.
void TFormCompras::FormCreate() {
    auto& t = Tabela();
    t.TabForne.abre();
    t.TabProd.abre();
    t.TabCompras.abre();
    t.TabPedComp.abre();
    t.TabCompras.primeiro();
    FiltraItens();
}

// Discards unsaved edits in the four tables first, then removes the item filter. Left in place,
// the filter would keep the shared items table cut down to the last order shown.
void TFormCompras::FormClose() {
    auto& t = Tabela();
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabCompras, &t.TabPedComp, &t.TabForne, &t.TabProd})
        c->descarta();
    t.TabPedComp.filtra(false);
    t.TabPedComp.defineFiltro({});
}

// No order is current when the bound number field is blank. The field is read only, so typing
// cannot change the answer.
bool TFormCompras::SemPedido() const {
    return DBEdit1->text().trimmed().isEmpty();
}

// Brings items, supplier name and totals in line with the current order. Call it whenever the
// current order may have changed.
void TFormCompras::FiltraItens() {
    auto& pedidos = Pedidos();
    // With no current row, or a row without a number, the filter uses 0 so that the previous
    // order's items do not stay in the grid. The row test comes first because the other two reads
    // need a current row.
    const QVariant numero = pedidos.linhaAtual() >= 0 && !pedidos.nulo("CODIGO")
                                ? pedidos.valor("CODIGO")
                                : QVariant(0);
    Itens().defineFiltro(plat::data::Filtro("CODPED", plat::data::Op::Igual, numero));
    Itens().filtra(true);
    const auto nome =
        Logon().executa(QStringLiteral("select NOME from FORNECEDOR where CODIGO = ?"),
                        {pedidos.linhaAtual() >= 0 ? pedidos.valor("FORNE") : QVariant()});
    LabelFornecedor->setText(nome.primeiro("NOME").toString());
    MostraTotais();
}

// Sums the rows visible through the filter, not a fresh query, so FiltraItens must have set the
// filter first. With no visible rows the list passed to TotaisDoPedido is empty.
void TFormCompras::MostraTotais() {
    std::vector<ItemPedido> itens;
    const auto& kp = Itens();
    for (int i = 0; i < kp.linhasVisiveis(); ++i) {
        const auto r = kp.registroNaLinha(i);
        itens.push_back({r.real("QUANT"), r.real("CUSTO"), int(r.inteiro("IPI"))});
    }
    const TotaisPedido t = TotaisDoPedido(itens);
    LabelPedido->setText(formataFloat("#0.00", t.pedido));
    LabelIpi->setText(formataFloat("#0.00", t.ipi));
    LabelTotal->setText(formataFloat("#0.00", t.total));
}

// Checks the supplier code as the field is left. A blank code is accepted and just clears the
// name; a code that is no whole number or has no supplier gets a message and the focus back.
void TFormCompras::DBEdit5Exit() {
    const QString codigo = DBEdit5->text().trimmed();
    if (codigo.isEmpty()) {
        LabelFornecedor->clear();
        return;
    }
    const auto n = plat::text::leInteiro(codigo);
    // A code that does not parse is sent as null, which finds nothing, and the test on n below
    // then rejects it as well.
    const auto r = Logon().executa(QStringLiteral("select NOME from FORNECEDOR where CODIGO = ?"),
                                   {n ? QVariant(*n) : QVariant()});
    if (!n || r.vazio()) {
        LabelFornecedor->clear();
        ui::Mensagem("        Fornecedor não Localizado          ");
        ui::FocaDepois(DBEdit5);
        return;
    }
    LabelFornecedor->setText(r.primeiro("NOME").toString());
}

// The inner block destroys the picker before its answer is read from the shared CodigoEscolhido.
// If that holds no whole number, the order stays as it was.
void TFormCompras::SpeedButton1Click() {
    if (SemPedido()) return;
    {
        TFormBuscaFor busca(this);
        ui::ExecutaModal(busca);
    }
    const auto n = plat::text::leInteiro(CodigoEscolhido);
    if (!n) return;
    auto& pedidos = Pedidos();
    // The table must be in edit mode before FORNE can be set; an edit already under way is
    // continued, keeping its other changes.
    if (!pedidos.editando()) pedidos.edita();
    pedidos.define("FORNE", *n);
    // Setting the field from code does not leave it, so the check that shows the name is called
    // directly.
    DBEdit5Exit();
}

void TFormCompras::BitBtn1Click() {
    const int resposta = ui::Mensagem("Cadastrar um novo pedido de Compras ?", "Cadastrar",
                                      ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Nao);
    if (resposta == ui::Sim) {
        auto& pedidos = Pedidos();
        // Unsaved changes to the order on screen are dropped here, before the new one is created.
        if (pedidos.editando()) pedidos.cancela();
        int numero = 0;
        // The first function stores the new order and sets numero, which the second reads, so both
        // capture by reference. The second has to reload before it can find the new row, then
        // opens it for editing with the cursor on the date.
        if (!ui::GravaOuAvisa([&] { numero = NovoPedido(Logon()); },
                              [&] {
                                  pedidos.recarrega();
                                  pedidos.localiza("CODIGO", numero);
                                  pedidos.edita();
                                  FiltraItens();
                                  ui::Foca(DBEdit2);
                              }))
            return;
    }
    MostraTotais();
}

// The current order may be a different one after the dialog closes, so the items are filtered
// again and not merely summed.
void TFormCompras::BitBtn2Click() {
    {
        TFormVerPedComp ver(this);
        ui::ExecutaModal(ver);
    }
    FiltraItens();
}

void TFormCompras::BitBtn3Click() {
    if (SemPedido()) return;
    const int resposta = ui::Mensagem("Deseja excluir este pedido?", "Excluir", ui::Icone::Pergunta,
                                      ui::Sim | ui::Nao, ui::Nao);
    if (resposta == ui::Sim) {
        auto& pedidos = Pedidos();
        // Ends a pending edit first, so the reload after the deletion does not meet a half-changed
        // header.
        if (pedidos.editando()) pedidos.cancela();
        // The deletion runs on the connection and not through the tables, which is why both are
        // reloaded afterwards. If it fails, the handler returns and the screen keeps the order.
        if (!ui::GravaOuAvisa([&] { ExcluiPedido(Logon(), int(pedidos.inteiro("CODIGO"))); },
                              [&] {
                                  pedidos.recarrega();
                                  Itens().recarrega();
                              }))
            return;
    }
    FiltraItens();
}

// Stores a pending header edit and moves on to inserting items. With no edit pending nothing is
// written, but the focus still moves.
void TFormCompras::BitBtn4Click() {
    if (SemPedido()) return;
    // A header that cannot be stored (a wrong date) is shown, not lost.
    auto& pedidos = Pedidos();
    if (pedidos.editando()) {
        // A blank date is refused as a wrong one is, by reading it as a date, not stored as none.
        plat::data::ComoData(DBEdit2->text());
        pedidos.grava();
    }
    ui::Foca(BitBtn5);
}

void TFormCompras::BitBtn5Click() {
    if (SemPedido()) return;
    {
        TFormInsItens ins(this);
        ui::ExecutaModal(ins);
    }
    MostraTotais();
}

// Needs a current item as well as an order, because the dialog changes an existing row.
void TFormCompras::BitBtn6Click() {
    if (SemPedido() || Itens().linhaAtual() < 0) return;
    {
        TFormAltItens alt(this);
        ui::ExecutaModal(alt);
    }
    MostraTotais();
}

void TFormCompras::BitBtn7Click() {
    if (SemPedido()) return;
    // The current row is tested after the question, right before the deletion, so answering yes on
    // an empty grid deletes nothing.
    if (ConfirmaExclusao() && Itens().linhaAtual() >= 0) Itens().exclui();
    MostraTotais();
}

// Collects the visible items twice in one pass, as printed lines and as input for the totals, then
// adds the header, company and supplier rows and opens the preview.
void TFormCompras::BitBtn8Click() {
    if (SemPedido()) return;
    auto& pedidos = Pedidos();
    // The values of each line below are given by position and must follow this column order.
    plat::report::FonteLinhas linhas({"CODIGO", "NOME", "QUANT", "CUSTO", "ICM", "IPI"});
    std::vector<ItemPedido> itens;
    const auto& kp = Itens();
    for (int i = 0; i < kp.linhasVisiveis(); ++i) {
        const auto r = kp.registroNaLinha(i);
        linhas.linha({r.valor("CODIGO"), r.valor("Nome"), r.valor("QUANT"), r.valor("CUSTO"),
                      r.valor("ICM"), r.valor("IPI")});
        itens.push_back({r.real("QUANT"), r.real("CUSTO"), int(r.inteiro("IPI"))});
    }
    // Pads the form to its fixed length: 3 items get 21 blank lines, while 24 or more get none.
    while (linhas.tamanho() < std::size_t(TFormCompraQui::LinhasMinimas))
        linhas.linha({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});

    TFormCompraQui::Dados d;
    // The header is read back from the database by ID, so edits not yet confirmed with BitBtn4 are
    // not printed.
    d.pedido = Linha(Logon().executa(
        QStringLiteral("select CODIGO, FORNE, DATA, ENTREGA, PRAZO, OBS from COMPRAS where ID = ?"),
        {pedidos.valor("ID")}));
    d.empresa = Linha(Logon().executa(QStringLiteral(
        "select first 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL from EMPRESA")));
    // Takes the supplier code from the order row just read, so this query has to come after it.
    d.fornecedor = Linha(Logon().executa(
        QStringLiteral("select NOME, ENDERECO, CIDADE, ESTADO, CNPJ, ESTADUAL from FORNECEDOR "
                       "where CODIGO = ?"),
        {d.pedido.value("FORNE")}));
    d.totais = TotaisDoPedido(itens);
    // The form receives linhas by reference; declared earlier in this function, linhas is
    // destroyed after the form.
    TFormCompraQui form(linhas, d);
    form.QuickRep1.visualiza();
}

// Closing a visible QDialog rejects it, which emits finished and so runs FormClose.
void TFormCompras::BitBtn9Click() {
    close();
}
