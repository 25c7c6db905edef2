/*
 * Shows a day's delivery summary in the viewer. The typed date is converted, the day's deliveries
 * are queried, and the resulting text lines fill a buffer that lives only for the click. The
 * window stays open afterwards, so another date can be tried.
 */
#include "checkout/UnitResDeli.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/Impressao.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TformResDeli::TformResDeli(QWidget* parent) : QDialog(parent) {
    setObjectName("TformResDeli");
    setWindowTitle(":: Resumo Relivery ::");
    MaskEdit1 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Retornar");
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel("Entre com a Data"));
    linha->addWidget(MaskEdit1);
    linha->addStretch();
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn1, BitBtn2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addLayout(botoes);
    plat::ui::EnterVai(MaskEdit1, BitBtn1);
    // Enter on the date only moves to the button; this makes a second Enter press it.
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TformResDeli::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn2);
}

void TformResDeli::BitBtn1Click() {
    // Converted before the query, so that the summary is asked for with a date and not with the
    // masked text.
    const QDate dia = plat::text::converteData(MaskEdit1->text());
    BufferImpressao impdervo;  // its design size: fonte.INI is not read here
    impdervo.tamanhoFonte = 7;
    for (const QString& l : TextoResumoDelivery(ResumoDasEntregas(Logon(), dia)))
        impdervo.adiciona(l);
    // Goes to the viewer directly, without the routing by Chamador that receipts use.
    Visualiza(impdervo);
}
