/*
 * Lets the user correct the name and address of a customer and writes them straight to CLIENTES
 * with one update. The caller has to fill Label2 with the customer code and the edits with the
 * present values before showing the dialog, since nothing is loaded here. Confirming overwrites
 * all five columns, including those the user left alone.
 */
#include "ordering/UnitVerCliente.h"

#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormVerCliente::TFormVerCliente(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVerCliente");
    setWindowTitle("Dados do Cliente");

    Label2 = new QLabel;
    Label2->setObjectName("Label2");
    Edit29 = new QLineEdit;
    Edit30 = new QLineEdit;
    Edit31 = new QLineEdit;
    Edit32 = new QLineEdit;
    Edit47 = new QLineEdit;
    BitBtn1 = new QPushButton(QStringLiteral("Confirme"));
    BitBtn1->setAutoDefault(false);

    // The order here must match rotulos below, as the two are paired by index: CENDERECO at index
    // 2 gets the label Bairro, for example.
    const QVector<QPair<QLineEdit*, const char*>> campos = {{Edit29, "NOME"},
                                                            {Edit30, "ENDERECO"},
                                                            {Edit31, "CENDERECO"},
                                                            {Edit32, "CIDADE"},
                                                            {Edit47, "ESTADO"}};
    for (const auto& [campo, coluna] : campos)
        plat::data::LimitaAColuna(campo, Logon(), "CLIENTES", coluna);

    auto* g = new QGridLayout;
    const char* rotulos[] = {"Nome", "Endereco", "Bairro", "Cidade", "Estado"};
    g->addWidget(new QLabel(QStringLiteral("Fone")), 0, 0);
    g->addWidget(Label2, 0, 1);
    // Row 0 holds the phone, so field i sits in row i + 1. Enter moves from field i to the next,
    // and from the last one (i = 4) to the button. The cast gives both branches of the conditional
    // a common pointer type.
    for (int i = 0; i < campos.size(); ++i) {
        plat::ui::Maiusculas(campos[i].first);
        g->addWidget(new QLabel(QString::fromLatin1(rotulos[i])), i + 1, 0);
        g->addWidget(campos[i].first, i + 1, 1);
        plat::ui::EnterVai(campos[i].first, i + 1 < campos.size()
                                                ? static_cast<QWidget*>(campos[i + 1].first)
                                                : BitBtn1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVerCliente::BitBtn1Click);
}

// The parameters follow the order of the question marks, with the code last. Label2 must hold a
// whole number, because text that does not parse becomes 0. If the update throws, accept() is not
// reached and the dialog keeps what was typed.
void TFormVerCliente::BitBtn1Click() {
    Logon().executa(QStringLiteral("update CLIENTES set NOME = ?, ENDERECO = ?, CENDERECO = ?, "
                                   "CIDADE = ?, ESTADO = ? where CODIGO = ?"),
                    {Edit29->text(), Edit30->text(), Edit31->text(), Edit32->text(), Edit47->text(),
                     Label2->text().trimmed().toLongLong()});
    accept();
}
