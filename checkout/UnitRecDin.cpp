/*
 * Confirms which slip is about to be closed and whether the couvert and service charges apply to
 * it. The constructor fills the fields from the current row of TabCabMesa in the shared Tabela(),
 * and leaving Edit7 with another number moves that row and reloads the two letters. Confirming
 * leaves results in three places: rows in JuntaMesa, a filter text in the hidden Edit1, and the
 * switches written back to the slip. JuntaMesa belongs to the opener and must be set before
 * confirming; when null, that step is skipped.
 */
#include "checkout/UnitRecDin.h"

#include "foundation/Comanda.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormRecDin::TFormRecDin(QWidget* parent) : QDialog(parent), teclas_(*this, [](QKeyEvent&) {}) {
    setObjectName("TFormRecDin");
    setWindowTitle("Recebimentos");
    Edit7 = new QLineEdit;
    Edit7->setObjectName("Edit7");
    plat::ui::Maiusculas(Edit7, CabeNaComanda);
    Edit12 = new QLineEdit;
    Edit12->setObjectName("Edit12");
    plat::ui::LetraMaiuscula(Edit12);
    Edit13 = new QLineEdit;
    Edit13->setObjectName("Edit13");
    plat::ui::LetraMaiuscula(Edit13);
    // Gets its parent here because it joins no layout that would give it one. It carries the
    // filter text to the opener and is not for typing.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->hide();
    BitBtn14 = new QPushButton("&Confirma");
    BitBtn14->setObjectName("BitBtn14");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Comanda/Mesa"), 0, 0);
    g->addWidget(Edit7, 0, 1);
    g->addWidget(new QLabel("Confirma Couver"), 1, 0);
    g->addWidget(Edit12, 1, 1);
    g->addWidget(new QLabel("S/N"), 1, 2);
    g->addWidget(new QLabel("Confirma Tx Serviço"), 2, 0);
    g->addWidget(Edit13, 2, 1);
    g->addWidget(new QLabel("S/N"), 2, 2);
    // "Outras mesas juntas": kept hidden, so the slip is always closed alone.
    auto* juntas = new QWidget;
    auto* gj = new QGridLayout(juntas);
    gj->addWidget(new QLabel("Outras mesas juntas"), 0, 0, 1, 2);
    // Object names and captions count from different bases: the first field is Edit16 under "Mesa
    // 2", the sixth Edit21 under "Mesa 7".
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("Edit%1").arg(16 + i));
        plat::ui::Maiusculas(e, CabeNaComanda);
        gj->addWidget(new QLabel(QStringLiteral("Mesa %1").arg(2 + i)), 1 + i, 0);
        gj->addWidget(e, 1 + i, 1);
        OutrasMesas << e;
        plat::ui::AoSair(e, [e] { e->setText(NormalizaComanda(e->text())); });
    }
    juntas->hide();
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(juntas);
    v->addWidget(BitBtn14);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Enter on the slip number goes directly to the button, passing over both switches, which were
    // loaded from the slip.
    plat::ui::EnterVai(Edit7, BitBtn14);
    plat::ui::EnterVai(Edit12, Edit13);
    plat::ui::EnterVai(Edit13, BitBtn14);
    // Stops one short of the end because each step links a field to its successor; the last one is
    // linked to the button below.
    for (int i = 0; i + 1 < OutrasMesas.size(); ++i)
        plat::ui::EnterVai(OutrasMesas[i], OutrasMesas[i + 1]);
    plat::ui::EnterVai(OutrasMesas.last(), BitBtn14);
    plat::ui::AoSair(Edit7, [this] { Edit7Exit(); });
    plat::ui::Liga(BitBtn14, &QPushButton::clicked, this, &TFormRecDin::BitBtn14Click);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormRecDin::FormCreate() {
    TTabela& t = Tabela();
    if (t.TabCabMesa.ativo() && !t.TabCabMesa.vazio())
        Edit7->setText(t.TabCabMesa.texto(QStringLiteral("MESA")));
    carregaChaves();
    // With fixed charges the letters are still shown and still written back on confirming, but
    // they cannot be changed.
    if (SemSenha().taxasFixasPagamento) {
        Edit12->setEnabled(false);
        Edit13->setEnabled(false);
    }
}

// Copies the switches of the table's current row, so callers must position the table first. Only
// the first letter is kept, in upper case: "sim" becomes "S". A closed or empty table leaves the
// fields and mesaDasChaves_ unchanged.
void TFormRecDin::carregaChaves() {
    TTabela& t = Tabela();
    if (!t.TabCabMesa.ativo() || t.TabCabMesa.vazio()) return;
    // Trimmed because Edit7Exit compares it with trimmed text; padding would make the same slip
    // look new and overwrite typed letters.
    mesaDasChaves_ = t.TabCabMesa.texto(QStringLiteral("MESA")).trimmed();
    Edit12->setText(t.TabCabMesa.texto(QStringLiteral("COUVER")).left(1).toUpper());
    Edit13->setText(t.TabCabMesa.texto(QStringLiteral("TAXA")).left(1).toUpper());
}

void TFormRecDin::Edit7Exit() {
    Edit7->setText(NormalizaComanda(Edit7->text()));
    // Only a new number brings its slip's switches; the ones typed for this slip stay.
    if (Edit7->text().trimmed() == mesaDasChaves_) return;
    TTabela& t = Tabela();
    // A successful search moves the current row, which carregaChaves then reads. When the number
    // is not found, the letters and mesaDasChaves_ stay as they were, so the next exit searches
    // again.
    if (t.TabCabMesa.ativo() && t.TabCabMesa.localiza(QStringLiteral("MESA"), Edit7->text()))
        carregaChaves();
}

void TFormRecDin::BitBtn14Click() {
    // Run by hand because the click may come without the field having been left.
    Edit7Exit();
    QString filtro;
    QStringList mesas = {Edit7->text()};
    for (QLineEdit* e : OutrasMesas) {
        if (e->text().trimmed().isEmpty()) continue;
        // Each piece opens with " or ", ready to follow an existing condition on the main slip:
        // fields holding 12 and 15 give " or mesa = '12' or mesa = '15'". Quotes inside a number
        // are doubled, and with no joined slips the filter stays empty.
        filtro += QStringLiteral(" or mesa = '") + QString(e->text()).replace("'", "''") + u'\'';
        mesas << e->text();
    }
    if (JuntaMesa) {
        // Created only when not yet active; an active table is appended to. The main slip goes in
        // first, then one row for each filled field.
        if (!JuntaMesa->ativo()) JuntaMesa->cria();
        for (const QString& m : mesas) {
            JuntaMesa->acrescenta();
            JuntaMesa->define(QStringLiteral("Mesa"), m);
            JuntaMesa->grava();
        }
    }
    Edit1->setText(filtro);

    TTabela& t = Tabela();
    SoComanda(t, Edit7->text().trimmed());
    // The switches are written only if SoComanda left a row to edit. The filter and JuntaMesa are
    // already set by then, and the window is accepted in both cases.
    if (!t.TabCabMesa.vazio()) {
        t.TabCabMesa.edita();
        t.TabCabMesa.define(QStringLiteral("TAXA"), Edit13->text());
        t.TabCabMesa.define(QStringLiteral("COUVER"), Edit12->text());
        t.TabCabMesa.grava();
    }
    accept();
}
