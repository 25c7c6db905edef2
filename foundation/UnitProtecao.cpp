#include "foundation/UnitProtecao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Historico.h"
#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
#include "foundation/Usuarios.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

void TerminaPrograma() {
    plat::ui::EncerraPrograma();
}

TFormProtecao::TFormProtecao(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormProtecao");
    setWindowTitle(".: Marondo 16-013 :.");
    // It cannot be closed from its frame.
    plat::ui::MolduraSemBotoes(*this);
    setStyleSheet(
        QStringLiteral("TFormProtecao { background: qlineargradient(x1:0, y1:0, x2:0, "
                       "y2:1, stop:0 #1a3a5c, stop:1 #4a7aa8); }"
                       // Its own labels only: the message boxes it opens keep their colours.
                       " TFormProtecao > QLabel { color: white; }"));
    auto* g = new QGridLayout(this);
    Label1 = new QLabel("Marondo Calvira");
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    Label1->setFont(f);
    Label2 = new QLabel("Versão 16-013");
    g->addWidget(Label1, 0, 0, 1, 3);
    g->addWidget(Label2, 1, 0, 1, 3);
    EditNome = new QLineEdit;
    EditSenha = new QLineEdit;
    plat::ui::Maiusculas(EditNome);
    plat::ui::Maiusculas(EditSenha);
    plat::ui::Senha(EditSenha);
    g->addWidget(new QLabel("Nome"), 2, 0);
    g->addWidget(EditNome, 2, 1, 1, 2);
    g->addWidget(new QLabel("Senha"), 3, 0);
    g->addWidget(EditSenha, 3, 1, 1, 2);
    BitBtn3 = new QPushButton("?");
    BitBtn3->setFixedSize(32, 32);
    BitBtn3->setAutoDefault(false);
    // A click on it leaves the focus in the field it came from, for the help to give it back.
    BitBtn3->setFocusPolicy(Qt::TabFocus);
    BitBtn1 = new QPushButton("Confirma");
    BitBtn2 = new QPushButton("Sair");
    g->addWidget(BitBtn3, 4, 0);
    g->addWidget(BitBtn1, 4, 1);
    g->addWidget(BitBtn2, 4, 2);

    plat::ui::EnterVai(EditNome, EditSenha);
    plat::ui::EnterVai(EditSenha, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormProtecao::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormProtecao::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormProtecao::BitBtn3Click);

    EditNome->clear();
    FormShow();
}

void TFormProtecao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    EditNome->setFocus();
}

// Escape must not close it: leaving is "Sair".
void TFormProtecao::reject() {}

void TFormProtecao::FormShow() {
    // The help only while the installation's first user (named exactly so) exists.
    const auto r = Logon().executa("select count(*) as N from TESSMOR where NOME = ?",
                                   {QStringLiteral("TESSMOR")});
    BitBtn3->setVisible(r.primeiro("N").toInt() > 0);
}

void TFormProtecao::BitBtn1Click() {
    // 1. The company header, reloaded on every press.
    const auto emp = Logon().executa(
        "select EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX from EMPRESA");
    if (!emp.vazio()) {
        NomeEmpresa = emp.valor(0, "EMPRESA").toString();
        EnderecoEmpresa = emp.valor(0, "ENDERECO").toString();
        CidadeEmpresa = emp.valor(0, "CIDADE").toString();
        EstadoEmpresa = emp.valor(0, "ESTADO").toString();
        CnpjEmpresa = emp.valor(0, "CNPJ").toString();
        InscEstadualEmpresa = emp.valor(0, "IESTADUAL").toString();
        FoneEmpresa = emp.valor(0, "FAX").toString();
    }
    // 2-4. Every row is looked at; each match is accepted in turn and recorded.
    bool aceito = false;
    for (const UsuarioConferido& u : UsuariosQueConferem(EditNome->text(), EditSenha->text())) {
        aceito = true;
        UsuarioLogin = u.nome;
        MasterLogin = u.master;
        DireitosAutorizador = u.direitos;
        DireitosUsuario = u.direitos;
        RegistraHistorico(u.nome, QStringLiteral("Entrou Programa"), true);
    }
    if (aceito) {
        accept();
        return;
    }
    // 5-6.
    ++TentativasLogin;
    plat::ui::ShowMessage("Usuário ou Senha -> Está Incorreta");
    EditNome->setFocus();
    if (TentativasLogin > 3) {
        QApplication::beep();
        plat::ui::ShowMessage("Número de tentativas esgotadas.");
        TerminaPrograma();
    }
}

void TFormProtecao::BitBtn2Click() {
    TerminaPrograma();
}

void TFormProtecao::BitBtn3Click() {
    QWidget* campo = focusWidget();
    {
        TFormAjuAcesso ajuda(this);
        plat::ui::ExecutaModal(ajuda);
    }
    // Without a window manager nothing gives the activation back once the help is gone, and the
    // keyboard would be left with no field.
    activateWindow();
    if (campo) campo->setFocus();
}

TFormAjuAcesso::TFormAjuAcesso(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAjuAcesso");
    setWindowTitle("Ajuda ao Primeiro acesso.");
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Senha padrão"));
    v->addWidget(new QLabel("Nome  TESSMOR"));
    // The first-run password only while the first user still has it.
    const auto r = Logon().executa("select ID, SENHA from TESSMOR where NOME = ?",
                                   {QStringLiteral("TESSMOR")});
    const QString inicial = Instalacao::SenhaPrimeiroAcesso();
    bool aindaInicial = false;
    for (std::size_t i = 0; i < r.tamanho(); ++i)
        aindaInicial = aindaInicial || ConfereSenha(inicial, r.valor(i, "SENHA").toString());
    Label3 = new QLabel("Senha " + (aindaInicial ? inicial : QString()));
    v->addWidget(Label3);
    v->addWidget(new QLabel("Apos o primeiro acesso,  essa senha pode ser"));
    v->addWidget(new QLabel("trocada por outra, utilizando no memu, "));
    v->addWidget(new QLabel("Manutenção de Senha"));
    v->addWidget(new QLabel(Instalacao::valor("SuporteSite")));
    v->addWidget(new QLabel(Instalacao::valor("SuporteEmail")));
    BitBtn1 = new QPushButton("Fechar");
    v->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}
