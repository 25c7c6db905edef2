/*
 * Asks for a user name and password and leaves the outcome in three globals for the caller of
 * PedeAutorizacao to read. The constructor clears the name and the rights, so a window closed
 * without a match leaves an empty name and zero rights. A match fills the globals and accepts the
 * dialog; a mismatch shows a message and keeps it open for another try.
 */
#include "foundation/UnitAcessos.h"

#include "foundation/Globais.h"
#include "foundation/Senha.h"
#include "foundation/Usuarios.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormAcessos::TFormAcessos(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAcessos");
    setWindowTitle("Operação Restrita");
    auto* g = new QGridLayout(this);
    Label1 = new QLabel("Essa operação precisa de senha Master");
    g->addWidget(Label1, 0, 0, 1, 3);
    EditNome = new QLineEdit;
    EditSenha = new QLineEdit;
    plat::ui::Maiusculas(EditNome);
    plat::ui::Maiusculas(EditSenha);
    plat::ui::Senha(EditSenha);
    g->addWidget(new QLabel("Nome:"), 1, 0);
    g->addWidget(EditNome, 1, 1, 1, 2);
    g->addWidget(new QLabel("Senha:"), 2, 0);
    g->addWidget(EditSenha, 2, 1, 1, 2);
    BitBtn1 = new QPushButton("&Ok");
    BitBtn2 = new QPushButton("Cancela");
    g->addWidget(BitBtn1, 3, 1);
    g->addWidget(BitBtn2, 3, 2);
    plat::ui::EnterVai(EditNome, EditSenha);
    plat::ui::EnterVai(EditSenha, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAcessos::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormAcessos::BitBtn2Click);

    NomeAutorizador.clear();
    DireitosAutorizador = 0;
}

// Resets the globals before checking, so a failed try ends with "N", an empty name and no rights,
// whatever an earlier prompt left there.
void TFormAcessos::BitBtn1Click() {
    MasterAutorizador = QStringLiteral("N");
    NomeAutorizador.clear();
    DireitosAutorizador = 0;
    // A blank name is refused even when a row has a blank name and password.
    if (!NormalizaCredencial(EditNome->text()).isEmpty()) {
        const auto aceitos = UsuariosQueConferem(EditNome->text(), EditSenha->text());
        if (!aceitos.empty()) {
            // When several users match, the first one gives all three values, so they belong to
            // the same user.
            MasterAutorizador = aceitos.front().master;
            DireitosAutorizador = aceitos.front().direitos;
            NomeAutorizador = aceitos.front().nome;
            accept();
            return;
        }
    }
    plat::ui::ShowMessage("Usuário ou Senha -> Está Incorreta");
    EditNome->setFocus();
}

void TFormAcessos::BitBtn2Click() {
    NomeAutorizador.clear();
    DireitosAutorizador = 0;
    reject();
}

// The dialog's result is dropped, so the outcome has to be read from the globals.
void PedeAutorizacao() {
    TFormAcessos prompt;
    plat::ui::ExecutaModal(prompt);
}
