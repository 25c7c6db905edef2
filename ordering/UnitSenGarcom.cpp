/*
 * Asks for a staff code and a password and reports the outcome through the shared CodigoEscolhido.
 * Leaving the code field looks the row up to show the name, and confirming looks it up again to
 * check the password. The constructor empties CodigoEscolhido, so after the dialog closes an empty
 * value means that nothing matched.
 */
#include "ordering/UnitSenGarcom.h"

#include "foundation/Globais.h"
#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The staff row of a typed code: ID, NOME, CEP; empty when none.
plat::db::Resultado Garcom(const QString& codigo) {
    // Text that does not read as an integer gives an empty result without a query, so both
    // handlers treat it like an unknown code. When several rows share a code, the order by ID
    // makes both handlers get the same one, that with the lowest ID.
    const auto n = plat::text::leInteiro(codigo.trimmed());
    if (!n) return {};
    return Logon().executa(
        QStringLiteral("select first 1 ID, NOME, CEP from VENDEDOR where CODIGO = ? order by ID"),
        {*n});
}

}  // namespace

TFormSenGarcom::TFormSenGarcom(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormSenGarcom"));
    setWindowTitle(QStringLiteral("Selecione um Garcom"));
    auto* g = new QGridLayout(this);
    Edit42 = new QLineEdit(QStringLiteral("0"));
    Edit42->setObjectName(QStringLiteral("Edit42"));
    Label79 = new QLabel;
    Label79->setObjectName(QStringLiteral("Label79"));
    Edit43 = new QLineEdit(QStringLiteral("0"));
    Edit43->setObjectName(QStringLiteral("Edit43"));
    plat::ui::Senha(Edit43);
    BitBtn1 = new QPushButton(QStringLiteral("Confirma"));
    g->addWidget(new QLabel(QStringLiteral("Codigo")), 0, 0);
    g->addWidget(Edit42, 0, 1);
    g->addWidget(Label79, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Senha")), 1, 0);
    g->addWidget(Edit43, 1, 1);
    g->addWidget(BitBtn1, 2, 1);
    plat::ui::EnterVai(Edit42, Edit43);
    plat::ui::EnterVai(Edit43, BitBtn1);
    plat::ui::AoSair(Edit42, [this] { Edit42Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSenGarcom::BitBtn1Click);
    CodigoEscolhido.clear();
}

void TFormSenGarcom::Edit42Exit() {
    const auto r = Garcom(Edit42->text());
    if (r.vazio()) {
        plat::ui::ShowMessage(QStringLiteral(" Garcom não Localizado.. "));
        Edit42->clear();
        plat::ui::FocaDepois(Edit42);
        return;
    }
    Label79->setText(r.primeiro("NOME").toString().left(12));
    plat::ui::FocaDepois(Edit43);
}

void TFormSenGarcom::BitBtn1Click() {
    const auto r = Garcom(Edit42->text());
    if (!r.vazio() && ConfereSenhaLinha(Logon(), TabelaSenha::Garcons, r.primeiro("ID"),
                                        r.primeiro("CEP").toString(), Edit43->text()))
        CodigoEscolhido = Edit42->text();
    // The dialog is accepted whether or not the password matched, so a caller has to look at
    // CodigoEscolhido and not at the dialog result.
    accept();
}
