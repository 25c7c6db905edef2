/*
 * Races two database connections against each other to check that moving and launching orders
 * stays consistent when both act at once. Juntos releases two calls together and returns what each
 * one threw as text, an empty string standing for success, so a test can tell the winner from the
 * loser and then count rows through connection a. The last test runs on one thread instead and
 * slips a row in through b between two clicks on the reservation form.
 */
#include "ordering/Lancamento.h"
#include "ordering/OperacoesMesa.h"
#include "ordering/UnitReserva.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

// Two workstations on the loopback server.
class OperacoesRedeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s = teste::servidorTeste();
        EXIGE_SERVIDOR(s);
        const QString banco = teste::CriaBancoDoTeste(s, "operacoes");
        a = plat::db::Conexao::conecta(OpcoesLogon(banco));
        b = plat::db::Conexao::conecta(OpcoesLogon(banco));
    }
    // Reads the first column of the first row, which suits the count(*) queries here: those return
    // one row even when nothing matches.
    int conta(const QString& sql) { return a->executa(sql).linha(0).at(0).toInt(); }
    void comanda(const QString& mesa) {
        a->executa("insert into CABMESA (MESA, CLIENTE) values (?, 1)", {mesa});
    }
    teste::RaizTemporaria raiz;
    teste::Servidor s;
    std::unique_ptr<plat::db::Conexao> a, b;
};

// Run together: what each call threw, as text (empty when it succeeded).
template <typename F, typename G>
std::pair<QString, QString> Juntos(F f, G g) {
    // Neither thread goes on until both have arrived. Without the latch the first call could
    // finish before the second thread had started, and nothing would overlap.
    std::latch largada(2);
    QString ra, rb;
    auto roda = [&largada](auto fn, QString& r) {
        largada.arrive_and_wait();
        try {
            fn();
        } catch (const std::exception& e) {
            r = QString::fromUtf8(e.what());
            // Empty text already means success, so an exception without a message is recorded as
            // "?".
            if (r.isEmpty()) r = "?";
        }
    };
    // std::thread copies its arguments, so the result strings go in through std::ref. Each is
    // written by one thread and read only after both joins.
    std::thread ta(roda, f, std::ref(ra));
    std::thread tb(roda, g, std::ref(rb));
    ta.join();
    tb.join();
    return {ra, rb};
}

TEST_F(OperacoesRedeTest, LancamentoDuranteTrocaDeMesaNuncaFicaOrfao) {
    constexpr int kRodadas = 6;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        // Round 1 uses 000001 and 000101, round 2 uses 000002 and 000102, so rows left by one
        // round do not disturb the counts of the next.
        const QString origem = QString("%1").arg(rodada, 6, 10, QChar('0'));
        const QString destino = QString("%1").arg(100 + rodada, 6, 10, QChar('0'));
        comanda(origem);
        comanda(destino);
        a->executa("insert into MESA (MESA, CODIGO, QUANT, VALOR) values (?, '1', 1, 1)", {origem});
        ItemLancado i;
        i.mesa = origem;
        i.codigo = "000010";
        i.nome = "PIZZA";
        i.quant = 1;
        i.valor = 10;
        i.hora = QTime(20, 0, 0);
        const auto [troca, lanca] =
            Juntos([&] { TransfereComandas(*a, {origem}, destino); }, [&] { LancaItem(*b, i); });
        EXPECT_TRUE(troca.isEmpty()) << troca.toStdString();
        // Launched first, the item moved with the comanda; launched after, it was refused.
        EXPECT_TRUE(lanca.isEmpty() || lanca == kComandaNaoLocalizada) << lanca.toStdString();
        EXPECT_EQ(conta("select count(*) from MESA where MESA = '" + origem + "'"), 0);
        // The row inserted before the race always moves, giving 1; a launch that succeeded adds
        // its own, giving 2.
        EXPECT_EQ(conta("select count(*) from MESA where MESA = '" + destino + "'"),
                  lanca.isEmpty() ? 2 : 1);
    }
}

TEST_F(OperacoesRedeTest, UltimaUnidadeVaiParaUmSo) {
    comanda("000012");
    comanda("000013");
    comanda("000014");
    for (int rodada = 0; rodada < 6; ++rodada) {
        SCOPED_TRACE(rodada);
        // Only the items are cleared; the three comandas opened above serve all six rounds.
        a->executa("delete from MESA");
        a->executa("insert into MESA (MESA, CODIGO, QUANT, VALOR) values ('000012', '1', 1, 1)");
        // Read once before the race, so both calls claim the same single unit and the later one
        // works from a list that is already out of date.
        const auto u = UnidadesDaComanda(*a, "000012");
        ASSERT_EQ(u.size(), 1);
        const auto [r1, r2] = Juntos([&] { TransfereUnidades(*a, "000012", "000013", u); },
                                     [&] { TransfereUnidades(*b, "000012", "000014", u); });
        // One text empty and the other not means exactly one transfer went through. The next check
        // picks the loser's text, whichever side lost.
        EXPECT_NE(r1.isEmpty(), r2.isEmpty()) << r1.toStdString() << " / " << r2.toStdString();
        EXPECT_EQ(r1.isEmpty() ? r2 : r1, kItemJaMovido);
        EXPECT_EQ(conta("select count(*) from MESA where QUANT < 0"), 0);
        EXPECT_EQ(conta("select count(*) from MESA where MESA in ('000013', '000014')"), 1);
        EXPECT_EQ(conta("select count(*) from MESA where MESA = '000012'"), 0);
    }
}

TEST_F(OperacoesRedeTest, CadaNovaReservaMostraAPropria) {
    // The form is built without a connection argument, so the global logon is set first, with the
    // same options as a. The inner block destroys the form before LiberaLogon runs.
    DefineLogon(plat::db::Conexao::conecta(a->opcoes()));
    {
        TFormReserva w;
        w.BtNova->click();
        const qlonglong minha = w.Reserva.inteiro("ID");
        // Another workstation's reservation drawn right after this one's.
        b->executa("insert into RESERVA (ID, MESA) values (gen_id(RESERVA, 1), '000099')");
        w.BtNova->click();
        const qlonglong segunda = w.Reserva.inteiro("ID");
        EXPECT_NE(segunda, minha);
        EXPECT_EQ(w.DBEdit2->text(), "");
        w.DBEdit2->setText("12");
        w.BitBtn1->click();
        // The typed "12" must be stored as 000012, and under the ID of the second click, not the
        // first.
        EXPECT_EQ(conta("select count(*) from RESERVA where MESA = '000012' and ID = " +
                        QString::number(segunda)),
                  1);
        EXPECT_EQ(conta("select count(*) from RESERVA where MESA = '000099'"), 1);
    }
    LiberaLogon();
}

}  // namespace
