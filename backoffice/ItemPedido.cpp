/*
 * Runs the item window of a purchase order from typed text to a stored row. Leaving a box corrects
 * its text at once, and leaving the code box also looks the product up and fills the labels.
 * Confirming repeats those checks and then calls Grava, which each derived window supplies;
 * DefineCampos is there for it to copy the boxes into the shared TabPedComp. A failure in Grava
 * cancels the pending row and keeps the window open, so the dataset and the boxes part ways only
 * until the next attempt.
 */
#include "backoffice/ItemPedido.h"

#include "backoffice/Avisos.h"

#include "backoffice/PadraoCadastro.h"
#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ui = plat::ui;

using plat::text::TipoNumero;

namespace {

// Text that reads as a whole number takes the form CodigoSeisDigitos gives it; any other code is
// only trimmed. An empty box stays empty and then simply finds no product.
QString CodigoFormatado(const QString& texto) {
    const QString codigo = texto.trimmed();
    const auto n = plat::text::leInteiro(codigo);
    return n ? CodigoSeisDigitos(*n).trimmed() : codigo;
}

// Empty or unreadable text becomes "0". A negative number is readable and stays as typed here; the
// sign is dealt with in DefineCampos.
void ZeroSeNaoNumero(QLineEdit* e) {
    if (!plat::text::leFloat(e->text())) e->setText("0");
}

}  // namespace

// Protected in effect for derived windows only: `classe` becomes the object name and `titulo` the
// caption, while the boxes, the Enter order and the handlers are the same for both.
JanelaItemPedido::JanelaItemPedido(const char* classe, const QString& titulo, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(classe));
    setWindowTitle(titulo);
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(14);
    ui::Maiusculas(Edit1);
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    ui::VirgulaDecimal(Edit3);
    Edit4 = new QLineEdit;
    Edit5 = new QLineEdit;
    LabelNome = new QLabel;
    LabelCusto = new QLabel;
    LabelFornecedor = new QLabel;
    SpeedButton1 = BotaoBusca();
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Retornar");
    // The code and the names are shown whole from the start.
    ui::LarguraMinima(Edit1, 14);

    // Column 3 holds the product name and takes the spare width, so the boxes keep their size when
    // the window grows.
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Produto"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(SpeedButton1, 0, 2);
    campos->addWidget(LabelNome, 0, 3);
    campos->addWidget(new QLabel("Quantidade"), 1, 0);
    campos->addWidget(Edit2, 1, 1);
    campos->addWidget(new QLabel("Custo"), 2, 0);
    campos->addWidget(Edit3, 2, 1);
    campos->addWidget(new QLabel("Aliq ICMS"), 3, 0);
    campos->addWidget(Edit4, 3, 1);
    campos->addWidget(new QLabel("Aliq IPI"), 4, 0);
    campos->addWidget(Edit5, 4, 1);
    campos->setColumnStretch(3, 1);
    campos->setColumnMinimumWidth(3, ui::LarguraPara(LabelNome, {}, 40));
    auto* obs = new QGroupBox("| Observação |");
    auto* obsLayout = new QGridLayout(obs);
    obsLayout->addWidget(new QLabel("Custo Anterior"), 0, 0);
    obsLayout->addWidget(LabelCusto, 0, 1);
    obsLayout->addWidget(new QLabel("Fornecedor"), 1, 0);
    obsLayout->addWidget(LabelFornecedor, 1, 1);
    obsLayout->setColumnMinimumWidth(1, ui::LarguraPara(LabelFornecedor, {}, 40));
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(campos, 1);
    corpo->addWidget(obs);
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn1, BitBtn2});
    // The widgets were made without a parent. Joining their layouts to the one set on this window
    // makes them its children, and Qt deletes them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);

    // Enter goes down the boxes and ends on Confirmar; the search button and Retornar are not in
    // the chain.
    ui::EnterVai(Edit1, Edit2);
    ui::EnterVai(Edit2, Edit3);
    ui::EnterVai(Edit3, Edit4);
    ui::EnterVai(Edit4, Edit5);
    ui::EnterVai(Edit5, BitBtn1);
    ui::EnterClica(BitBtn1, BitBtn1);
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::AoSair(Edit2, [this] { Edit2Exit(); });
    // Each handler copies the pointer `e`. A capture by reference would refer to the loop
    // variable, which is gone when the box is left.
    for (QLineEdit* e : {Edit3, Edit4, Edit5}) ui::AoSair(e, [e] { ZeroSeNaoNumero(e); });
    ui::Liga(SpeedButton1, &QToolButton::clicked, this, &JanelaItemPedido::SpeedButton1Click);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &JanelaItemPedido::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &JanelaItemPedido::BitBtn2Click);
}

// The box is rewritten before the query, so the code searched for is also the one DefineCampos
// stores. The left join keeps a product whose supplier is missing, with an empty supplier label.
// When nothing is found no label is touched here; both callers clear the name themselves.
bool JanelaItemPedido::ProcuraProduto() {
    Edit1->setText(CodigoFormatado(Edit1->text()));
    const auto r = Logon().executa(
        QStringLiteral("select p.NOME, p.CUSTO, f.NOME as FORNE from PRODUTOS p left join "
                       "FORNECEDOR f on f.CODIGO = p.FORNECEDOR where p.CODIGO = ?"),
        {Edit1->text()});
    if (r.vazio()) return false;
    LabelNome->setText(r.primeiro("NOME").toString());
    LabelCusto->setText(plat::text::formataFloat("0.00", r.primeiro("CUSTO").toDouble()));
    LabelFornecedor->setText(r.primeiro("FORNE").toString());
    return true;
}

void JanelaItemPedido::Edit1Exit() {
    if (!ProcuraProduto()) {
        LabelNome->clear();
        ui::Mensagem(kSemProduto);
        // This normally runs while the focus is moving away from the box, so the return is put
        // off; BitBtn1Click has no such move under way and uses Foca directly.
        ui::FocaDepois(Edit1);
    }
}

// Quantities are whole units: 3 stays, while two and a half, an empty box or a word becomes "0".
// The floor test looks only at the fraction, so the sign is left to DefineCampos.
void JanelaItemPedido::Edit2Exit() {
    const auto q = plat::text::leFloat(Edit2->text());
    if (!q || *q != std::floor(*q)) Edit2->setText("0");
}

void JanelaItemPedido::SpeedButton1Click() {
    auto& prod = Tabela().TabProd;
    {
        // The inner block destroys the picker before the products dataset is checked and reopened.
        TFormLcPro busca(this);
        ui::ExecutaModal(busca);
    }
    // The picker closes the shared products, which the order's grid names its items by.
    if (!prod.ativo()) prod.abre();
    // Setting the text from code does not count as leaving the box, so the exit handler is called
    // by hand to look the product up and fill the labels.
    Edit1->setText(CodigoEscolhido);
    Edit1Exit();
}

// The caller must already have put TabPedComp into an edit or a new row, since this only sets
// fields and posts nothing. The product is not checked here either; BitBtn1Click has done that.
void JanelaItemPedido::DefineCampos() {
    auto& itens = Tabela().TabPedComp;
    itens.define("CODIGO", Edit1->text());
    // An order's items become invoice lines, which take no negative quantity, cost or rate.
    const auto le = [](TipoNumero tipo, const QLineEdit* e) {
        return plat::text::converteNumero(tipo, e->text(), plat::text::Sinal::NaoNegativo);
    };
    itens.define("QUANT", le(TipoNumero::Quantidade, Edit2));
    itens.define("CUSTO", le(TipoNumero::Dinheiro, Edit3));
    // The two rates are stored as whole numbers, rounded to the nearest: 17.5 is kept as 18.
    itens.define("ICM", qRound(le(TipoNumero::Percentual, Edit4)));
    itens.define("IPI", qRound(le(TipoNumero::Percentual, Edit5)));
}

// The checks run again because the boxes' exit handlers warn or correct but do not stop a confirm.
// Only a successful Grava reaches the close; every other way out leaves the typed values on screen
// to be corrected.
void JanelaItemPedido::BitBtn1Click() {
    // An item of a product that does not exist would be imported into no stock.
    if (!ProcuraProduto()) {
        LabelNome->clear();
        ui::Mensagem(kSemProduto);
        ui::Foca(Edit1);
        return;
    }
    Edit2Exit();
    for (QLineEdit* e : {Edit3, Edit4, Edit5}) ZeroSeNaoNumero(e);
    try {
        Grava();
    } catch (const std::exception&) {
        // Drops the half-filled row, so that a later move in the shared dataset does not post it.
        Tabela().TabPedComp.cancela();
        ui::Mensagem("|        Erro no preenchimento....         |");
        ui::Foca(Edit1);
        return;
    }
    close();
}

void JanelaItemPedido::BitBtn2Click() {
    close();
}
