#include "foundation/UnitAcessos.h"

#include "foundation/Globais.h"
#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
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

void TFormAcessos::BitBtn1Click() {
    MasterAutorizador = QStringLiteral("N");
    NomeAutorizador.clear();
    DireitosAutorizador = 0;
    const QString nome = NormalizaCredencial(EditNome->text());
    if (!nome.isEmpty()) {
        const auto usuarios =
            Logon().executa("select ID, NOME, SENHA, MASTER, SISTEMA from TESSMOR order by ID");
        for (std::size_t i = 0; i < usuarios.tamanho(); ++i) {
            if (NormalizaCredencial(usuarios.valor(i, "NOME").toString()) != nome) continue;
            if (!ConfereSenhaLinha(Logon(), TabelaSenha::Usuarios, usuarios.valor(i, "ID"),
                                   usuarios.valor(i, "SENHA").toString(), EditSenha->text()))
                continue;
            MasterAutorizador = usuarios.valor(i, "MASTER").toString();
            DireitosAutorizador = usuarios.valor(i, "SISTEMA").toInt();
            NomeAutorizador = usuarios.valor(i, "NOME").toString();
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

void PedeAutorizacao() {
    TFormAcessos prompt;
    plat::ui::ExecutaModal(prompt);
}
