/*
 * Maintains the users and their rights on one shared dataset. Name and master type are bound
 * straight to the row, while the password and the ten ticks are held in the window and written
 * into it by BitBtn2Click. Moving to another row clears the password box and reloads the ticks.
 * ConfereGravacao is hooked in before each post, whichever control caused it, and refuses by
 * throwing; deletion has its own check in BitBtn3Click. Both checks ask the database, not the
 * dataset, which other users exist.
 */
#include "foundation/UnitManSen.h"

#include "foundation/Rotinas.h"
#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The order is part of the stored data: entry i is written to SISTEMA as 1 << i, so moving a line
// would give existing users other rights. The main window tests the same masks, for example 2 for
// entry 1 and 256 for entry 8.
const char* const kDireitos[10] = {
    " Acesso cadastro de produtos",
    " Estoque",
    " C receber/ Pagar",
    " Cadastro (Cli/Fornec/Grupos)",
    " Abrir Caixa/Sangria/Reforço",
    " Função de Caixa/Fechar venda",
    " Imprimir caixa",
    " Cancelar item comanda",
    " Somente Acesso Venda comanda",
    " Cancelar comanda Completa",
};

const char* const kAjuda[] = {
    "É Obrigatório deixar uma senha com o tipo MASTER, pois somente uma senha do ",
    "tipo MASTER é que é possivel cadastrar novas senhas e acessar determinadas areas ",
    "do sistema",
    "TIPOS DE SENHAS",
    "  S - Master  (Acesso a todo o sistema",
    "  N - Não master acesso ao sistema  com restruição a determidadas areas",
    "AS SENHAS NÃO PODEM SER REPETIDAS",
};

const char* const kNomeRepetido = "|     Já existe um usuário com esse nome     |";
const char* const kUltimoMaster = "|     É Obrigatório deixar um usuário do tipo MASTER     |";

plat::data::Tabela& Usuarios() {
    return Tabela().Tabsenha;
}

// The list of names takes no typing: only the keys that pick or move on reach it.
class SoEscolha : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true stops the key at the box. Without this a letter would set off the combo's own
    // search by first letters and change the current entry.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_F4:
                return false;
            default:
                return true;
        }
    }
};

// A typed key on the focused button sends the user to the name box.
class TeclaVaiPara : public QObject {
  public:
    TeclaVaiPara(QObject* pai, QWidget* alvo) : QObject(pai), alvo_(alvo) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Space and Enter must still press the button, and a key without text, such as an arrow,
        // keeps its usual effect. With the name box locked the key is left alone as well.
        if (k->text().isEmpty() || k->key() == Qt::Key_Space || k->key() == Qt::Key_Return ||
            k->key() == Qt::Key_Enter || !alvo_->isEnabled())
            return false;
        plat::ui::Foca(alvo_);
        // The key is used up by the move; its character is not typed into the box.
        return true;
    }

  private:
    QWidget* alvo_;
};

// Blanks around the letter do not count. Null, empty or a lower-case s is not a master.
bool Master(const QVariant& v) {
    return v.toString().trimmed() == QStringLiteral("S");
}

}  // namespace

TFormManSen::TFormManSen(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormManSen");
    setWindowTitle("Cadastro de Usúarios Acesso ao Sistema");
    auto& usuarios = Usuarios();
    usuarios.abre();

    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(usuarios, this);
    grade_->defineColunas({{"NOME", "Nome", 150, {}}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(false);
    DBEdit1 = new QLineEdit;
    Edit1 = new QLineEdit;
    DBEdit3 = new QLineEdit;
    for (QLineEdit* e : {DBEdit1, Edit1, DBEdit3}) plat::ui::Maiusculas(e);
    plat::ui::Senha(Edit1);
    // The name opens only for a new user, in BitBtn1Click or after a refused insertion, so this
    // box does not rename an existing one.
    DBEdit1->setEnabled(false);
    plat::data::LigaEdit(DBEdit1, usuarios, "NOME");
    plat::data::LigaEdit(DBEdit3, usuarios, "MASTER");

    auto* campos = new QGridLayout;
    campos->addWidget(ComboBox1, 0, 0, 1, 2);
    campos->addWidget(new QLabel("Nome"), 1, 0);
    campos->addWidget(DBEdit1, 1, 1);
    campos->addWidget(new QLabel("Senha"), 2, 0);
    campos->addWidget(Edit1, 2, 1);
    campos->addWidget(new QLabel("Tipo Master"), 3, 0);
    campos->addWidget(DBEdit3, 3, 1);
    auto* caixas = new QVBoxLayout;
    for (int i = 0; i < 10; ++i) {
        CheckBox[std::size_t(i)] = new QCheckBox(QString::fromUtf8(kDireitos[i]));
        caixas->addWidget(CheckBox[std::size_t(i)]);
    }
    auto* direita = new QVBoxLayout;
    direita->addLayout(campos);
    direita->addLayout(caixas);
    auto* topo = new QHBoxLayout;
    topo->addWidget(DBGrid1);
    topo->addLayout(direita);

    BitBtn1 = new QPushButton("&Novo");
    BitBtn2 = new QPushButton("&Confirmar");
    BitBtn3 = new QPushButton("&Excluir");
    BitBtn4 = new QPushButton("&Retornar");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    Label1 = new QLabel(
        "Para que as alterações sejam reconhecidas pelo sistema. fazer novo Logon ao programa");
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    QStringList ajuda;
    for (const char* l : kAjuda) ajuda << QString::fromUtf8(l);
    Memo1->setPlainText(ajuda.join('\n'));
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 9);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(botoes);
    layout->addWidget(Label1);
    layout->addWidget(Memo1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Whatever posts the row, the checks run after the bound boxes have handed over.
    usuarios.antesDeGravar(this, [this] { ConfereGravacao(); });
    // The password box belongs to the row it was typed for.
    connect(&usuarios, &plat::data::Conjunto::rolou, Edit1, &QLineEdit::clear);
    // Only a move to another row reloads the boxes: starting to edit keeps what was ticked.
    connect(&usuarios, &plat::data::Conjunto::rolou, this,
            [this] { plat::ui::Guarda([this] { CarregaDireitos(); }); });

    ComboBox1->installEventFilter(new SoEscolha(ComboBox1));
    plat::ui::EnterFaz(ComboBox1, [this] { ComboBox1Enter(); });
    plat::ui::Liga(ComboBox1, &QComboBox::activated, this, &TFormManSen::ComboBox1Click);
    plat::ui::EnterVai(DBEdit1, Edit1);
    plat::ui::EnterVai(Edit1, DBEdit3);
    plat::ui::AoSair(DBEdit1, [this] { DBEdit1Exit(); });
    BitBtn1->installEventFilter(new TeclaVaiPara(BitBtn1, DBEdit1));
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormManSen::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormManSen::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormManSen::BitBtn3Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormManSen::BitBtn4Click);

    RecarregaNomes();
    CarregaDireitos();
}

TFormManSen::~TFormManSen() {
    // What was typed and not confirmed is dropped, not posted by the close.
    Usuarios().descarta();
}

// Each of the ten masks is tested by itself: SISTEMA 19 is 1 + 2 + 16 and ticks boxes 0, 1 and 4.
// Clearing first leaves them all blank when the dataset is closed or has no row.
void TFormManSen::CarregaDireitos() {
    for (QCheckBox* b : CheckBox) b->setChecked(false);
    auto& usuarios = Usuarios();
    if (!usuarios.ativo() || usuarios.linhaAtual() < 0) return;
    const int palavra = int(usuarios.inteiro("SISTEMA"));
    for (int n = 0; n < 10; ++n)
        if (TestaBit(palavra, 1 << n) == QStringLiteral("S"))
            CheckBox[std::size_t(n)]->setChecked(true);
}

// The walk uses the shared dataset itself, so the row that was current is given up. Refilling the
// combo in code does not send activated, so ComboBox1Click is not run from here.
void TFormManSen::RecarregaNomes() {
    auto& usuarios = Usuarios();
    usuarios.primeiro();
    ComboBox1->clear();
    for (; !usuarios.fim(); usuarios.proximo()) ComboBox1->addItem(usuarios.texto("NOME"));
    usuarios.primeiro();
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TFormManSen::ComboBox1Click() {
    Usuarios().localiza("NOME", ComboBox1->currentText());
    // Read again here so that picking the name already current also undoes ticks that were not
    // confirmed.
    CarregaDireitos();
}

void TFormManSen::ComboBox1Enter() {
    ComboBox1Click();
    plat::ui::Foca(Edit1);
}

void TFormManSen::BitBtn1Click() {
    // The row being left is posted (and checked) first; a refusal keeps the name box shut.
    Usuarios().insere();
    DBEdit1->setEnabled(true);
    plat::ui::Foca(DBEdit1);
    for (QCheckBox* b : CheckBox) b->setChecked(false);
}

// The rights are reread as the name box is left, so the ticks for a new user belong after the
// name.
void TFormManSen::DBEdit1Exit() {
    DBEdit1->setEnabled(false);
    CarregaDireitos();
}

void TFormManSen::BitBtn2Click() {
    DBEdit1->setEnabled(false);
    // The word is rebuilt from the ten boxes alone: ticks at 0, 2 and 5 give 1 + 4 + 32 = 37, and
    // no tick gives 0. A bit above 512 already in the row would not be kept.
    int soma = 0;
    for (int n = 0; n < 10; ++n)
        if (CheckBox[std::size_t(n)]->isChecked()) soma += 1 << n;
    auto& usuarios = Usuarios();
    if (!usuarios.editando()) usuarios.edita();
    // Taken before grava, while the state still tells an insertion from a change; the handler
    // below needs it.
    const bool novo = usuarios.estado() == plat::data::Estado::Inserindo;
    usuarios.define("SISTEMA", soma);
    // A blank box leaves SENHA untouched, so rights can be changed without typing the password
    // again. Only the hash goes into the row.
    if (!Edit1->text().isEmpty()) usuarios.define("SENHA", HashSenha(Edit1->text()));
    try {
        usuarios.grava();
    } catch (...) {
        // The row stays in editing with what was typed, so it can be put right.
        if (novo) DBEdit1->setEnabled(true);
        throw;
    }
    // Reopening comes before the name list is rebuilt, because the list is filled from the rows of
    // this dataset. Afterwards the first user is current, not the one just saved.
    usuarios.fecha();
    usuarios.abre();
    RecarregaNomes();
    CarregaDireitos();
}

void TFormManSen::BitBtn3Click() {
    auto& usuarios = Usuarios();
    // A row not yet inserted, or no row at all, cannot be the last master, so the count is
    // skipped.
    if (usuarios.estado() != plat::data::Estado::Inserindo && usuarios.linhaAtual() >= 0) {
        const QVariant id = usuarios.valor("ID");
        const auto r =
            Logon().executa("select count(*) from TESSMOR where MASTER = 'S' and ID <> ?", {id});
        const auto gravado = Logon().executa("select MASTER from TESSMOR where ID = ?", {id});
        // Both answers come from the database, so a master type changed in the box but not saved
        // has no say. With one other master the count is 1 and the user is asked to confirm; the
        // sole master gives 0 and is refused before the question.
        if (Master(gravado.primeiro("MASTER")) && r.linha(0).at(0).toInt() == 0)
            throw std::runtime_error(kUltimoMaster);
    }
    if (plat::ui::Mensagem("Excluir Usuario?", "Confirma", plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) == plat::ui::Sim)
        usuarios.exclui();
    CarregaDireitos();
    RecarregaNomes();
}

void TFormManSen::BitBtn4Click() {
    close();
}

// Compares the row about to be posted with those stored in TESSMOR. Throwing stops the post, and
// BitBtn2Click relies on that to keep the typed row open.
void TFormManSen::ConfereGravacao() {
    auto& usuarios = Usuarios();
    const QVariant id = usuarios.valor("ID");
    // A null ID also counts as new: there is then no stored row to leave out, and the name is
    // compared with the whole table.
    const bool novo = usuarios.estado() == plat::data::Estado::Inserindo || id.isNull();
    const QString nome = NormalizaCredencial(usuarios.texto("NOME"));
    const auto todos = Logon().executa("select ID, NOME, MASTER from TESSMOR");
    bool eraMaster = false;
    int outrosMasters = 0;
    for (std::size_t i = 0; i < todos.tamanho(); ++i) {
        const bool mesmo = !novo && todos.valor(i, "ID").toLongLong() == id.toLongLong();
        if (mesmo) {
            eraMaster = Master(todos.valor(i, "MASTER"));
            continue;
        }
        if (Master(todos.valor(i, "MASTER"))) ++outrosMasters;
        if (!nome.isEmpty() && NormalizaCredencial(todos.valor(i, "NOME").toString()) == nome)
            throw std::runtime_error(kNomeRepetido);
    }
    // Refused only when this row was a master, stops being one and no other is left. A table that
    // has no master can therefore still be saved.
    if (eraMaster && !Master(usuarios.valor("MASTER")) && outrosMasters == 0)
        throw std::runtime_error(kUltimoMaster);
}
