#include "backoffice/UnitForne.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

plat::data::Tabela& Fornecedores() {
    return Tabela().TabForne;
}

}  // namespace

TFormForne::TFormForne(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormForne");
    setWindowTitle(".:  Cadastro de Fornecedor  :.");

    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    BitBtn1 = new QPushButton("Procura");

    QLineEdit** campos[] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4,  &DBEdit5,  &DBEdit6,
                            &DBEdit7, &DBEdit8, &DBEdit9, &DBEdit10, &DBEdit11, &DBEdit12};
    const struct {
        const char* campo;
        const char* rotulo;
    } definicoes[] = {
        {"NOME", "Fornecedor"},
        {"ENDERECO", "Endereço"},
        {"CIDADE", "Cidade"},
        {"ESTADO", "Estado"},
        {"CEP", "CEP"},
        {"CNPJ", "CNPJ/CPF"},
        {"ESTADUAL", "I Estadual/Identidade"},
        {"FONE", "Telefone"},
        {"FAX", "Fax"},
        {"EMAIL", "Email"},
        {"PAGINA", "homepage"},
        {"CONTATO", "Contato"},
    };
    CamposCadastro rotulados;
    QVector<QWidget*> ordem{Edit1};
    for (std::size_t i = 0; i < std::size(campos); ++i) {
        auto* e = new QLineEdit;
        *campos[i] = e;
        plat::data::LigaEdit(e, Fornecedores(), definicoes[i].campo);
        rotulados.append({QString::fromUtf8(definicoes[i].rotulo), e});
        ordem.append(e);
        if (e == DBEdit10 || e == DBEdit11)
            Minusculas(e);
        else
            plat::ui::Maiusculas(e);
    }

    const BotoesCadastro b = CriaBotoesCadastro();
    SpeedButton1 = b.novo;
    SpeedButton2 = b.alterar;
    SpeedButton3 = b.excluir;
    SpeedButton4 = b.localizar;
    SpeedButton7 = b.retornar;
    SpeedButton9 = b.primeiro;
    SpeedButton8 = b.anterior;
    SpeedButton10 = b.proximo;
    SpeedButton11 = b.ultimo;
    BitBtn2 = new QPushButton("&Confirme");
    MontaCadastro(this, b, Edit1, BitBtn1, "| Fornecedor |", rotulados, BitBtn2);

    OrdemEnter(ordem, BitBtn2);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormForne::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormForne::SpeedButton2Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormForne::SpeedButton3Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormForne::SpeedButton4Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormForne::SpeedButton7Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormForne::SpeedButton8Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormForne::SpeedButton9Click);
    plat::ui::Liga(SpeedButton10, &QToolButton::clicked, this, &TFormForne::SpeedButton10Click);
    plat::ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormForne::SpeedButton11Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormForne::BitBtn2Click);

    Edit1->setFocus();
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormForne::~TFormForne() {
    // What was typed and not confirmed is dropped.
    Fornecedores().cancela();
    Fornecedores().fecha();
}

void TFormForne::FormCreate() {
    ReabrePorCodigo(Fornecedores());
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::Edit1Exit() {
    namespace ui = plat::ui;
    const QString texto = Edit1->text();
    if (TestaNumero(texto) != "S" || plat::text::converteFloat(texto) == 0) {
        // Only a command button leaves the box without a code.
        Edit1->setText("0");
        ui::FocaDepois(Edit1);
        return;
    }
    const int codigo = CodigoDigitado(texto);
    auto& f = Fornecedores();
    if (f.localiza("CODIGO", codigo)) {
        Edit1->setText(CodigoSeisDigitos(codigo));
        ui::FocaDepois(DBEdit1);
        return;
    }
    if (ui::Mensagem("Fornecedor Nao Cadastrado", "Cadastra?", ui::Icone::Pergunta,
                     ui::Sim | ui::Nao, ui::Nao) == ui::Sim) {
        CadastraCodigo(f, codigo);
        ui::FocaDepois(DBEdit1);
    } else {
        Edit1->clear();
        ui::FocaDepois(Edit1);
    }
}

void TFormForne::SpeedButton1Click() {
    Edit1->clear();
    Edit1->setText(ProximoCodigo(Fornecedores()));
    plat::ui::Foca(Edit1);
}

void TFormForne::SpeedButton2Click() {
    plat::ui::Foca(DBEdit1);
}

void TFormForne::SpeedButton3Click() {
    auto& f = Fornecedores();
    if (ConfirmaExclusao()) {
        try {
            f.exclui();
        } catch (const std::exception&) {
            // A refused deletion leaves the row as it was, without a word.
        }
    }
    Edit1->setText(CodigoDaLinha(f));
}

void TFormForne::SpeedButton4Click() {
    {
        TFormLocaliza busca;
        busca.Recebe->setText("Localiza Fornecedor");
        plat::ui::ExecutaModal(busca);
    }
    auto& f = Fornecedores();
    ReabrePorCodigo(f);
    if (const auto codigo = plat::text::leInteiro(CodigoEscolhido.trimmed()))
        f.localiza("CODIGO", *codigo);
    Edit1->setText(CodigoDaLinha(f));
}

void TFormForne::SpeedButton7Click() {
    reject();
}

void TFormForne::SpeedButton9Click() {
    Fornecedores().primeiro();
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::SpeedButton8Click() {
    Fornecedores().anterior();
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::SpeedButton10Click() {
    Fornecedores().proximo();
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::SpeedButton11Click() {
    Fornecedores().ultimo();
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::BitBtn2Click() {
    try {
        Fornecedores().grava();
    } catch (const std::exception&) {
        // The confirm says nothing, not even about a failure.
    }
}
