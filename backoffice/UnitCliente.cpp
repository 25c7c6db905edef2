/*
 * Runs the customer register window on the customer table that Tabela() hands out. The constructor
 * binds one box per column; the code box, Edit1, is not in that list, so the handlers refill it
 * after a move, a search or a deletion. Leaving Edit1 looks a code up, BitBtn2Click stores the
 * row, and the destructor drops what was not stored. A non-blank CodigoClienteNovo changes three
 * things: the code shown on opening, where the focus goes, and whether confirming closes the
 * window.
 */
#include "backoffice/UnitCliente.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/QuantidadeClientes.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using plat::text::Sinal;
using plat::text::TipoNumero;

namespace {

// Hands back a reference, so a move or an edit made through it acts on the table itself and its
// effect outlasts this window.
plat::data::Tabela& Clientes() {
    return Tabela().TabCliente;
}

// Trimmed first, so a text of nothing but spaces counts as no code. The global is read again at
// each call, not remembered from the opening.
bool CodigoPreDefinido() {
    return !CodigoClienteNovo.trimmed().isEmpty();
}

}  // namespace

TFormCliente::TFormCliente(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCliente");
    setWindowTitle(".:  Cadastro de Cliente  :.");

    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    Edit1->setToolTip("Digite o Codigo  e tecle ENTER, para cadastrar cliente tecle en NOVO");
    BitBtn1 = new QPushButton("Procura");

    // The DBEdit pointers go in by address and are filled by this call. The loop and the masks
    // below dereference them, so they have to come after it.
    const CamposCadastro campos = LigaCampos(
        Clientes(),
        {
            {&DBEdit1, "NOME", "Cliente"},
            {&DBEdit2, "ENDERECO", "Endereço"},
            {&DBEdit3, "CENDERECO", "Bairro"},
            {&DBEdit4, "CIDADE", "Cidade"},
            {&DBEdit5, "ESTADO", "Estado"},
            {&DBEdit6, "CEP", "CEP"},
            {&DBEdit7, "CNPJ", "CPF/CNPJ"},
            {&DBEdit8, "ESTADUAL", "RG/I Estadual"},
            {&DBEdit9, "FAX", "Fone"},
            {&DBEdit10, "VEDEDOR", "Vendedor", TipoNumero::Inteiro, Sinal::NaoNegativo},
            {&DBEdit11, "EMAIL", "Email"},
            {&DBEdit12, "REF", "Referência"},
            {&DBEdit13, "NASC", "Data Nascimento"},
            {&DBEdit14, "CASAMENTO", "Data Casamento"},
            {&DBEdit15, "CAPITAL", "Limite de Crédito", TipoNumero::Dinheiro, Sinal::NaoNegativo},
            {&DBEdit16, "BLOQUEIO", "Bloqueiar Cliente (S/N)"},
        });
    // The reference, dates, limit and block flag are kept as typed.
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8,
                         DBEdit9, DBEdit10})
        plat::ui::Maiusculas(e);
    plat::ui::Minusculas(DBEdit11);
    plat::ui::MascaraData(DBEdit13);
    plat::ui::MascaraData(DBEdit14);
    plat::ui::VirgulaDecimal(DBEdit15);

    DBText1 = new QLabel;
    plat::data::LigaRotulo(DBText1, Clientes(), "OPERADOR");
    Label7 = new QLabel;

    // The arrow numbers run against the direction of travel: 11 is first, 10 previous, 9 next and
    // 8 last. Check this mapping before rewiring a handler.
    const BotoesCadastro b = CriaBotoesCadastro();
    SpeedButton1 = b.novo;
    SpeedButton2 = b.alterar;
    SpeedButton3 = b.excluir;
    SpeedButton4 = b.localizar;
    SpeedButton7 = b.retornar;
    SpeedButton11 = b.primeiro;
    SpeedButton10 = b.anterior;
    SpeedButton9 = b.proximo;
    SpeedButton8 = b.ultimo;
    SpeedButton1->setToolTip("Click aqui para inserir novo cliente");
    SpeedButton3->setToolTip("Click aqui para deletar o cliente");
    SpeedButton4->setToolTip("Localiza cliente pelo Nome");
    BitBtn2 = new QPushButton("&Confirma / Alterar");
    BitBtn2->setToolTip("Confirma ");

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel("Alterado por"));
    rodape->addWidget(DBText1);
    rodape->addStretch();
    rodape->addWidget(Label7);
    MontaCadastro(this, b, Edit1, BitBtn1, "Cliente", campos, BitBtn2, rodape);

    plat::ui::EnterVai(Edit1, BitBtn1);
    OrdemEnter(campos, BitBtn2);
    plat::ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormCliente::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormCliente::SpeedButton2Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormCliente::SpeedButton3Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormCliente::SpeedButton4Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormCliente::SpeedButton7Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormCliente::SpeedButton8Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormCliente::SpeedButton9Click);
    plat::ui::Liga(SpeedButton10, &QToolButton::clicked, this, &TFormCliente::SpeedButton10Click);
    plat::ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormCliente::SpeedButton11Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormCliente::BitBtn2Click);

    // The window is wired and laid out by now, which FormCreate needs: it writes to Edit1 and
    // Label7.
    Edit1->setFocus();
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormCliente::~TFormCliente() {
    // What was typed and not confirmed is dropped.
    Clientes().descarta();
}

// Reopens the table before reading a row from it. A preset code is just put in the box here; the
// lookup is left to Edit1Exit.
void TFormCliente::FormCreate() {
    ReabrePorCodigo(Clientes());
    Edit1->setText(CodigoPreDefinido() ? CodigoClienteNovo : CodigoDaLinha(Clientes()));
    MostraQuantidade();
}

void TFormCliente::MostraQuantidade() {
    Label7->setText("Quant Clientes.: " + QString::number(QuantidadeClientes(Logon())));
}

// Either sign is enough. With 25 typed while row 1 is still current, the row test answers true;
// with 1 typed over row 25, the box test does. Text that is not a number fails the first test and
// leaves the answer to the row. The active and row checks stand before the column read, so CODIGO
// is read just when there is a current row.
bool TFormCliente::Consumidor() const {
    // The code box may hold a code that was typed but not looked up yet.
    const auto& c = Clientes();
    return plat::text::leInteiro(Edit1->text().trimmed()) == 1 ||
           (c.ativo() && c.linhaAtual() >= 0 && c.inteiro("CODIGO") == 1);
}

// Moving on to DBEdit1 takes the focus off Edit1, and that departure is what runs Edit1Exit and
// looks the preset code up.
void TFormCliente::Edit1Enter() {
    // A field may be handed the focus while its window is still coming up; the move waits
    // for the focus the window gets once it is active.
    if (CodigoPreDefinido() && isActiveWindow()) plat::ui::FocaDepois(DBEdit1);
}

// Any answer but "S" from TestaNumero closes the dialog as rejected, and the lookup does not run.
void TFormCliente::Edit1Exit() {
    const QString texto = Edit1->text();
    if (TestaNumero(texto) != "S") {
        reject();
        return;
    }
    ProcuraCodigo(Clientes(), Edit1, DBEdit1, "Cliente Nao Cadastrado",
                  {{"OPERADOR", OperadorAtual}});
}

void TFormCliente::SpeedButton1Click() {
    PropoeCodigo(Clientes(), Edit1);
}

void TFormCliente::SpeedButton2Click() {
    plat::ui::Foca(DBEdit1);
}

// The consumer test comes before the question, so customer 1 is refused without asking.
void TFormCliente::SpeedButton3Click() {
    if (Consumidor()) {
        plat::ui::ShowMessage(" Venda consumidor nao pode ser excluido  ");
        return;
    }
    auto& c = Clientes();
    try {
        if (ConfirmaExclusao()) {
            // If this throws, the two lines below are skipped and the focus stays where it was.
            c.exclui();
            Edit1->clear();
            plat::ui::Foca(Edit1);
        }
    } catch (const std::exception&) {
        // A refused deletion leaves the row as it was, without a word.
    }
    // Reached after a deletion, a "no" and a refusal alike, so the box ends up showing the current
    // row's code and not the blank left by clear().
    Edit1->setText(CodigoDaLinha(c));
}

// The inner block destroys the search window before its choice is looked up. Its modal result is
// not examined: LocalizaEscolhido decides, and a false answer empties the code box.
void TFormCliente::SpeedButton4Click() {
    {
        TFormBusca busca;
        plat::ui::ExecutaModal(busca);
    }
    Edit1->setText(LocalizaEscolhido(Clientes()) ? CodigoDaLinha(Clientes()) : QString());
}

void TFormCliente::SpeedButton7Click() {
    reject();
}

// The four arrow handlers differ just in the member function they pass; moving and refilling Edit1
// are left to MoveCadastro.
void TFormCliente::SpeedButton11Click() {
    MoveCadastro(Clientes(), &plat::data::Conjunto::primeiro, Edit1);
}

void TFormCliente::SpeedButton10Click() {
    MoveCadastro(Clientes(), &plat::data::Conjunto::anterior, Edit1);
}

void TFormCliente::SpeedButton9Click() {
    MoveCadastro(Clientes(), &plat::data::Conjunto::proximo, Edit1);
}

void TFormCliente::SpeedButton8Click() {
    MoveCadastro(Clientes(), &plat::data::Conjunto::ultimo, Edit1);
}

// Stamps the current operator on the row and stores it. The row is put in edit state before
// OPERADOR is set, and grava comes last so that the stamp is saved too. If grava throws, the
// count, the success message and the closing below are all skipped.
void TFormCliente::BitBtn2Click() {
    if (Consumidor()) {
        plat::ui::ShowMessage(" Venda consumidor nao pode alterado  ");
        return;
    }
    auto& c = Clientes();
    c.edita();
    c.define("OPERADOR", OperadorAtual);
    c.grava();
    MostraQuantidade();
    plat::ui::ShowMessage("   Comando executado com sucesso...   ");
    // With a preset code the caller gets an accepted dialog back; otherwise the window stays open
    // for the next customer.
    if (CodigoPreDefinido()) accept();
}
