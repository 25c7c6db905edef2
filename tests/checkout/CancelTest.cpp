/*
 * Checks the cancelling of a sale, from the window that lists the sales down to the deletes in
 * four tables. The fixture writes three sales and an incoming invoice that shares number and date
 * with one of them, so that deleting too much shows up in the counts. The tests pick a sale and
 * cancel it, make a delete fail halfway, cancel the same sale twice, and meet a row held by
 * another connection. The last test needs a database server and lets two threads cancel one sale
 * at the same moment.
 */
#include "checkout/UnitCancel.h"

#include "checkout/Cancelamento.h"
#include "checkout/RegistroCaixa.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <latch>
#include <thread>

namespace {

const QDate kDia(2026, 3, 5);

// A sale as the closing writes it: its lines (NFISCAL and PEDIDO), the ingredient rows of a
// composition (PEDIDO only), a fee, two receipts (change included) and the header.
void GravaVendaTeste(plat::db::Conexao& c, int nota, int caixa, const QDate& dia) {
    // The ingredient row has a null NFISCAL and therefore takes three parameters where the other
    // two take four. A delete that goes by NFISCAL does not reach it.
    const char* const sql[] = {
        "insert into ESTFIC (CODIGO, HISTORICO, DATA, SAIDA, VALOR, NFISCAL, PEDIDO, CAIXA) "
        "values ('000010', 'x', ?, 2, 5, ?, ?, ?)",
        "insert into ESTFIC (CODIGO, HISTORICO, DATA, SAIDA, VALOR, NFISCAL, PEDIDO, CAIXA) "
        "values ('', 'PIZZA', ?, 1, 30, ?, ?, ?)",
        "insert into ESTFIC (CODIGO, HISTORICO, DATA, SAIDA, VALOR, NFISCAL, PEDIDO, CAIXA) "
        "values ('000011', 'ingrediente', ?, 0.2, 8, null, ?, ?)",
    };
    c.executa(sql[0], {dia, nota, nota, caixa});
    c.executa(sql[1], {dia, nota, nota, caixa});
    c.executa(sql[2], {dia, nota, caixa});
    c.executa("insert into SERVICO (TIPO, VALOR, CONTROLE, CAIXA) values (1, 4, ?, ?)",
              {nota, caixa});
    c.executa(
        "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, EMISSAO) values (?, 50, ?, ?, ?)",
        {QString("01-%1").arg(nota, 6, 10, QChar('0')), nota, caixa, dia});
    c.executa(
        "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, EMISSAO) values (?, -6, ?, ?, ?)",
        {QString("01-%1").arg(nota, 6, 10, QChar('0')), nota, caixa, dia});
    c.executa("insert into FATURA (NOTA, CAIXA, DATA, VALOR) values (?, ?, ?, 44)",
              {nota, caixa, dia});
}

class CancelTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, ESTGERAL) values ('000010', "
            "'CERVEJA LATA 350ML GELADA', 50)");
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, ESTGERAL) values ('000011', "
            "'MUSSARELA', 9)");
        // Written in this order: the list sorts by register and number.
        GravaVendaTeste(Logon(), 8, 2, kDia);
        GravaVendaTeste(Logon(), 7, 1, kDia);
        GravaVendaTeste(Logon(), 9, 2, kDia.addDays(1));
        // An incoming invoice numbered like sale 7, on its date.
        Logon().executa(
            "insert into ESTFIC (CODIGO, DATA, ENTRADA, VALOR, NFISCAL) values ('000010', ?, "
            "24, 2, 7)",
            {kDia});
    }
    // Counts what a sale owns in the four tables, ingredient row included: 3 + 1 + 2 + 1 = 7 for
    // sale 8. For number 7 the incoming invoice would be counted as well, so the tests look at
    // that sale table by table.
    int linhas(int nota) {
        return conta("select count(*) from ESTFIC where NFISCAL = ? or PEDIDO = ?", {nota, nota}) +
               conta("select count(*) from SERVICO where CONTROLE = ?", {nota}) +
               conta("select count(*) from RECARQ where NFISCAL = ?", {nota}) +
               conta("select count(*) from FATURA where NOTA = ?", {nota});
    }
    // A click on a line: it becomes the current row, then the click fires.
    static void clica(QTableView* g, int linha) {
        const QModelIndex i = g->model()->index(linha, 1);
        g->setCurrentIndex(i);
        emit g->clicked(i);
    }
    static QString celula(QTableView* g, int l, int c) {
        return g->model()->index(l, c).data().toString();
    }
};

TEST_F(CancelTest, EscolheConfereECancelaUmaVenda) {
    TFormCancel f;
    auto* g = f.DBGrid1;
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "CUPOM");
    EXPECT_EQ(celula(g, 0, 1), "7");
    EXPECT_EQ(celula(g, 1, 1), "8");
    EXPECT_EQ(celula(g, 2, 1), "9");
    EXPECT_EQ(celula(g, 0, 3), "44,00");
    EXPECT_EQ(f.Vendas.numeroLinha(), 3);
    EXPECT_EQ(f.Label5->text(), "__/__/__");

    // Without a line picked "OK" and "Confirma" refuse.
    f.BitBtn3->click();
    // A typed number is not a choice: the date comes from the clicked line, and without it
    // "Confirma" refuses even though 7 exists.
    f.Edit1->setText("7");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(),
              QStringList({"  Selecione um cupom na tela superior ", "  Selecione um cupom "}));

    f.show();
    clica(g, 0);
    EXPECT_EQ(f.Edit1->text(), "7");
    EXPECT_EQ(f.Label5->text(), "05/03/26");
    f.BitBtn3->click();
    // One line only: the composition has no product code and the invoice line of the same product,
    // number and date is not a sale, so neither is shown. The name is cut at 20 characters.
    EXPECT_EQ(f.Memo1->toPlainText(),
              "05/03/26 000010         5,00       2      CERVEJA LATA 350ML G");

    // Counted before the cancelling, to prove that the neighbouring sales lose nothing.
    const int antes8 = linhas(8), antes9 = linhas(9);
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().last(), "       venda Extornada          ");
    // The composition's ingredient row, the invoice line and the stock stay.
    EXPECT_EQ(conta("select count(*) from ESTFIC where PEDIDO = 7"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 7 and ENTRADA = 24"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 7 and PEDIDO = 7"), 0);
    EXPECT_EQ(conta("select count(*) from SERVICO where CONTROLE = 7") +
                  conta("select count(*) from RECARQ where NFISCAL = 7") +
                  conta("select count(*) from FATURA where NOTA = 7"),
              0);
    // 50 + 9 as seeded: cancelling does not put the 2 units sold back into stock.
    EXPECT_EQ(conta("select cast(sum(ESTGERAL) as integer) from PRODUTOS"), 59);
    EXPECT_EQ(linhas(8), antes8);
    EXPECT_EQ(linhas(9), antes9);
    // Re-read highest number first.
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(celula(g, 0, 1), "9");
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(f.Memo1->toPlainText(), "");

    // Typing over a picked number drops its date: another sale's rows are not touched.
    clica(g, 1);
    EXPECT_EQ(f.Label5->text(), "05/03/26");
    f.Edit1->setFocus();
    f.Edit1->selectAll();
    QTest::keyClicks(f.Edit1, "9");
    EXPECT_EQ(f.Label5->text(), "__/__/__");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().last(), "  Selecione um cupom ");
    EXPECT_EQ(linhas(9), antes9);
}

TEST_F(CancelTest, FalhaNoTerceiroDeleteDeixaAVendaInteira) {
    Logon().executa("create exception NAO_APAGA 'recebimento preso'");
    // The trigger makes the database itself refuse the delete of a receipt, so the error arises
    // inside the cancelling and not in the window.
    Logon().executa(
        "create trigger RECARQ_NAO_APAGA for RECARQ before delete as begin exception NAO_APAGA; "
        "end");
    const int antes = linhas(8);
    TFormCancel f;
    // A freshly opened list is sorted by register and number, 7, 8, 9, so row 1 is sale 8.
    clica(f.DBGrid1, 1);
    ASSERT_EQ(f.Edit1->text(), "8");
    f.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_TRUE(mensagens().first().contains("recebimento preso"))
        << mensagens().first().toStdString();
    // All seven rows are still there: the deletes stand or fall together, and whatever was removed
    // before the receipts came back.
    EXPECT_EQ(linhas(8), antes);
    // The user's choice stays on screen.
    EXPECT_EQ(f.Edit1->text(), "8");
}

TEST_F(CancelTest, SegundoCancelamentoNadaApagaEAJanelaAbrePeloRegistro) {
    EXPECT_EQ(CancelaVenda(Logon(), 8, kDia), 2);
    // Cancelling a sale that is already gone is no error; it returns 0, which tells the caller
    // that nothing was deleted.
    EXPECT_EQ(CancelaVenda(Logon(), 8, kDia), 0);
    Janelas::Limpa();
    RegistraJanelasCaixa();
    quando<TFormCancel>([](TFormCancel& f) {
        EXPECT_EQ(f.windowTitle(), "Cancelar Venda");
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        f.BitBtn2->click();
    });
    Janelas::Abre("TFormCancel");
    EXPECT_EQ(plat::ui::Roteiro::abertas().last(), "TFormCancel");
    Janelas::Limpa();
}

// A sale another workstation keeps: refused in the program's words, nothing deleted.
TEST_F(CancelTest, VendaPresaEmOutraEstacaoNadaApaga) {
    const int antes = linhas(8);
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The update writes the value the row already has. Its purpose is the uncommitted change,
    // which holds the header of sale 8 until the rollback below.
    tr->executa("update FATURA set VALOR = 44 where NOTA = 8");
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { CancelaVenda(*estacao, 8, kDia); }), VendaEmUso);
    tr->rollback();
    EXPECT_EQ(linhas(8), antes);
}

TEST(CancelaVendaRede, DuasEstacoesCancelamAMesmaVendaUmaVez) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process number in the file name keeps test runs going on at the same time from sharing a
    // database.
    const QString banco =
        s.banco("cancela-" + QString::number(QCoreApplication::applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto primeira = plat::db::Conexao::conecta(OpcoesLogon(banco));
    GravaVendaTeste(*primeira, 7, 1, kDia);

    // Each thread connects first and then waits here, so that the two cancellations start together
    // and the time taken to connect does not put them in sequence.
    std::latch largada(2);
    // Starts at -1 so that a station that never finished cannot pass for one that found nothing to
    // delete. Each thread writes only its own slot, and the slots are read after both joins, so no
    // lock is needed.
    int apagadas[2] = {-1, -1};
    std::string falhas[2];
    auto estacao = [&](int n) {
        try {
            auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
            largada.arrive_and_wait();
            apagadas[n] = CancelaVenda(*c, 7, kDia);
        } catch (const std::exception& e) {
            falhas[n] = e.what();
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    EXPECT_EQ(falhas[0] + falhas[1], "");
    // One station deletes the sale and gets 2, the other gets 0. Which of them wins is left open,
    // since the thread order is not fixed.
    EXPECT_EQ(apagadas[0] + apagadas[1], 2);
    EXPECT_TRUE(apagadas[0] == 0 || apagadas[1] == 0);
    EXPECT_EQ(primeira->executa("select count(*) as N from RECARQ").primeiro("N").toInt(), 0);
    // The row left is the ingredient row, which cancelling keeps.
    EXPECT_EQ(primeira->executa("select count(*) as N from ESTFIC").primeiro("N").toInt(), 1);
}

}  // namespace
