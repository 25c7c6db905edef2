/*
 * Asks for a period and previews the compositions sold in it. The print handler converts the
 * dates, gets the rows from KitsVendidos, hands them with the period text to a TFormKitVendQui and
 * then closes the window. The handler and the date boxes share the enabled state of BitBtn2: the
 * handler switches it off and entering either box switches it back on.
 */
#include "backoffice/UnitKitVend.h"

#include "backoffice/Composicoes.h"
#include "backoffice/UnitKitVendQui.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = plat::ui;

TFormKitVend::TFormKitVend(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormKitVend");
    setWindowTitle("Relatorio de Saida");
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) ui::MascaraData(e);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BitBtn2 = new QPushButton("&Imprimir");
    BitBtn3 = new QPushButton("&Retorna");

    auto* painel = new QGroupBox("Relatório de Saida (produtos mais vendidos)");
    auto* periodo = new QHBoxLayout(painel);
    periodo->addWidget(new QLabel("Periodo "));
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel("a"));
    periodo->addWidget(MaskEdit2);
    periodo->addStretch();
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn2, BitBtn3});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(ProgressBar1);
    layout->addLayout(botoes);

    ui::EnterVai(MaskEdit1, MaskEdit2);
    ui::EnterVai(MaskEdit2, BitBtn2);
    ui::EnterClica(BitBtn2, BitBtn2);
    for (QLineEdit* e : {MaskEdit1, MaskEdit2})
        ui::AoEntrar(e, [this] { BitBtn2->setEnabled(true); });
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormKitVend::BitBtn2Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormKitVend::BitBtn3Click);
}

void TFormKitVend::BitBtn2Click() {
    QDate inicio;
    try {
        // The start date is converted before anything is disabled or queried, so a bad one only
        // shows the message and returns the cursor to its box.
        inicio = plat::text::converteData(MaskEdit1->text());
    } catch (const std::exception& e) {
        ui::Mensagem(QStringLiteral("Erro em uma das datas") + QString::fromUtf8(e.what()));
        ui::Foca(MaskEdit1);
        return;
    }
    const QDate fim = plat::text::converteData(MaskEdit2->text());
    // From here a second click does nothing until a date box is entered again.
    BitBtn2->setEnabled(false);
    const auto kits = KitsVendidos(Logon(), inicio, fim);
    // KitsVendidos is given no progress callback, so the bar jumps from 0 to 100 once the rows are
    // in hand.
    ProgressBar1->setValue(100);
    // The period is printed as typed, not rebuilt from the converted dates.
    TFormKitVendQui relatorio(kits, MaskEdit1->text() + " a " + MaskEdit2->text());
    relatorio.QuickRep1.visualiza();
    close();
}

void TFormKitVend::BitBtn3Click() {
    close();
}
