/*
 * Checks that the customer count kept in QUANTCLIENTES agrees with the rows of CLIENTES while
 * several connections write at once. Inserts and deletes change the count, and a fold later joins
 * its rows into one. The tests run against a server, each fixture creating its own database, and
 * compare the quick count with a full count(*).
 */
#include "backoffice/QuantidadeClientes.h"

#include "foundation/UnitLogon.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using plat::db::Conexao;

// Workstations on the loopback server registering customers and folding the count at once.
class QuantidadeClientesRedeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s = teste::servidorTeste();
        EXIGE_SERVIDOR(s);
        banco = teste::CriaBancoDoTeste(s, "quantclientes");
        a = Conexao::conecta(OpcoesLogon(banco));
        b = Conexao::conecta(OpcoesLogon(banco));
    }
    int clientes() {
        return a->executa("select count(*) as N from CLIENTES").primeiro("N").toInt();
    }
    int linhas() {
        return a->executa("select count(*) as N from QUANTCLIENTES").primeiro("N").toInt();
    }
    static void insere(Conexao& c, int codigo) {
        c.executa("insert into CLIENTES (CODIGO, NOME) values (?, 'X')", {codigo});
    }
    teste::RaizTemporaria raiz;
    teste::Servidor s;
    QString banco;
    std::unique_ptr<Conexao> a, b;
};

TEST_F(QuantidadeClientesRedeTest, JuncaoDeixaOQueOutraEstacaoGravaDuranteEla) {
    // These five join the one customer a new database already has, which makes the 6 expected
    // below.
    for (int codigo = 10; codigo < 15; ++codigo) insere(*a, codigo);
    // Written before the fold and committed after it.
    auto pendente = b->inicia();
    pendente->executa("insert into CLIENTES (CODIGO, NOME) values (50, 'B')");
    // The fold must succeed beside the open insert and leave that insert's part of the count
    // alone; it shows up at the commit, turning 6 into 7.
    EXPECT_TRUE(JuntaQuantidadeClientes(*a));
    EXPECT_EQ(QuantidadeClientes(*a), 6);
    pendente->commit();
    EXPECT_EQ(QuantidadeClientes(*a), 7);
    EXPECT_EQ(clientes(), 7);
    // A delete written during a fold.
    insere(*a, 60);
    auto exclusao = b->inicia();
    exclusao->executa("delete from CLIENTES where CODIGO = 10");
    EXPECT_TRUE(JuntaQuantidadeClientes(*a));
    exclusao->commit();
    EXPECT_EQ(QuantidadeClientes(*a), 7);
    EXPECT_EQ(clientes(), 7);
}

TEST_F(QuantidadeClientesRedeTest, DuasJuncoesEInclusoesAoMesmoTempoNaoErramAConta) {
    auto c = Conexao::conecta(OpcoesLogon(banco));
    constexpr int kInclusoes = 60;
    std::atomic<bool> fim{false};
    std::atomic<int> juntou{0};
    // Each thread folds on its own connection until told to stop, counting the folds that
    // succeeded.
    auto junta = [&](Conexao& con) {
        while (!fim)
            if (JuntaQuantidadeClientes(con)) ++juntou;
    };
    std::thread ja(junta, std::ref(*a));
    std::thread jc(junta, std::ref(*c));
    for (int i = 0; i < kInclusoes; ++i) {
        insere(*b, 1000 + i);
        // Every third step deletes the customer of the step before: at i = 2, code 1001 goes. That
        // is 20 deletes, leaving 1 + 60 - 20 = 41.
        if (i % 3 == 2) b->executa("delete from CLIENTES where CODIGO = ?", {1000 + i - 1});
    }
    fim = true;
    // Both threads are joined before their connections are used again here.
    ja.join();
    jc.join();
    EXPECT_GT(juntou.load(), 0);
    EXPECT_EQ(QuantidadeClientes(*a), clientes());
    EXPECT_EQ(clientes(), 1 + kInclusoes - kInclusoes / 3);
    // With nobody writing, a last fold must bring the table down to a single row.
    JuntaQuantidadeClientes(*a);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(QuantidadeClientes(*b), clientes());
}

}  // namespace
