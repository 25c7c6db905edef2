#include "foundation/UnitSetupRede.h"

#include "foundation/Config.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Loading and saving share this name, so both work on the same file.
const QString kSetupRede = QStringLiteral("SetupRede.Ini");
}

TFormSetupRede::TFormSetupRede(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormSetupRede");
    setWindowTitle("..::  Setup da Rede::..");
    Edit1 = new QLineEdit;
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        "=======   SOMENTE NO SERVIDOR  =======\n"
        "Se esse computador for o SERVIDOR\n"
        "- Não esquecer de instalar o Firebird\n"
        "- Abrir a porte no FIREWALL do windows 3050\n"
        "- Excluir os arquivos na pasta\n"
        "  C:\\tessmor\\dorvel\n"
        "     - aliases.conf,  firebird.conf ,  gds32.dll");
    BitBtn1 = new QPushButton("&C-Confirmar");
    BitBtn2 = new QPushButton("&R-Retornar");

    auto* quadro = new QGroupBox("Informe o Endereco IP do Servidor");
    auto* q = new QVBoxLayout(quadro);
    q->addWidget(new QLabel("Endereco IP"));
    q->addWidget(Edit1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(quadro);
    v->addWidget(Memo1);
    v->addLayout(botoes);

    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSetupRede::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormSetupRede::BitBtn2Click);
    // Runs last because FormCreate writes into Edit1, which must already exist.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormSetupRede::FormCreate() {
    const QString servidor = LeLinhaConfig(kSetupRede, 0);
    // A line of blanks only is shown as an empty field; any other line is shown exactly as read,
    // outer spaces included.
    Edit1->setText(servidor.trimmed().isEmpty() ? QString() : servidor);
}

void TFormSetupRede::BitBtn1Click() {
    // The address is the only entry of the list, which puts it at position 0, where FormCreate
    // looks for it.
    GravaConfig(kSetupRede, {Edit1->text()});
    plat::ui::ShowMessage(
        "** IP do Servidor Gravado com sucesso...\n"
        "** O sistema precisa ser reiniciado para reconhecer o novo IP");
    // Has to follow the message, or the user would not learn why the program closed.
    plat::ui::EncerraPrograma();
}

void TFormSetupRede::BitBtn2Click() {
    reject();
}
