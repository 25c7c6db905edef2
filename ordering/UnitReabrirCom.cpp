/*
 * Reopens a pre-billed comanda by setting its STATUS back to 0. Edit2Exit brings the number to its
 * stored form, and BitBtn1Click applies that again, asks for confirmation and updates CABMESA.
 */
#include "ordering/UnitReabrirCom.h"

#include "foundation/Comanda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormReabrirCom::TFormReabrirCom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormReabrirCom"));
    setWindowTitle(QStringLiteral("Reabrir Comanda"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Reabertura de Comandas / mesas")), 0, 0, 1, 2);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    plat::ui::Maiusculas(Edit2, CabeNaComanda);
    BitBtn1 = new QPushButton(QStringLiteral("Confirma"));
    g->addWidget(new QLabel(QStringLiteral("Mesa/Comanda")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn1, 2, 1);
    plat::ui::EnterVai(Edit2, BitBtn1);
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormReabrirCom::BitBtn1Click);
}

// A numeric entry is padded with zeros to six digits, so "12" becomes "000012". Text that does not
// read as a number stays as typed.
void TFormReabrirCom::Edit2Exit() {
    const auto v = plat::text::leFloat(Edit2->text());
    if (!v) return;
    // "1e308" reads as a number whose digits no slip column holds: it stays as typed.
    const QString numero = FormataNumero(QStringLiteral("000000"), 0, *v).trimmed();
    if (numero.size() <= LarguraComanda) Edit2->setText(numero);
}

void TFormReabrirCom::BitBtn1Click() {
    // Edit2 may have been filled by the caller and never left, so the number is formatted here
    // too.
    Edit2Exit();
    const QString mesa = Edit2->text();
    TTabela& t = Tabela();
    // Moves the shared cursor to this comanda before the question, so it stays there even after a
    // No.
    if (t.TabCabMesa.ativo()) t.TabCabMesa.localiza(QStringLiteral("MESA"), mesa);
    if (plat::ui::Mensagem(QStringLiteral("Deseja reabrir essa mesa ?"), QStringLiteral("Reabrir"),
                           plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao,
                           plat::ui::Sim) == plat::ui::Sim)
        Logon().executa(QStringLiteral("update CABMESA set STATUS = 0 where MESA = ?"), {mesa});
    // The dialog closes with accept on either answer, so the caller cannot tell from the result
    // whether the comanda was reopened.
    accept();
}
