/*
 * Exercises customer current accounts, from the statement and receipt builders up to the windows
 * that post, delete, settle and report entries. The helpers make RECARQ rows or in-memory entries
 * from bare day numbers in March 2024, and the fixture adds customers, users and an open register.
 * Window tests queue answers and window handlers before the click that will need them, then read
 * back messages, rows, report models or printed bytes. The last test needs a database server and
 * lets two threads settle the same account at once.
 */
#include "finance/ContaCorrente.h"
#include "finance/RegistroFinancas.h"
#include "finance/UnitBaiTodos.h"
#include "finance/UnitCadDup.h"
#include "finance/UnitRelBaixa.h"
#include "finance/UnitRelEmi.h"
#include "finance/UnitRelPeriodo.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "foundation/UnitVisao.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Campos.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <latch>
#include <map>
#include <thread>

namespace {

using plat::ui::Respostas::enfileira;

const QDate kDia(2024, 3, 1);

std::string Texto(const QStringList& l) {
    return l.join(" / ").toStdString();
}

// Day 0 stands for no date and gives a null QVariant, stored as SQL NULL; other values are days of
// March 2024, 1 to 31.
QVariant Dia(int d) {
    return d ? QVariant(QDate(2024, 3, d)) : QVariant();
}

// ID is left to the database, and the queries that order by ID rely on it growing with each
// insert. An empty dup is stored as NULL, not as an empty string.
void Recarq(plat::db::Conexao& c, const QString& dup, int codigo, const QString& nome, int emissao,
            int vencimento, int baixa, double valor) {
    c.executa(
        "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR) "
        "values (?, ?, ?, ?, ?, ?, ?)",
        {dup.isEmpty() ? QVariant() : QVariant(dup), codigo, nome, Dia(emissao), Dia(vencimento),
         Dia(baixa), valor});
}

LancamentoConta Linha(int id, const QString& dup, const QString& nome, int emissao, int vencimento,
                      int baixa, double valor) {
    const auto d = [](int x) { return x ? QDate(2024, 3, x) : QDate(); };
    return {id, dup, nome, d(emissao), d(vencimento), d(baixa), valor};
}

// Four parallel columns with one entry per statement line, so the same index in each list belongs
// to the same line.
struct Visto {
    QStringList historicos, debitos, creditos, saldos;
};
// The side an entry does not move is shown as "-", which keeps it apart from an amount of 0.00.
// QString::number writes a point whatever the locale, hence 100.00 here and 100,00 in the windows.
Visto Ve(const std::vector<LinhaExtrato>& l) {
    Visto v;
    const auto f = [](double x) { return QString::number(x, 'f', 2); };
    for (const LinhaExtrato& e : l) {
        v.historicos << e.historico;
        v.debitos << (e.lado == Lado::Debito ? f(e.debito) : "-");
        v.creditos << (e.lado == Lado::Credito ? f(e.credito) : "-");
        v.saldos << f(e.saldo);
    }
    return v;
}

// The same entries go through each kind of statement, since the kinds differ in their texts and in
// whether sales paid at once appear. Input order is not kept: :TAXA ENTREGA of day 3 is last in
// the list, yet comes out before :PAGOU of day 5. Debits raise the balance and credits lower it:
// 100 + 10 - 40 = 70.
TEST(ExtratoConta, CadaMontagemComSeusTextos) {
    const QString ana = "ANA PAULA";
    // An on-account sale, a manual credit, a sale paid at once with its change row and a
    // manual debit, in DUPLICATA order.
    const std::vector<LancamentoConta> base = {Linha(1, "02000012", ana, 1, 31, 0, 100),
                                               Linha(2, "", ":PAGOU", 5, 0, 5, 40)};
    std::vector<LancamentoConta> todos = base;
    todos.push_back(Linha(3, "01000013", "MESA 5 - ANA", 2, 2, 2, -5));
    todos.push_back(Linha(4, "03000013", ana, 2, 2, 2, 50));
    todos.push_back(Linha(5, "", ":TAXA ENTREGA", 3, 0, 0, 10));
    // Each expected string is a whole column joined with " / ". The sale's own text holds that
    // sequence too, so " Debito na CC / Titulo " is one line, not two. Long texts are cut at 25
    // characters, as in "000012 Debito na CC / Tit" and "Pagamento do Titulo 02000".
    const struct {
        Extrato quem;
        const std::vector<LancamentoConta>* linhas;
        const char *historicos, *debitos, *creditos, *saldos;
    } casos[] = {
        {Extrato::Codigo, &base, " Debito na CC / Titulo  / :PAGOU", "100.00 / -", "- / 40.00",
         "100.00 / 60.00"},
        // Rows paid at once move nothing and show in no build but the one after a deletion.
        {Extrato::Codigo, &todos, " Debito na CC / Titulo  / ANA PAULA / :PAGOU",
         "100.00 / 10.00 / -", "- / - / 40.00", "100.00 / 110.00 / 70.00"},
        {Extrato::Figura, &todos, " Deito na CC / Titulo  / :TAXA ENTREGA / ", "100.00 / 10.00 / -",
         "- / - / 40.00", "100.00 / 110.00 / 70.00"},
        {Extrato::Lancamento, &todos, "000012 Debito na CC / Tit / ANA PAULA / :PAGOU",
         "100.00 / 10.00 / -", "- / - / 40.00", "100.00 / 110.00 / 70.00"},
        {Extrato::Relatorio, &todos, "ANA PAULA / ANA PAULA / :PAGOU", "100.00 / 10.00 / -",
         "- / - / 40.00", "100.00 / 110.00 / 70.00"},
        // The change row holds the slip's label, not the name: still a debit and a credit.
        {Extrato::Exclusao, &todos,
         "Pagamento do Titulo 02000 / MESA 5 - ANA / MESA 5 - ANA / Pagamento do Titulo 03000 / "
         "Pagamento do Titulo 03000 / :TAXA ENTREGA / :PAGOU",
         "100.00 / -5.00 / - / 50.00 / - / 10.00 / -", "- / - / -5.00 / - / 50.00 / - / 40.00",
         "100.00 / 95.00 / 100.00 / 150.00 / 100.00 / 110.00 / 70.00"},
    };
    // In the Exclusao case a row paid at once takes two lines that cancel out. The change row goes
    // from 100 to 95 as a debit of -5 and back to 100 as a credit of -5; the sale of 50 goes to
    // 150 and back to 100.
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.quem));
        const Visto v = Ve(MontaExtrato(c.quem, *c.linhas, ana + "  "));
        EXPECT_EQ(Texto(v.historicos), c.historicos);
        EXPECT_EQ(Texto(v.debitos), c.debitos);
        EXPECT_EQ(Texto(v.creditos), c.creditos);
        EXPECT_EQ(Texto(v.saldos), c.saldos);
    }
}

TEST(ExtratoConta, ReciboDePagamento) {
    // The company name loses its outer spaces and ends after 36 characters. The empty title still
    // prints its label, 40.5 prints as 40,50 and the time keeps its leading zeros.
    DadosRecibo d{"  BAR DO PORTO COMERCIO DE BEBIDAS E PETISCOS LTDA ",
                  " RUA DA PRAIA, 12 ",
                  "SANTOS",
                  "SP",
                  "12.345.678/0001-90",
                  {7, "ANA PAULA", "RUA A, 1", "SANTOS", "SP", "13 5555-1234"},
                  QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)),
                  3,
                  "",
                  "PAGAMENTO MARCO",
                  "05/03/24",
                  40.5};
    const QStringList esperado = {"RECIBO DE PAGAMENTO",
                                  "BAR DO PORTO COMERCIO DE BEBIDAS E P",
                                  "RUA DA PRAIA, 12",
                                  "SANTOS  -  SP",
                                  "CNPJ 12.345.678/0001-90",
                                  "",
                                  "Cliente:ANA PAULA",
                                  "Enderec:RUA A, 1",
                                  "Cidade :SANTOS - SP",
                                  "Fone   :13 5555-1234",
                                  "05/03/24-14:03:09 CX:3",
                                  "=================================",
                                  "TITULO....: ",
                                  "HISTORICO.: PAGAMENTO MARCO",
                                  "PAGAMENTO.: 05/03/24",
                                  "VALOR.....: 40,50",
                                  "=================================",
                                  "",
                                  "",
                                  "DATA/LOCAL ---------------------------",
                                  "",
                                  "",
                                  "ASS CAIXA ------------------------",
                                  ""};
    EXPECT_EQ(ReciboPagamento(d), esperado);
}

// Gives each window test the same starting point: customer 7 with address data, 9 with little more
// than a name, and 11 with a LIMITE of 25 that a recalculation has to clear because he has no
// entries. GERENTE may authorise deletions, CAIXA may not.
class ContaCorrenteTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        NomeEmpresa = "BAR DO PORTO";
        auto& c = Logon();
        c.executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, ESTADO, FONE) values "
            "(7, 'ANA PAULA', 'RUA A, 1', 'SANTOS', 'SP', '5555')");
        c.executa("insert into CLIENTES (CODIGO, NOME) values (9, 'BETO')");
        c.executa("insert into CLIENTES (CODIGO, NOME, LIMITE) values (11, 'CAIO', 25)");
        criaUsuario("GERENTE", "777", "S", 0);
        criaUsuario("CAIXA", "111", "N", 0);
        caixa = *AbreCaixa(c, kDia, 100, "GERENTE");
    }
    // The shared tables and the print diversion outlive a single form, so both are reset here,
    // ahead of the base class's own teardown. A diversion left on would also catch what a later
    // test prints.
    void TearDown() override {
        Tabela().FechaTodos();
        plat::report::DesvioImpressao::desliga();
        JanelaTest::TearDown();
    }
    // Rewrites the whole file: 23 empty lines plus those given, with n from 0 to 22. A setting
    // from an earlier call is therefore gone unless it is passed again.
    void setup(const std::map<int, QString>& linhas) {
        QStringList l(23);
        for (const auto& [n, v] : linhas) l[n] = v;
        GravaConfig("setup.INI", l);
    }
    // Chooses the customer as leaving the code box does.
    void escolhe(TFormCadDup& f, const QString& codigo) {
        f.Edit2->setText(codigo);
        f.Edit2Exit();
    }
    // Leaves the title (Edit1) and the service flag (Edit5) as they are; a test that needs them
    // sets them itself. The form stores the history with a colon in front, so PAGOU is found later
    // as :PAGOU.
    void entrada(TFormCadDup& f, const QString& dc, const QString& historico, const QString& valor,
                 const QString& data = "10/03/24") {
        f.MaskEdit1->setText(data);
        f.Edit3->setText(historico);
        f.ComboBox2->setCurrentText(dc);
        f.Edit4->setText(valor);
    }
    // Each row becomes eleven fields in select order joined by "|", with NULL as an empty field.
    // The default condition 1 = 1 keeps the where clause valid and selects all rows.
    QStringList recarq(const QString& onde = "1 = 1") {
        QStringList l;
        const auto r = Logon().executa(
            "select CODIGO, NOME, EMISSAO, BAIXA, VALOR, CAIXABAIXA, VALOR3, VALOR1, "
            "VENCIMENTO, TIPO, BANCO from RECARQ where " +
            onde + " order by ID");
        for (const auto& v : r.linhas()) {
            QStringList campos;
            for (const QVariant& x : v)
                campos << (x.typeId() == QMetaType::QDate ? x.toDate().toString("dd/MM/yy")
                                                          : x.toString());
            l << campos.join('|');
        }
        return l;
    }
    // Walks the form's own table from first to last and leaves its cursor past the end. The
    // running balance sits in the field Juros, which is why tests ask for that name.
    QStringList grade(TFormCadDup& f, const QString& campo) {
        QStringList l;
        auto& t = f.TabBalancete;
        for (t.primeiro(); !t.fim(); t.proximo()) l << t.valor(campo).toString();
        return l;
    }
    // Must be called before the click that opens the preview. The handler stores the report model
    // into m, so m has to live until the preview has run; it then exports a PDF if a path was
    // given and rejects the window so that the click can return.
    void guarda(plat::report::Modelo& m, const QString& pdf = {}) {
        quando<plat::report::Visualizacao>([&m, pdf](plat::report::Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
    }
    // Number of the register opened in SetUp; settled rows must carry it in CAIXABAIXA and
    // released service lines in CAIXA.
    int caixa = 0;
};

TEST_F(ContaCorrenteTest, LancamentosDebitoECreditoComRecibo) {
    TFormCadDup f;
    EXPECT_EQ(f.Label13->text(), "|     Caixa Aberto      |");
    EXPECT_EQ(f.ComboBox2->currentText(), "C");
    EXPECT_EQ(f.Edit5->text(), "N");
    escolhe(f, "7");
    EXPECT_EQ(f.Label3->text(), "ANA PAULA");

    // "D" asks nothing; a history of 29 characters is stored whole and shown cut at 25.
    const QString longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123";
    ASSERT_EQ(f.Edit3->maxLength(), 29);
    entrada(f, "D", longo, "100,00");
    f.BitBtn3->click();
    EXPECT_TRUE(mensagens().isEmpty());
    // A debit leaves BAIXA, CAIXABAIXA and VALOR3 empty and repeats the amount in VALOR1; the
    // trailing empty fields are VENCIMENTO, TIPO and BANCO.
    EXPECT_EQ(recarq(), QStringList{"7|:" + longo + "|10/03/24||100|||100|||"});
    EXPECT_EQ(Texto(grade(f, "Historico")), "ANA PAULA");
    // The picture button's build shows the row's own text, cut at 25.
    f.SpeedButton3->click();
    EXPECT_EQ(Texto(grade(f, "Historico")), (":" + longo).left(25).toStdString());
    EXPECT_TRUE(f.Edit3->text().isEmpty() && f.Edit4->text().isEmpty());

    // "C" answered No is stored and prints nothing.
    setup({{12, "3"}});
    enfileira(plat::ui::Nao);
    entrada(f, "C", "PAGOU", "40");
    f.BitBtn3->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().titulo, "Imprimir Recibo");
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().padrao, plat::ui::Nao);
    // A credit is settled as it is written: BAIXA equals EMISSAO, CAIXABAIXA holds the open
    // register, and 40 goes into both VALOR3 and VALOR1. The balance drops from 100 to 60.
    EXPECT_EQ(recarq("NOME = ':PAGOU'"),
              QStringList{QString("7|:PAGOU|10/03/24|10/03/24|40|%1|40|40|||").arg(caixa)});
    EXPECT_EQ(Texto(grade(f, "Juros")), "100 / 60");

    // Yes prints the receipt on the port of the "S" code, pitch byte first.
    const QString com1 = raiz.caminho() + "/com1.bin";
    {
        // An empty file takes the place of the serial port. The inner block closes it again before
        // the printing code opens it by the path stored as Porta.COM1.
        QFile a(com1);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    }
    Instalacao::grava("Porta.COM1", com1);
    setup({{7, "15"}, {12, "3"}});
    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Sim);
    entrada(f, "C", "SALDO", "12,5", "11/03/24");
    f.Edit1->setText("77");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().size(), 1);
    QFile a(com1);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = a.readAll().split('\n');
    ASSERT_GE(linhas.size(), 25);
    EXPECT_EQ(linhas[0], "\x0F\r");
    EXPECT_EQ(linhas[1], "RECIBO DE PAGAMENTO\r");
    EXPECT_EQ(linhas[7], "Cliente:ANA PAULA\r");
    EXPECT_EQ(linhas[13], "TITULO....: 77\r");
    EXPECT_EQ(linhas[16], "VALOR.....: 12,50\r");
    EXPECT_EQ(f.TabBalancete.contaLinhas(), 3);

    QAbstractItemModelTester tester(f.DBGrid1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList titulos;
    for (int i = 0; i < f.DBGrid1->model()->columnCount(); ++i)
        titulos << f.DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(Texto(titulos),
              "Cod Lanc / Titulo / Data / Historico / Vencimento / Débito / Crédito / Saldo");
    // Third line, balance column: 100 - 40 - 12,50 = 47,50.
    EXPECT_EQ(f.DBGrid1->model()->index(2, 7).data().toString(), "47,50");
}

TEST_F(ContaCorrenteTest, EnterPercorreAEntradaESairDoCodigoMontaOExtrato) {
    Recarq(Logon(), "02000012", 7, "ANA PAULA", 1, 31, 0, 100);
    TFormCadDup f;
    f.show();
    // Keyboard focus needs an active window, so the test waits for activation before it sends
    // keys.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    plat::ui::Foca(f.Edit2);
    QTest::keyClicks(f.Edit2, "7");
    const QList<QWidget*> ordem{f.MaskEdit1, f.Edit1, f.Edit3,  f.ComboBox2,
                                f.Edit5,     f.Edit4, f.BitBtn3};
    for (QWidget* proximo : ordem) {
        // Each Return goes to whichever widget holds the focus, so a failure names the step where
        // the chain breaks. The first one leaves the code box and thereby names the customer and
        // builds the statement.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    EXPECT_EQ(f.Label3->text(), "ANA PAULA");
    EXPECT_EQ(f.TabBalancete.contaLinhas(), 1);
    EXPECT_TRUE(mensagens().isEmpty());
    // Coming back to the code box names no one until it is left again.
    plat::ui::Foca(f.Edit2);
    QApplication::processEvents();
    EXPECT_EQ(f.Label3->text(), "Cliente");
}

// Posting checks what stands in the boxes at that moment, not the customer chosen earlier: codes 8
// and X are refused although 7 was chosen and loaded. Amounts have a ceiling as well, with
// 1000000000 already too much, and nan and 1e308 are refused even though they can be read as
// doubles. One message per case means that the receipt question is not reached.
TEST_F(ContaCorrenteTest, ErrosNaoGravamNemPerguntam) {
    TFormCadDup f;
    escolhe(f, "7");
    const struct {
        const char *codigo, *data, *valor, *mensagem;
    } casos[] = {
        {"7", "10/03/24", "abc", "|     erro no preenchimento...     |"},
        {"7", "10/03/24", "-5", "|     erro no preenchimento...     |"},
        {"7", "10/03/24", "1e308", "|     erro no preenchimento...     |"},
        {"7", "10/03/24", "1000000000", "|     erro no preenchimento...     |"},
        {"7", "10/03/24", "nan", "|     erro no preenchimento...     |"},
        {"7", "32/03/24", "5", "|     erro no preenchimento...     |"},
        {"8", "10/03/24", "5", "         Cliente não Cadastrado            "},
        {"X", "10/03/24", "5", "         Cliente não Cadastrado            "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        plat::ui::Respostas::limpa();
        f.Edit2->setText(c.codigo);
        entrada(f, "C", "PAGOU", c.valor, c.data);
        f.Edit5->setText("S");
        f.BitBtn3->click();
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        // The typed entry stays for the user to mend.
        EXPECT_EQ(f.Edit4->text().toUpper(), QString(c.valor).toUpper());
    }
    EXPECT_EQ(conta("select count(*) from RECARQ"), 0);
}

TEST_F(ContaCorrenteTest, LiberaServicoDaVendaNaMesmaTransacao) {
    auto& c = Logon();
    for (const auto& [controle, tipo] :
         std::vector<std::pair<int, int>>{{12, 7}, {12, 7}, {12, 2}, {13, 7}})
        c.executa("insert into SERVICO (CONTROLE, TIPO, VALOR, CAIXA) values (?, ?, 1, 0)",
                  {controle, tipo});
    // Lists each line as CONTROLE:TIPO:CAIXA. Releasing sale 12 turns its two type 7 lines into
    // type 1 and writes the open register into CAIXA; the type 2 line and sale 13 must stay as
    // they are.
    const auto servicos = [&] {
        QStringList l;
        const auto r = c.executa("select CONTROLE, TIPO, CAIXA from SERVICO order by ID");
        for (const auto& v : r.linhas())
            l << v[0].toString() + ":" + v[1].toString() + ":" + v[2].toString();
        return l.join(' ').toStdString();
    };
    TFormCadDup f;
    escolhe(f, "7");

    // A failing insert leaves the service lines pending.
    c.executa("create exception ERRO_TESTE 'falhou'");
    // The trigger tests for :FALHA because the form adds the colon. It makes the insert of the
    // entry fail inside the database, and the service lines must then be found unreleased.
    c.executa(
        "create trigger RECARQ_FALHA for RECARQ before insert as begin "
        "if (new.NOME = ':FALHA') then exception ERRO_TESTE; end");
    entrada(f, "D", "FALHA", "5");
    f.Edit1->setText("00012");
    f.Edit5->setText("s");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(servicos(), "12:7:0 12:7:0 12:2:0 13:7:0");
    EXPECT_EQ(f.Edit4->text(), "5");

    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Nao);
    // Edit5 is not set again: the lower-case s of the failed attempt is still there and counts as
    // yes, so this retry releases the services. The title 00012 is matched as the number 12.
    entrada(f, "C", "COMISSAO", "5");
    f.Edit1->setText("00012");
    f.BitBtn3->click();
    EXPECT_EQ(servicos(), QString("12:1:%1 12:1:%1 12:2:0 13:7:0").arg(caixa).toStdString());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(conta("select count(*) from RECARQ"), 1);

    // A sale number no sale can have releases nothing, and the entry is still written.
    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Nao);
    entrada(f, "C", "COMISSAO", "5");
    // The text can be read as a double but fits no sale number; it must neither stop the entry nor
    // match a service line.
    f.Edit1->setText("1e308");
    f.Edit5->setText("S");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(servicos(), QString("12:1:%1 12:1:%1 12:2:0 13:7:0").arg(caixa).toStdString());
    EXPECT_EQ(conta("select count(*) from RECARQ"), 2);
}

TEST_F(ContaCorrenteTest, CaixaFechadoNoutraEstacaoRecusaOLancamento) {
    TFormCadDup f;
    escolhe(f, "7");
    auto outra = banco->outraConexao();
    // The register is closed through another connection while the form still shows it as open.
    // Posting therefore has to look at the database again, and the label and the button then
    // follow what it finds.
    ASSERT_TRUE(FechaCaixa(*outra, "OUTRO"));
    entrada(f, "C", "PAGOU", "40");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens(), QStringList{"|    O caixa precisa ser aberto...      |"});
    EXPECT_EQ(f.Label13->text(), "|    Caixa Fechado      |");
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    EXPECT_EQ(conta("select count(*) from RECARQ"), 0);

    // Opened with the register closed: every entry box is disabled.
    TFormCadDup fechada;
    EXPECT_EQ(fechada.Label13->text(), "|    Caixa Fechado      |");
    for (QWidget* w : std::initializer_list<QWidget*>{fechada.BitBtn3, fechada.Edit2, fechada.Edit3,
                                                      fechada.Edit4, fechada.MaskEdit1})
        EXPECT_FALSE(w->isEnabled());
    plat::ui::Respostas::limpa();
    fechada.SpeedButton2->click();
    fechada.SpeedButton3->click();
    EXPECT_EQ(mensagens(), QStringList(2, "|    O caixa precisa ser aberto...      |"));
}

TEST_F(ContaCorrenteTest, ReciboPeloLayoutProprioEPeloVisualizador) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recibo.pdf");
    // Output is diverted to the PDF before anything is printed, so the receipt's text can be read
    // back.
    plat::report::DesvioImpressao::liga(pdf);
    TFormCadDup f;
    escolhe(f, "7");
    setup({{10, "11"}, {12, "10"}});
    enfileira(plat::ui::Sim);
    entrada(f, "C", "PAGOU", "40");
    f.BitBtn3->click();
    const QString texto = teste::TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains("RECIBO DE PAGAMENTO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("VALOR.....: 40,00"));
    ASSERT_EQ(Tabela().Impres.contaLinhas(), 24);

    // The viewer code shows it instead.
    setup({{12, "0"}});
    QString visto;
    quando<TFormVisao>([&](TFormVisao& v) {
        visto = v.impdervo->toPlainText();
        v.reject();
    });
    enfileira(plat::ui::Sim);
    entrada(f, "C", "PAGOU", "41");
    f.BitBtn3->click();
    EXPECT_TRUE(visto.contains("VALOR.....: 41,00")) << visto.toStdString();
    EXPECT_EQ(conta("select count(*) from RECARQ"), 2);
}

TEST_F(ContaCorrenteTest, ExclusaoSoDoClienteDoExtrato) {
    auto& c = Logon();
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 31, 0, 100);
    Recarq(c, "03000013", 7, "ANA", 2, 2, 2, 50);
    Recarq(c, "02000014", 9, "BETO", 1, 31, 0, 70);
    const int deAna = c.executa("select min(ID) from RECARQ").linha(0).at(0).toInt();
    // IDs are expected to run on without gaps over the three inserts above, so BETO's row is two
    // after the first.
    const int deBeto = deAna + 2;

    TFormCadDup f;
    // No customer chosen yet: nothing is asked.
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"         Cliente não Cadastrado            "});
    EXPECT_TRUE(plat::ui::Roteiro::abertas().isEmpty());

    escolhe(f, "7");
    // One line only: the sale of 50 was paid at once and does not show in this build.
    EXPECT_EQ(f.TabBalancete.contaLinhas(), 1);
    plat::ui::Respostas::limpa();
    autoriza("CAIXA", "111");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"     Usuario não autorizado      "});

    // Three numbers that must delete nothing: a row of another customer, zero and text. The
    // authorisation is queued anew for each attempt.
    for (const QString& numero : {QString::number(deBeto), QString("0"), QString("abc")}) {
        autoriza("GERENTE", "777");
        quando<TFormExcLan>([numero](TFormExcLan& e) {
            EXPECT_EQ(e.Edit1->text(), "0");
            e.Edit1->setText(numero);
            e.BitBtn1->click();
        });
        f.BitBtn1->click();
        EXPECT_EQ(conta("select count(*) from RECARQ"), 3) << numero.toStdString();
    }
    // After a deletion the sale paid at once shows as a debit and a credit.
    EXPECT_EQ(Texto(grade(f, "Juros")), "100 / 150 / 100");

    autoriza("GERENTE", "777");
    quando<TFormExcLan>([deAna](TFormExcLan& e) {
        e.Edit1->setText(QString::number(deAna));
        e.BitBtn1->click();
    });
    f.BitBtn1->click();
    EXPECT_EQ(conta("select count(*) from RECARQ where CODIGO = 7"), 1);
    EXPECT_EQ(conta("select count(*) from RECARQ where CODIGO = 9"), 1);
}

TEST_F(ContaCorrenteTest, ListagemDeDebito) {
    auto& c = Logon();
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 31, 0, 80);
    Recarq(c, "", 7, ":PAGOU", 5, 0, 5, 30);
    Recarq(c, "03000013", 9, "BETO", 2, 2, 2, 50);
    // BETO gets an outdated LIMITE, as CAIO has from SetUp. The listing recalculates the column,
    // so afterwards only one customer has a value other than zero.
    c.executa("update CLIENTES set LIMITE = 12 where CODIGO = 9");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("debito.pdf");
    plat::report::Modelo m;
    TFormRelBaixa f;
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
    guarda(m, pdf);
    f.BitBtn2->click();
    // ANA owes 80 - 30 = 50. BETO's sale was paid at once, leaves no balance and keeps him off the
    // list.
    EXPECT_EQ(Texto(m.textos("nome")), "ANA PAULA");
    EXPECT_EQ(Texto(m.textos("saldo")), "       50,00");
    EXPECT_EQ(Texto(m.textos("total")), "       50,00");
    EXPECT_EQ(conta("select count(*) from CLIENTES where LIMITE <> 0"), 1);
    const QString texto = teste::TextoDoPdf(pdf);
    for (const char* s : {"Contas a Receber - Relatório de clientes em débito", "SALDO DEVEDOR",
                          "TOTAL GERAL", "BAR DO PORTO", "50,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(texto.contains("PERIODO"));
}

TEST_F(ContaCorrenteTest, ExtratoImpressoEmOrdemDeData) {
    auto& c = Logon();
    // Typed out of date order.
    Recarq(c, "", 7, ":TAXA", 20, 0, 0, 10);
    Recarq(c, "", 7, ":PAGOU", 15, 0, 15, 30);
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 31, 0, 80);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("extrato.pdf");
    plat::report::Modelo m;
    TFormRelEmi f;
    EXPECT_EQ(f.Edit1->text(), "0");
    // Leaving the box and pressing the button answer an unknown code with different messages, and
    // the button has to stay usable afterwards.
    f.Edit1->setText("8");
    f.Edit1Exit();
    EXPECT_EQ(mensagens(), QStringList{"|      Não Localizado       |"});
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().last(), "         Cliente não Cadastrado            ");
    EXPECT_TRUE(f.BitBtn1->isEnabled());

    f.Edit1->setText("7");
    guarda(m, pdf);
    f.BitBtn1->click();
    // Balances follow the sorted rows, not the order of entry: 80, then 80 - 30 = 50, then 50 + 10
    // = 60. The debit :TAXA prints under the customer's name, as in the Relatorio case of the
    // statement test.
    EXPECT_EQ(Texto(m.textos("data")), "01/03/24 / 15/03/24 / 20/03/24");
    EXPECT_EQ(Texto(m.textos("historico")), "ANA PAULA / :PAGOU / ANA PAULA");
    EXPECT_EQ(Texto(m.textos("saldo")), "80,00 / 50,00 / 60,00");
    const QString texto = teste::TextoDoPdf(pdf);
    for (const char* s : {"Contas a Receber - Relatório de Conta Corrente - Cliente", "CLIENTE",
                          "7 - ANA PAULA", "Saldo Devedor", "60,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;

    // 40 columns: the amounts on a second row.
    TFormRelEmi q;
    q.Edit1->setText("7");
    q.RadioGroup2->DefineItemIndex(0);
    guarda(m);
    q.BitBtn1->click();
    EXPECT_EQ(Texto(m.textos("saldo")), "80,00 / 50,00 / 60,00");
    const auto data = m.itens("data");
    const auto saldo = m.itens("saldo");
    ASSERT_EQ(data.size(), 3u);
    ASSERT_EQ(saldo.size(), 3u);
    // A larger top lies lower on the page: the amount stands below its own date and above the date
    // of the next entry.
    EXPECT_GT(saldo[0]->area.top(), data[0]->area.top());
    EXPECT_LT(saldo[0]->area.top(), data[1]->area.top());
    EXPECT_EQ(Texto(m.textos("titulo")), "Relatório de C/C - Cliente");
}

TEST_F(ContaCorrenteTest, BaixaDeTodos) {
    auto& c = Logon();
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 31, 0, 80);
    Recarq(c, "02000013", 7, "ANA PAULA", 2, 31, 0, 20);
    Recarq(c, "", 7, ":TAXA", 3, 0, 0, 100);
    TFormBaiTodos f;
    EXPECT_EQ(f.Label13->text(), "|     Caixa Aberto      |");
    f.Edit2->setText("7");
    f.Edit2Exit();
    EXPECT_EQ(f.Label3->text(), "ANA PAULA");
    f.MaskEdit3->setText("10/03/24");

    // No writes and shows nothing more.
    enfileira(plat::ui::Nao);
    f.BitBtn3->click();
    EXPECT_EQ(mensagens(), QStringList{"Confirma a Baixa de todos os titulos do Cliente ?"});
    EXPECT_EQ(conta("select count(*) from RECARQ where BAIXA is null"), 3);
    EXPECT_TRUE(f.BitBtn3->isEnabled());

    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Sim);
    f.BitBtn3->click();
    // Three rows were open, so the count prints as 03, padded to two digits; QChar(13) breaks the
    // line inside the message.
    EXPECT_EQ(mensagens().last(), QString("      Baixa Efetuada com sucesso....      ") +
                                      QChar(13) + "      Total de Baixa -> " + "  03");
    // The manual debit had no due date, and settling fills VENCIMENTO with its emission date,
    // 03/03/24. A row with BAIXA but no VENCIMENTO is what a manual credit looks like in these
    // tests, so the date tells the two apart. The row also gets the register, the paid amount in
    // VALOR3, TIPO 1 and BANCO Autom.
    EXPECT_EQ(
        recarq("NOME = ':TAXA'"),
        QStringList{QString("7|:TAXA|03/03/24|10/03/24|100|%1|100||03/03/24|1|Autom").arg(caixa)});
    // The settled manual debit drops out as the sales do: the account is at 0,00.
    EXPECT_TRUE(MontaExtrato(Extrato::Codigo, LancamentosDoCliente(c, 7), "ANA PAULA").empty());
    RecalculaLimites(c);
    EXPECT_EQ(c.executa("select LIMITE from CLIENTES where CODIGO = 7").linha(0).at(0).toDouble(),
              0);

    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Sim);
    // Nothing is open any more: a second run still reports success, with a count of 00.
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().last(), QString("      Baixa Efetuada com sucesso....      ") +
                                      QChar(13) + "      Total de Baixa -> " + "  00");

    // Invalid input and a code of no customer.
    const struct {
        const char *codigo, *data, *mensagem;
    } casos[] = {{"X", "10/03/24", "    Codigo ou Data da Baixa invalida...   "},
                 {"7", "  /  /  ", "    Codigo ou Data da Baixa invalida...   "},
                 {"8", "10/03/24", "         Cliente não Cadastrado            "}};
    // A single message per case shows that bad input is refused without asking for confirmation.
    for (const auto& k : casos) {
        plat::ui::Respostas::limpa();
        f.Edit2->setText(k.codigo);
        f.MaskEdit3->setText(k.data);
        f.BitBtn3->click();
        EXPECT_EQ(mensagens(), QStringList{k.mensagem}) << k.codigo;
    }
    f.Edit2->setText("8");
    f.Edit2Exit();
    EXPECT_TRUE(f.Label3->text().isEmpty());

    // The register closed elsewhere: nothing written.
    Recarq(c, "02000015", 7, "ANA PAULA", 5, 31, 0, 5);
    ASSERT_TRUE(FechaCaixa(*banco->outraConexao(), "OUTRO"));
    f.Edit2->setText("7");
    f.MaskEdit3->setText("10/03/24");
    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Sim);
    // The form was opened while the register was open, so the refusal has to come from a fresh
    // check. The row added above stays the only open one.
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().last(), "|    O caixa precisa ser aberto...      |");
    EXPECT_EQ(f.Label13->text(), "|    Caixa Fechado      |");
    EXPECT_FALSE(f.BitBtn3->isEnabled());
    EXPECT_EQ(conta("select count(*) from RECARQ where BAIXA is null"), 1);
}

// Rows another workstation keeps: each write is refused in the program's words and leaves
// the account as it was.
TEST_F(ContaCorrenteTest, ContaPresaEmOutraEstacaoNadaGrava) {
    auto& c = Logon();
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 31, 0, 80);
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // Both updates write the values already there. In Firebird an uncommitted update still holds
    // the row against other writers, which is all this test needs. CAIO's row is held because his
    // LIMITE of 25 is a value the recalculation has to change.
    tr->executa("update RECARQ set VALOR = 80 where CODIGO = 7");
    tr->executa("update CLIENTES set LIMITE = 25 where CODIGO = 11");
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { BaixaAutomatica(*estacao, 7, kDia); }),
              ContaEmUso);
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { RecalculaLimites(*estacao); }), SaldosEmUso);
    // Rolling back first leaves only the effect of the two refused calls, if they had one, for the
    // checks below to find.
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from RECARQ where BAIXA is null"), 1);
    EXPECT_EQ(conta("select LIMITE from CLIENTES where CODIGO = 11"), 25);
}

TEST_F(ContaCorrenteTest, TitulosPorPeriodoEPorCliente) {
    auto& c = Logon();
    Recarq(c, "02000012", 7, "ANA PAULA", 1, 10, 0, 80);
    Recarq(c, "21000013", 9, "BETO", 2, 10, 12, 20);
    Recarq(c, "03000014", 9, "BETO", 2, 20, 0, 5);
    // Issued in March but without a due date, this title stays out of the period reports below:
    // the period is matched against VENCIMENTO.
    Recarq(c, "02000015", 7, "ANA PAULA", 2, 0, 0, 9);
    plat::report::Modelo m;
    {
        TFormRelPeriodo f;
        EXPECT_EQ(f.ComboBox1->currentText(), "T - Todos");
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 0);
        f.MaskEdit1->setText("01/03/24");
        f.MaskEdit2->setText("31/03/24");
        f.ComboBox1->setCurrentText("2");
        f.RadioGroup2->DefineItemIndex(2);
        guarda(m);
        f.BitBtn1->click();
        EXPECT_EQ(Texto(m.textos("duplicata")), "21000013");
        EXPECT_EQ(Texto(m.textos("titulo")), "Contas a Receber - Relatório de Titulos por Periodo");
    }
    {
        TFormRelPeriodo f;
        f.MaskEdit1->setText("01/03/24");
        f.MaskEdit2->setText("31/03/24");
        guarda(m);
        f.BitBtn1->click();
        // With the default choices only unsettled titles are listed; 21000013 falls due within the
        // period but was settled on day 12.
        EXPECT_EQ(Texto(m.textos("duplicata")), "02000012 / 03000014");
    }
    {
        TFormRelPorCli f;
        f.Edit1->setText("9");
        f.MaskEdit1->setText("01/03/24");
        f.MaskEdit2->setText("32/03/24");
        // An impossible end date must not open a preview, for which no handler is waiting yet, and
        // must leave the button enabled for another try.
        f.BitBtn1->click();
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        f.MaskEdit2->setText("31/03/24");
        f.RadioGroup2->DefineItemIndex(1);
        guarda(m);
        f.BitBtn1->click();
        EXPECT_EQ(Texto(m.textos("duplicata")), "21000013");
        EXPECT_EQ(Texto(m.textos("titulo")), "Contas a Receber - Relatório por Cliente");
    }
}

TEST_F(ContaCorrenteTest, AsTresSemMenuEstaoRegistradas) {
    // The registry is shared by the whole process, so it is emptied before and after; otherwise
    // Existe could succeed through an entry left by another test.
    Janelas::Limpa();
    RegistraJanelasFinancas();
    for (const char* classe : {"TFormRelPeriodo", "TFormRelPorCli", "TFormBaiTodos", "TFormCadDup",
                               "TFormRelBaixa", "TFormRelEmi"}) {
        ASSERT_TRUE(Janelas::Existe(classe)) << classe;
        Janelas::Abre(classe);
        EXPECT_EQ(plat::ui::Roteiro::abertas().last(), classe);
    }
    Janelas::Limpa();
}

// Two workstations settling one customer through the server settle each row once.
TEST(BaixaEmRede, DuasEstacoesBaixamCadaTituloUmaVez) {
    // Runs without the window fixture, because it needs a server that lets two connections work on
    // one database at the same time. The process id in the file name keeps parallel runs apart.
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    const QString banco = s.banco("baixa-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));
    ASSERT_TRUE(AbreCaixa(*a, kDia, 0, "MARIA"));
    for (int i = 0; i < 20; ++i) Recarq(*a, QString("0200%1").arg(i), 7, "ANA", 1, 31, 0, 10);
    int baixados[2] = {0, 0};
    std::latch largada(2);
    auto estacao = [&](plat::db::Conexao& c, int& n) {
        // Neither thread goes on until both have arrived, so the two settlements start together.
        // Without this the first could finish before the second begins, and no row would be
        // contested.
        largada.arrive_and_wait();
        n = BaixaAutomatica(c, 7, QDate(2024, 3, 9)).baixados;
    };
    // std::thread copies its arguments, so std::ref is needed to pass the connection and the
    // counter by reference. Each counter is written by one thread and read only after the joins.
    std::thread ta(estacao, std::ref(*a), std::ref(baixados[0]));
    std::thread tb(estacao, std::ref(*b), std::ref(baixados[1]));
    ta.join();
    tb.join();
    // How the 20 rows are split between the stations does not matter. A sum above 20 would mean a
    // row counted twice, and the query below finds those that neither station settled.
    EXPECT_EQ(baixados[0] + baixados[1], 20);
    EXPECT_EQ(a->executa("select count(*) from RECARQ where BAIXA is null").linha(0).at(0).toInt(),
              0);
}

}  // namespace
