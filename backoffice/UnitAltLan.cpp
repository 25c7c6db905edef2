/*
 * Asks for a product, a period and a master user's name and password, then opens TFormAltLan2 on
 * that product's ledger rows. The product code comes either from typing, normalised and looked up
 * when the box is left, or from the search dialog, which hands its choice over in the global
 * CodigoEscolhido. The credentials are tested only on confirming, before the editor is built. The
 * shared tables reached through Tabela() are reset after the editor and discarded on closing.
 */
#include "backoffice/UnitAltLan.h"

#include "backoffice/UnitAltLan2.h"
#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "foundation/Usuarios.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = plat::ui;

TFormAltLan::TFormAltLan(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAltLan");
    setWindowTitle("Altera Lançamento");
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(14);
    ui::Maiusculas(Edit1);
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) ui::MascaraData(e);
    Edit3 = new QLineEdit;
    ui::Maiusculas(Edit3);
    Edit4 = new QLineEdit;
    ui::Maiusculas(Edit4);
    Edit4->setEchoMode(QLineEdit::Password);
    LabelNome = new QLabel;
    BitBtn3 = new QPushButton("&Localizar");
    BitBtn1 = new QPushButton("&Confirma");
    BitBtn2 = new QPushButton("&Sair");

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Codigo Produto"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(BitBtn3, 0, 2);
    campos->addWidget(new QLabel("Nome"), 1, 0);
    campos->addWidget(LabelNome, 1, 1, 1, 3);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel("a"));
    periodo->addWidget(MaskEdit2);
    campos->addWidget(new QLabel("Periodo"), 2, 0);
    campos->addLayout(periodo, 2, 1, 1, 2);
    campos->addWidget(new QLabel("Essa operação, necessita de "), 3, 0, 1, 2);
    campos->addWidget(new QLabel("senha MASTER"), 3, 2);
    campos->addWidget(new QLabel("Nome"), 4, 0);
    campos->addWidget(Edit3, 4, 1);
    campos->addWidget(new QLabel("Senha"), 5, 0);
    campos->addWidget(Edit4, 5, 1);
    campos->setColumnStretch(3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    // With auto-default off, Enter in a box follows the chain set up below instead of also
    // pressing a button.
    for (QPushButton* b : {BitBtn3, BitBtn1, BitBtn2}) b->setAutoDefault(false);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    ui::EnterVai(Edit1, MaskEdit1);
    ui::EnterVai(MaskEdit1, MaskEdit2);
    ui::EnterVai(MaskEdit2, Edit3);
    ui::EnterVai(Edit3, Edit4);
    ui::EnterVai(Edit4, BitBtn1);
    ui::EnterClica(BitBtn1, BitBtn1);
    ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormAltLan::BitBtn3Click);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAltLan::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormAltLan::BitBtn2Click);
    ui::Liga(this, &QDialog::finished, this, &TFormAltLan::FormClose);
    ui::Guarda([this] { FormCreate(); });
}

TFormAltLan::~TFormAltLan() {
    // Covers a dialog destroyed without having been closed. After a normal close the finished
    // signal has already run FormClose, so its steps must bear being run twice.
    FormClose();
}

void TFormAltLan::FormCreate() {
    Edit3->clear();
    Edit4->clear();
}

void TFormAltLan::FormClose() {
    auto& t = Tabela();
    t.Tabsenha.descarta();
    t.TabEstFic.descarta();
    t.TabProd.descarta();
}

// Going back to the product box wipes the name and password, so they have to be typed again before
// another product is opened.
void TFormAltLan::Edit1Enter() {
    Edit3->clear();
    Edit4->clear();
}

void TFormAltLan::Edit1Exit() {
    QString codigo = Edit1->text().trimmed();
    // Only a code that reads as an integer is rewritten into the form CodigoSeisDigitos gives; one
    // such as "P01" stays as typed, without its outer blanks.
    if (const auto n = plat::text::leInteiro(codigo)) codigo = CodigoSeisDigitos(*n).trimmed();
    // The normalised code goes back into the box because BitBtn1Click takes it from there, not
    // from this lookup.
    Edit1->setText(codigo);
    // An empty box is not an error: the user may leave it, for instance to reach the search
    // button.
    if (codigo.isEmpty()) return;
    const auto r =
        Logon().executa(QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), {codigo});
    if (r.vazio()) {
        LabelNome->clear();
        ui::Mensagem("        Produto Nao Localizado          ");
        ui::FocaDepois(Edit1);
        return;
    }
    LabelNome->setText(r.primeiro("NOME").toString());
}

void TFormAltLan::BitBtn3Click() {
    {
        // The inner block destroys the search dialog before its choice is looked up.
        TFormLcPro busca(this);
        ui::ExecutaModal(busca);
    }
    const auto r = Logon().executa(
        QStringLiteral("select CODIGO, NOME from PRODUTOS where CODIGO = ?"), {CodigoEscolhido});
    // When the chosen code finds no product, the box and the name keep what they had.
    if (!r.vazio()) {
        Edit1->setText(r.primeiro("CODIGO").toString());
        LabelNome->setText(r.primeiro("NOME").toString());
    }
    ui::Foca(MaskEdit1);
}

void TFormAltLan::BitBtn1Click() {
    // The name and password may match more than one user; a single match marked "S" is enough, and
    // blanks or a lower-case "s" in the mark make no difference. With no match at all the flag
    // stays false.
    bool master = false;
    for (const auto& u : UsuariosQueConferem(Edit3->text(), Edit4->text()))
        master = master || u.master.trimmed().toUpper() == "S";
    if (!master) {
        ui::Mensagem(" Usuario não Autorizado....");
        return;
    }
    const QDate inicio = plat::text::converteData(MaskEdit1->text());
    const QDate fim = plat::text::converteData(MaskEdit2->text());
    {
        // Both dates belong to the period: from the 1st to the 31st, rows of the 31st are listed
        // too. The call returns only when the editor has closed, so the table reset below comes
        // after all corrections.
        TFormAltLan2 editor(Edit1->text().trimmed(), inicio, fim, this);
        ui::ExecutaModal(editor);
    }
    auto& fic = Tabela().TabEstFic;
    // TabEstFic is shared through Tabela(), so it is left unfiltered and in code order for whoever
    // uses it next.
    fic.filtra(false);
    fic.defineOrdem("Codigo");
}

void TFormAltLan::BitBtn2Click() {
    close();
}
