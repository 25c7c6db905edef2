/*
 * Collects an incoming invoice in memory and hands it to ProcessaNota as one NotaEntrada. Lines
 * gather in TabPedido, typed through BitBtn1Click or imported from a purchase order by
 * BitBtn5Click, while the installments come from TabTPagar, which BitBtn7Click gives to their own
 * dialog. Leaving a field looks up its product or supplier and fills in names and prices.
 * BitBtn3Click puts header, lines, installments and imported order numbers together, and the form
 * is emptied for the next invoice once that write has succeeded. FormCreate has to open the order
 * tables and create both memory tables before the handlers use them.
 */
#include "backoffice/UnitNFEntrada.h"

#include "backoffice/Avisos.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Compras.h"
#include "backoffice/NotaEntrada.h"
#include "backoffice/PadraoCadastro.h"
#include "backoffice/UnitTPagar.h"
#include "backoffice/UnitVerPedComp.h"
#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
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
using plat::data::Tipo;
using plat::text::formataFloat;

namespace {

// Shown both for a line that cannot be added and for an invoice number out of range.
const QString kErroLinha = QStringLiteral("|      Erro no preenchimento...      |");
// The largest nine-digit number. It fits a 32-bit int, which not every ten-digit number does,
// though the field takes ten characters.
constexpr int MaiorNumeroNota = 999999999;

// Gives nullopt both for text that is no integer and for a code without a row, so callers treat
// the two alike. A supplier whose NOME is null still counts as found, with an empty name.
std::optional<QString> NomeFornecedor(const QString& texto) {
    const auto n = plat::text::leInteiro(texto);
    if (!n) return std::nullopt;
    const auto r =
        Logon().executa(QStringLiteral("select NOME from FORNECEDOR where CODIGO = ?"), {*n});
    if (r.vazio()) return std::nullopt;
    return r.primeiro("NOME").toString();
}

}  // namespace

// The widgets are created without a parent and pass to the dialog through the layouts. In
// TabPedido the column Vendedor holds the sale price in hundredths, as BitBtn1Click writes it.
TFormNFEntrada::TFormNFEntrada(QWidget* parent)
    : QDialog(parent),
      TabPedido({{"Codigo", Tipo::Texto, 14},
                 {"Nome", Tipo::Texto, 25},
                 {"Quantidade", Tipo::Real},
                 {"Valor", Tipo::Real},
                 {"Vendedor", Tipo::Real}}),
      TabTPagar({{"ID", Tipo::Inteiro},
                 {"Titulo", Tipo::Texto, 14},
                 {"VENCIMENTO", Tipo::Data},
                 {"VALOR", Tipo::Real}}) {
    setObjectName("TFormNFEntrada");
    setWindowTitle(".: Entrada N. Fiscais :.");
    // The line total is worked out from the row and not set by whoever adds it: 3 units at 2.50
    // give 7.50. MostraTotal sums this column, so rows need just Quantidade and Valor to be right.
    TabPedido.adicionaCalculado({"TOT", Tipo::Real}, [](const plat::data::Registro& r) {
        return r.real("Quantidade") * r.real("Valor");
    });

    Edit7 = new QLineEdit;
    Edit7->setMaxLength(10);
    MaskEdit1 = new QLineEdit;
    ui::MascaraData(MaskEdit1);
    Edit2 = new QLineEdit;
    Edit2->setMaxLength(30);
    ui::Maiusculas(Edit2);
    Edit6 = new QLineEdit;
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(14);
    ui::Maiusculas(Edit1);
    Edit3 = new QLineEdit;
    ui::VirgulaDecimal(Edit3);
    Edit5 = new QLineEdit;
    Edit4 = new QLineEdit;
    for (QLineEdit* e : {Edit5, Edit4}) ui::VirgulaDecimal(e);
    Edit8 = new QLineEdit;
    LabelNome = new QLabel;
    LabelFornecedor = new QLabel;
    LabelTotal = new QLabel;
    LabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SpeedButton1 = BotaoBusca();
    SpeedButton2 = BotaoBusca();

    DBGrid1 = new QTableView;
    auto* modelo = new plat::data::ModeloGrade(TabPedido, this);
    // Valor appears under the caption Custo, and Vendedor stays in the rows without a column of
    // its own.
    modelo->defineColunas({{"Codigo", "Codigo", 100, {}},
                           {"Nome", "Nome", 220, {}},
                           {"Quantidade", "Quantidade", 90, {}},
                           {"Valor", "Custo", 90, FormatoDecimal("0.00")},
                           {"TOT", "Total", 90, FormatoDecimal("0.00")}});
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn1 = new QPushButton("&Confirme");
    BitBtn4 = new QPushButton("&Estornar");
    BitBtn6 = new QPushButton("Ver Pedidos");
    BitBtn5 = new QPushButton("Importar Pedido");
    BitBtn7 = new QPushButton("Lanc C. Pagar");
    BitBtn3 = new QPushButton("&Processar entrada");
    BitBtn2 = new QPushButton("&Retornar");

    auto* campos = new QGridLayout;
    int linha = 0;
    // Places one caption and field per row and moves linha on, so the order of the calls below is
    // the order on the screen. The picker and the name label are optional and keep columns 2 and
    // 3.
    const auto campo = [&](const char* rotulo, QWidget* w, QToolButton* busca = nullptr,
                           QLabel* lado = nullptr) {
        campos->addWidget(new QLabel(rotulo), linha, 0);
        campos->addWidget(w, linha, 1);
        if (busca) campos->addWidget(busca, linha, 2);
        if (lado) campos->addWidget(lado, linha, 3);
        ++linha;
    };
    campo("Nota Fiscal N.", Edit7);
    campo("Data", MaskEdit1);
    campo("Pedido/Obs", Edit2);
    campo("Fornecedor", Edit6, SpeedButton2, LabelFornecedor);
    campo("Produto", Edit1, SpeedButton1, LabelNome);
    campo("Quantidade", Edit3);
    campo("Custo", Edit5);
    campo("Venda", Edit4);
    campos->setColumnStretch(3, 1);
    auto* quadro = new QGroupBox("| Entrada de Nota Fiscal |");
    quadro->setLayout(campos);

    auto* pedido = new QHBoxLayout;
    pedido->addWidget(new QLabel("Pedido Numero"));
    pedido->addWidget(Edit8);
    pedido->addWidget(BitBtn6);
    pedido->addWidget(BitBtn5);
    pedido->addStretch();
    pedido->addWidget(new QLabel("Total Custo"));
    pedido->addWidget(LabelTotal);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn4, BitBtn7, BitBtn3, BitBtn2}) {
        // In a QDialog, Enter would otherwise press an auto-default button, while here it has to
        // walk through the fields.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    for (QPushButton* b : {BitBtn6, BitBtn5}) b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quadro);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(pedido);
    layout->addLayout(botoes);
    resize(820, 640);

    // The chain ends on BitBtn1, where Enter adds the line. BitBtn1Click then goes back to Edit1,
    // so for further lines Enter repeats just product, quantity, cost and sale price, and the
    // header stays as typed.
    ui::EnterVai(Edit7, MaskEdit1);
    ui::EnterVai(MaskEdit1, Edit2);
    ui::EnterVai(Edit2, Edit6);
    ui::EnterVai(Edit6, Edit1);
    ui::EnterVai(Edit1, Edit3);
    ui::EnterVai(Edit3, Edit5);
    ui::EnterVai(Edit5, Edit4);
    ui::EnterVai(Edit4, BitBtn1);
    ui::EnterClica(BitBtn1, BitBtn1);
    ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::AoSair(Edit5, [this] { Edit5Exit(); });
    ui::AoSair(Edit6, [this] { Edit6Exit(); });
    ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormNFEntrada::SpeedButton1Click);
    ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormNFEntrada::SpeedButton2Click);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn1Click);
    ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn4Click);
    ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn5Click);
    ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn6Click);
    ui::Liga(BitBtn7, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn7Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn3Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormNFEntrada::BitBtn2Click);
    // FormClose is called when the dialog finishes and again by the destructor, so anything added
    // to it must bear running twice.
    ui::Liga(this, &QDialog::finished, this, &TFormNFEntrada::FormClose);

    // Comes last because FormCreate clears the fields and sets the total label, which must all
    // exist by then.
    ui::Guarda([this] { FormCreate(); });
}

TFormNFEntrada::~TFormNFEntrada() {
    FormClose();
}

// The memory tables are created before Limpa, which shows their total. TabCompras and TabPedComp
// belong to the shared Tabela(), are opened here and are released again in FormClose.
void TFormNFEntrada::FormCreate() {
    auto& t = Tabela();
    t.TabCompras.abre();
    t.TabPedComp.abre();
    TabPedido.cria();
    TabTPagar.cria();
    Limpa();
}

void TFormNFEntrada::FormClose() {
    TabPedido.descarta();
    TabTPagar.descarta();
    auto& t = Tabela();
    t.TabCompras.descarta();
    t.TabPedComp.descarta();
}

// Clears the fields and forgets the imported orders, so that the next invoice does not carry the
// orders of the last one. It leaves the rows of TabPedido and TabTPagar alone: both callers
// recreate those tables first, which is why the total comes out as 0.00.
void TFormNFEntrada::Limpa() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, MaskEdit1})
        e->clear();
    LabelNome->clear();
    LabelFornecedor->clear();
    importados_.clear();
    MostraTotal();
}

// Has to be called after each change to the lines, as nothing else refreshes the label. Rows of 3
// at 2.50 and 1 at 4.00 add up to 11.50. A table not created yet counts as 0.
void TFormNFEntrada::MostraTotal() {
    LabelTotal->setText(formataFloat("#0.00", TabPedido.ativo() ? TabPedido.soma("TOT") : 0));
}

// Entering the code starts a new line: code, quantity and cost are dropped, even half typed. The
// sale price stays until Edit1Exit or Edit5Exit replaces it.
void TFormNFEntrada::Edit1Enter() {
    for (QLineEdit* e : {Edit1, Edit3, Edit5}) e->clear();
    LabelNome->clear();
}

void TFormNFEntrada::Edit1Exit() {
    QString codigo = Edit1->text().trimmed();
    // A numeric code is brought to the six-digit form in which products are stored, so 12 is
    // looked up as 000012. Codes with letters are kept as typed.
    if (const auto n = plat::text::leInteiro(codigo)) codigo = CodigoSeisDigitos(*n).trimmed();
    Edit1->setText(codigo);
    if (codigo.isEmpty()) return;
    const auto r = Logon().executa(
        QStringLiteral("select NOME, CUSTO, VALOR, FORNECEDOR from PRODUTOS where CODIGO = ?"),
        {codigo});
    if (r.vazio()) {
        LabelNome->clear();
        ui::Mensagem(kSemProduto);
        ui::FocaDepois(Edit1);
        return;
    }
    LabelNome->setText(r.primeiro("NOME").toString());
    Edit5->setText(formataFloat("0.00", r.primeiro("CUSTO").toDouble()));
    Edit4->setText(formataFloat("0.00", r.primeiro("VALOR").toDouble()));
    const QVariant forne = r.primeiro("FORNECEDOR");
    // Remembered as the supplier ProcuraFornecedor proposes after a wrong code. A null stays an
    // empty text, so that supplier 0 is not proposed.
    fornecedorProduto_ = forne.isNull() ? QString() : QString::number(forne.toInt());
}

void TFormNFEntrada::Edit5Exit() {
    // Without the pizza option the price field follows the cost.
    const auto venda =
        Logon().executa(QStringLiteral("select first 1 VENDA from EMPRESA")).primeiro("VENDA");
    // VENDA is 0 while the pizza option is on. Any other stored value copies the cost over the
    // sale price that Edit1Exit had loaded, and a null leaves that price alone.
    if (!venda.isNull() && venda.toDouble() != 0) Edit4->setText(Edit5->text());
}

void TFormNFEntrada::Edit6Exit() {
    ProcuraFornecedor();
}

// Shared by leaving the field and by the picker. A blank code is accepted and just clears the
// name. An unknown one is replaced by the supplier of the last product found, and the focus
// returns to the field, so leaving it again looks that code up.
void TFormNFEntrada::ProcuraFornecedor() {
    const QString codigo = Edit6->text().trimmed();
    if (codigo.isEmpty()) {
        LabelFornecedor->clear();
        return;
    }
    const auto nome = NomeFornecedor(codigo);
    if (!nome) {
        LabelFornecedor->clear();
        ui::Mensagem(kSemFornecedor);
        Edit6->setText(fornecedorProduto_);
        ui::FocaDepois(Edit6);
        return;
    }
    LabelFornecedor->setText(*nome);
}

// The picker's choice arrives through the global CodigoEscolhido. Setting the text moves no focus,
// so the look-up is called by hand.
void TFormNFEntrada::SpeedButton1Click() {
    TFormLcPro busca(this);
    ui::ExecutaModal(busca);
    Edit1->setText(CodigoEscolhido);
    Edit1Exit();
}

void TFormNFEntrada::SpeedButton2Click() {
    TFormBuscaFor busca(this);
    ui::ExecutaModal(busca);
    Edit6->setText(CodigoEscolhido);
    ProcuraFornecedor();
}

void TFormNFEntrada::BitBtn1Click() {
    // A sale price that is no number becomes 0 and does not stop the line. A negative one does
    // read as a number, so it gets past this step and is refused further down.
    if (!plat::text::leFloat(Edit4->text())) Edit4->setText("0");
    // The cost becomes the product's cost and average: a typed one that is no number is told,
    // not taken as 0.
    if (Edit5->text().trimmed().isEmpty())
        Edit5->setText("0");
    else
        plat::text::converteFloat(Edit5->text());
    const QString codigo = Edit1->text().trimmed();
    using plat::text::Sinal;
    // Zero is accepted for all three values and a negative one is not. Nothing is added to
    // TabPedido until the code and all three have passed.
    const auto quantidade = plat::text::leQuantidade(Edit3->text(), Sinal::NaoNegativo);
    const auto custo = plat::text::leDinheiro(Edit5->text(), Sinal::NaoNegativo);
    const auto venda = plat::text::leDinheiro(Edit4->text(), Sinal::NaoNegativo);
    if (codigo.isEmpty() || !quantidade || !custo || !venda) {
        ui::Mensagem(kErroLinha);
        return;
    }
    TabPedido.acrescenta();
    TabPedido.define("Codigo", codigo);
    TabPedido.define("Nome", LabelNome->text());
    TabPedido.define("Quantidade", *quantidade);
    TabPedido.define("Valor", *custo);
    // Kept in hundredths: a sale price of 4.90 is stored as 490.
    TabPedido.define("Vendedor", *venda * 100);
    TabPedido.grava();
    MostraTotal();
    // Taking the focus sets off Edit1Enter, which clears the code, quantity and cost for the next
    // line.
    ui::Foca(Edit1);
}

void TFormNFEntrada::BitBtn4Click() {
    if (ConfirmaExclusao() && TabPedido.linhaAtual() >= 0) TabPedido.exclui();
    MostraTotal();
}

// The order is taken from the row on which the shared TabCompras stands once the dialog has
// closed, so the two forms communicate through that table's current row.
void TFormNFEntrada::BitBtn6Click() {
    TFormVerPedComp ver(this);
    ui::ExecutaModal(ver);
    auto& pedidos = Tabela().TabCompras;
    if (pedidos.ativo() && pedidos.linhaAtual() >= 0) Edit8->setText(pedidos.texto("CODIGO"));
}

// Appends the items of an order to the lines already there, so one invoice can cover several
// orders. The supplier and the remark are overwritten by those of the order imported last. Text
// that is no number is searched as order 0, and an order not found leaves lines and header as they
// were.
void TFormNFEntrada::BitBtn5Click() {
    const auto lido = plat::text::leInteiro(Edit8->text());
    const int numero = lido.value_or(0);
    if (!lido) Edit8->setText("0");
    const auto pedido =
        Logon().executa(QStringLiteral("select FORNE from COMPRAS where CODIGO = ?"), {numero});
    if (!pedido.vazio()) {
        const QVariant forne = pedido.primeiro("FORNE");
        Edit6->setText(forne.isNull() ? QString() : QString::number(forne.toInt()));
        const auto nome = NomeFornecedor(Edit6->text());
        LabelFornecedor->setText(nome.value_or(QString()));
        Edit2->setText(QStringLiteral("Pedido n.") + QString::number(numero));
        // The left join keeps an item whose product is no longer registered; it then comes without
        // a name. Sorting by ID gives the items a fixed order.
        const auto itens = Logon().executa(
            QStringLiteral("select i.CODIGO, i.QUANT, i.CUSTO, i.IPI, p.NOME from COMPPED i "
                           "left join PRODUTOS p on p.CODIGO = i.CODIGO where i.CODPED = ? "
                           "order by i.ID"),
            {numero});
        for (const auto& l : itens.linhas()) {
            TabPedido.acrescenta();
            TabPedido.define("Codigo", l.at(0));
            TabPedido.define("Quantidade", l.at(1).toDouble());
            // The cost of the line is the one CustoComIpi works out from quantity, cost and IPI,
            // not the bare CUSTO of the order.
            TabPedido.define(
                "Valor", CustoComIpi({l.at(1).toDouble(), l.at(2).toDouble(), l.at(3).toInt()}));
            TabPedido.define("Nome", l.at(4));
            TabPedido.grava();
        }
        // Passed on as n.pedidos when the invoice is processed.
        importados_.push_back(numero);
    }
    MostraTotal();
    ui::Foca(Edit7);
}

// BitBtn3Click later reads the installments from this same table and sends them along with the
// invoice.
void TFormNFEntrada::BitBtn7Click() {
    TFormTPagar parcelas(TabTPagar, this);
    ui::ExecutaModal(parcelas);
}

void TFormNFEntrada::BitBtn3Click() {
    NotaEntrada n;
    // The ledger keeps the number as an integer; an invoice is numbered from 0 up to nine
    // digits, and one without its number would be found by none.
    const auto numero = plat::text::leInteiro(Edit7->text().trimmed());
    // 0 and 999999999 pass; -1, 1000000000 and a blank field do not.
    if (!numero || *numero < 0 || *numero > MaiorNumeroNota) {
        ui::Mensagem(kErroLinha);
        ui::Foca(Edit7);
        return;
    }
    n.numero = *numero;
    const auto fornecedor = plat::text::leInteiro(Edit6->text());
    // A supplier that is no number does not stop the invoice: it goes on as supplier 0, and the
    // field shows it. In the same way, a date that cannot be read becomes today's.
    if (!fornecedor) Edit6->setText("0");
    n.fornecedor = fornecedor.value_or(0);
    n.data = plat::text::leData(MaskEdit1->text()).value_or(QDate::currentDate());
    n.observacao = Edit2->text();
    for (int i = 0; i < TabPedido.linhasVisiveis(); ++i) {
        const auto r = TabPedido.registroNaLinha(i);
        n.linhas.push_back({r.texto("Codigo"), r.real("Quantidade"), r.real("Valor")});
    }
    for (int i = 0; i < TabTPagar.linhasVisiveis(); ++i) {
        const auto r = TabTPagar.registroNaLinha(i);
        n.parcelas.push_back({r.texto("Titulo"), r.data("VENCIMENTO"), r.real("VALOR")});
    }
    n.pedidos = importados_;
    try {
        // The second function refreshes the tables after the write. When GravaOuAvisa returns
        // false, the method leaves with the lines and fields untouched, so the user can try again.
        if (!ui::GravaOuAvisa([&] { ProcessaNota(Logon(), n); },
                              [] {
                                  // TabProd and TabEstFic are reloaded just when they are in use,
                                  // while the two order tables were opened by FormCreate.
                                  auto& t = Tabela();
                                  if (t.TabProd.ativo()) t.TabProd.recarrega();
                                  if (t.TabEstFic.ativo()) t.TabEstFic.recarrega();
                                  t.TabCompras.recarrega();
                                  t.TabPedComp.recarrega();
                              }))
            return;
    } catch (const NotaRecusada& e) {
        // ProcessaNota turned the invoice down with a reason of its own. What was typed stays for
        // correction.
        ui::Mensagem(QString::fromStdString(e.what()));
        return;
    }
    // Creating the tables anew drops the rows of the finished invoice. It goes before Limpa, which
    // shows the total of what is left.
    TabPedido.cria();
    TabTPagar.cria();
    Limpa();
}

void TFormNFEntrada::BitBtn2Click() {
    close();
}
