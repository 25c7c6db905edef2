/*
 * Edits the cash accounts in the caller's TabConta dataset: the grid, the name box and the code
 * box all follow that dataset's current row. BitBtn1Click proposes a number, Edit1Exit checks it
 * and either finds the account or appends a row for it, and BitBtn3Click posts that row. The
 * constructor opens the dataset and FormClose closes it, leaving the current account's code in
 * CodigoEscolhidoCaixa for the caller.
 */
#include "finance/UnitCadBan.h"

#include "finance/LivroCaixa.h"
#include "finance/UnitBan.h"
#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kInvalido = QStringLiteral("|     Codigo Invalido...       |");

}  // namespace

// The dataset belongs to the TFormBan passed in, which is kept by reference and so must outlive
// this dialog.
TFormCadBan::TFormCadBan(TFormBan& ban, QWidget* parent)
    : QDialog(parent), ban_(ban), modelo_(ban.TabConta) {
    setObjectName("TFormCadBan");
    setWindowTitle(".: Cadastra Conta Caixa :.");
    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    Edit1->setReadOnly(true);
    DBEdit4 = new QLineEdit;
    plat::ui::Maiusculas(DBEdit4);
    // A null CONTA gives an empty cell; without the test toLongLong would turn it into account 0.
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CONTA", {},
                                           [](const QVariant& v) {
                                               return v.isNull() ? QString()
                                                                 : NumeroConta(v.toLongLong());
                                           }),
                                    Coluna("NOME")});
    DBGrid1->setToolTip("Arquivo com as contas");
    BitBtn1 = new QPushButton("&Nova Conta");
    BitBtn1->setToolTip("Incluir nova conta");
    BitBtn3 = new QPushButton("&Confirme");
    BitBtn3->setToolTip("Confirmar lançamento/alteração");
    BitBtn4 = new QPushButton("&Excluir");
    BitBtn4->setToolTip("Excluir lançamento atual");
    BitBtn5 = new QPushButton("&Retornar");
    BitBtn5->setToolTip("Retornar ao menu principal");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Codigo"), 0, 0);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(new QLabel("Nome"), 0, 1);
    g->addWidget(DBEdit4, 1, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn5}) botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(DBGrid1);
    v->addLayout(botoes);
    resize(480, 420);

    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::EnterVai(Edit1, DBEdit4);
    plat::ui::EnterVai(DBEdit4, BitBtn3);
    // Enter and a double click both accept the dialog, and its finished signal then runs
    // FormClose, which takes the current row as the choice.
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormCadBan::DBGrid1Click);
    plat::ui::AoSair(DBGrid1, [this] { DBGrid1Click(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCadBan::BitBtn1Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCadBan::BitBtn3Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormCadBan::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn5);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormCadBan::FormClose);

    // Runs after the widgets are built, because DBGrid1Click writes into Edit1.
    plat::ui::Guarda([this] {
        ban_.TabConta.abre();
        DBGrid1Click();
    });
    plat::data::LigaEdit(DBEdit4, ban_.TabConta, "NOME");
}

TFormCadBan::~TFormCadBan() {
    // Covers a dialog destroyed without having finished; after a normal close fechou_ makes this
    // call do nothing.
    plat::ui::Guarda([this] { FormClose(); });
}

// The code is read before fecha, while there is still a current row. A closed dataset or an empty
// list gives an empty string.
void TFormCadBan::FormClose() {
    if (fechou_) return;
    fechou_ = true;
    auto& contas = ban_.TabConta;
    CodigoEscolhidoCaixa =
        contas.ativo() && contas.linhaAtual() >= 0 ? contas.texto("CONTA") : QString();
    contas.fecha();
}

void TFormCadBan::DBGrid1Click() {
    auto& contas = ban_.TabConta;
    Edit1->setText(contas.linhaAtual() >= 0 ? contas.texto("CONTA") : QString());
}

// The number offered is that of the last row in dataset order plus one: after 12 comes 13, and an
// empty list starts at 1. It is only a proposal, since the box is unlocked and Edit1Exit checks
// whatever is left in it.
void TFormCadBan::BitBtn1Click() {
    auto& contas = ban_.TabConta;
    Edit1->setReadOnly(false);
    contas.fecha();
    contas.abre();
    contas.ultimo();
    Edit1->setText(QString::number(contas.linhaAtual() >= 0 ? contas.inteiro("CONTA") + 1 : 1));
    plat::ui::Foca(Edit1);
}

void TFormCadBan::Edit1Exit() {
    // Only a number the user could type is checked; pressing one of the window's buttons is
    // no leaving of an empty box.
    if (Edit1->isReadOnly()) return;
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty()) {
        // An empty box closes the dialog as a cancel, unless the focus went to a button, whose own
        // click then decides.
        if (!qobject_cast<QAbstractButton*>(focusWidget())) reject();
        return;
    }
    // While the box is read-only another exit returns at the first test, so the messages below
    // cannot start the check again.
    Edit1->setReadOnly(true);
    // Five digits: a longer number would not survive the account label.
    const auto numero = plat::text::leInteiro(texto);
    if (!numero || !ContaValida(*numero)) {
        plat::ui::Mensagem(kInvalido);
        Edit1->setReadOnly(false);
        plat::ui::FocaDepois(Edit1);
        return;
    }
    auto& contas = ban_.TabConta;
    if (contas.localiza("CONTA", *numero)) {
        plat::ui::FocaDepois(DBEdit4);
        return;
    }
    if (plat::ui::Mensagem("Conta Nao cadastrada.. cadastra ?", "Cadastro",
                           plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao) == plat::ui::Sim) {
        // The new row holds only its number for now; the name arrives through DBEdit4, and
        // BitBtn3Click posts both.
        contas.acrescenta();
        contas.define("CONTA", *numero);
        plat::ui::FocaDepois(DBEdit4);
    } else {
        plat::ui::FocaDepois(Edit1);
    }
}

void TFormCadBan::BitBtn3Click() {
    auto& contas = ban_.TabConta;
    const auto numero = plat::text::leInteiro(Edit1->text());
    // The 0 is only for show: numero stays empty, so the invalid branch below is taken.
    if (!numero) Edit1->setText("0");
    if (numero && ContaValida(*numero)) {
        // A post that fails is shown by the guard, the typed name kept; an account deleted at
        // another workstation leaves the list as the database holds it.
        if (contas.editando() && !plat::data::GravaOuRecarrega(contas)) {
            DBGrid1Click();
            return;
        }
        plat::ui::Foca(Edit1);
    } else {
        if (contas.editando()) contas.cancela();
        plat::ui::Mensagem(kInvalido);
    }
    // Rows left without a valid number go.
    for (contas.primeiro(); !contas.fim();) {
        // The cursor is advanced only past rows that are kept; the loop counts on exclui making
        // the following row current.
        if (contas.inteiro("CONTA") == 0)
            contas.exclui();
        else
            contas.proximo();
    }
    // The account confirmed stays current, so closing now shows it.
    if (numero && ContaValida(*numero)) contas.localiza("CONTA", *numero);
}

void TFormCadBan::BitBtn4Click() {
    auto& contas = ban_.TabConta;
    if (contas.linhaAtual() < 0) return;
    if (plat::ui::Mensagem("Deseja Excluir Este Registro ?", "Excluir", plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) == plat::ui::Sim)
        contas.exclui();
    // After a deletion another row, or none, is current, so the code box is filled again.
    DBGrid1Click();
}
