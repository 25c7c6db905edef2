#include "foundation/UnitSelec.h"

#include "foundation/Busca.h"
#include "foundation/Rotinas.h"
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

    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::EnterFaz(ListBox1, [this] { ListBox1Escolhe(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSelec::BitBtn1Click);
}

void TFormSelec::BitBtn1Click() {
    const QString procura = Edit1->text().trimmed();
    if (procura.isEmpty()) {
        reject();
        return;
    }
    static const char* const campos[] = {"NOME", "CNPJ", "CIDADE"};
    const QString campo = campos[qBound(0, RadioGroup1->ItemIndex(), 2)];
    ListBox1->clear();
    auto& clientes = Tabela().TabCliente;
    if (!clientes.ativo()) clientes.abre();
    for (clientes.primeiro(); !clientes.fim(); clientes.proximo()) {
        if (!clientes.valor(campo).toString().contains(procura)) continue;
        const QVariant codigo = clientes.valor("CODIGO");
        auto* item = new QListWidgetItem(FormataNumero("000000", 6, codigo.toDouble()) + "-" +
                                         clientes.valor("NOME").toString() + "-" +
                                         clientes.valor("CIDADE").toString());
        // The code travels with the line: delivery customers have more than six digits.
        item->setData(Qt::UserRole, codigo);
        ListBox1->addItem(item);
    }
    plat::ui::Foca(ListBox1);
}

void TFormSelec::ListBox1Escolhe() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item) return;
    Tabela().TabCliente.localiza("CODIGO", item->data(Qt::UserRole));
    accept();
}
