/*
 * Raises or lowers the sale or cost prices of a group by a percentage typed by the user. Each of
 * the two buttons runs the same path: the text is parsed and checked, the update runs for the
 * group picked in the shared list, and a success message follows only if the write went through. A
 * refused percentage stops before the database is touched.
 */
#include "backoffice/UnitAtuPreco.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The layouts hand the field and the button over to the box as their Qt parent, so the window that
// takes the box ends up owning them too.
QGroupBox* Secao(const QString& titulo, QLineEdit* campo, QPushButton* confirma) {
    auto* g = new QGroupBox(titulo);
    auto* h = new QHBoxLayout(g);
    h->addWidget(new QLabel("Entre com o percentual"));
    h->addWidget(campo);
    h->addWidget(new QLabel("%"));
    h->addWidget(confirma);
    return g;
}

const QString kPercentualNegativo =
    QStringLiteral("|   Percentual invalido... os preços ficariam zerados ou negativos   |");

// Trims the percentage and writes it back; none, told why, when it is not a percent or when
// it would take the prices to zero or below.
std::optional<double> Percentual(QLineEdit* campo) {
    campo->setText(campo->text().trimmed());
    const auto p = plat::text::lePercentual(campo->text());
    if (!p) {
        // The message is built from the trimmed text, the same text the user now sees in the
        // field.
        plat::ui::Mensagem(plat::text::textoErroConversao(campo->text()));
    } else if (*p <= -100) {
        // At -100 a price of 50.00 would become 0.00 and at -120 it would become -10.00; -99.5
        // still passes.
        plat::ui::Mensagem(kPercentualNegativo);
    } else {
        return p;
    }
    // Both refusals arrive here, so the user is put back in the field that has to be corrected.
    plat::ui::Foca(campo);
    return std::nullopt;
}

// All or nothing: on a failure no price changes.
bool Atualiza(QComboBox* grupo, Preco qual, double percentual) {
    // The result tells the click handlers whether the write succeeded; without it they would
    // announce updated prices after a failure.
    return plat::ui::GravaOuAvisa(
        [&] { AtualizaPrecos(Logon(), qual, CodigoDaLista(grupo), percentual); });
}

}  // namespace

TFormAtuPreco::TFormAtuPreco(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAtuPreco");
    setWindowTitle("Atualiza Preços  (Custos/Vendas)");
    ComboBox1 = new QComboBox;
    // Zero is a valid percentage, so confirming an untouched field still runs the update.
    Edit1 = new QLineEdit("0");
    Edit2 = new QLineEdit("0");
    plat::ui::VirgulaDecimal(Edit1);
    plat::ui::VirgulaDecimal(Edit2);
    BitBtn1 = new QPushButton("Confirma");
    BitBtn3 = new QPushButton("Confirma");
    BitBtn2 = new QPushButton("Retorna");
    auto* grupo = new QGroupBox("| Selecione o Grupo |");
    (new QVBoxLayout(grupo))->addWidget(ComboBox1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grupo);
    v->addWidget(Secao("| Atualiza Preços de Vendas |", Edit1, BitBtn1));
    v->addWidget(Secao("| Atualiza Preços de Custo |", Edit2, BitBtn3));
    v->addWidget(BitBtn2);
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::EnterVai(Edit2, BitBtn3);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAtuPreco::BitBtn1Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormAtuPreco::BitBtn3Click);
    plat::ui::Guarda([this] { EncheGrupos(ComboBox1, Logon()); });
}

void TFormAtuPreco::BitBtn1Click() {
    const auto p = Percentual(Edit1);
    // The test of p comes first because an empty optional must not be dereferenced, and it also
    // keeps a refused percentage from reaching the update.
    if (p && Atualiza(ComboBox1, Preco::Venda, *p))
        plat::ui::Mensagem("|      Preços de Vendas Atualizados         |");
}

void TFormAtuPreco::BitBtn3Click() {
    const auto p = Percentual(Edit2);
    if (p && Atualiza(ComboBox1, Preco::Custo, *p))
        plat::ui::Mensagem("|      Preços de Custos Atualizados         |");
}
