/*
 * Runs the cash book window, which lists the postings of one account and opens the windows that
 * insert, change, delete and report on them. The account shown is held in conta_, and MostraConta
 * derives it from the current row of TabConta before filtering TabCaixa by it. Child windows
 * receive their context through the shared ContaSelecionada and IdLancamento, which must be set
 * before they are constructed. After a posting window closes the filter is applied again, and
 * after the accounts window or a report the account is located again too.
 */
#include "finance/UnitBan.h"

#include "finance/LivroCaixa.h"
#include "finance/UnitCadBan.h"
#include "finance/UnitDespesas.h"
#include "finance/UnitImp.h"
#include "finance/UnitLancamentos.h"
#include "finance/UnitMedia.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Handed to the tables as a function, not as a connection.
plat::db::Conexao& ConexaoDoLivro() {
    return Logon();
}

// New rows take their ID from the table's generator, as the cash book's tables have no trigger.
void IdDoGerador(plat::data::Tabela& t, const QString& gerador) {
    // The generator's name is captured by value because the handler runs later, after the
    // parameter is gone.
    t.aoInserir([gerador](plat::data::Conjunto& c) { c.define("ID", NovoId(gerador)); });
}

// A null amount shows as a blank cell, while a stored zero shows as 0.00.
QString DinheiroDaGrade(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataFloat("0.00", v.toDouble());
}

}  // namespace

TFormBan::TFormBan(QWidget* parent)
    : QDialog(parent),
      TabCaixa(ConexaoDoLivro, "CAIXA", {"ID"}, true),
      TabConta(ConexaoDoLivro, "CONTA"),
      TabDespesa(ConexaoDoLivro, "DESPESA") {
    setObjectName("TFormBan");
    setWindowTitle(".: Controle de Caixa / C.Corrente :.");
    TabCaixa.defineOrdem("DATA");
    TabConta.defineOrdem("CONTA");
    TabDespesa.defineOrdem("CODIGO");
    IdDoGerador(TabCaixa, "CAIXA");
    IdDoGerador(TabConta, "CONTA");
    IdDoGerador(TabDespesa, "DESPESA");

    MainMenu1 = new QMenuBar(this);
    // Each entry carries the address of the member that receives the action, so one loop can
    // create the action, store it and connect it.
    struct Item {
        const char* menu;
        const char* item;
        QAction** acao;
        void (TFormBan::*handler)();
    };
    const Item itens[] = {
        {"&A- Cadastros", "&1-Cadastro da Empresa", &N1CadastrodaEmpresa1,
         &TFormBan::N1CadastrodaEmpresa1Click},
        {"&A- Cadastros", "&2-Cadastro Cod (Desp/Cred)", &N3CadastroDespesas1,
         &TFormBan::N3CadastroDespesas1Click},
        {"&A- Cadastros", "&3-Cadastro Contas", &N3CadastroContas1,
         &TFormBan::N3CadastroContas1Click},
        {"&B-Relatórios", "&1-Extrato Conta Corrente", &N1ExtratoContaCorrente1,
         &TFormBan::N1ExtratoContaCorrente1Click},
        {"&B-Relatórios", "&2-Relatorio de Despesas/Creditos por Codigos", &N2RelatoriodeDespesas1,
         &TFormBan::N2RelatoriodeDespesas1Click},
        // Given without an action.
        {"&C-Sair do Sistema", "&1-sair do Sistema", &N1sairdoSistema1, nullptr},
    };
    QMenu* menu = nullptr;
    for (const Item& i : itens) {
        const QString titulo = QString::fromUtf8(i.menu);
        // A new menu starts whenever the title differs from the previous entry's, so entries of
        // one menu must stay adjacent. The first three share one menu, the fourth opens the second
        // and the sixth the third.
        if (!menu || menu->title() != titulo) menu = MainMenu1->addMenu(titulo);
        *i.acao = menu->addAction(QString::fromUtf8(i.item));
        if (i.handler) plat::ui::Liga(*i.acao, &QAction::triggered, this, i.handler);
    }
    // The entry is usable only if the window its handler opens by name exists.
    N1CadastrodaEmpresa1->setEnabled(Janelas::Existe("TFormEmpresa"));

    Label1 = new QLabel;
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    DBGrid1 = new QTableView;
    DBGrid1->verticalHeader()->hide();
    grade_ = new plat::data::ModeloGrade(TabCaixa, this);
    const auto dia = [](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataData(v.toDate());
    };
    grade_->defineColunas({{"DATA", "DATA", 80, dia},
                           {"DESP", "DESP", 60, {}},
                           {"HISTORICO", "HISTORICO", 222, {}},
                           {"CREDITO", "CREDITO", 90, DinheiroDaGrade},
                           {"DEBITO", "DEBITO", 90, DinheiroDaGrade}});

    BitBtn7 = new QPushButton("&5-Contas");
    BitBtn1 = new QPushButton("&1-Inserir lançamento");
    BitBtn2 = new QPushButton("&2-Alterar lançamento");
    BitBtn3 = new QPushButton("&3-Excluir lançamento");
    BitBtn6 = new QPushButton("&9-Sair do Sistema");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn7, BitBtn1, BitBtn2, BitBtn3, BitBtn6}) botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(MainMenu1);
    v->addWidget(Label1);
    v->addWidget(DBGrid1);
    v->addLayout(botoes);
    resize(760, 520);

    plat::ui::Liga(BitBtn7, &QPushButton::clicked, this, &TFormBan::BitBtn7Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormBan::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBan::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormBan::BitBtn3Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormBan::BitBtn6Click);
    plat::ui::SaiDaJanela(BitBtn6);  // "Sair" with more words: it only closes
    plat::ui::Liga(this, &QDialog::finished, this, &TFormBan::FormClose);

    // The tables are opened while the window is being constructed, so a caller can ask aberta()
    // before showing it.
    aberta_ = plat::ui::Guarda([this] {
        FormCreate();
        FormShow();
    });
    plat::data::LigaGrade(DBGrid1, grade_);
}

// Covers a window destroyed without having finished, for instance one that was never shown. The
// guard is there because an exception leaving a destructor ends the program.
TFormBan::~TFormBan() {
    plat::ui::Guarda([this] { FormClose(); });
}

void TFormBan::FormCreate() {
    // The application's title, kept for the rest of the run; the windows' titles and the
    // application's name (temporary files, the settings) stay.
    plat::ui::DefineTituloAplicacao(QStringLiteral("Conta Corrente / Tessmor - Firebird"));
}

void TFormBan::FormShow() {
    TabCaixa.abre();
    TabConta.abre();
    TabDespesa.abre();
    TabConta.primeiro();
    MostraConta();
}

void TFormBan::FormClose() {
    // Both the finished signal and the destructor lead here, and only the first call closes the
    // tables. The flag is set before closing, so a failure midway is not repeated by the second
    // call.
    if (fechou_) return;
    fechou_ = true;
    TabCaixa.fecha();
    TabConta.fecha();
    TabDespesa.fecha();
}

void TFormBan::FiltraCaixa(qlonglong conta) {
    // The table is closed before its filter changes, and reopening it reads the postings of the
    // new account.
    TabCaixa.fecha();
    TabCaixa.defineFiltro(plat::data::Filtro("CONTA", plat::data::Op::Igual, conta));
    TabCaixa.filtra(true);
    TabCaixa.abre();
}

void TFormBan::MostraConta() {
    // An account counts only if the table is open, has a current row and that row has a number.
    // Otherwise conta_ becomes 0, which the rest of the window reads as "no account". The filter
    // still runs with that 0, so the list does not keep the previous account's postings.
    const bool tem = TabConta.ativo() && TabConta.linhaAtual() >= 0 && !TabConta.nulo("CONTA");
    conta_ = tem ? TabConta.inteiro("CONTA") : 0;
    FiltraCaixa(conta_);
    Label1->setText(tem ? "CONTA : " + NumeroConta(conta_) + " - " + TabConta.texto("NOME")
                        : QStringLiteral("CONTA : NAO CADASTRADO.."));
}

bool TFormBan::ContaAberta() {
    if (conta_ != 0) return true;
    plat::ui::Mensagem("  Conta não Selecionada ou não aberta..   ");
    return false;
}

void TFormBan::BitBtn1Click() {
    if (!ContaAberta()) return;
    // Set before the window is constructed, so that it can already read the account there.
    ContaSelecionada = NumeroConta(conta_);
    {
        TFormEntradax janela(*this, this);
        plat::ui::ExecutaModal(janela);
    }
    // Runs after the inner block has destroyed the window, and reads the list again even if the
    // user cancelled.
    FiltraCaixa(conta_);
}

void TFormBan::BitBtn2Click() {
    AbreLancamento<TFormAlterarx>();
}

void TFormBan::BitBtn3Click() {
    AbreLancamento<TFormExcluirx>();
}

template <typename Janela>
void TFormBan::AbreLancamento() {
    if (!ContaAberta()) return;
    // Nothing to change or delete on an account without postings.
    if (TabCaixa.linhaAtual() < 0) return;
    // The ID is taken while the grid's row is still current, since constructing the window makes
    // it read TabCaixa anew.
    IdLancamento = int(TabCaixa.inteiro("ID"));
    ContaSelecionada = NumeroConta(conta_);
    {
        // The window reads the posting by its ID; another workstation may have deleted it since
        // the list was read (a read that failed was told by the guard).
        Janela janela(*this, this);
        // A current row means the posting was found and the window can run. An open table without
        // a row means the posting is gone, and a closed one means the read failed, which needs no
        // second message.
        if (TabCaixa.linhaAtual() >= 0)
            plat::ui::ExecutaModal(janela);
        else if (TabCaixa.ativo())
            plat::ui::Mensagem(plat::data::MsgRegistroAusente, QString(), plat::ui::Icone::Erro);
    }
    // Needed on all three outcomes, because the window's read replaced the account's list in the
    // shared table.
    FiltraCaixa(conta_);
}

void TFormBan::BitBtn6Click() {
    // Accepting emits finished, which in turn runs FormClose.
    accept();
}

void TFormBan::BitBtn7Click() {
    {
        TFormCadBan janela(*this, this);
        plat::ui::ExecutaModal(janela);
    }
    TabConta.abre();
    // The first account is the fallback when CodigoEscolhidoCaixa holds no number.
    TabConta.primeiro();
    if (const auto n = plat::text::leInteiro(CodigoEscolhidoCaixa)) TabConta.localiza("CONTA", *n);
    MostraConta();
}

void TFormBan::N3CadastroContas1Click() {
    BitBtn7Click();
}

void TFormBan::N1CadastrodaEmpresa1Click() {
    Janelas::Abre("TFormEmpresa");
}

void TFormBan::N3CadastroDespesas1Click() {
    TFormDespesas janela(*this, this);
    plat::ui::ExecutaModal(janela);
}

// Second half of both report commands, which close the two tables before their window runs. The
// account is found by the number saved in ContaSelecionada, as the row position is lost on
// closing.
void TFormBan::VoltaDoRelatorio() {
    TabCaixa.abre();
    TabConta.abre();
    TabConta.primeiro();
    if (const auto n = plat::text::leInteiro(ContaSelecionada)) TabConta.localiza("CONTA", *n);
    MostraConta();
}

void TFormBan::N1ExtratoContaCorrente1Click() {
    // Saved before the tables close, because VoltaDoRelatorio needs it to return to the same
    // account. With no account shown the report still opens, with the number made from 0.
    ContaSelecionada = NumeroConta(conta_);
    TabConta.fecha();
    TabCaixa.fecha();
    {
        TFormImp janela(this);
        plat::ui::ExecutaModal(janela);
    }
    VoltaDoRelatorio();
}

void TFormBan::N2RelatoriodeDespesas1Click() {
    ContaSelecionada = NumeroConta(conta_);
    // Same sequence as the statement: save the account, close both tables, run the window, then
    // restore. TabDespesa stays open throughout.
    TabConta.fecha();
    TabCaixa.fecha();
    {
        TFormMedia janela(this);
        plat::ui::ExecutaModal(janela);
    }
    VoltaDoRelatorio();
}
