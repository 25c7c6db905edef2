/*
 * Prices the item being entered when its size or composition matters, for the tables page and for
 * the counter page. A code starting with a slash is a mix, handed to ComporMisto with look-ups
 * into products and kits; another code just takes the price of the chosen size. The results go
 * back into the entry fields, and the name of the mix stays in the form for later use. Leaving the
 * size box runs the pricing again. The promotion switch is here too, behind an authorisation.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kAtivada = QStringLiteral("Promoção Ativada");

// The blanks around the formatted number are trimmed, so the price field holds the number alone.
QString PrecoMisto(double valor) {
    return FormataNumero(QStringLiteral("0.00"), 12, valor).trimmed();
}

// Copies the row the table stands on, so the caller must have placed it first. The code is trimmed
// to compare equal to a typed one.
PrecoProduto DoProduto(const plat::data::Conjunto& p) {
    PrecoProduto r;
    r.codigo = p.texto(QStringLiteral("CODIGO")).trimmed();
    r.nome = p.texto(QStringLiteral("NOME"));
    r.cozinha = p.texto(QStringLiteral("CLAS"));
    r.valor = p.real(QStringLiteral("VALOR"));
    r.cubagem = p.real(QStringLiteral("CUBAGEM"));
    r.vgrande = p.real(QStringLiteral("VGRANDE"));
    r.vfamilia = p.real(QStringLiteral("VFAMILIA"));
    r.vpequena = p.real(QStringLiteral("VPEQUENA"));
    r.peso = p.real(QStringLiteral("PESO"));
    return r;
}

// The single-product rule: the size column, when the size selects one, replaces the price.
void RepricaProduto(const plat::data::Conjunto& produtos, const QString& codigo,
                    const QString& tamanho, QLineEdit* preco) {
    // The table must still stand on the product that was typed. If another look-up has moved it,
    // the price is left alone instead of being taken from a different product.
    if (!produtos.ativo() || produtos.vazio() ||
        produtos.texto(QStringLiteral("CODIGO")).trimmed() != codigo)
        return;
    // A size that selects no column yields no value, and the price already in the field stays.
    if (const auto v = DoProduto(produtos).doTamanho(tamanho))
        preco->setText(plat::text::formataFloat(QStringLiteral("0.00"), *v));
}

}  // namespace

// Connects the pricing actions. ComboBox1 and SpeedButton6 must already exist, because handlers
// are attached to them here.
void TFormBalcao::montaPrecos() {
    // These three buttons are never placed in a layout and start hidden; they belong to the form
    // and carry the pricing actions.
    for (QToolButton** b : {&SpeedButton11, &SpeedButton12, &SpeedButton13}) {
        *b = new QToolButton(this);
        (*b)->hide();
    }
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    plat::ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormBalcao::SpeedButton11Click);
    plat::ui::Liga(SpeedButton12, &QToolButton::clicked, this, &TFormBalcao::SpeedButton12Click);
    plat::ui::Liga(SpeedButton13, &QToolButton::clicked, this, &TFormBalcao::SpeedButton13Click);
    plat::ui::Liga(SpeedButton6, &QToolButton::clicked, this, &TFormBalcao::SpeedButton6Click);
    plat::ui::AoSair(ComboBox1, [this] { ComboBox1Exit(); });
    // A character picks its entry and moves on; the arrows browse the list.
    plat::ui::AoTeclar(ComboBox1, [this](QKeyEvent& k) {
        // Returning false lets the key go on to the combo box, which still has to select the
        // entry. The focus is therefore moved later, not at once. Arrow keys carry no text and
        // fail the test.
        if (!k.text().isEmpty() && k.text().at(0).isPrint()) plat::ui::FocaDepois(Edit4);
        return false;
    });
}

ResultadoMisto TFormBalcao::compoeMisto(const QString& codigo, const QString& tamanho, bool visivel,
                                        const RegraMisto& regra) {
    TTabela& t = Tabela();
    // Both tables are opened before composing, since the look-ups below search them directly.
    if (!TabProd.ativo()) TabProd.abre();
    if (!t.TabkitMaster.ativo()) t.TabkitMaster.abre();
    // ComporMisto does the calculation and asks for each part through the two look-ups; an empty
    // answer means the code was not found. The product look-up moves TabProd, so afterwards the
    // table need not stand where the caller left it.
    const ResultadoMisto r = ComporMisto(
        codigo, tamanho, visivel, regra,
        [this](const QString& c) -> std::optional<PrecoProduto> {
            if (!TabProd.localiza(QStringLiteral("CODIGO"), c)) return std::nullopt;
            return DoProduto(TabProd);
        },
        [&t](const QString& c) -> std::optional<PrecoKit> {
            if (!t.TabkitMaster.localiza(QStringLiteral("CODIGO"), c)) return std::nullopt;
            PrecoKit k;
            k.codigo = c;
            k.nome = t.TabkitMaster.texto(QStringLiteral("NOME"));
            k.valot = t.TabkitMaster.real(QStringLiteral("VALOT"));
            // The kitchen number is kept as text in IMPFISCAL. It is rounded to a whole number,
            // 2.6 giving 3, and text that is not a number gives 0.
            const auto imp =
                plat::text::leFloat(t.TabkitMaster.texto(QStringLiteral("IMPFISCAL")).trimmed());
            k.cozinha = QString::number(qRound(imp.value_or(0)));
            return k;
        });
    // Messages are collected during the calculation and shown after it, so no dialog opens while
    // the look-ups are running.
    for (const QString& m : r.mensagens) plat::ui::ShowMessage(m);
    return r;
}

void TFormBalcao::SpeedButton11Click() {
    const QString codigo = CodigoSeisDigitos(Edit3->text());
    if (!codigo.startsWith(u'/'))
        return RepricaProduto(TabProd, codigo, ComboBox1->currentText(), Edit5);
    // isHidden tells whether the size box itself was hidden. isVisible would also be false when
    // merely its page is not showing.
    const ResultadoMisto r =
        compoeMisto(codigo, ComboBox1->currentText(), !ComboBox1->isHidden(), MistoMesas);
    // An empty kitchen means the mix has none to impose, and the field keeps its value.
    if (!r.cozinha.isEmpty()) Edit6->setText(r.cozinha);
    if (r.mostraTamanho) {
        Label27->show();
        ComboBox1->show();
    }
    if (r.focaTamanho) plat::ui::FocaDepois(ComboBox1);
    Edit5->setText(PrecoMisto(r.preco));
    NomeMisto = r.nome;
    misturaPizza_ = r.ultimoPizza;
}

// The size has just been chosen, so the box is reported as visible and the MistoTamanho rule
// applies. Unlike SpeedButton11Click, this neither shows the size box nor asks for the focus: it
// runs while that box is being left.
void TFormBalcao::SpeedButton12Click() {
    const QString codigo = CodigoSeisDigitos(Edit3->text());
    if (!codigo.startsWith(u'/'))
        return RepricaProduto(TabProd, codigo, ComboBox1->currentText(), Edit5);
    const ResultadoMisto r = compoeMisto(codigo, ComboBox1->currentText(), true, MistoTamanho);
    if (!r.cozinha.isEmpty()) Edit6->setText(r.cozinha);
    Edit5->setText(PrecoMisto(r.preco));
    NomeMisto = r.nome;
    misturaPizza_ = r.ultimoPizza;
}

// The counter page's counterpart, working on its own code, size, price and kitchen fields.
// NomeMisto is shared with the tables page, so the latest mix on either page replaces it;
// misturaPizza_ is not touched here.
void TFormBalcao::SpeedButton13Click() {
    const QString codigo = CodigoSeisDigitos(Edit16->text());
    if (!codigo.startsWith(u'/'))
        return RepricaProduto(TabProd, codigo, ComboBox3->currentText(), Edit18);
    const ResultadoMisto r =
        compoeMisto(codigo, ComboBox3->currentText(), !ComboBox3->isHidden(), MistoBalcao);
    if (!r.cozinha.isEmpty()) Edit26->setText(r.cozinha);
    if (r.mostraTamanho) {
        Label52->show();
        ComboBox3->show();
    }
    Edit18->setText(PrecoMisto(r.preco));
    NomeMisto = r.nome;
}

void TFormBalcao::ComboBox1Exit() {
    // Hidden by the launch while it had the focus: the item is already priced.
    if (ComboBox1->isHidden()) return;
    EscondeTeclado();
    // Prices again with the size now chosen, before the focus goes on to Edit4.
    SpeedButton12Click();
    plat::ui::FocaDepois(Edit4);
}

void TFormBalcao::SpeedButton6Click() {
    // Cleared before asking, so that rights left by an earlier authorisation cannot count for this
    // one.
    DireitosAutorizador = 0;
    PedeAutorizacao();
    if (TestaBit(DireitosAutorizador, DireitoAbrirCaixa) != QStringLiteral("S")) {
        plat::ui::ShowMessage(QStringLiteral("       Acesso não autorizado         "));
        return;
    }
    // The caption is the state: there is no separate flag in this method. The text kDesativada
    // switches to kAtivada on red, and other text switches back to kDesativada on blue, so the
    // captions cannot be reworded in one place alone.
    const bool liga = SpeedButton6->text() == kDesativada;
    SpeedButton6->setText(liga ? kAtivada : kDesativada);
    SpeedButton6->setStyleSheet(liga ? QStringLiteral("background-color: #ff0000")
                                     : QStringLiteral("background-color: #004080"));
}
