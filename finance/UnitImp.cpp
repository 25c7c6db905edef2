/*
 * Asks for an account and a period and previews the account's statement. The combo box is filled
 * while the window is built, and the confirm handler checks the input, reads the opening balance
 * and the entries, and hands them to a TFormImpQui. The window closes after the preview.
 */
#include "finance/UnitImp.h"

#include "finance/Formularios.h"
#include "finance/LivroCaixa.h"
#include "finance/UnitImpQui.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormImp::TFormImp(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormImp");
    setWindowTitle(".: Imprimir Relatório do Caixa :.");
    ComboBox1 = new QComboBox;
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    plat::ui::MascaraData(MaskEdit2);
    BitBtn1 = new QPushButton("&2-Imprimir");
    BitBtn2 = new QPushButton("&1-Retornar");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Selecione a Conta"), 0, 0, 1, 4);
    g->addWidget(ComboBox1, 1, 0, 1, 4);
    g->addWidget(new QLabel("Periodo "), 2, 0);
    g->addWidget(MaskEdit1, 2, 1);
    g->addWidget(new QLabel("a"), 2, 2);
    g->addWidget(MaskEdit2, 2, 3);
    MontaJanela(this, g, {BitBtn1, BitBtn2});

    plat::ui::EnterVai(MaskEdit1, MaskEdit2);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormImp::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    // Needs ComboBox1 to exist already, since it fills the list.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormImp::FormCreate() {
    const auto r =
        Logon().prepara("select CONTA, NOME from CONTA order by CONTA").roda(nullptr, {});
    // The number travels as item data beside the label, so BitBtn1Click need not parse the text
    // back.
    for (const auto& l : r.linhas())
        ComboBox1->addItem(NumeroConta(l[0].toLongLong()) + " - " + l[1].toString(),
                           l[0].toLongLong());
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TFormImp::BitBtn1Click() {
    const auto inicio = plat::text::leData(MaskEdit1->text());
    const auto fim = plat::text::leData(MaskEdit2->text());
    // With no account in the list the index is -1, and 0 goes to ContaValida in place of a number.
    const qlonglong conta =
        ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentData().toLongLong();
    // Both dates must be known to be present before they are dereferenced below. On an error the
    // window stays open for correction.
    if (!ContaValida(conta) || !inicio || !fim) {
        plat::ui::Mensagem("   erro no preenchimento...      ");
        return;
    }
    // Stays disabled until the window closes, so another click cannot start a second statement
    // meanwhile.
    BitBtn1->setEnabled(false);
    auto& c = Logon();
    const double saldo = SaldoAnterior(c, int(conta), *inicio);
    const auto lancamentos = LancamentosDoPeriodo(c, int(conta), *inicio, *fim);
    {
        // The block ends the report's life before the window is closed.
        TFormImpQui form;
        form.Preenche("CONTA : " + ComboBox1->currentText(),
                      "PERIODO DE " + MaskEdit1->text() + " A " + MaskEdit2->text(), saldo,
                      lancamentos);
        form.QuickRep1.visualiza();
    }
    accept();
}
