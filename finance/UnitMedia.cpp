/*
 * Asks for a period and previews the totals per expense or credit code within it. The button
 * handler reads both dates, has TotaisPorCodigo compute the totals, and hands them with two
 * heading lines to a TFormDespQui2 that lives just for the preview. The window then closes itself.
 */
#include "finance/UnitMedia.h"

#include "finance/Formularios.h"
#include "finance/LivroCaixa.h"
#include "finance/UnitDespQui2.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFormMedia::TFormMedia(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormMedia");
    setWindowTitle(":: Relatório Por Codigos de Desp/Creditos ::");
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    plat::ui::MascaraData(MaskEdit2);
    CheckBox1 = new QCheckBox("Somente as com movimento");
    // Starts ticked; the state is passed to TotaisPorCodigo as its last argument.
    CheckBox1->setChecked(true);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton("&Gerar");
    BitBtn3 = new QPushButton("&Retornar");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Periodo"), 0, 0);
    g->addWidget(MaskEdit1, 0, 1);
    g->addWidget(MaskEdit2, 0, 2);
    g->addWidget(CheckBox1, 1, 0, 1, 3);
    g->addWidget(ProgressBar1, 2, 0, 1, 3);
    MontaJanela(this, g, {BitBtn1, BitBtn3});

    plat::ui::EnterVai(MaskEdit1, MaskEdit2);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormMedia::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn3);
}

void TFormMedia::BitBtn1Click() {
    const auto inicio = plat::text::leData(MaskEdit1->text());
    const auto fim = plat::text::leData(MaskEdit2->text());
    // A date that cannot be read ends the click silently, with the window open and the button
    // still enabled.
    if (!inicio || !fim) return;
    // Blocks a second click while the totals are computed. It is not enabled again here because
    // the window closes at the end.
    BitBtn1->setEnabled(false);
    const auto totais = TotaisPorCodigo(Logon(), *inicio, *fim, CheckBox1->isChecked());
    // The bar has no intermediate steps: it goes from 0 to 100 once the totals are back.
    ProgressBar1->setValue(100);
    {
        // The form owns the report, so it must outlive visualiza; the block destroys it before the
        // window is accepted.
        TFormDespQui2 form;
        form.Preenche("EMPRESA : " + NomeEmpresa,
                      "PERIODO DE  : " + MaskEdit1->text() + "  A  " + MaskEdit2->text(), totais);
        form.QuickRep1.visualiza();
    }
    accept();
}
