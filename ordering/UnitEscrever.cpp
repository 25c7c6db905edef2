/*
 * Asks for a free text to add to an item and for the amount it adds. The caller reads both after
 * the dialog is accepted: the text from Edit1, the amount through valor().
 */
#include "ordering/UnitEscrever.h"

#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFormEscrever::TFormEscrever(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEscrever"));
    setWindowTitle(QStringLiteral(":: Complemento Produto ::"));
    auto* f = new QFormLayout(this);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // ACOMPMESA.PRODUTO: the kitchen gets the whole text.
    plat::data::LimitaAColuna(Edit1, Logon(), "ACOMPMESA", "PRODUTO");
    plat::ui::Maiusculas(Edit1);
    Edit2 = new QLineEdit(QStringLiteral("0"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    plat::ui::VirgulaDecimal(Edit2);
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps Enter in the text field from confirming before the amount has been entered.
    BitBtn1->setAutoDefault(false);
    f->addRow(QStringLiteral("Complemento"), Edit1);
    f->addRow(QStringLiteral("Valor"), Edit2);
    f->addRow(BitBtn1);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEscrever::BitBtn1Click);
}

// Parses the field on each call and does not reject a negative amount. That check is made on
// confirming, so the result is meant to be used after acceptance.
double TFormEscrever::valor() const {
    return plat::text::leDinheiro(Edit2->text()).value_or(0);
}

void TFormEscrever::BitBtn1Click() {
    // Beyond an amount it is no price, as a text is not.
    const auto v = plat::text::leDinheiro(Edit2->text());
    // A negative price would cut the item's price without any right.
    if (v && *v < 0) {
        plat::ui::Foca(Edit2);
        return;
    }
    // With abc typed, the field is set to 0 and the dialog closes; with -5 it stays open on the
    // amount.
    if (!v) Edit2->setText(QStringLiteral("0"));
    accept();
}
