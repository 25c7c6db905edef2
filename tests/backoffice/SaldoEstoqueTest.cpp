#include "backoffice/SaldoEstoque.h"

#include "backoffice/Estoque.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using plat::db::Conexao;

const QStringList kCodigos = {"000001", "000002", "000003"};

void Linha(Conexao& c, const QVariant& codigo, const QVariant& data, double entrada, double saida) {
    c.executa("insert into ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) values (?, ?, ?, ?)",
              {codigo, data, entrada, saida});
}

// Two years of movements in quarters (sums exact in binary), a row before the first counted
// day, undated rows and rows of no product.
void Historico(Conexao& c) {
    auto tr = c.inicia();
    for (QDate d(2023, 1, 3); d < QDate(2025, 1, 1); d = d.addDays(5)) {
        const int n = int(QDate(2023, 1, 1).daysTo(d));
        tr->executa("insert into ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) values (?, ?, ?, ?)",
                    {kCodigos[n % 3], d, (n % 7) * 1.25, (n % 4) * 0.5});
    }
    tr->commit();
    Linha(c, "000001", QDate(1999, 5, 1), 100, 0);
    Linha(c, "000002", QVariant(QMetaType(QMetaType::QDate)), 40, 0.25);
    Linha(c, QVariant(), QDate(2023, 6, 1), 9, 0);
}

// The plain sums over the whole ledger, as the reports read them before the snapshots.
double Esperado(Conexao& c, const QString& codigo, const QDate& inicio) {
    const auto r = c.executa(
        "select sum(ENTRADA) as E, sum(SAIDA) as S from ESTFIC where CODIGO = ? and DATA >= ? "
        "and DATA < ?",
        {codigo, InicioSaldos, inicio});
    return r.primeiro("E").toDouble() - r.primeiro("S").toDouble();
}
double EsperadoNaFicha(Conexao& c, const QString& codigo, const QDate& inicio) {
    const auto r = c.executa(
        "select sum(ENTRADA) as E, sum(SAIDA) as S from ESTFIC where CODIGO = ? and (DATA < ? or "
        "DATA is null)",
        {codigo, inicio});
    return r.primeiro("E").toDouble() - r.primeiro("S").toDouble();
}

// Every snapshot kept agrees with the ledger up to its date.
void ConfereCortes(Conexao& c) {
    const auto cortes = c.executa("select distinct DATA from ESTSALDO");
    for (const auto& l : cortes.linhas())
        for (const QString& codigo : kCodigos) {
            const auto s = c.executa(
                "select ENTRADAS - SAIDAS as N from ESTSALDO where DATA = ? and CODIGO = ?",
                {l[0], codigo});
            EXPECT_DOUBLE_EQ(s.primeiro("N").toDouble(), Esperado(c, codigo, l[0].toDate()))
                << l[0].toDate().toString(Qt::ISODate).toStdString() << " " << codigo.toStdString();
        }
}

void Confere(Conexao& c, const QDate& inicio, const std::string& caso) {
    const auto saldos = SaldosAnteriores(c, inicio);
    for (const QString& codigo : kCodigos) {
        EXPECT_DOUBLE_EQ(saldos.value(codigo), Esperado(c, codigo, inicio))
            << caso << " " << codigo.toStdString();
        EXPECT_DOUBLE_EQ(SaldoDoProdutoAte(c, codigo, inicio), EsperadoNaFicha(c, codigo, inicio))
            << caso << " (ficha) " << codigo.toStdString();
    }
    ConfereCortes(c);
}

QList<QDate> Cortes(Conexao& c) {
    QList<QDate> d;
    const auto r = c.executa("select distinct DATA from ESTSALDO order by DATA");
    for (const auto& l : r.linhas()) d << l[0].toDate();
    return d;
}

TEST(SaldoEstoque, CorteNoPrimeiroDiaDoMesNuncaNumMesAberto) {
    const QDate hoje(2024, 5, 20);
    EXPECT_EQ(CorteDoSaldo(QDate(2024, 3, 1), hoje), QDate(2024, 3, 1));
    EXPECT_EQ(CorteDoSaldo(QDate(2024, 3, 31), hoje), QDate(2024, 3, 1));
    EXPECT_EQ(CorteDoSaldo(QDate(2024, 5, 20), hoje), QDate(2024, 5, 1));
    EXPECT_EQ(CorteDoSaldo(QDate(2025, 2, 10), hoje), QDate(2024, 5, 1));
}

// Each step changes the ledger or not, then asks for the stock before a day; snapshot plus
// ledger must give the plain sum, for the balance and for the movement card.
TEST(SaldoEstoque, CortesMaisLivroDaoASomaDoLivroInteiro) {
    teste::BancoNovo banco;
    Conexao& c = banco.conexao();
    Historico(c);
    struct Caso {
        std::string nome;
        QDate inicio;
        std::function<void()> antes;
        QList<QDate> cortes;  // the snapshots kept afterwards
    };
    const QDate hoje = QDate::currentDate();
    const QDate mes(hoje.year(), hoje.month(), 1);
    const std::vector<Caso> casos = {
        {"no dia de um corte", {2024, 3, 1}, {}, {{2024, 3, 1}}},
        {"no mesmo corte, de novo", {2024, 3, 1}, {}, {{2024, 3, 1}}},
        {"meio do mes", {2024, 7, 17}, {}, {{2024, 3, 1}, {2024, 7, 1}}},
        {"antes do primeiro corte", {2023, 2, 10}, {}, {{2023, 2, 1}, {2024, 3, 1}, {2024, 7, 1}}},
        {"antes do primeiro dia contado",
         {2000, 6, 1},
         {},
         {{2023, 2, 1}, {2024, 3, 1}, {2024, 7, 1}}},
        {"lancamento retroativo",
         {2024, 7, 17},
         [&] { Linha(c, "000002", QDate(2024, 1, 9), 3.5, 0); },
         {{2023, 2, 1}, {2024, 7, 1}}},
        {"correcao pelo master",
         {2024, 7, 17},
         [&] {
             // A row of May 2024 moved back before every snapshot.
             c.executa("update ESTFIC set SAIDA = SAIDA + 2, DATA = ? where DATA = ?",
                       {QDate(2023, 1, 28), QDate(2023, 1, 3).addDays(5 * 97)});
         },
         {{2024, 7, 1}}},
        {"cancelamento",
         {2024, 7, 17},
         [&] { c.executa("delete from ESTFIC where DATA = ?", {QDate(2023, 3, 4)}); },
         {{2024, 7, 1}}},
        {"venda de hoje nao apaga corte",
         hoje,
         [&] { Linha(c, "000001", hoje, 0, 1.75); },
         {{2024, 7, 1}, mes}},
        {"periodo no futuro", hoje.addMonths(3), {}, {{2024, 7, 1}, mes}},
    };
    for (const Caso& caso : casos) {
        if (caso.antes) caso.antes();
        Confere(c, caso.inicio, caso.nome);
        EXPECT_EQ(Cortes(c), caso.cortes) << caso.nome;
    }
}

// Two workstations on the server: a back-dated entry in flight while the other builds the
// snapshot it precedes.
TEST(SaldoEstoqueRede, CorteFeitoEnquantoOutraEstacaoLanca) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    const QString banco =
        s.banco("saldos-" + QString::number(QCoreApplication::applicationPid()) + ".fdb");
    CriaBanco(OpcoesLogon(banco));
    auto primeira = Conexao::conecta(OpcoesLogon(banco));
    auto segunda = Conexao::conecta(OpcoesLogon(banco));
    Historico(*primeira);
    const QDate abril(2024, 4, 1);

    // Not committed yet: a build that may not wait counts what is committed and keeps no
    // snapshot that the entry would have to delete.
    {
        auto tr = segunda->inicia();
        tr->executa("insert into ESTFIC (CODIGO, DATA, ENTRADA) values ('000001', ?, 6)",
                    {QDate(2023, 8, 8)});
        auto op = OpcoesLogon(banco);
        op.esperaBloqueioSegundos = 0;
        auto semEspera = Conexao::conecta(op);
        const auto saldos = SaldosAnteriores(*semEspera, abril);
        EXPECT_DOUBLE_EQ(saldos.value("000001"), Esperado(*primeira, "000001", abril));
        tr->commit();
        Confere(*primeira, abril, "depois do commit");
    }
    // Committed while the other builds: the build waits for it and counts it.
    primeira->executa("delete from ESTSALDO");
    {
        auto tr = segunda->inicia();
        tr->executa("insert into ESTFIC (CODIGO, DATA, SAIDA) values ('000003', ?, 2.5)",
                    {QDate(2023, 9, 9)});
        std::string falha;
        std::thread outra([&] {
            try {
                auto c = Conexao::conecta(OpcoesLogon(banco));
                SaldosAnteriores(*c, abril);
            } catch (const std::exception& e) {
                falha = e.what();
            }
        });
        tr->commit();
        outra.join();
        EXPECT_EQ(falha, "");
        EXPECT_EQ(Cortes(*primeira), QList<QDate>{abril});
        ConfereCortes(*primeira);
    }
    primeira.reset();
    segunda.reset();
}

// Waits until the connection `id` runs a statement (held by another's row lock).
void EsperaBloqueada(Conexao& monitor, qlonglong id) {
    // The monitoring tables are read as of the transaction's start: a new one each time.
    for (int i = 0; i < 20000; ++i) {
        auto tr = monitor.inicia();
        const int n = tr->executa(
                            "select count(*) as N from MON$STATEMENTS where "
                            "MON$ATTACHMENT_ID = ? and MON$STATE = 1",
                            {id})
                          .primeiro("N")
                          .toInt();
        tr->commit();
        if (n > 0) return;
        std::this_thread::yield();
    }
    FAIL() << "the other workstation never waited";
}

// A back-dated posting and the snapshot's clean-up delete the same snapshot rows, one waiting
// for the other's commit: the loser finds the rows erased, counts it as a lost race, runs again
// and sees the winner's work. Both sides.
TEST(SaldoEstoqueRede, ApagarOCorteQueOutraEstacaoApagou) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    const QString banco = teste::CriaBancoDoTeste(s, "apagado");
    auto primeira = Conexao::conecta(OpcoesLogon(banco));
    auto segunda = Conexao::conecta(OpcoesLogon(banco));
    auto monitor = Conexao::conecta(OpcoesLogon(banco));
    Historico(*primeira);
    primeira->executa("insert into PRODUTOS (CODIGO, NOME, ESTGERAL) values ('000001', 'X', 0)");
    const QDate abril(2024, 4, 1);
    const qlonglong idSegunda = segunda->executa("select current_connection as C from RDB$DATABASE")
                                    .primeiro("C")
                                    .toLongLong();
    MovimentoManual entrada;
    entrada.lancamento.codigo = "000001";
    entrada.lancamento.data = QDate(2023, 8, 8);
    entrada.lancamento.entrada = 6;
    for (const bool lancaDepois : {true, false}) {
        SCOPED_TRACE(lancaDepois ? "the posting waits" : "the clean-up waits");
        primeira->executa("delete from ESTSALDO");
        ASSERT_TRUE(GravaSaldo(*primeira, abril));
        const int antes =
            primeira->executa("select count(*) as N from ESTFIC").primeiro("N").toInt();
        auto tr = primeira->inicia();
        if (lancaDepois)
            tr->executa("delete from ESTSALDO where DATA = ?", {abril});
        else
            tr->executa("insert into ESTFIC (CODIGO, DATA, ENTRADA) values ('000001', ?, 6)",
                        {QDate(2023, 8, 8)});
        std::string falha;
        std::thread outra([&] {
            try {
                if (lancaDepois)
                    GravaMovimentoManual(*segunda, entrada);
                else
                    ApagaSaldo(*segunda, abril);
            } catch (const std::exception& e) {
                falha = e.what();
            }
        });
        EsperaBloqueada(*monitor, idSegunda);
        tr->commit();
        outra.join();
        EXPECT_EQ(falha, "");
        EXPECT_EQ(primeira->executa("select count(*) as N from ESTFIC").primeiro("N").toInt(),
                  antes + 1);
        EXPECT_TRUE(Cortes(*primeira).isEmpty());
        Confere(*primeira, abril, "depois da corrida");
    }
}

}  // namespace
