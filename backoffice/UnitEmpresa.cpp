#include "backoffice/UnitEmpresa.h"

#include "foundation/Globais.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

plat::data::Tabela& Empresa() {
    return Tabela().TabEmpresa;
}

}  // namespace

TFormEmpresa::TFormEmpresa(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEmpresa");
    setWindowTitle("Cadastro da Empresa");

    GroupBox1 = new QGroupBox("Cadastro da Empresa");
    auto* grade = new QGridLayout(GroupBox1);
    const struct {
        QLineEdit** edit;
        const char* campo;
        const char* rotulo;
        const char* dica;
        bool editavel;
    } campos[] = {
        {&DBEdit1, "EMPRESA", "Empresa", "Nome da Empresa", false},
        {&DBEdit2, "ENDERECO", "Endereço", "Endereço da Empresa", false},
        {&DBEdit3, "CIDADE", "Cidade", "", false},
        {&DBEdit4, "ESTADO", "Estado", "", false},
        {&DBEdit5, "CNPJ", "CNPJ", "", true},
        {&DBEdit6, "IESTADUAL", "I Estadual", "", true},
        {&DBEdit9, "FAX", "Telefone", "Fone", true},
    };
    int linha = 0;
    for (const auto& c : campos) {
        auto* e = new QLineEdit;
        *c.edit = e;
        e->setToolTip(QString::fromUtf8(c.dica));
        // The name, address, city and state come from the installation, not from typing.
        e->setReadOnly(!c.editavel);
        if (!c.editavel) e->setFocusPolicy(Qt::NoFocus);
        plat::ui::Maiusculas(e);
        plat::data::LigaEdit(e, Empresa(), c.campo);
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo)), linha, 0);
        grade->addWidget(e, linha++, 1);
    }

    BitBtn1 = new QPushButton("Retornar");
    BitBtn1->setToolTip("Confirma e retornar ao menu principal");
    BitBtn1->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addWidget(BitBtn1, 0, Qt::AlignRight);

    plat::ui::EnterVai(DBEdit5, DBEdit6);
    plat::ui::EnterVai(DBEdit6, BitBtn1);
    plat::ui::EnterVai(DBEdit9, BitBtn1);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEmpresa::BitBtn1Click);

    DBEdit5->setFocus();
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormEmpresa::~TFormEmpresa() {
    FormClose();
}

void TFormEmpresa::FormCreate() {
    Empresa().abre();
    Empresa().edita();
}

void TFormEmpresa::BitBtn1Click() {
    auto& e = Empresa();
    try {
        e.grava();
    } catch (const std::exception&) {
        // The header still follows what is on screen.
    }
    NomeEmpresa = e.texto("EMPRESA");
    CidadeEmpresa = e.texto("CIDADE");
    EstadoEmpresa = e.texto("ESTADO");
    EnderecoEmpresa = e.texto("ENDERECO");
    CnpjEmpresa = e.texto("CNPJ");
    InscEstadualEmpresa = e.texto("IESTADUAL");
    FoneEmpresa = e.texto("FAX");
    accept();
}

void TFormEmpresa::FormClose() {
    // Any other way out drops what was typed.
    Empresa().cancela();
    Empresa().fecha();
}
