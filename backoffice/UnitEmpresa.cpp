/*
 * Edits the company row in place through the shared TabEmpresa table. Construction binds the boxes
 * to their columns, then opens the table and starts an edit. "Retornar" saves and copies the row
 * into the global company variables, and the destructor discards an edit still pending.
 */
#include "backoffice/UnitEmpresa.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/Globais.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGroupBox>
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

    // Receives the addresses of the DBEdit members and sets them, so none of these pointers may be
    // used before this call.
    const CamposCadastro campos = LigaCampos(Empresa(), {
                                                            {&DBEdit1, "EMPRESA", "Empresa"},
                                                            {&DBEdit2, "ENDERECO", "Endereço"},
                                                            {&DBEdit3, "CIDADE", "Cidade"},
                                                            {&DBEdit4, "ESTADO", "Estado"},
                                                            {&DBEdit5, "CNPJ", "CNPJ"},
                                                            {&DBEdit6, "IESTADUAL", "I Estadual"},
                                                            {&DBEdit9, "FAX", "Telefone"},
                                                        });
    GroupBox1 = QuadroCampos("Cadastro da Empresa", campos);
    for (const auto& c : campos) plat::ui::Maiusculas(static_cast<QLineEdit*>(c.second));
    // The name, address, city and state come with the installation, not from typing.
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    DBEdit1->setToolTip("Nome da Empresa");
    DBEdit2->setToolTip("Endereço da Empresa");
    DBEdit9->setToolTip("Fone");

    BitBtn1 = new QPushButton("Retornar");
    BitBtn1->setToolTip("Confirma e retornar ao menu principal");
    BitBtn1->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    v->addWidget(BitBtn1, 0, Qt::AlignRight);

    // Enter in DBEdit6 jumps to the button and passes over DBEdit9, which leads to the button as
    // well.
    plat::ui::EnterVai(DBEdit5, DBEdit6);
    plat::ui::EnterVai(DBEdit6, BitBtn1);
    plat::ui::EnterVai(DBEdit9, BitBtn1);
    // With autoDefault off, a focused button does not react to Enter by itself, so the key is
    // wired to a click.
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEmpresa::BitBtn1Click);

    DBEdit5->setFocus();
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormEmpresa::~TFormEmpresa() {
    FormClose();
}

// The table has to be open before its row can be put into edit mode.
void TFormEmpresa::FormCreate() {
    Empresa().abre();
    Empresa().edita();
}

// The globals are read from the table, not from the boxes, and before FormClose discards a pending
// edit. They are refreshed and the window closes even when the save throws.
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
    Empresa().descarta();
}
