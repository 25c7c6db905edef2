/*
 * Edits staff records through line edits bound to the shared TabVendedor dataset, whose current
 * row holds the state. Leaving the code box finds a row or offers to create it, typing in the
 * fields changes that row, and confirming posts it. The password takes its own path: typing puts
 * the row in editing, the text is hashed into the row just before the write, and the box is
 * cleared when the row moves or editing ends. The code box is not bound, so the handlers that move
 * the row refresh it with MostraCodigo.
 */
#include "backoffice/UnitVendedor.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/Senha.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each call reaches the same shared table, so a move, an edit or a discard made here acts on the
// dataset itself, not on a copy held by the window.
plat::data::Tabela& Vendedores() {
    return Tabela().TabVendedor;
}

}  // namespace

TFormVendedor::TFormVendedor(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVendedor");
    auto& vendedores = Vendedores();

    Edit1 = new QLineEdit;
    DBEdit1 = new QLineEdit;
    DBEdit2 = new QLineEdit;
    DBEdit3 = new QLineEdit;
    DBEdit4 = new QLineEdit;
    DBEdit5 = new QLineEdit;
    DBEdit6 = new QLineEdit;
    DBEdit7 = new QLineEdit;
    DBEdit8 = new QLineEdit;
    DBEdit9 = new QLineEdit;
    DBEdit10 = new QLineEdit;
    // This order drives both the uppercase setup here and the Enter chain further down, so a new
    // field has to take its place in it. The two date boxes skip the uppercase step and get a date
    // mask instead.
    const std::array<QLineEdit*, 11> ordem{Edit1,   DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5,
                                           DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10};
    for (QLineEdit* e : ordem)
        if (e != DBEdit9 && e != DBEdit10) plat::ui::Maiusculas(e);
    plat::ui::Senha(DBEdit5);
    DBEdit5->setMaxLength(10);
    plat::ui::MascaraData(DBEdit9);
    plat::ui::MascaraData(DBEdit10);

    // One line of the grid. A null coluna leaves the box unbound, which is how DBEdit5 stays clear
    // of the stored hash.
    struct Ligado {
        QLineEdit* campo;
        const char* coluna;
        const char* rotulo;
    };
    const Ligado ligados[] = {
        {DBEdit1, "NOME", "Nome"},         {DBEdit2, "ENDERECO", "Endereço"},
        {DBEdit3, "CIDADE", "Cidade"},     {DBEdit4, "ESTADO", "Estado"},
        {DBEdit5, nullptr, "SENHA"},       {DBEdit6, "CNPJ", "CPF"},
        {DBEdit7, "ESTADUAL", "RG"},       {DBEdit8, "FONE", "Telefone"},
        {DBEdit9, "ADMISSAO", "Admissao"}, {DBEdit10, "AFASTA", "Afastamento"},
    };
    auto* caixa = new QGroupBox("| Funcionarios |");
    auto* campos = new QGridLayout(caixa);
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    // Row 0 holds the code, so DBEdit1 lands on row 1 and DBEdit10 on row 10.
    int linha = 1;
    for (const Ligado& l : ligados) {
        campos->addWidget(new QLabel(QString::fromUtf8(l.rotulo)), linha, 0);
        campos->addWidget(l.campo, linha, 1);
        ++linha;
        if (l.coluna) plat::data::LigaEdit(l.campo, vendedores, QString::fromLatin1(l.coluna));
    }

    SpeedButton1 = new QToolButton;
    SpeedButton2 = new QToolButton;
    SpeedButton3 = new QToolButton;
    SpeedButton7 = new QToolButton;
    SpeedButton8 = new QToolButton;
    auto* comandos = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton7}) {
        plat::ui::SemFoco(b);
        comandos->addWidget(b);
    }
    SpeedButton11 = BotaoSeta(Seta::Primeiro);
    SpeedButton10 = BotaoSeta(Seta::Anterior);
    SpeedButton9 = BotaoSeta(Seta::Proximo);
    SpeedButton4 = BotaoSeta(Seta::Ultimo);
    auto* setas = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton11, SpeedButton10, SpeedButton9, SpeedButton4})
        setas->addWidget(b);
    setas->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    layout->addLayout(setas);
    layout->addLayout(comandos);

    // Eleven boxes give ten links, with i from 0 to 9; the bound keeps ordem[i + 1] in range. The
    // last box has no successor, so its Enter clicks the confirm button.
    for (std::size_t i = 0; i + 1 < ordem.size(); ++i) plat::ui::EnterVai(ordem[i], ordem[i + 1]);
    plat::ui::EnterClica(DBEdit10, SpeedButton8);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    // A password typed starts editing like any field; the row it was typed for keeps it.
    connect(DBEdit5, &QLineEdit::textEdited, this,
            [this] { plat::ui::Guarda([this] { SenhaDigitada(); }); });
    // Hooked to the write itself, so the hash goes in whether the button or a move to another row
    // posts the record. The clearing below has to come after it, or EntregaSenha would find an
    // empty box.
    vendedores.antesDeGravar(this, [this] { EntregaSenha(); });
    // With DBEdit5 as receiver, Qt drops these two connections when the box is destroyed; the
    // dataset is shared and not owned by the window.
    connect(&vendedores, &plat::data::Conjunto::rolou, DBEdit5, &QLineEdit::clear);
    connect(&vendedores, &plat::data::Conjunto::estadoMudou, DBEdit5, [this] {
        if (!Vendedores().editando()) DBEdit5->clear();
    });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormVendedor::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormVendedor::SpeedButton2Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormVendedor::SpeedButton3Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormVendedor::SpeedButton7Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormVendedor::SpeedButton8Click);
    plat::ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormVendedor::SpeedButton11Click);
    plat::ui::Liga(SpeedButton10, &QToolButton::clicked, this, &TFormVendedor::SpeedButton10Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormVendedor::SpeedButton9Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormVendedor::SpeedButton4Click);

    // Comes last because it sets captions on the buttons and fills Edit1, which must exist by
    // then.
    FormCreate();
}

TFormVendedor::~TFormVendedor() {
    // What was typed and not confirmed is dropped, not posted by the close.
    Vendedores().descarta();
}

void TFormVendedor::FormCreate() {
    setWindowTitle(".:  Cadastro de Funcionario / Vendedores :.");
    SpeedButton1->setText("&Novo");
    SpeedButton2->setText("&Alterar");
    SpeedButton3->setText("&Excluir");
    SpeedButton7->setText("&Retornar");
    SpeedButton8->setText("&Confirmar\nCadastro\nAlteração");
    // Reopened before MostraCodigo, which reads the code from the current row.
    ReabrePorCodigo(Vendedores());
    MostraCodigo();
}

void TFormVendedor::MostraCodigo() {
    Edit1->setText(CodigoDaLinha(Vendedores()));
}

// Runs on each user edit of the password box; the check leaves a row already in editing as it is.
// Clearing the box from code does not come here, since textEdited fires only for user edits.
void TFormVendedor::SenhaDigitada() {
    if (!Vendedores().editando()) Vendedores().edita();
}

// An empty box means the password was not touched, so changing only the phone keeps the stored
// hash. A filled box replaces the hash, which is kept in the column CEP.
void TFormVendedor::EntregaSenha() {
    if (!DBEdit5->text().isEmpty()) Vendedores().define("CEP", HashSenha(DBEdit5->text()));
}

// Text that does not read as an integer closes the window. A known code becomes the current row
// and the bound fields follow it; an unknown one is created only after a Yes.
void TFormVendedor::Edit1Exit() {
    if (!plat::text::leInteiro(Edit1->text().trimmed())) {
        close();
        return;
    }
    const int codigo = LeCodigoDaCaixa(Edit1);
    auto& vendedores = Vendedores();
    if (vendedores.localiza("CODIGO", codigo)) return;
    if (plat::ui::Mensagem("Não cadastrado - Deseja cadastrar ?", "Cadastro",
                           plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao,
                           plat::ui::Sim) != plat::ui::Sim)
        return;
    CadastraCodigo(vendedores, codigo);
    // Focus is still leaving Edit1 while this runs, so the move to the name is left for later.
    plat::ui::FocaDepois(DBEdit1);
}

// Only proposes a code and inserts nothing. The row is created when Edit1 is left and Edit1Exit,
// not finding the code, asks and calls CadastraCodigo.
void TFormVendedor::SpeedButton1Click() {
    Edit1->clear();
    Edit1->setText(ProximoCodigo(Vendedores()));
    plat::ui::Foca(Edit1);
}

void TFormVendedor::SpeedButton2Click() {
    plat::ui::Foca(DBEdit1);
}

void TFormVendedor::SpeedButton8Click() {
    // Emptying text that is not an integer makes the test below fail, so nothing is posted without
    // a numeric code.
    if (!plat::text::leInteiro(Edit1->text())) Edit1->clear();
    if (!Edit1->text().trimmed().isEmpty()) {
        auto& vendedores = Vendedores();
        try {
            if (vendedores.editando()) vendedores.grava();
        } catch (const std::exception&) {
            // The row stays in editing with what was typed; the message is shown all the same.
        }
        plat::ui::ShowMessage("   Arquivo Atualizado...     ");
    }
    plat::ui::Foca(Edit1);
}

void TFormVendedor::SpeedButton3Click() {
    auto& vendedores = Vendedores();
    // The question comes first; the row test then keeps exclui from running when there is no
    // current row.
    if (ConfirmaExclusao() && vendedores.linhaAtual() >= 0) vendedores.exclui();
    MostraCodigo();
}

void TFormVendedor::SpeedButton7Click() {
    close();
}

// The move must precede MostraCodigo, which reads the row landed on; the other three arrows keep
// the same order.
void TFormVendedor::SpeedButton11Click() {
    Vendedores().primeiro();
    MostraCodigo();
}

void TFormVendedor::SpeedButton10Click() {
    Vendedores().anterior();
    MostraCodigo();
}

void TFormVendedor::SpeedButton9Click() {
    Vendedores().proximo();
    MostraCodigo();
}

void TFormVendedor::SpeedButton4Click() {
    Vendedores().ultimo();
    MostraCodigo();
}
