// A write whose commit's answer was lost, settled by its key: told as done, as not done (nothing
// of it stored) or still in doubt, as the look-up finds the row.
#include "platform/data/TabelaBanco.h"
#include "platform/db/Apura.h"
#include "platform/db/FalhaGravacao.h"
#include "tests/support/BancoTeste.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using plat::db::Erro;

// The doubt mark separates a loss after the commit was sent, where the row must be looked up, from
// an earlier one that certainly stored nothing.
Erro Perda(bool emDuvida) {
    Erro e(plat::db::MsgConexaoPerdida.toStdString(), "08006", {});
    if (emDuvida) e.marcaEmDuvida();
    return e;
}

// What the settlement of `falha` did: "feita", or the text the user is told.
template <typename F>
QString Apura(const Erro& falha, F&& apura) {
    try {
        // Thrown for real so that `apura` runs inside a handler, with the loss as the current
        // exception, as it would in a caller's catch block.
        throw falha;
    } catch (const Erro& e) {
        // A handler's own throw is not caught by its sibling handlers, so what the settlement
        // throws needs this inner try.
        try {
            // A false result is told with the text of the original loss; a throw is told with the
            // text of whatever was thrown.
            return apura(e) ? QStringLiteral("feita") : plat::db::TextoFalhaGravacao(e);
        } catch (const std::exception& f) {
            return plat::db::TextoFalhaGravacao(f);
        }
    }
}

const QString kNadaGravado = plat::db::MsgFalhaGravacao + "\n\n" + plat::db::MsgConexaoPerdida;

// Nothing is written after SetUp: the row with ID 1 plays the write that reached the database, and
// ID 2, never inserted, the one that did not. GoogleTest builds a new fixture for each test, so
// each starts from that single row.
class GravacaoApuradaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        c().executa("create table APURA (ID integer, NOME varchar(10), V float)");
        c().executa("insert into APURA (ID, NOME, V) values (1, 'GELO', 12.3)");
    }
    plat::db::Conexao& c() { return banco.conexao(); }
    teste::BancoNovo banco;
};

TEST_F(GravacaoApuradaTest, ConsultaPelaChaveDizOQueFoiFeito) {
    const struct {
        const char* consulta;
        // True when finding the row proves the write, as for an insert; false when its absence
        // does, as for a delete. So ID 2, not found, gives "feita" with false and kNadaGravado
        // with true.
        bool feitaSeAchar;
        bool duvida;
        QString dito;
    } casos[] = {
        {"select 1 from APURA where ID = 1", true, true, "feita"},
        {"select 1 from APURA where ID = 2", true, true, kNadaGravado},
        {"select 1 from APURA where ID = 1", false, true, kNadaGravado},
        {"select 1 from APURA where ID = 2", false, true, "feita"},
        // A loss before the commit was sent is no doubt: told as it was.
        {"select 1 from APURA where ID = 1", true, false, kNadaGravado},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.consulta);
        EXPECT_EQ(Apura(Perda(k.duvida),
                        [&](const Erro& e) {
                            plat::db::ConfirmaGravacao(c(), e, k.consulta, {}, k.feitaSeAchar);
                            // Reaching this line means the write was confirmed; the other outcomes
                            // leave ConfirmaGravacao as exceptions, which Apura turns into text.
                            return true;
                        }),
                  k.dito);
    }
}

TEST_F(GravacaoApuradaTest, LinhaDeUmConjuntoApuradaPelaChave) {
    const plat::data::Escrita w(plat::data::LeMetadados(c(), "APURA"), {"ID"});
    const auto campos = w.metadados().campos;
    // Values go in the table's column order, ID, NOME, V, to line up with `campos`.
    const auto linha = [](const QVariant& id, const QString& nome, double v) {
        return QVector<QVariant>{id, nome, v};
    };
    // One flag per column, in the same order: only V counts as changed.
    const QVector<bool> soValor{false, false, true};
    const struct {
        const char* nome;
        std::function<bool(const Erro&)> apura;
        QString dito;
    } casos[] = {
        {"insercao gravada",
         [&](const Erro& e) {
             auto v = linha(1, "GELO", 12.3);
             return w.apuraInsercao(c(), e, campos, v);
         },
         "feita"},
        {"insercao ausente",
         [&](const Erro& e) {
             auto v = linha(2, "TAXI", 25);
             return w.apuraInsercao(c(), e, campos, v);
         },
         kNadaGravado},
        // The database gives the key: only the lost answer had it.
        {"insercao sem chave",
         [&](const Erro& e) {
             // NOME and V equal those of the stored row, yet without an ID that likeness proves
             // nothing, so the answer stays in doubt.
             auto v = linha({}, "GELO", 12.3);
             return w.apuraInsercao(c(), e, campos, v);
         },
         plat::db::MsgGravacaoIncerta},
        // A FLOAT column keeps the double to single precision.
        {"alteracao gravada",
         [&](const Erro& e) {
             // The old row comes first, then the new one: the stored 12.3 matches the new V, not
             // 4.5, so the change was made.
             return w.apuraAlteracao(c(), e, campos, linha(1, "GELO", 4.5), linha(1, "GELO", 12.3),
                                     soValor);
         },
         "feita"},
        {"alteracao ausente",
         [&](const Erro& e) {
             // The same two rows swapped: the stored 12.3 is now the old value, so the change was
             // not made.
             return w.apuraAlteracao(c(), e, campos, linha(1, "GELO", 12.3), linha(1, "GELO", 4.5),
                                     soValor);
         },
         kNadaGravado},
        // Neither: another workstation's change came after.
        {"alteracao de outra estacao",
         [&](const Erro& e) {
             return w.apuraAlteracao(c(), e, campos, linha(1, "GELO", 1), linha(1, "GELO", 2),
                                     soValor);
         },
         plat::db::MsgGravacaoIncerta},
        {"exclusao feita",
         [&](const Erro& e) { return w.apuraExclusao(c(), e, campos, linha(2, "TAXI", 25)); },
         "feita"},
        {"exclusao nao feita",
         [&](const Erro& e) { return w.apuraExclusao(c(), e, campos, linha(1, "GELO", 12.3)); },
         kNadaGravado},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(Apura(Perda(true), k.apura), k.dito);
    }
}

}  // namespace
