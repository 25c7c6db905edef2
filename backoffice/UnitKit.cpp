/*
 * Maintains the compositions directly on the shared table TabkitMaster, to which the grid, the
 * fields and the arrow buttons are all tied. A new kit passes through three methods: BitBtn1Click
 * shows the code box, Edit1Exit checks the code and appends the row, and BitBtn6Click posts it.
 * The ingredients in TabKitProd follow the current kit only when FiltraIngredientes is called, so
 * methods that move to another kit or use its ingredients call it themselves.
 */
#include "backoffice/UnitKit.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Composicoes.h"
#include "backoffice/PadraoCadastro.h"
#include "backoffice/UnitAjuCom.h"
#include "backoffice/UnitImpKits.h"
#include "backoffice/UnitImpPratoQui.h"
#include "backoffice/UnitKitItens.h"
#include "backoffice/UnitVerKits.h"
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

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

plat::data::Tabela& Kits() {
    return Tabela().TabkitMaster;
}

plat::data::Tabela& Ingredientes() {
    return Tabela().TabKitProd;
}

}  // namespace

TFormKit::TFormKit(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormKit");
    setWindowTitle(".: Composição de Custo :.");
    auto& kits = Kits();

    DBGrid2 = new QTableView;
    grade_ = new plat::data::ModeloGrade(kits, this);
    grade_->defineColunas({{"CODIGO", "CODIGO", 80, {}},
                           {"NOME", "NOME", 200, {}},
                           {"VALOT", "VALOR", 80, [](const QVariant& v) {
                                // A null price stays blank in the grid, while a zero shows as
                                // 0.00.
                                return v.isNull() ? QString()
                                                  : plat::text::formataFloat("0.00", v.toDouble());
                            }}});
    plat::data::LigaGrade(DBGrid2, grade_);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->horizontalHeader()->setStretchLastSection(true);

    DBEdit1 = new QLineEdit;
    // The code links a kit to its ingredients, so it cannot be changed here. It is typed only
    // once, in Edit1, when the kit is created.
    DBEdit1->setReadOnly(true);
    DBEdit2 = new QLineEdit;
    plat::ui::Maiusculas(DBEdit2);
    DBEdit6 = new QLineEdit;
    plat::ui::VirgulaDecimal(DBEdit6);
    DBLookupComboBox1 = new QComboBox;
    DBEdit3 = new QLineEdit;
    Edit1 = new QLineEdit;
    // The text of Edit1 ends up in KITMASTER.CODIGO, so the box takes its limit from that column.
    plat::data::LimitaAColuna(Edit1, Logon(), "KITMASTER", "CODIGO");
    plat::ui::Maiusculas(Edit1);
    Edit1->hide();
    plat::data::LigaEdit(DBEdit1, kits, "CODIGO");
    plat::data::LigaEdit(DBEdit2, kits, "NOME");
    // The binding is kept because BitBtn6Click asks it whether the field refused its text.
    preco_ = plat::data::LigaEdit(DBEdit6, kits, "VALOT", plat::text::TipoNumero::Dinheiro,
                                  plat::text::Sinal::NaoNegativo);
    // A kitchen printer's number, kept as text.
    cozinha_ = plat::data::LigaEdit(DBEdit3, kits, "IMPFISCAL", plat::text::TipoNumero::Inteiro,
                                    plat::text::Sinal::NaoNegativo);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(DBEdit1, 0, 1);
    campos->addWidget(Edit1, 0, 2);
    campos->addWidget(new QLabel("Nome"), 1, 0);
    campos->addWidget(DBEdit2, 1, 1, 1, 2);
    campos->addWidget(new QLabel("Valor"), 2, 0);
    campos->addWidget(DBEdit6, 2, 1);
    campos->addWidget(new QLabel("Grupo"), 3, 0);
    campos->addWidget(DBLookupComboBox1, 3, 1);
    campos->addWidget(new QLabel("Imp Coz (1..4)"), 4, 0);
    campos->addWidget(DBEdit3, 4, 1);

    BitBtn1 = new QPushButton("Novo Kit");
    BitBtn6 = new QPushButton("Confirma");
    BitBtn2 = new QPushButton("Excluir");
    BitBtn3 = new QPushButton;
    SpeedButton11 = BotaoSeta(Seta::Primeiro);
    SpeedButton10 = BotaoSeta(Seta::Anterior);
    SpeedButton2 = BotaoSeta(Seta::Proximo);
    SpeedButton8 = BotaoSeta(Seta::Ultimo);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn2, BitBtn3}) {
        // In a QDialog, Enter in a line edit can click an auto-default button. Here Enter has to
        // move from field to field instead.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    for (QToolButton* b : {SpeedButton11, SpeedButton10, SpeedButton2, SpeedButton8})
        botoes->addWidget(b);

    auto* menu = new QMenuBar;
    auto* manutencao = menu->addMenu("&1-Manutenção");
    plat::ui::Liga(manutencao->addAction("&A-Visualizar Arquivos"), &QAction::triggered, this,
                   &TFormKit::VisualizarArquivos1Click);
    QAction* sai = manutencao->addAction("&Z-Sair do Kits");
    plat::ui::Liga(sai, &QAction::triggered, this, &TFormKit::Sair1Click);
    auto* relatorios = menu->addMenu("&2-Relatórios");
    plat::ui::Liga(relatorios->addAction("&A-Relatorios dos Kits"), &QAction::triggered, this,
                   &TFormKit::RelatoriosKits1Click);
    plat::ui::Liga(relatorios->addAction("&B-Imprimir Composição"), &QAction::triggered, this,
                   &TFormKit::ImprimirComposicao1Click);
    auto* ajuda = menu->addMenu("&3-Ajuda");
    plat::ui::Liga(ajuda->addAction("&A-Como utilizar os Kits"), &QAction::triggered, this,
                   &TFormKit::ComoUtilizar1Click);
    QAction* saiTambem = menu->addMenu("&4-Sair")->addAction("&Z-Sair do Kits");
    plat::ui::Liga(saiTambem, &QAction::triggered, this, &TFormKit::Sair1Click);
    for (QAction* a : {sai, saiTambem}) plat::ui::SaiDaJanela(a);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(DBGrid2);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // Enter goes from code to name, price and Confirma, passing over the group and the kitchen
    // number.
    plat::ui::EnterVai(Edit1, DBEdit2);
    plat::ui::EnterVai(DBEdit2, DBEdit6);
    plat::ui::EnterVai(DBEdit6, BitBtn6);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormKit::BitBtn1Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormKit::BitBtn6Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormKit::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormKit::BitBtn3Click);
    plat::ui::Liga(DBGrid2, &QTableView::doubleClicked, this, &TFormKit::DBGrid2DblClick);
    plat::ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormKit::SpeedButton11Click);
    plat::ui::Liga(SpeedButton10, &QToolButton::clicked, this, &TFormKit::SpeedButton10Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormKit::SpeedButton2Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormKit::SpeedButton8Click);
    // The activated signal comes only from a choice by the user. MostraGrupo also changes the
    // index, and with currentIndexChanged merely scrolling through the kits would put them in
    // edit.
    plat::ui::Liga(DBLookupComboBox1, &QComboBox::activated, this, &TFormKit::DefineGrupo);
    // The table outlives the window. Passing this as context makes Qt drop the connection when the
    // window is destroyed.
    connect(&kits, &plat::data::Conjunto::rolou, this, [this] { MostraGrupo(); });

    FormCreate();
}

TFormKit::~TFormKit() {
    // A composition typed and not confirmed goes with the window.
    auto& t = Tabela();
    // The tables are shared, so a pending row or the kit filter left behind would reach the next
    // window that uses them.
    t.TabProd.descarta();
    t.TabkitMaster.descarta();
    t.TabKitProd.descarta();
    t.TabKitProd.filtra(false);
    t.TabKitProd.defineFiltro({});
}

// The order matters: the group list must be filled before MostraGrupo searches it, and the kits
// must be open and on a row before FiltraIngredientes reads the code.
void TFormKit::FormCreate() {
    BitBtn3->setText("Visualizar\nAlterar\nComposição");
    auto& t = Tabela();
    t.TabTipos.abre();
    DBLookupComboBox1->clear();
    // The list shows the group's name but carries its code as item data, which is what CLASSE
    // stores and MostraGrupo looks for.
    for (t.TabTipos.primeiro(); !t.TabTipos.fim(); t.TabTipos.proximo())
        DBLookupComboBox1->addItem(t.TabTipos.texto("NOME"), t.TabTipos.inteiro("CODIGO"));
    t.TabProd.abre();
    t.TabkitMaster.abre();
    t.TabKitProd.abre();
    t.TabkitMaster.primeiro();
    FiltraIngredientes();
    MostraGrupo();
}

// The filter holds the code as it was at the time of the call. After a move from kit A01 to A02 it
// still shows the rows of A01 until this runs again.
void TFormKit::FiltraIngredientes() {
    auto& kp = Ingredientes();
    kp.defineFiltro(plat::data::Filtro("CODIGO", plat::data::Op::Igual, Kits().texto("CODIGO")));
    kp.filtra(true);
}

// With no current kit, or a CLASSE that is not in the list, the index becomes -1 and the box shows
// no group.
void TFormKit::MostraGrupo() {
    const auto& kits = Kits();
    DBLookupComboBox1->setCurrentIndex(
        kits.linhaAtual() < 0 ? -1 : DBLookupComboBox1->findData(kits.inteiro("CLASSE")));
}

// Writes the chosen group's code into the kit and opens the row for editing if it is not open yet.
// A kit being inserted stays as it is. Nothing is posted until BitBtn6Click.
void TFormKit::DefineGrupo() {
    auto& kits = Kits();
    if (kits.linhaAtual() < 0) return;
    if (!kits.editando()) kits.edita();
    kits.define("CLASSE", DBLookupComboBox1->currentData());
}

// Only opens the code box. The row is appended by Edit1Exit once the code is accepted, so the
// table is untouched until then.
void TFormKit::BitBtn1Click() {
    Edit1->clear();
    Edit1->show();
    plat::ui::Foca(Edit1);
}

// Runs when the cursor leaves the code box. The code is normalised before it is compared, so " ab1
// " is checked and stored as "AB1".
void TFormKit::Edit1Exit() {
    const QString codigo = Edit1->text().trimmed().toUpper();
    Edit1->setText(codigo);
    if (codigo.isEmpty()) {
        // Leaving the box empty closes the whole window, not just the box.
        close();
        return;
    }
    auto& kits = Kits();
    if (!kits.procura("CODIGO", codigo, "CODIGO").isNull()) {
        plat::ui::Mensagem("         Codigo Ja Existe, escolha outro..       ");
        // The focus is still moving away while this runs, so it is put back afterwards.
        plat::ui::FocaDepois(Edit1);
        return;
    }
    // The code goes into the row before FiltraIngredientes, which reads it from there. The row
    // remains unposted while name and price are typed.
    kits.acrescenta();
    kits.define("CODIGO", codigo);
    Edit1->hide();
    FiltraIngredientes();
    plat::ui::FocaDepois(DBEdit2);
}

// Posts the open kit once its checks pass: fields already refused, then the price, then the
// kitchen number. The two number calls serve only to refuse bad text by throwing, which keeps
// grava from being reached.
void TFormKit::BitBtn6Click() {
    // A failure is shown by the guard; the kit stays as typed for another try. Its price is
    // charged: a negative one, or one beyond an amount, is refused as a text is.
    if (!Kits().editando()) return;
    // What its field refused when it was left was told then: the kit stays as typed and the
    // cursor goes back there, without a second message.
    for (const auto& [vinculo, campo] : {std::pair{preco_, DBEdit6}, std::pair{cozinha_, DBEdit3}})
        if (vinculo->recusado()) {
            plat::ui::Foca(campo);
            return;
        }
    plat::text::confereDigitado(plat::text::TipoNumero::Dinheiro, DBEdit6->text(),
                                plat::text::Sinal::NaoNegativo);
    // The column is text, but what it holds is a kitchen number: a word is no kitchen.
    if (!DBEdit3->text().trimmed().isEmpty())
        plat::text::converteNumero(plat::text::TipoNumero::Inteiro, DBEdit3->text(),
                                   plat::text::Sinal::NaoNegativo);
    Kits().grava();
}

// Deletes the current kit after a confirmation. A stored kit is removed through ExcluiComposicao,
// and one still being inserted is only cancelled.
void TFormKit::BitBtn2Click() {
    auto& kits = Kits();
    // The deletion goes through the connection and not through these tables, so both must be read
    // again to show it.
    const auto mostra = [&] {
        kits.recarrega();
        Ingredientes().recarrega();
        MostraGrupo();
    };
    if (ConfirmaExclusao() && kits.linhaAtual() >= 0) {
        if (kits.estado() != plat::data::Estado::Inserindo) {
            plat::ui::GravaOuAvisa(
                [&] { ExcluiComposicao(Logon(), kits.valor("ID"), kits.texto("CODIGO")); },
                [&] {
                    kits.recarrega();  // the row in the deleted one's place becomes current
                    // Another kit is current now, so the filter has to change before mostra
                    // reloads the ingredients.
                    FiltraIngredientes();
                    mostra();
                });
            return;
        }
        // The new row was never posted, so dropping it is enough. The filter then follows the kit
        // that becomes current.
        kits.cancela();
        FiltraIngredientes();
    }
    // Also reached when the question is declined or there is no current kit.
    mostra();
}

void TFormKit::BitBtn3Click() {
    auto& kits = Kits();
    if (kits.linhaAtual() < 0) return;
    // A click in the grid changes the kit without changing the filter, so it is set here before
    // the ingredients window opens.
    FiltraIngredientes();
    TFormKitItens itens;
    // The ingredients window takes the kit's code from Label1 and writes it into new rows, so this
    // must be set before it is shown. The price is the text of the field, so one not yet confirmed
    // appears too.
    itens.Label1->setText(kits.texto("CODIGO"));
    itens.Label2->setText(kits.texto("NOME"));
    itens.Label3->setText(DBEdit6->text());
    plat::ui::ExecutaModal(itens);
}

void TFormKit::DBGrid2DblClick() {
    BitBtn3Click();
}

// Moves the kit and then the filter, as the other arrows do; the group box is left to the rolou
// connection.
void TFormKit::SpeedButton11Click() {
    Kits().primeiro();
    FiltraIngredientes();
}

void TFormKit::SpeedButton10Click() {
    Kits().anterior();
    FiltraIngredientes();
}

void TFormKit::SpeedButton2Click() {
    Kits().proximo();
    FiltraIngredientes();
}

void TFormKit::SpeedButton8Click() {
    Kits().ultimo();
    FiltraIngredientes();
}

void TFormKit::Sair1Click() {
    close();
}

void TFormKit::VisualizarArquivos1Click() {
    {
        // The block destroys the viewer first, so whatever its destructor does to the shared
        // tables comes before the filter and group are set again.
        TFormVerKits ver(this);
        plat::ui::ExecutaModal(ver);
    }
    FiltraIngredientes();
    MostraGrupo();
}

void TFormKit::RelatoriosKits1Click() {
    // The constructor copies the rows, so the list holds the kits visible at this moment,
    // whichever one is current.
    TFormImpKits relatorio;
    relatorio.QuickRep1.visualiza();
}

void TFormKit::ImprimirComposicao1Click() {
    if (Kits().linhaAtual() < 0) return;
    // Must come before ficha is declared, because its constructor already reads the filtered
    // ingredients.
    FiltraIngredientes();
    TFormImpPratoQui ficha;
    ficha.QuickRep1.visualiza();
}

void TFormKit::ComoUtilizar1Click() {
    TFormAjuCom ajuda(this);
    plat::ui::ExecutaModal(ajuda);
}
