/*
 * Shows the current row of the shared customer dataset in plain labels, without changing the
 * dataset. The constructor builds the labels and then calls FormShow, which copies the values
 * once. If the current row changes later, the labels stay as they are until FormShow runs again.
 */
#include "ordering/UnitVerEndCliente.h"

#include "foundation/UnitTabela.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormVerEndCliente::TFormVerEndCliente(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVerEndCliente");
    setWindowTitle(".: Cadastro do Cliente :.");
    auto* g = new QGridLayout;
    int linha = 0;
    // Adds one caption and value pair and stores the new label in the member passed by reference.
    // The row counter moves on after the second widget, so both land in the same row and the calls
    // below set the order on screen.
    const auto rotulo = [&](const QString& titulo, QLabel*& l, const char* nome) {
        l = new QLabel;
        l->setObjectName(QString::fromLatin1(nome));
        g->addWidget(new QLabel(titulo), linha, 0);
        g->addWidget(l, linha++, 1);
    };
    rotulo(QStringLiteral("Nome"), LabelNome, "LabelNome");
    rotulo(QStringLiteral("Endereço"), LabelEndereco, "LabelEndereco");
    rotulo(QStringLiteral("Cidade"), LabelCidade, "LabelCidade");
    rotulo(QStringLiteral("Estado"), LabelEstado, "LabelEstado");
    rotulo(QStringLiteral("Fone"), LabelFone, "LabelFone");
    rotulo(QStringLiteral("Referência"), LabelReferencia, "LabelReferencia");
    BitBtn1 = new QPushButton(QStringLiteral("&Retornar"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // FormShow writes to all the labels, so it can run only after they have been created.
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormVerEndCliente::FormShow() {
    const auto& c = Tabela().TabCliente;
    // With the dataset closed or no current row, each field reads as empty text, so the dialog
    // opens blank and no value is asked of a missing row.
    const bool linha = c.ativo() && c.linhaAtual() >= 0;
    const auto campo = [&](const char* nome) {
        return linha ? c.texto(QString::fromLatin1(nome)) : QString();
    };
    LabelNome->setText(campo("NOME"));
    LabelEndereco->setText(campo("ENDERECO"));
    LabelCidade->setText(campo("CIDADE"));
    LabelEstado->setText(campo("ESTADO"));
    // The customers' phone lives in FAX throughout the system.
    LabelFone->setText(campo("FAX"));
    LabelReferencia->setText(campo("REF"));
}
