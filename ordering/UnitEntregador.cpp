/*
 * Maintains the delivery men held in DELICAD through a dataset shared with the rest of the
 * program. The dataset's current row is the central state: the grid and the four navigation
 * buttons move it, and mostra copies it into the fields. The buttons for a new or changed entry
 * only prepare the fields; the save happens in BitBtn1Click, through GravaPorCodigo. FormCreate
 * reopens the dataset for this dialog and the destructor discards it.
 */
#include "ordering/UnitEntregador.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns a reference, so all handlers, the grid model and mostra work on the same cursor.
plat::data::Tabela& Entregadores() {
    return Tabela().TabEntregador;
}

}  // namespace

TFormEntregador::TFormEntregador(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEntregador");
    setWindowTitle(".:  Cadastro de Entregador  :.");

    // Ties the length of each field to its column in DELICAD, so the limits follow the database
    // and not numbers written here. The code field is set up separately because it holds a number.
    const auto caixa = [](const char* coluna) {
        auto* e = new QLineEdit;
        plat::ui::Maiusculas(e);
        plat::data::LimitaAColuna(e, Logon(), "DELICAD", coluna);
        return e;
    };
    Edit1 = new QLineEdit;  // the code, a number
    plat::ui::Maiusculas(Edit1);
    Edit1->setMaxLength(10);
    Edit2 = caixa("NOME");
    Edit3 = caixa("ENDERECO");
    Edit4 = caixa("CIDADE");
    Edit5 = caixa("ESTADO");
    Edit6 = caixa("FONE");
    // This one list drives both the framed form and the Enter order, so a field added here appears
    // in both. Edit1 is not in it, which is why its layout row and its Enter link are made by
    // hand.
    const CamposCadastro campos = {{"Entregador", Edit2},
                                   {"Endereço", Edit3},
                                   {"Cidade", Edit4},
                                   {"Estado", Edit5},
                                   {"Fone", Edit6}};

    DBGrid1 = new QTableView;
    auto* grade = new plat::data::ModeloGrade(Entregadores(), this);
    grade->defineColunas(
        {{"CODIGO", "CODIGO", 70, FormatoCodigo("000000")}, {"NOME", "NOME", 260, {}}});
    plat::data::LigaGrade(DBGrid1, grade);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    const BotoesCadastro b = CriaBotoesCadastro();
    // No layout below takes this button, so it is destroyed here and not left behind.
    delete b.localizar;  // this register has no picker
    SpeedButton1 = b.novo;
    SpeedButton2 = b.alterar;
    SpeedButton3 = b.excluir;
    SpeedButton4 = b.retornar;
    SpeedButton5 = b.primeiro;
    SpeedButton6 = b.anterior;
    SpeedButton7 = b.proximo;
    SpeedButton8 = b.ultimo;
    BitBtn1 = new QPushButton;
    // Without this, Enter in a field could trigger the save when it should only move to the next
    // field.
    BitBtn1->setAutoDefault(false);

    auto* comandos = new QHBoxLayout;
    for (QToolButton* t : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        comandos->addWidget(t);
    comandos->addStretch();
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(Edit1);
    codigo->addStretch();
    auto* moves = new QHBoxLayout;
    for (QToolButton* t : {SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8})
        moves->addWidget(t);
    moves->addStretch();
    moves->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    // The widgets so far were created without a parent. Adding these layouts to the dialog's own
    // layout makes the dialog their parent, and so the one that deletes them.
    layout->addLayout(comandos);
    layout->addLayout(codigo);
    layout->addWidget(QuadroCampos(QString(), campos));
    layout->addLayout(moves);
    layout->addWidget(DBGrid1);

    plat::ui::EnterVai(Edit1, Edit2);
    OrdemEnter(campos, BitBtn1);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormEntregador::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormEntregador::SpeedButton2Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormEntregador::SpeedButton3Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormEntregador::SpeedButton4Click);
    plat::ui::Liga(SpeedButton5, &QToolButton::clicked, this, &TFormEntregador::SpeedButton5Click);
    plat::ui::Liga(SpeedButton6, &QToolButton::clicked, this, &TFormEntregador::SpeedButton6Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormEntregador::SpeedButton7Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormEntregador::SpeedButton8Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEntregador::BitBtn1Click);
    // The fields follow the grid only when the user moves in it: a save moves the dataset too.
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormEntregador::mostra);
    // Of the three callbacks only the last does any work: it refreshes the fields, as a click in
    // the grid does.
    AoTeclarGrade(
        DBGrid1, [] {}, [] {}, [this] { mostra(); });

    plat::ui::Guarda([this] { FormCreate(); });
}

// The dataset is not owned by the dialog and lives on after it, so it is released explicitly.
TFormEntregador::~TFormEntregador() {
    Entregadores().descarta();
}

void TFormEntregador::FormCreate() {
    BitBtn1->setText(QStringLiteral("&Confirmar\nCadastro\nAlteração"));
    // Must come before mostra, which reads the current row of the reopened dataset.
    ReabrePorCodigo(Entregadores());
    mostra();
}

// Copies the current row into the fields. A closed dataset or one without a current row, as in an
// empty register, blanks them, so the data of a previously shown man does not linger.
void TFormEntregador::mostra() {
    const auto& e = Entregadores();
    const bool linha = e.ativo() && e.linhaAtual() >= 0;
    Edit1->setText(CodigoDaLinha(e));
    Edit2->setText(linha ? e.texto("NOME") : QString());
    Edit3->setText(linha ? e.texto("ENDERECO") : QString());
    Edit4->setText(linha ? e.texto("CIDADE") : QString());
    Edit5->setText(linha ? e.texto("ESTADO") : QString());
    Edit6->setText(linha ? e.texto("FONE") : QString());
}

void TFormEntregador::SpeedButton1Click() {
    // Fetched before the fields are cleared, so if it throws they keep their content. No row is
    // inserted here, and the fields then differ from the grid's current row until a save or a
    // move.
    const QString proximo = ProximoCodigo(Entregadores());
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->clear();
    Edit1->setText(proximo);
    plat::ui::Foca(Edit2);
}

// The fields are editable at all times, so changing an entry needs no mode. The code in Edit1 at
// the time of saving decides which record is meant.
void TFormEntregador::SpeedButton2Click() {
    plat::ui::Foca(Edit2);
}

// The row is checked after the question, so confirming on an empty register deletes nothing. The
// fields are reloaded even when the user declines, which drops any unsaved typing.
void TFormEntregador::SpeedButton3Click() {
    auto& e = Entregadores();
    // His pending and settled deliveries stay: they are history.
    if (ConfirmaExclusao() && e.linhaAtual() >= 0) e.exclui();
    mostra();
}

void TFormEntregador::SpeedButton4Click() {
    close();
}

// Like the other three navigation handlers, this calls mostra itself, because moving the cursor
// from code does not refresh the fields.
void TFormEntregador::SpeedButton5Click() {
    Entregadores().primeiro();
    mostra();
}

void TFormEntregador::SpeedButton6Click() {
    Entregadores().anterior();
    mostra();
}

void TFormEntregador::SpeedButton7Click() {
    Entregadores().proximo();
    mostra();
}

void TFormEntregador::SpeedButton8Click() {
    Entregadores().ultimo();
    mostra();
}

void TFormEntregador::BitBtn1Click() {
    const int codigo = CodigoParaGravar(Edit1);
    // A code of 0 means there is nothing valid to save under, so the dataset is left alone.
    if (codigo == 0) return;
    // The key is passed separately and the callback sets only the five remaining columns. It
    // captures this and reads the fields when GravaPorCodigo calls it, so they must not be
    // reloaded from the dataset before then.
    GravaPorCodigo(Entregadores(), "CODIGO", codigo, [this] {
        auto& e = Entregadores();
        e.define("NOME", Edit2->text());
        e.define("ENDERECO", Edit3->text());
        e.define("CIDADE", Edit4->text());
        e.define("ESTADO", Edit5->text());
        e.define("FONE", Edit6->text());
    });
}
