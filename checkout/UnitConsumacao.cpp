/*
 * Keeps the minimum consumption as text in the first line of an INI file. The dialog loads and
 * saves that line, and ConsumacaoMinima reads it again on each call, so a saved value counts from
 * the next call on. Both sides go through Minimo, which makes an unreadable or negative amount
 * count as 0.
 */
#include "checkout/UnitConsumacao.h"

#include "checkout/UnitSangria.h"
#include "foundation/Config.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kArquivoConsumacao = QStringLiteral("Consumacao.INI");

// An amount charged: anything but one means no minimum.
std::optional<double> Minimo(const QString& texto) {
    return plat::text::leDinheiro(texto, plat::text::Sinal::NaoNegativo);
}

// Hands back the text as typed, not reformatted; "-5" becomes "0".
QString ValorOuZero(const QString& texto) {
    return Minimo(texto) ? texto : QStringLiteral("0");
}

}  // namespace

double ConsumacaoMinima() {
    return Minimo(LeLinhaConfig(kArquivoConsumacao, 0)).value_or(0);
}

TFormConsumacao::TFormConsumacao(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormConsumacao");
    setWindowTitle(":: Consumação Minima ::");

    Edit1 = new QLineEdit;
    BitBtn1 = new QPushButton("&Confirmar");

    auto* valor = new QHBoxLayout;
    valor->addWidget(new QLabel("Valor"));
    valor->addWidget(Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Informar Valor da Consumação Minima"));
    layout->addLayout(valor);
    layout->addWidget(new QLabel("Deixe o valor 0 (zero) para não cobrar consumação"));
    layout->addLayout(LinhaDeBotoes({BitBtn1}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    plat::ui::VirgulaDecimal(Edit1);
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormConsumacao::BitBtn1Click);

    // The result is not kept: if the read fails, the window still exists with Edit1 empty.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormConsumacao::FormCreate() {
    Edit1->setText(ValorOuZero(LeLinhaConfig(kArquivoConsumacao, 0)));
}

void TFormConsumacao::BitBtn1Click() {
    // Normalised before saving, so the file and the field hold the same text.
    Edit1->setText(ValorOuZero(Edit1->text()));
    GravaConfig(kArquivoConsumacao, {Edit1->text()});
    // Reached only when the write did not throw.
    accept();
}
