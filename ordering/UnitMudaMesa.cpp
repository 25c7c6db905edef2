/*
 * Moves everything from up to five comandas into one destination. Leaving the first origin or the
 * destination runs the checks of the trocamesa namespace, shared with the window that moves single
 * units. BitBtn1Click normalises the origins, checks the destination again, reads what the voucher
 * needs and only then calls TransfereComandas. The voucher names all the origins but lists just
 * the units of the first.
 */
#include "ordering/UnitMudaMesa.h"

#include "foundation/Comanda.h"
#include "foundation/UnitLogon.h"
#include "ordering/Comprovantes.h"
#include "ordering/UnitMudMes.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui = plat::ui;

TFormMudaMesa::TFormMudaMesa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormMudaMesa"));
    setWindowTitle(QStringLiteral(": Troca de Mesa :"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Troca de mesa / Transfere todos os itens")), 0, 0, 1,
                 2);
    // Screen and Enter order, which differs from the numbering of the members. The list stores the
    // address of each member so the loop can fill it, and rotulos must keep the same order.
    const QList<std::pair<QLineEdit**, const char*>> campos = {
        {&Edit1, "Edit1"}, {&Edit4, "Edit4"}, {&Edit5, "Edit5"}, {&Edit6, "Edit6"},
        {&Edit7, "Edit7"}, {&Edit2, "Edit2"}, {&Edit3, "Edit3"}};
    const QStringList rotulos = {"Mesa/comanda 1", "Mesa/comanda 2", "Mesa/comanda 3",
                                 "Mesa/comanda 4", "Mesa/comanda 5", "Mesa destino",
                                 "Motivo"};
    QLineEdit* anterior = nullptr;
    for (int i = 0; i < campos.size(); ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(campos[i].second));
        // Indexes 0 to 5 are comanda numbers, limited in content and length. Index 6 is the
        // reason, which is free text.
        ui::Maiusculas(e, i < 6 ? CabeNaComanda : std::function<bool(const QString&)>());
        if (i < 6) e->setMaxLength(16);
        *campos[i].first = e;
        // Row 0 holds the heading, so field i goes to row i + 1 and the buttons to row 8.
        g->addWidget(new QLabel(rotulos[i]), i + 1, 0);
        g->addWidget(e, i + 1, 1);
        if (anterior) ui::EnterVai(anterior, e);
        anterior = e;
    }
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"));
    g->addWidget(BitBtn1, 8, 0);
    g->addWidget(BitBtn2, 8, 1);
    ui::EnterVai(Edit3, BitBtn1);
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    // Leaving these fields only normalises them; unlike Edit1, no lookup is made at that point.
    for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7})
        ui::AoSair(e, [e] { e->setText(NormalizaComanda(e->text())); });
    ui::AoSair(Edit2, [this] { Edit2Exit(); });
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormMudaMesa::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
}

void TFormMudaMesa::Edit1Exit() {
    trocamesa::Origem(Edit1, Origem, garcom_);
}

void TFormMudaMesa::Edit2Exit() {
    trocamesa::Destino(Edit2, Edit1->text());
}

// Runs the field steps again, because a value may have changed since its field was last left. A
// refusal or an error enables the button again and keeps the window open with its contents.
void TFormMudaMesa::BitBtn1Click() {
    BitBtn1->setEnabled(false);
    QStringList origens;
    for (QLineEdit* e : {Edit1, Edit4, Edit5, Edit6, Edit7}) {
        e->setText(NormalizaComanda(e->text()));
        // Fields left blank also enter the list, as empty texts.
        origens << e->text();
    }
    // A destination still missing is asked for again, as on leaving its field.
    if (!trocamesa::Destino(Edit2, Edit1->text())) {
        BitBtn1->setEnabled(true);
        return;
    }
    // The voucher shows the first origin as it is now.
    Origem = UnidadesDaComanda(Logon(), Edit1->text());
    // Waiter and units have to be read before the transfer, which takes the items away and closes
    // the origins.
    garcom_ = trocamesa::GarcomDaComanda(Edit1->text());
    try {
        TransfereComandas(Logon(), origens, Edit2->text());
    } catch (const RecusaMesa& r) {
        BitBtn1->setEnabled(true);
        ui::ShowMessage(r.texto());
        return;
    } catch (...) {
        BitBtn1->setEnabled(true);
        throw;
    }
    if (trocamesa::QuerComprovante()) {
        QVector<UnidadeComprovante> linhas;
        for (const UnidadeMesa& u : Origem) linhas.push_back({u.nome, u.valor});
        trocamesa::Imprime(Chamador::TrocaMesa,
                           ComprovanteTrocaMesa(origens.join(u' '), garcom_, Edit3->text(),
                                                Edit2->text(), linhas));
    }
    accept();
}
