/*
 * Runs the supplier register over the shared TabForne dataset. Unlike the code box, the data boxes
 * are bound to the columns, so moving to another row refreshes them, while Edit1 has to be
 * rewritten after each operation that may change the row. The constructor binds the boxes, lays
 * out the buttons and ends with FormCreate, which opens the table. Most handlers then pass the
 * dataset and Edit1 to the register helpers, and the destructor drops what was not confirmed.
 */
#include "backoffice/UnitForne.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Refers to the shared dataset, so its current row and pending changes are seen outside this
// window as well.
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

    // Each entry gives the member to fill in, its column and its label. The DBEdit pointers are
    // not usable before this call, and the order of the list is also the one handed to OrdemEnter
    // for the Enter key.
    const CamposCadastro campos =
        LigaCampos(Fornecedores(), {
                                       {&DBEdit1, "NOME", "Fornecedor"},
                                       {&DBEdit2, "ENDERECO", "Endereço"},
                                       {&DBEdit3, "CIDADE", "Cidade"},
                                       {&DBEdit4, "ESTADO", "Estado"},
                                       {&DBEdit5, "CEP", "CEP"},
                                       {&DBEdit6, "CNPJ", "CNPJ/CPF"},
                                       {&DBEdit7, "ESTADUAL", "I Estadual/Identidade"},
                                       {&DBEdit8, "FONE", "Telefone"},
                                       {&DBEdit9, "FAX", "Fax"},
                                       {&DBEdit10, "EMAIL", "Email"},
                                       {&DBEdit11, "PAGINA", "homepage"},
                                       {&DBEdit12, "CONTATO", "Contato"},
                                   });
    for (const auto& c : campos) {
        // The cast holds only while every entry of the list above is a line edit.
        auto* e = static_cast<QLineEdit*>(c.second);
        // The e-mail and the homepage are kept in lower case, the other columns in upper case.
        if (e == DBEdit10 || e == DBEdit11)
            plat::ui::Minusculas(e);
        else
            plat::ui::Maiusculas(e);
    }

    const BotoesCadastro b = CriaBotoesCadastro();
    // The numbers do not follow the order of the arrows: 9 is first, 8 previous, 10 next and 11
    // last. The connections below depend on this mapping.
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
    MontaCadastro(this, b, Edit1, BitBtn1, "| Fornecedor |", campos, BitBtn2);

    plat::ui::EnterVai(Edit1, DBEdit1);
    OrdemEnter(campos, BitBtn2);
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
    // Runs after everything is built, because opening the table fills the bound boxes and then
    // Edit1.
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormForne::~TFormForne() {
    // What was typed and not confirmed is dropped.
    Fornecedores().descarta();
}

void TFormForne::FormCreate() {
    // The table is reopened first, so the code shown next is that of the row now current.
    ReabrePorCodigo(Fornecedores());
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::Edit1Exit() {
    const QString texto = Edit1->text();
    // The conversion is tried only on text that passed the number test. Zero is refused as well,
    // so "0" and "abc" both end with "0" in the box and the cursor back in it.
    if (TestaNumero(texto) != "S" || plat::text::converteFloat(texto) == 0) {
        // Only a command button leaves the box without a code.
        Edit1->setText("0");
        // The focus is still on its way to another widget while this handler runs, so the return
        // is left for afterwards.
        plat::ui::FocaDepois(Edit1);
        return;
    }
    // DBEdit1 is handed over along with the code box and the message for a code that is not
    // registered.
    ProcuraCodigo(Fornecedores(), Edit1, DBEdit1, "Fornecedor Nao Cadastrado");
}

void TFormForne::SpeedButton1Click() {
    PropoeCodigo(Fornecedores(), Edit1);
}

void TFormForne::SpeedButton2Click() {
    // Nothing has to be switched to an edit mode here: the boxes are bound to the current row, so
    // the cursor just goes to the first one.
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
    // Read again in every case: after a deletion another row is current, and after a refusal the
    // code of the same row returns to the box.
    Edit1->setText(CodigoDaLinha(f));
}

// The search window is destroyed at the end of the inner block. Only then is the dataset moved to
// the chosen supplier and the code box brought into line with it.
void TFormForne::SpeedButton4Click() {
    {
        TFormLocaliza busca;
        busca.Recebe->setText("Localiza Fornecedor");
        plat::ui::ExecutaModal(busca);
    }
    LocalizaEscolhido(Fornecedores());
    Edit1->setText(CodigoDaLinha(Fornecedores()));
}

void TFormForne::SpeedButton7Click() {
    reject();
}

void TFormForne::SpeedButton9Click() {
    // The four arrows differ only in the dataset method they pass; the helper receives it together
    // with the code box.
    MoveCadastro(Fornecedores(), &plat::data::Conjunto::primeiro, Edit1);
}

void TFormForne::SpeedButton8Click() {
    MoveCadastro(Fornecedores(), &plat::data::Conjunto::anterior, Edit1);
}

void TFormForne::SpeedButton10Click() {
    MoveCadastro(Fornecedores(), &plat::data::Conjunto::proximo, Edit1);
}

void TFormForne::SpeedButton11Click() {
    MoveCadastro(Fornecedores(), &plat::data::Conjunto::ultimo, Edit1);
}

void TFormForne::BitBtn2Click() {
    // The typed data is already in the dataset through the bound boxes, so confirming needs no
    // copying. Edit1 is rewritten only when the answer is false, as the current row may then be
    // another.
    auto& f = Fornecedores();
    try {
        // A supplier deleted at another workstation is no silent success: that one is told.
        if (!plat::data::GravaOuRecarrega(f)) Edit1->setText(CodigoDaLinha(f));
    } catch (const std::exception&) {
        // Any other failure the confirm passes over without a word.
    }
}
