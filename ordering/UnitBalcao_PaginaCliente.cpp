/*
 * Lays out the customer page of the comanda as a two-column grid of captions and value labels with
 * buttons beneath, and opens the address window. The labels are created empty and named here, so
 * whatever fills them needs montaCliente to have run first. The address button goes from the
 * comanda header to the customer record and stops silently where a link is missing.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "ordering/UnitVerEndCliente.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The comanda's own customer, the one the client panel shows.
void VerEnderecoCliente(QWidget* pai) {
    TTabela& t = Tabela();
    if (!t.TabCabMesa.ativo() || t.TabCabMesa.vazio()) return;
    const QVariant cliente = t.TabCabMesa.valor(QStringLiteral("CLIENTE"));
    // A comanda without a customer has no address to show.
    if (cliente.isNull()) return;
    if (!t.TabCliente.ativo()) t.TabCliente.abre();
    // The window opens only after the look-up has placed TabCliente on this customer.
    if (!t.TabCliente.localiza(QStringLiteral("CODIGO"), cliente)) return;
    TFormVerEndCliente janela(pai);
    plat::ui::ExecutaModal(janela);
}

}  // namespace

// The customer page of the current comanda.
void TFormBalcao::montaCliente(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);
    int linha = 0;
    // The row advances after the value label is placed, so caption and value share a row. Seven
    // calls leave linha at 7: the buttons take rows 7 and 8, and row 9 takes the spare height.
    auto rotulo = [&](const QString& titulo, QLabel*& l, const QString& nome) {
        l = new QLabel;
        l->setObjectName(nome);
        g->addWidget(new QLabel(titulo), linha, 0);
        g->addWidget(l, linha++, 1);
    };
    rotulo(QStringLiteral("Nome"), LabelNomeCliente, QStringLiteral("LabelNomeCliente"));
    rotulo(QStringLiteral("Endereço"), LabelEndereco, QStringLiteral("LabelEndereco"));
    rotulo(QStringLiteral("Complemento"), LabelComplemento, QStringLiteral("LabelComplemento"));
    rotulo(QStringLiteral("Cidade"), LabelCidade, QStringLiteral("LabelCidade"));
    rotulo(QStringLiteral("Estado"), LabelEstado, QStringLiteral("LabelEstado"));
    rotulo(QStringLiteral("Referência"), LabelReferencia, QStringLiteral("LabelReferencia"));
    rotulo(QStringLiteral("Garçon"), LabelGarcom, QStringLiteral("LabelGarcom"));
    BtLocalizaGarcom = new QPushButton(QStringLiteral("Localizar Garçon / Cadastro"));
    BtAlteraCliente = new QPushButton(QStringLiteral("Alterar Cliente Comanda"));
    BtVerEndereco = new QPushButton(QStringLiteral("&Ver endereço cliente "));
    BtAtualizaCliente = new QPushButton;
    BtAtualizaCliente->setObjectName(QStringLiteral("BtAtualizaCliente"));
    g->addWidget(BtLocalizaGarcom, linha, 0);
    g->addWidget(BtAlteraCliente, linha, 1);
    g->addWidget(BtVerEndereco, linha + 1, 0);
    g->addWidget(BtAtualizaCliente, linha + 1, 1);
    g->setRowStretch(linha + 2, 1);
    connect(BtVerEndereco, &QPushButton::clicked, this,
            [this] { plat::ui::Guarda([this] { VerEnderecoCliente(this); }); });
}
