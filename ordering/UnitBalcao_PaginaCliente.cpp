#include "ordering/UnitBalcao.h"

#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// The customer page of the current comanda.
void TFormBalcao::montaCliente(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);
    int linha = 0;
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
}
