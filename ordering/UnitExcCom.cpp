/*
 * Deletes a whole slip, given its number and a reason. Confirming normalises the number, lets
 * ExcluiComanda do the deletion under the name in NomeAutorizador, then issues the voucher and
 * reopens the shared slip lists. A refusal ends the sequence before the voucher.
 */
#include "ordering/UnitExcCom.h"

#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Comprovantes.h"
#include "ordering/OperacoesMesa.h"
#include "ordering/UnitMudMes.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormExcCom::TFormExcCom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormExcCom"));
    setWindowTitle(QStringLiteral("Excluir Comanda"));
    auto* g = new QGridLayout(this);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(16);
    plat::ui::Maiusculas(Edit2, CabeNaComanda);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    plat::ui::Maiusculas(Edit1);
    Label6 = new QLabel;
    Label6->setObjectName(QStringLiteral("Label6"));
    // Stays hidden because it only carries text to the voucher. This class does not fill it, so
    // the caller has to do so before the user confirms.
    Label6->hide();
    BitBtn2 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn1 = new QPushButton(QStringLiteral("Retornar"));
    g->addWidget(new QLabel(QStringLiteral("Mesa/Comanda")), 0, 0);
    g->addWidget(Edit2, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Motivo")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(BitBtn2, 2, 0);
    g->addWidget(BitBtn1, 2, 1);
    g->addWidget(Label6, 3, 0);
    plat::ui::EnterVai(Edit2, Edit1);
    plat::ui::EnterVai(Edit1, BitBtn2);
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormExcCom::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
}

void TFormExcCom::Edit2Exit() {
    Edit2->setText(NormalizaComanda(Edit2->text()));
}

void TFormExcCom::BitBtn2Click() {
    // Repeated here so that the deletion does not depend on the focus having left the field first.
    Edit2Exit();
    const QString mesa = Edit2->text();
    try {
        ExcluiComanda(Logon(), mesa,
                      {NomeAutorizador, Edit1->text(), QDateTime::currentDateTime()});
    } catch (const RecusaMesa& r) {
        // The dialog stays open after a refusal, so the number or the reason can be corrected.
        plat::ui::ShowMessage(r.texto());
        return;
    }
    // Issued only once the deletion has gone through, so no voucher exists for a refused one.
    trocamesa::Imprime(Chamador::ExclusaoComanda,
                       ComprovanteExclusaoComanda(mesa, Label6->text(), Edit1->text()));
    TTabela& t = Tabela();
    // Closing and opening makes both datasets read again without the deleted slip. A failure here
    // must not look like a failed deletion, which is already done.
    plat::ui::IgnoraFalha("the shared lists are refreshed again by the order screen", [&] {
        t.TabCabMesa.fecha();
        t.TabCabMesa.abre();
        t.TabMesa.fecha();
        t.TabMesa.abre();
    });
    accept();
}
