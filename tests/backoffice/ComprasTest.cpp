/*
 * Exercises purchase orders from the totals arithmetic up to the window, the printed form and
 * several workstations at once. An order takes its number from the counter SCL5 in EMPRESA, its
 * header goes to COMPRAS and its items to COMPPED, tied by CODPED. The window cases queue their
 * replies and dialog handlers first, click, and then check labels, messages and rows. The locking
 * cases hold rows from a second connection, and the numbering case runs threads against a server
 * database.
 */
#include "backoffice/Compras.h"
#include "backoffice/UnitAltItens.h"
#include "backoffice/UnitCompras.h"
#include "backoffice/UnitInsItens.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Campos.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <thread>

namespace {

namespace ui = plat::ui;

class ComprasTest : public teste::JanelaTest {
  protected:
    // The counter starts at 41, so the first order is 42. The supplier's ID (1) and CODIGO (7)
    // differ, so a lookup by the wrong column shows up. Thirty products are enough to go past the
    // 24 rows the printed grid has for a short order.
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("update EMPRESA set SCL5 = 41, EMPRESA = 'BAR DO PORTO', IESTADUAL = '123'");
        c.executa(
            "insert into FORNECEDOR (ID, CODIGO, NOME, CIDADE, ESTADUAL) values "
            "(1, 7, 'ADEGA SUL', 'PELOTAS', '987')");
        // Codes are padded to six digits: 1 becomes '000001', which is what typing "1" has to
        // find.
        for (int i = 1; i <= 30; ++i)
            c.executa(
                "insert into PRODUTOS (ID, CODIGO, NOME, CUSTO, FORNECEDOR) values (?, ?, ?, 3, 7)",
                {i, QString("%1").arg(i, 6, 10, QChar('0')), QString("PRODUTO %1").arg(i)});
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // Adds one item through its window, with the rate in Edit4 fixed at 18. The handler is queued
    // before the click, and Edit1Exit is called by hand because setText moves no focus. If the
    // window is still open after confirming, it is closed so that the click on BitBtn5 can return.
    void insere(TFormCompras& f, const QString& codigo, const QString& quant, const QString& custo,
                const QString& ipi) {
        quando<TFormInsItens>([=](TFormInsItens& i) {
            i.Edit1->setText(codigo);
            i.Edit1Exit();
            i.Edit2->setText(quant);
            i.Edit3->setText(custo);
            i.Edit4->setText("18");
            i.Edit5->setText(ipi);
            i.BitBtn1->click();
            if (i.isVisible()) i.close();
        });
        f.BitBtn5->click();
    }
    // Opens the print preview and returns a copy of its model, taken before the preview is
    // rejected. With a path in pdf it also exports the pages there. If no preview appears, the
    // model returned is empty.
    plat::report::Modelo imprime(TFormCompras& f, const QString& pdf = {}) {
        plat::report::Modelo m;
        quando<plat::report::Visualizacao>([&m, pdf](plat::report::Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
        f.BitBtn8->click();
        return m;
    }
};

TEST(TotaisPedido, PedidoIpiETotal) {
    // Goods are 2 x 10 + 1 x 5 = 25, and the tax is 10% of the first line's 20, which is 2, so the
    // total is 27.
    const TotaisPedido t = TotaisDoPedido({{2, 10, 10}, {1, 5, 0}});
    EXPECT_DOUBLE_EQ(t.pedido, 25);
    EXPECT_DOUBLE_EQ(t.ipi, 2);
    EXPECT_DOUBLE_EQ(t.total, 27);
    EXPECT_DOUBLE_EQ(TotaisDoPedido({}).total, 0);
    // The cost with tax is per unit: 20 plus 10% is 22, and the quantity 4 plays no part.
    EXPECT_DOUBLE_EQ(CustoComIpi({4, 20, 10}), 22);
    EXPECT_DOUBLE_EQ(CustoComIpi({4, 20, 0}), 20);
}

TEST_F(ComprasTest, NovoPedidoItensTotaisEFormulario) {
    TFormCompras f;
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.windowTitle(), ".: Controle de Compras :.");
    // Declining must leave the counter at 41 and create no header; a number is used up only once
    // the user agrees.
    ui::Respostas::enfileira(ui::Nao);
    f.BitBtn1->click();
    EXPECT_EQ(conta("select SCL5 from EMPRESA"), 41);
    EXPECT_EQ(conta("select count(*) from COMPRAS"), 0);
    // Without an order the buttons do nothing.
    f.BitBtn5->click();
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn1->click();
    EXPECT_EQ(ui::Respostas::mostradas().back().texto, "Cadastrar um novo pedido de Compras ?");
    EXPECT_EQ(ui::Respostas::mostradas().back().titulo, "Cadastrar");
    EXPECT_EQ(conta("select SCL5 from EMPRESA"), 42);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 42"), 1);
    EXPECT_EQ(f.DBEdit1->text(), "42");

    // A wrong date is shown, not lost.
    ui::Respostas::limpa();
    // The mask supplies the slashes, so these digits read as day 32 of month 13.
    QTest::keyClicks(f.DBEdit2, "321324");
    f.BitBtn4->click();
    EXPECT_EQ(mensagens().size(), 1);
    ui::Respostas::limpa();
    f.DBEdit2->clear();
    // Typing in a masked field starts at the cursor, so it has to go back to the start or the
    // digits would land in the wrong places.
    f.DBEdit2->setCursorPosition(0);
    QTest::keyClicks(f.DBEdit2, "010324");
    QTest::keyClicks(f.DBEdit5, "7");
    // Called directly, as no focus change happens here; it fills the supplier's name from code 7.
    f.DBEdit5Exit();
    EXPECT_EQ(f.LabelFornecedor->text(), "ADEGA SUL");
    QTest::keyClicks(f.DBEdit6, "URGENTE");
    f.BitBtn4->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 42 and FORNE = 7 and "
                    "DATA = '2024-03-01' and OBS = 'URGENTE'"),
              1);

    ui::Respostas::limpa();
    insere(f, "99", "1", "1", "0");  // no such product: refused
    insere(f, "1", "2", "10", "10");
    insere(f, "2", "1", "5", "0");
    insere(f, "3", "2,5", "5", "0");  // not a whole quantity: 0
    // Only code 99 is refused, yet the message is there twice: insere both leaves the code box and
    // confirms the item.
    EXPECT_EQ(mensagens(), (QStringList{"        Produto Nao Localizado          ",
                                        "        Produto Nao Localizado          "}));
    EXPECT_EQ(conta("select count(*) from COMPPED where CODPED = 42"), 3);
    EXPECT_EQ(conta("select count(*) from COMPPED where CODIGO = '000003' and QUANT = 0"), 1);
    EXPECT_EQ(conta("select count(*) from COMPPED where CODIGO = '000001' and ICM = 18"), 1);
    // 2 x 10 + 1 x 5 + 0 x 5 = 25; the third item adds nothing because "2,5" was stored as
    // quantity 0.
    EXPECT_EQ(f.LabelPedido->text(), "25,00");
    EXPECT_EQ(f.LabelIpi->text(), "2,00");
    EXPECT_EQ(f.LabelTotal->text(), "27,00");
    EXPECT_EQ(f.DBGrid1->model()->index(0, 1).data().toString(), "PRODUTO 1");

    // A quantity, cost or rate that an invoice line could not take stores nothing.
    for (const char* errado : {"-50", "1e308", "1000000000"}) {
        SCOPED_TRACE(errado);
        ui::Respostas::limpa();
        insere(f, "4", errado, "1", "0");
        insere(f, "4", "1", errado, "0");
        insere(f, "4", "1", "1", errado);
        EXPECT_EQ(mensagens(), QStringList(3, "|        Erro no preenchimento....         |"));
        EXPECT_EQ(conta("select count(*) from COMPPED"), 3);
    }
    ui::Respostas::limpa();

    // The changed item comes back in the boxes.
    Tabela().TabPedComp.ultimo();
    quando<TFormAltItens>([](TFormAltItens& a) {
        EXPECT_EQ(a.windowTitle(), ".: Alterar Itens :.");
        EXPECT_EQ(a.Edit1->text(), "000003");
        EXPECT_EQ(a.LabelFornecedor->text(), "");
        a.Edit2->setText("1");
        a.BitBtn1->click();
    });
    f.BitBtn6->click();
    EXPECT_EQ(f.LabelPedido->text(), "30,00");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("pedido.pdf");
    auto m = imprime(f, pdf);
    // Three items still print a grid of 24 rows; the codes are the three filled ones. The total of
    // 32 is 30 for goods plus 2 of tax.
    EXPECT_EQ(m.itens("grade").size(), 24u);
    EXPECT_EQ(m.textos("codigo"), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(m.textos("numero"), QStringList{"42"});
    EXPECT_EQ(m.textos("empresa.nome"), QStringList{"BAR DO PORTO"});
    EXPECT_EQ(m.textos("fornecedor.nome"), QStringList{"ADEGA SUL"});
    EXPECT_EQ(m.textos("fornecedor.insc"), QStringList{"987"});
    EXPECT_EQ(m.textos("total"), QStringList{"32,00"});
    QProcess p;
    // The external pdftotext tool reads the exported file and writes to standard output because of
    // the "-". This checks the text in the PDF itself, not just the model.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished());
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"PEDIDO DE COMPRAS", "FORNECEDOR", "SUB-TOTAL", "Compras", "Gerência"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // Items 4 to 30 bring the order to 30, and the grid grows with them instead of stopping at 24.
    for (int i = 4; i <= 30; ++i) insere(f, QString::number(i), "1", "1", "0");
    m = imprime(f);
    EXPECT_EQ(m.itens("grade").size(), 30u);

    // Deleting the order takes its items.
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from COMPRAS"), 0);
    EXPECT_EQ(conta("select count(*) from COMPPED"), 0);
    EXPECT_EQ(f.LabelTotal->text(), "0,00");
}

// A failure on the header keeps the items too, and is shown.
TEST_F(ComprasTest, ExclusaoDoPedidoNumaTransacao) {
    Logon().executa("insert into COMPRAS (CODIGO) values (9)");
    Logon().executa(
        "insert into COMPPED (CODPED, CODIGO, QUANT, CUSTO) values (9, '000001', 1, 1)");
    Logon().executa("create exception PEDIDO_PRESO 'pedido preso'");
    // The trigger fails the delete of the header, so the item can survive only if its own deletion
    // is undone with it.
    Logon().executa(
        "create trigger COMPRAS_NAO_SAI for COMPRAS before delete as "
        "begin exception PEDIDO_PRESO; end");
    TFormCompras f;
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from COMPPED where CODPED = 9"), 1);
    // An ASSERT, since last() below needs an entry to read; the database's own text must reach the
    // user in that last message.
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_TRUE(mensagens().last().contains("pedido preso"));
}

// A counter or an order another workstation keeps is told in the program's words after one
// lock wait each, not one per try.
TEST_F(ComprasTest, PedidoPresoEmOutraEstacao) {
    Logon().executa("insert into COMPRAS (CODIGO) values (9)");
    DefineLogon(teste::EstacaoComEspera(banco->caminho()));
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // These updates change nothing that matters, but while the transaction stays open they hold
    // the counter's row and the order's row against other connections.
    tr->executa("update EMPRESA set SCL5 = SCL5");
    tr->executa("update COMPRAS set FORNE = 1 where CODIGO = 9");
    EXPECT_EQ(teste::TextoDaRecusa(Logon(), [] { NovoPedido(Logon()); }), kNumeroPedidoOcupado);
    EXPECT_EQ(teste::TextoDaRecusa(Logon(), [] { ExcluiPedido(Logon(), 9); }), kPedidoEmUso);
    // Releases both rows before the checks. The refused numbering must have left the counter at 41
    // and the refused deletion must have left order 9.
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from COMPRAS"), 1);
    EXPECT_EQ(conta("select SCL5 from EMPRESA"), 41);

    // From the window: the message, and the order stays.
    TFormCompras f;
    tr = outra->inicia();
    tr->executa("update COMPRAS set FORNE = 1 where CODIGO = 9");
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn3->click();
    tr->rollback();
    EXPECT_EQ(mensagens().last(), kPedidoEmUso);
    EXPECT_EQ(conta("select count(*) from COMPRAS"), 1);
}

// "&D-Confirme" reads "Data pedido" as a date: left blank (letters do not go into its mask) it is
// refused as a wrong date is, and the order keeps the date it had.
TEST_F(ComprasTest, DataDoPedidoEmBrancoRecusada) {
    Logon().executa("insert into COMPRAS (CODIGO, DATA) values (9, '2024-03-01')");
    TFormCompras f;
    f.show();
    f.activateWindow();
    // Focus and typed keys depend on the window being active, so the case stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.DBEdit2->text(), "01/03/24");
    // 31 February, nothing typed, and letters that the mask drops, which leave the field as blank
    // as the case before.
    for (const char* digitado : {"310225", "", "ab"}) {
        SCOPED_TRACE(digitado);
        ui::Respostas::limpa();
        f.DBEdit2->setFocus();
        f.DBEdit2->selectAll();
        QTest::keyClick(f.DBEdit2, Qt::Key_Backspace);
        f.DBEdit2->setCursorPosition(0);
        QTest::keyClicks(f.DBEdit2, digitado);
        // The expected wording comes from ComoData itself, given the same text the field shows.
        // The ASSERT makes sure it does refuse that text; otherwise an empty string would be the
        // thing compared.
        const QString recusa = teste::Recusa([&] { plat::data::ComoData(f.DBEdit2->text()); });
        ASSERT_FALSE(recusa.isEmpty());
        f.BitBtn4->click();
        EXPECT_EQ(mensagens(), QStringList{recusa});
        EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 9 and DATA = '2024-03-01'"),
                  1);
    }
}

// Workstations on the server numbering orders at once never take one number, and every one
// of them gets its numbers.
TEST(ComprasRede, EstacoesNumeramSemRepetir) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process number in the name keeps runs at the same time from sharing a database file.
    const QString nome = "compras-" + QString::number(QCoreApplication::applicationPid()) + ".fdb";
    const QString banco = s.banco(nome);
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto primeira = plat::db::Conexao::conecta(OpcoesLogon(banco));
    primeira->executa("update EMPRESA set SCL5 = 41");

    constexpr int kEstacoes = 8, kPedidos = 10;
    // Every thread connects first and then waits here, so the numbering starts together and the
    // stations really compete for the counter.
    std::latch largada(kEstacoes);
    // Both vectors have their full size before the threads start and each thread writes only to
    // its own index, so no lock is needed. They are read after the joins.
    std::vector<std::vector<int>> numeros(kEstacoes);
    std::vector<std::string> falhas(kEstacoes);
    auto estacao = [&](int n) {
        // An exception that left a thread function would end the whole program, so its text is
        // kept and checked on the main thread.
        try {
            auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
            largada.arrive_and_wait();
            for (int i = 0; i < kPedidos; ++i) numeros[n].push_back(NovoPedido(*c));
        } catch (const std::exception& e) {
            falhas[n] = e.what();
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kEstacoes; ++n) threads.emplace_back(estacao, n);
    for (auto& t : threads) t.join();
    QSet<int> todos;
    for (int n = 0; n < kEstacoes; ++n) {
        EXPECT_EQ(falhas[n], "") << n;
        for (int x : numeros[n]) todos.insert(x);
    }
    // A repeated number would collapse in the set, so 8 x 10 = 80 entries means that all were
    // different.
    EXPECT_EQ(todos.size(), kEstacoes * kPedidos);
    const auto r =
        primeira->executa("select count(distinct CODIGO) as N, max(CODIGO) as M from COMPRAS");
    EXPECT_EQ(r.primeiro("N").toInt(), kEstacoes * kPedidos);
    // The highest code is 41 + 80 = 121. Together with 80 distinct codes counted up from 42, that
    // leaves no gap in the numbering.
    EXPECT_EQ(r.primeiro("M").toInt(), 41 + kEstacoes * kPedidos);
}

// A new item's window opens wide enough for a whole code and the supplier's whole name.
TEST_F(ComprasTest, InserirItensMostraCodigoENomeInteiros) {
    TFormInsItens w;
    w.show();
    // Layout changes are posted as events, so they are delivered here before any width is
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Fourteen digits are the longest code the box has to show; contentsRect leaves out the frame
    // around the text.
    EXPECT_GE(w.Edit1->contentsRect().width(),
              w.Edit1->fontMetrics().horizontalAdvance(QString(14, u'0')));
    for (QLabel* l : {w.LabelNome, w.LabelFornecedor})
        EXPECT_GE(l->width(), 40 * l->fontMetrics().averageCharWidth());

    // A name longer than the room kept still shows whole.
    Logon().executa(
        "insert into FORNECEDOR (ID, CODIGO, NOME) values (2, 8, 'DISTRIBUIDORA DE BEBIDAS E "
        "ALIMENTOS SUL')");
    Logon().executa("update PRODUTOS set FORNECEDOR = 8 where CODIGO = '000002'");
    w.Edit1->setText("2");
    w.Edit1Exit();
    // The label's new size asks its box, and the box the window.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(w.LabelFornecedor->text(), "DISTRIBUIDORA DE BEBIDAS E ALIMENTOS SUL");
    EXPECT_GE(w.LabelFornecedor->contentsRect().width(),
              w.LabelFornecedor->fontMetrics().horizontalAdvance(w.LabelFornecedor->text()));
}

}  // namespace
