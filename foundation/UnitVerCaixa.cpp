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
    // Period 0 (stock rows outside any cash period) is never listed.
    const auto r = Logon().executa(
        "SELECT data,caixa, COUNT(*) FROM estfic where caixa > 0 GROUP BY data,caixa "
        "order  by data desc");
    for (const auto& l : r.linhas()) {
        const QDate dia = l.at(0).toDate();
        ListBox1->addItem(plat::text::formataFloat("00000", l.at(1).toDouble()) + " - " +
                          (dia.isValid() ? plat::text::formataData(dia) : QString()));
    }
}

void TFormVerCaixa::ListBox1Escolhe() {
    const QListWidgetItem* item = ListBox1->currentItem();
    Label1->setText(item ? item->text() : QStringLiteral("0"));
    accept();
}
