/*
 * Runs the payment-forms window over a dataset shared with the rest of the program. The
 * constructor builds the widgets and then calls FormCreate, which opens the rows ordered by CD and
 * shows the first one. The edit boxes are not bound to the dataset: MostraLinha copies the current
 * row into them after a move, a grid event or a deletion, and confirming copies NOME and BX back.
 * Leaving the code box looks the typed code up, so the same boxes serve to change a form or to add
 * one.
 */
#include "backoffice/UnitFPaga.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each entry becomes one line of Memo1. The accented letters are decoded as UTF-8, so this source
// must stay saved in that encoding.
const char* const kNotas[] = {
    "Considerações:",
    "",
    "- Nunca mude o codigo 01 - Dinheiro, ",
    "pois o sistema reservou esse codigo para ",
    "essa forma de pagamento",
    "",
    "- BX - Marcar S para os tipos como ",
    "cartão e outras formas de pagamenos, ",
    "assim o sistema lanca um debito e um ",
    "credito ao mesmo tempo na conta do ",
    "cliente",
    "",
    "- BX - Marcar N para os casos como ",
    "conta corrente, assim o valor fica em ",
    "aberto na conta do cliente",
    "",
    "- Cuidado ao excluir forma de ",
    "pagamento, pois se ja houver ",
    "pagamentos realizados com esse codigo, ",
    "isso poderá trazer erro nos relatorios",
    "",
    "- O codigo da forma de pagamento não ",
    "pode ultrapassar 2 digitos",
};

// Gives the dataset itself, not a copy, so the handlers and the grid work on one and the same
// current row.
plat::data::Tabela& Formas() {
    return Tabela().TabForma;
}

// Pads the code with a zero on the left: 7 becomes "07", while 12 stays "12".
QString DoisDigitos(qlonglong codigo) {
    return FormataNumero("00", 0, double(codigo));
}

}  // namespace

TFormFPaga::TFormFPaga(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFPaga");
    setWindowTitle(":: Formas de Pagamentos ::");
    auto& formas = Formas();

    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(formas, this);
    grade_->defineColunas(
        {{"CD", "CD", 40, FormatoCodigo("00")}, {"NOME", "NOME", 160, {}}, {"BX", "BX", 30, {}}});
    // The click and key handlers only copy the current row into the boxes. They rely on this link
    // to have moved the dataset to the row the user picked.
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    // The limit comes from the column that BitBtn1Click later writes this text to.
    plat::data::LimitaAColuna(Edit2, Logon(), "FORMAPAGA", "NOME");
    Edit3 = new QLineEdit;
    plat::data::LimitaAColuna(Edit3, Logon(), "FORMAPAGA", "BX");
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) plat::ui::Maiusculas(e);
    auto* caixa = new QGroupBox("| Formas de Pagamentos |");
    auto* campos = new QGridLayout(caixa);
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(new QLabel("Nome"), 1, 0);
    campos->addWidget(Edit2, 1, 1);
    campos->addWidget(new QLabel("BX"), 2, 0);
    campos->addWidget(Edit3, 2, 1);

    BitBtn1 = new QPushButton("Confirme");
    // In a QDialog a push button is auto-default, and Enter in a line edit would press it. Here
    // Enter has to walk from box to box, so that is turned off.
    BitBtn1->setAutoDefault(false);
    SpeedButton1 = new QToolButton;
    SpeedButton3 = new QToolButton;
    SpeedButton7 = new QToolButton;
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton7}) plat::ui::SemFoco(b);
    SpeedButton9 = BotaoSeta(Seta::Primeiro);
    SpeedButton8 = BotaoSeta(Seta::Anterior);
    SpeedButton2 = BotaoSeta(Seta::Proximo);
    SpeedButton4 = BotaoSeta(Seta::Ultimo);
    auto* setas = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton9, SpeedButton8, SpeedButton2, SpeedButton4})
        setas->addWidget(b);
    setas->addStretch();
    auto* comandos = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton7}) comandos->addWidget(b);
    comandos->addStretch();
    comandos->addWidget(BitBtn1);

    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    QStringList notas;
    for (const char* l : kNotas) notas << QString::fromUtf8(l);
    Memo1->setPlainText(notas.join('\n'));
    // The notes keep their own line breaks.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without wrapping, the memo must be as wide as its longest line, measured in its own font.
    // The 40 extra pixels leave room around the text: a longest line of 250 gives a minimum width
    // of 290.
    int largura = 0;
    for (const QString& l : notas)
        largura = std::max(largura, Memo1->fontMetrics().horizontalAdvance(l));
    Memo1->setMinimumWidth(largura + 40);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(caixa);
    esquerda->addLayout(setas);
    esquerda->addLayout(comandos);
    esquerda->addWidget(DBGrid1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(esquerda, 3);
    layout->addWidget(Memo1, 2);

    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, Edit3);
    plat::ui::EnterVai(Edit3, BitBtn1);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFPaga::BitBtn1Click);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormFPaga::SpeedButton1Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormFPaga::SpeedButton3Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormFPaga::SpeedButton7Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormFPaga::SpeedButton9Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormFPaga::SpeedButton8Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormFPaga::SpeedButton2Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormFPaga::SpeedButton4Click);
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormFPaga::DBGrid1CellClick);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormFPaga::DBGrid1DblClick);
    AoTeclarGrade(
        DBGrid1, [this] { DBGrid1KeyDown(); }, [this] { DBGrid1KeyPress(); },
        [this] { DBGrid1KeyUp(); });

    // Comes last because it writes to the buttons and edit boxes created above.
    FormCreate();
}

// The dataset outlives this window, so a pending edit must not be left in it for the next user of
// the table.
TFormFPaga::~TFormFPaga() {
    Formas().descarta();
}

void TFormFPaga::FormCreate() {
    auto& formas = Formas();
    // The order is set before opening, so the arrows and the grid go through the forms by code.
    formas.defineOrdem("CD");
    formas.abre();
    SpeedButton1->setText("Novo");
    SpeedButton3->setText("Excluir");
    SpeedButton7->setText("Retornar");
    formas.primeiro();
    MostraLinha(true);
}

void TFormFPaga::MostraLinha(bool doisDigitos) {
    const auto& formas = Formas();
    // No current row, as in an empty table: the boxes are emptied so that they don't go on showing
    // a row that is gone.
    if (formas.linhaAtual() < 0) {
        for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
        return;
    }
    // For code 5 the arrows, which pass true, show "05". The grid events and the deletion pass
    // false and show the dataset's own text.
    Edit1->setText(doisDigitos ? DoisDigitos(formas.inteiro("CD")) : formas.texto("CD"));
    Edit2->setText(formas.texto("NOME"));
    Edit3->setText(formas.texto("BX"));
}

void TFormFPaga::SpeedButton9Click() {
    Formas().primeiro();
    MostraLinha(true);
}

void TFormFPaga::SpeedButton8Click() {
    Formas().anterior();
    MostraLinha(true);
}

void TFormFPaga::SpeedButton2Click() {
    Formas().proximo();
    MostraLinha(true);
}

void TFormFPaga::SpeedButton4Click() {
    Formas().ultimo();
    MostraLinha(true);
}

void TFormFPaga::DBGrid1CellClick() {
    MostraLinha(false);
}
void TFormFPaga::DBGrid1DblClick() {
    MostraLinha(false);
}
void TFormFPaga::DBGrid1KeyPress() {
    MostraLinha(false);
}
void TFormFPaga::DBGrid1KeyDown() {
    MostraLinha(false);
}
void TFormFPaga::DBGrid1KeyUp() {
    MostraLinha(false);
}

void TFormFPaga::Edit1Exit() {
    const auto codigo = plat::text::leInteiro(Edit1->text());
    // Without a whole number there is nothing to look up. The typed text stays as it is, the other
    // boxes are emptied and no message appears.
    if (!codigo) {
        Edit2->clear();
        Edit3->clear();
        return;
    }
    Edit1->setText(DoisDigitos(*codigo));
    auto& formas = Formas();
    // A successful search also makes the found row current, which is why the two reads below
    // return its values. A code not found is no error: it is how a new form is started.
    if (formas.localiza("CD", *codigo)) {
        Edit2->setText(formas.texto("NOME"));
        Edit3->setText(formas.texto("BX"));
    } else {
        Edit2->clear();
        Edit3->clear();
    }
}

void TFormFPaga::SpeedButton1Click() {
    // The flag box keeps the flag last shown: it is the proposal for the new form.
    Edit1->clear();
    Edit2->clear();
    auto& formas = Formas();
    // Reopening in CD order makes the last row the one with the highest code, whatever the dataset
    // was doing before.
    formas.fecha();
    formas.defineOrdem("CD");
    formas.abre();
    formas.ultimo();
    // An empty table counts as 0, so the first proposal is "01"; after a last code of 7 it is
    // "08". No row is created here, only text in the box.
    const qlonglong ultimo = formas.vazio() ? 0 : formas.inteiro("CD");
    Edit1->setText(DoisDigitos(ultimo + 1));
    plat::ui::Foca(Edit1);
}

void TFormFPaga::BitBtn1Click() {
    const int codigo = CodigoParaGravar(Edit1);
    // Zero means there is no code to save under, so the dataset is left untouched.
    if (codigo == 0) return;
    // The code travels as an argument, and the callback fills in just the other two columns of the
    // row being saved.
    GravaPorCodigo(Formas(), "CD", codigo, [this] {
        Formas().define("NOME", Edit2->text());
        Formas().define("BX", Edit3->text());
    });
}

void TFormFPaga::SpeedButton3Click() {
    auto& formas = Formas();
    // The question comes first, and the row test then keeps exclui() from running with no current
    // row.
    if (ConfirmaExclusao() && formas.linhaAtual() >= 0) formas.exclui();
    // Runs after a refusal too, so text typed but not confirmed gives way to the current row.
    MostraLinha(false);
}

void TFormFPaga::SpeedButton7Click() {
    close();
}
