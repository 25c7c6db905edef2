/*
 * Edits the charge codes directly on the shared TabCouver dataset. The grid and both fields are
 * bound to it, so the buttons pass no values: Cadastrar starts a row, Confirmar posts what the
 * fields put in it, and Excluir removes the current one. Retornar tries to post a pending edit
 * before closing, and the destructor discards what is still left.
 */
#include "checkout/UnitCouver.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormCouver::TFormCouver(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCouver");
    setWindowTitle("Codigos de Serviços / Couver");
    auto& couver = Tabela().TabCouver;
    // Opened before the grid and fields are bound to it. No guard surrounds this, so an exception
    // here leaves the constructor.
    couver.abre();
    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(couver, this);
    grade_->defineColunas({{"CODIGO", "Codigo", 70, {}}, {"NOME", "Nome", 220, {}}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBEdit1 = new QLineEdit;
    // Nine digits at most, which keeps the code within a 32-bit int.
    DBEdit1->setValidator(new QIntValidator(0, 999999999, DBEdit1));
    DBEdit2 = new QLineEdit;
    // Bound to the current row, so that what is typed is what is posted.
    plat::data::LigaEdit(DBEdit1, couver, "CODIGO");
    plat::data::LigaEdit(DBEdit2, couver, "NOME");
    BitBtn1 = new QPushButton("Cadastrar");
    BitBtn2 = new QPushButton("Confirmar");
    BitBtn3 = new QPushButton("Excluir");
    BitBtn4 = new QPushButton("Retornar");
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(DBEdit1, 0, 1);
    campos->addWidget(new QLabel("Nome"), 1, 0);
    campos->addWidget(DBEdit2, 1, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        // Otherwise Enter in a field could press one of these buttons through QDialog, instead of
        // just moving on as EnterVai sets up.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    plat::ui::EnterVai(DBEdit1, DBEdit2);
    plat::ui::EnterVai(DBEdit2, BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCouver::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormCouver::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCouver::BitBtn3Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormCouver::BitBtn4Click);
}

// The dataset belongs to Tabela() and outlives the window, so an unfinished row must not stay
// behind in it.
TFormCouver::~TFormCouver() {
    Tabela().TabCouver.descarta();
}

void TFormCouver::BitBtn1Click() {
    Tabela().TabCouver.insere();
    plat::ui::Foca(DBEdit1);
}

void TFormCouver::BitBtn2Click() {
    auto& couver = Tabela().TabCouver;
    // Pressing Confirmar with nothing being edited does nothing.
    if (couver.editando()) couver.grava();
}

void TFormCouver::BitBtn3Click() {
    auto& couver = Tabela().TabCouver;
    // The row is checked first, so no question is asked when there is nothing to delete.
    if (couver.linhaAtual() < 0 || !ConfirmaExclusao()) return;
    couver.exclui();
}

void TFormCouver::BitBtn4Click() {
    // A row that cannot be posted must not keep the user in the window: the failure is swallowed
    // and close() still runs.
    plat::ui::IgnoraFalha("leaving posts what was typed, as it can", [] {
        auto& couver = Tabela().TabCouver;
        if (couver.editando()) couver.grava();
    });
    close();
}
