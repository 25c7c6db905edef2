/*
 * Finds customers by a piece of text and lets the user pick one. BitBtn1Click fills the list from
 * an SQL search, and ListBox1Escolhe turns the picked line into a position in the shared
 * TabCliente, which is how the choice reaches the caller. That position means a choice only when
 * the dialog was accepted, since a search by itself already moves the table to its last row.
 */
#include "foundation/UnitSelec.h"

#include "foundation/Busca.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelec::TFormSelec(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormSelec");
    setWindowTitle("Visualiza");
    Edit1 = new QLineEdit;
    RadioGroup1 = new GrupoRadio("Tipo de Busca", {"Por Nome", "Por CNPJ", "Por Cidade"});
    BitBtn1 = new QPushButton("Procura");
    BitBtn1->setAutoDefault(false);
    ListBox1 = new QListWidget;
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addWidget(Edit1);
    v->addWidget(BitBtn1);
    v->addWidget(ListBox1);

    // Enter walks the whole window: from the text to the button, from the button to the search,
    // and in the list to the choice.
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::EnterFaz(ListBox1, [this] { ListBox1Escolhe(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSelec::BitBtn1Click);
}

void TFormSelec::BitBtn1Click() {
    const QString procura = Edit1->text().trimmed();
    // Blank text cancels the window and leaves TabCliente where it was.
    if (procura.isEmpty()) {
        reject();
        return;
    }
    // Same order as the options of RadioGroup1. An index below 0 is raised to 0, so it searches
    // NOME.
    static const char* const campos[] = {"NOME", "CNPJ", "CIDADE"};
    const char* const campo = campos[qBound(0, RadioGroup1->ItemIndex(), 2)];
    ListBox1->clear();
    // The register is searched in SQL, the text compared as typed; the shared customers are
    // left on the last one, where walking them all would leave them.
    const auto achados = Logon().executa(
        QStringLiteral("select CODIGO, NOME, CIDADE from CLIENTES where position(? in %1) > 0 "
                       "order by CODIGO")
            .arg(QString::fromLatin1(campo)),
        {procura});
    for (const auto& l : achados.linhas()) {
        const QVariant codigo = l.at(0);
        auto* item = new QListWidgetItem(FormataNumero("000000", 6, codigo.toDouble()) + "-" +
                                         l.at(1).toString() + "-" + l.at(2).toString());
        // The code travels with the line: delivery customers have more than six digits.
        item->setData(Qt::UserRole, codigo);
        ListBox1->addItem(item);
    }
    auto& clientes = Tabela().TabCliente;
    if (!clientes.ativo()) clientes.abre();
    clientes.ultimo();
    plat::ui::Foca(ListBox1);
}

void TFormSelec::ListBox1Escolhe() {
    const QListWidgetItem* item = ListBox1->currentItem();
    // With no current line, as after a search that found nothing, the window stays open.
    if (!item) return;
    Tabela().TabCliente.localiza("CODIGO", item->data(Qt::UserRole));
    accept();
}
