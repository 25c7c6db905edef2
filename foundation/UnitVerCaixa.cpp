/*
 * Offers a list of cash registers and hands the chosen line back through a hidden label. One query
 * fills the list while the window is being built. A key press or a double click copies the current
 * line into Label1 and accepts the dialog.
 */
#include "foundation/UnitVerCaixa.h"

#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFormVerCaixa::TFormVerCaixa(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVerCaixa");
    setWindowTitle(".: Ver Caixas :. ");
    ListBox1 = new QListWidget;
    Label1 = new QLabel;
    Label1->setVisible(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ListBox1);
    v->addWidget(Label1);

    // Any key that carries a character makes the choice, not just Enter. Other keys return false,
    // leaving the list to deal with them.
    plat::ui::AoTeclar(ListBox1, [this](QKeyEvent& e) {
        if (!TeclaComCaractere(e)) return false;
        ListBox1Escolhe();
        return true;
    });
    plat::ui::Liga(ListBox1, &QListWidget::itemDoubleClicked, this,
                   &TFormVerCaixa::ListBox1Escolhe);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormVerCaixa::FormCreate() {
    // The registers that hold sale rows, by their opening: one probe of the ESTFIC.CAIXA index
    // each, so years of stock rows cost nothing. Period 0 (rows outside any register) is never
    // listed.
    const auto r = Logon().executa(
        "select min(C.DATA), C.CAIXA from CONTDATA C where C.CAIXA > 0 and exists (select 1 "
        "from ESTFIC E where E.CAIXA = C.CAIXA) group by C.CAIXA order by 1 desc, 2 desc");
    for (const auto& l : r.linhas()) {
        const QDate dia = l.at(0).toDate();
        // Zero padding gives the fixed width that the caller's cut of five characters relies on:
        // register 42 is listed as "00042 - " plus its date. Without a valid date the line ends
        // after the dash.
        ListBox1->addItem(plat::text::formataFloat("00000", l.at(1).toDouble()) + " - " +
                          (dia.isValid() ? plat::text::formataData(dia) : QString()));
    }
}

void TFormVerCaixa::ListBox1Escolhe() {
    const QListWidgetItem* item = ListBox1->currentItem();
    // With no current line, as in an empty list, the result is "0", which differs from the empty
    // label left by closing the window.
    Label1->setText(item ? item->text() : QStringLiteral("0"));
    accept();
}
