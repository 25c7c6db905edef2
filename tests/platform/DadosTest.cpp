#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace plat::data;
using plat::db::Conexao;
using plat::db::Opcoes;

namespace {

class DadosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        op.banco = dir.filePath("d.fdb");
        con = Conexao::cria(op);
        for (const char* s : {
                 "create table PROD (ID integer not null primary key, CODIGO integer, "
                 "NOME varchar(20), VALOR double precision, FORNECEDOR integer, DATA date)",
                 "create generator GPROD",
                 "create table FORNE (ID integer not null primary key, CODIGO integer, "
                 "NOME varchar(25))",
                 "create table EMP (EMPRESA varchar(40), CIDADE varchar(20), SCC5 integer)",
                 "create table HIST (ID integer not null primary key, CAIXA integer, "
                 "QUANT double precision, NOME varchar(10), DATA date)",
             })
            con->executa(s);
        con->executa(
            "create trigger PROD_ID for PROD before insert as begin "
            "if (new.ID is null) then new.ID = gen_id(GPROD, 1); end");
        // Codes out of order so that the order by CODIGO is visible.
        const struct {
            int codigo;
            const char* nome;
            double valor;
            QVariant forn;
        } prods[] = {{30, "Cerveja", 7.5, 2},
                     {10, "Agua", 3, 1},
                     {20, "Refri", 5, QVariant()},
                     {50, "Vinho", 80, 2},
                     {40, "Suco", 6, 1}};
        for (const auto& p : prods)
            con->executa("insert into PROD (CODIGO, NOME, VALOR, FORNECEDOR) values (?,?,?,?)",
                         {p.codigo, QString(p.nome), p.valor, p.forn});
        con->executa("insert into FORNE values (1, 1, 'Distribuidora Sul')");
        con->executa("insert into FORNE values (2, 2, 'Adega Norte')");
        con->executa("insert into EMP values ('Bar do Ze', 'Recife', 0)");
    }
    FonteConexao fonte() {
        return [this]() -> Conexao& { return *con; };
    }
    std::unique_ptr<Conexao> segunda() { return Conexao::conecta(op); }
    QStringList nomes(Conjunto& c) {
        QStringList r;
        for (c.primeiro(); !c.fim(); c.proximo()) r << c.texto("nome");
        return r;
    }

    QTemporaryDir dir;
    Opcoes op;
    std::unique_ptr<Conexao> con;
};

TEST_F(DadosTest, NavegaOrdenaLocalizaEFiltra) {
    Tabela t(fonte(), "prod");
    t.defineOrdem("Codigo");
    t.abre();
    EXPECT_EQ(t.contaLinhas(), 5);
    EXPECT_TRUE(t.inicio());
    EXPECT_EQ(t.inteiro("CODIGO"), 10);
    EXPECT_EQ(nomes(t), QStringList({"Agua", "Refri", "Cerveja", "Suco", "Vinho"}));
    EXPECT_TRUE(t.fim());
    EXPECT_EQ(t.numeroLinha(), 5);  // Eof stays on the last row
    t.anterior();
    EXPECT_EQ(t.texto("NOME"), "Suco");
    t.ultimo();
    EXPECT_TRUE(t.fim());
    t.vaiPara(2);
    EXPECT_EQ(t.texto("NOME"), "Refri");

    // Locate: found moves, missing stays; text as given unless asked otherwise.
    EXPECT_TRUE(t.localiza(QStringList{"CODIGO", "NOME"}, {QString("30"), QString("Cerveja")}));
    EXPECT_EQ(t.numeroLinha(), 3);
    EXPECT_FALSE(t.localiza("NOME", QString("cerveja")));
    EXPECT_EQ(t.numeroLinha(), 3);
    EXPECT_TRUE(t.localiza({"NOME"}, {QString("su")}, true, true));
    EXPECT_EQ(t.inteiro("CODIGO"), 40);
    EXPECT_TRUE(t.localiza("FORNECEDOR", QVariant()));  // null finds null
    EXPECT_EQ(t.texto("NOME"), "Refri");

    // A new order keeps the current row.
    t.defineOrdem("VALOR");
    EXPECT_EQ(t.texto("NOME"), "Refri");
    EXPECT_EQ(t.numeroLinha(), 2);
    EXPECT_THROW(t.defineOrdem("NAO_HA"), ErroDados);
    EXPECT_EQ(t.ordem(), "VALOR");

    // Filter: conditions and a predicate, switched on and off.
    t.defineFiltro(Filtro("FORNECEDOR", Op::Igual, 2));
    EXPECT_EQ(t.contaLinhas(), 5);  // not yet on
    t.filtra(true);
    EXPECT_EQ(nomes(t), QStringList({"Cerveja", "Vinho"}));
    t.defineFiltro(Filtro().quando([](const Registro& r) { return r.real("VALOR") < 6; }));
    EXPECT_EQ(nomes(t), QStringList({"Agua", "Refri"}));
    EXPECT_DOUBLE_EQ(t.soma("VALOR"), 8);
    t.filtra(false);
    EXPECT_EQ(t.contaLinhas(), 5);
    EXPECT_DOUBLE_EQ(t.soma("valor"), 101.5);
}

TEST_F(DadosTest, GravaNaHoraEVisivelEmOutraConexao) {
    auto outra = segunda();
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    t.abre();

    // Insert: the trigger's ID comes back into the row.
    t.acrescenta();
    t.define("CODIGO", QString("60"));
    t.define("NOME", QString("Espumante de uva muito longo"));  // cut to 20
    t.grava();
    EXPECT_GT(t.inteiro("ID"), 0);
    EXPECT_EQ(t.texto("NOME"), "Espumante de uva mui");
    EXPECT_EQ(outra->executa("select NOME from PROD where CODIGO = 60").primeiro("NOME").toString(),
              "Espumante de uva mui");

    // Edit writes only the changed column: a change made meanwhile elsewhere survives.
    ASSERT_TRUE(t.localiza("CODIGO", 10));
    t.edita();
    outra->executa("update PROD set NOME = 'Agua com gas' where CODIGO = 10");
    t.define("VALOR", 3.5);
    t.proximo();  // moving posts the changed row
    EXPECT_EQ(t.estado(), Estado::Navegando);
    auto r = outra->executa("select NOME, VALOR from PROD where CODIGO = 10");
    EXPECT_EQ(r.primeiro("NOME").toString(), "Agua com gas");
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 3.5);
    EXPECT_EQ(t.inteiro("CODIGO"), 20);

    // Cancel drops the change; an unchanged edit is dropped by a move.
    t.edita();
    t.define("NOME", QString("x"));
    t.cancela();
    EXPECT_EQ(t.texto("NOME"), "Refri");
    t.insere();
    t.proximo();
    EXPECT_EQ(t.contaLinhas(), 6);

    // Nulls: read as empty and zero, written as NULL.
    ASSERT_TRUE(t.localiza("CODIGO", 20));
    EXPECT_TRUE(t.nulo("FORNECEDOR"));
    EXPECT_EQ(t.texto("FORNECEDOR"), "");
    EXPECT_EQ(t.inteiro("FORNECEDOR"), 0);
    t.edita();
    t.limpa("NOME");
    // A date is read as the windows read one: a two-digit year within fifty years of today's
    // (from 2011 to 2049, 60 is 2060 and 99 is 1999), a year of one digit none.
    t.define("DATA", QString("15/12/60"));
    EXPECT_EQ(t.data("DATA"), QDate(2060, 12, 15));
    t.define("DATA", QString("15/12/99"));
    EXPECT_EQ(t.data("DATA"), QDate(1999, 12, 15));
    EXPECT_THROW(t.define("DATA", QString("15/12/2")), ErroDados);
    t.define("DATA", QString("15/12/26"));
    EXPECT_THROW(t.define("VALOR", QString("abc")), ErroDados);
    t.grava();
    r = outra->executa("select NOME, DATA from PROD where CODIGO = 20");
    EXPECT_TRUE(r.primeiro("NOME").isNull());
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate(2026, 12, 15));

    // Delete goes at once; the position moves to the next row.
    ASSERT_TRUE(t.localiza("CODIGO", 30));
    t.exclui();
    EXPECT_EQ(t.inteiro("CODIGO"), 40);
    EXPECT_TRUE(outra->executa("select * from PROD where CODIGO = 30").vazio());

    // A row deleted elsewhere is not silently "updated".
    outra->executa("delete from PROD where CODIGO = 40");
    t.edita();
    t.define("VALOR", 1);
    try {
        t.grava();
        ADD_FAILURE() << "gravou";
    } catch (const plat::db::RegistroAusente& e) {
        EXPECT_EQ(e.texto(), MsgRegistroAusente);
    }
    t.cancela();

    // Closing posts a changed row.
    ASSERT_TRUE(t.localiza("CODIGO", 50));
    t.edita();
    t.define("VALOR", 99);
    t.fecha();
    EXPECT_DOUBLE_EQ(
        outra->executa("select VALOR from PROD where CODIGO = 50").primeiro("VALOR").toDouble(),
        99);
    EXPECT_THROW(t.valor("NOME"), ErroDados);
}

TEST_F(DadosTest, GanchoDeNovaLinhaChaveDaTabelaERecarga) {
    Tabela t(fonte(), "PROD");
    t.aoInserir([this](Conjunto& c) {
        c.define("ID",
                 con->executa("select gen_id(GPROD, 1) as N from rdb$database").primeiro("N"));
    });
    t.abre();
    t.acrescenta();
    const auto id1 = t.inteiro("ID");
    EXPECT_FALSE(t.modificado());
    t.define("CODIGO", 70);
    t.grava();
    t.acrescenta();
    EXPECT_NE(t.inteiro("ID"), id1);
    t.cancela();
    t.aoInserir([](Conjunto&) { throw ErroDados("sem gerador"); });
    EXPECT_THROW(t.acrescenta(), ErroDados);
    EXPECT_EQ(t.estado(), Estado::Navegando);

    // Single-row table keyed by its own column.
    Tabela emp(fonte(), "EMP", {"EMPRESA"});
    emp.abre();
    emp.edita();
    emp.define("SCC5", 2048);
    emp.define("EMPRESA", QString("Bar do Ze Ltda"));
    emp.grava();
    auto r = con->executa("select * from EMP");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("EMPRESA").toString(), "Bar do Ze Ltda");
    EXPECT_EQ(r.primeiro("SCC5").toInt(), 2048);

    // Refresh stands on the same row by ID although rows were added in front of it.
    t.defineOrdem("CODIGO");
    ASSERT_TRUE(t.localiza("CODIGO", 40));
    const auto id = t.inteiro("ID");
    con->executa("insert into PROD (CODIGO, NOME) values (1, 'A')");
    con->executa("insert into PROD (CODIGO, NOME) values (2, 'B')");
    t.recarrega();
    EXPECT_EQ(t.inteiro("ID"), id);
    EXPECT_EQ(t.numeroLinha(), 6);
    con->executa("delete from PROD where ID = ?", {id});
    t.recarrega();
    EXPECT_EQ(t.numeroLinha(), 6);  // gone: the same place
}

TEST_F(DadosTest, CamposCalculadosEPesquisas) {
    Tabela forne(fonte(), "FORNE");
    Tabela t(fonte(), "PROD");
    t.adicionaCalculado({"Dobro", Tipo::Real},
                        [](const Registro& r) { return r.real("VALOR") * 2; });
    t.adicionaPesquisa({"NomeForne", Tipo::Texto, 10}, "FORNECEDOR", forne, "CODIGO", "NOME");
    t.defineOrdem("CODIGO");
    t.abre();
    EXPECT_EQ(t.texto("NomeForne"), "");  // lookup dataset closed
    forne.abre();
    EXPECT_EQ(t.texto("nomeforne"), "Distribuid");
    EXPECT_DOUBLE_EQ(t.real("DOBRO"), 6);
    t.proximo();
    EXPECT_TRUE(t.nulo("NomeForne"));  // no supplier
    t.edita();
    t.define("VALOR", 1.25);
    t.define("FORNECEDOR", 2);
    EXPECT_DOUBLE_EQ(t.real("Dobro"), 2.5);  // follows the edit buffer
    EXPECT_EQ(t.texto("NomeForne"), "Adega Nort");
    EXPECT_THROW(t.define("Dobro", 1), ErroDados);
    t.cancela();
    // A filter and an order may use them too.
    t.defineFiltro(Filtro("NomeForne", Op::ComecaCom, QString("Adega")));
    t.filtra(true);
    EXPECT_EQ(nomes(t), QStringList({"Cerveja", "Vinho"}));
    forne.fecha();
    EXPECT_EQ(t.contaLinhas(), 2);  // the view is not re-evaluated until the filter is
}

// A keyed table walks, locates and looks up by its order column in SQL and must see what the
// whole table sees in that order: equal codes together, rows without a code left out.
TEST_F(DadosTest, PorChaveNavegaLocalizaEProcuraComoATabelaInteira) {
    con->executa("insert into PROD (CODIGO, NOME) values (30, 'Cerveja Lata')");
    con->executa("insert into PROD (CODIGO, NOME) values (null, 'Sem codigo')");
    Tabela chave(fonte(), "PROD", {"ID"}, ModoLeitura::PorChave);
    Tabela inteira(fonte(), "PROD");
    chave.defineOrdem("CODIGO");
    inteira.defineOrdem("CODIGO");
    chave.abre();
    // Opening read nothing: a row added now is still seen.
    con->executa("insert into PROD (CODIGO, NOME) values (5, 'Gelo')");
    inteira.abre();
    const auto percorre = [](Tabela& t, bool paraTras) {
        QStringList l;
        for (paraTras ? t.ultimo() : t.primeiro(); !(paraTras ? t.inicio() : t.fim());
             paraTras ? t.anterior() : t.proximo())
            if (!t.nulo("CODIGO")) l << t.texto("CODIGO") + " " + t.texto("NOME");
        return l;
    };
    const QStringList todas = percorre(inteira, false);
    EXPECT_EQ(todas.size(), 7);
    EXPECT_EQ(percorre(chave, false), todas);
    QStringList inversa = percorre(inteira, true);
    EXPECT_EQ(percorre(chave, true), inversa);
    chave.primeiro();
    EXPECT_EQ(chave.contaLinhas(), 1);  // one code's rows at a time

    EXPECT_TRUE(chave.localiza("CODIGO", 40));
    EXPECT_EQ(chave.texto("NOME"), "Suco");
    EXPECT_FALSE(chave.localiza("CODIGO", 99));
    EXPECT_EQ(chave.texto("NOME"), "Suco");
    EXPECT_EQ(chave.procura("CODIGO", 20, "NOME").toString(), "Refri");
    EXPECT_TRUE(chave.procura("CODIGO", 99, "NOME").isNull());
    EXPECT_EQ(chave.texto("NOME"), "Suco");  // a lookup does not move

    // A deletion stands on the next code, or on the one before after the last.
    chave.exclui();
    EXPECT_EQ(chave.inteiro("CODIGO"), 50);
    chave.exclui();
    EXPECT_EQ(chave.inteiro("CODIGO"), 30);
    chave.ultimo();
    EXPECT_EQ(chave.inteiro("CODIGO"), 30);

    // A lookup field on a keyed source, as a comanda names its customer.
    Tabela forne(fonte(), "FORNE", {"ID"}, ModoLeitura::PorChave);
    forne.defineOrdem("CODIGO");
    Tabela prod(fonte(), "PROD");
    prod.adicionaPesquisa({"NomeForne", Tipo::Texto, 25}, "FORNECEDOR", forne, "CODIGO", "NOME");
    prod.defineOrdem("CODIGO");
    forne.abre();
    prod.abre();
    QStringList nomes;
    for (prod.primeiro(); !prod.fim(); prod.proximo()) nomes << prod.texto("NomeForne");
    EXPECT_EQ(nomes.join("|").toStdString(), "||Distribuidora Sul||Adega Norte|");
}

// The narrowed path (SQL) and the in-memory path must select the same rows.
TEST_F(DadosTest, HistoricoEstreitaNoBancoComOMesmoResultado) {
    const struct {
        int caixa;
        double quant;
        QVariant nome;
    } linhas[] = {{1, 2, QString("Agua")},
                  {1, 3, QString("agua ")},
                  {2, 5, QVariant()},
                  {2, 1.5, QString("Suco")},
                  {3, 4, QString("Cerveja")}};
    int id = 0;
    for (const auto& l : linhas)
        con->executa("insert into HIST (ID, CAIXA, QUANT, NOME) values (?,?,?,?)",
                     {++id, l.caixa, l.quant, l.nome});
    Tabela estreita(fonte(), "HIST", {"ID"}, true);
    Tabela memoria(fonte(), "HIST");
    estreita.defineOrdem("ID");
    memoria.defineOrdem("ID");
    estreita.abre();
    memoria.abre();

    // Opening read nothing: a row added now is still seen.
    con->executa("insert into HIST (ID, CAIXA, QUANT, NOME) values (6, 2, 10, 'Tarde')");
    memoria.recarrega();

    const struct {
        Filtro f;
        QList<int> ids;
    } casos[] = {
        {Filtro("CAIXA", Op::Igual, QString("2")), {3, 4, 6}},
        {Filtro("CAIXA", Op::Diferente, 2), {1, 2, 5}},
        {Filtro("QUANT", Op::MaiorIgual, 4).e("CAIXA", Op::Menor, 3), {3, 6}},
        {Filtro("NOME", Op::Igual, QString("agua")), {2}},  // trailing blanks ignored
        {Filtro("NOME", Op::ComecaCom, QString("Ag")), {1}},
        {Filtro("NOME", Op::Contem, QString("UA")), {1, 2}},
        {Filtro("NOME", Op::Nulo), {3}},
        {Filtro("NOME", Op::Diferente, QString("Suco")), {1, 2, 5, 6}},  // null never passes
        {Filtro("CAIXA", Op::Em, QVariantList{1, 3}), {1, 2, 5}},
        {Filtro("CAIXA", Op::Em, QVariantList{}), {}},
    };
    for (const auto& caso : casos) {
        for (Tabela* t : {&estreita, &memoria}) {
            t->defineFiltro(caso.f);
            t->filtra(true);
            double soma = 0;
            for (const auto& l : linhas) (void)l;
            const double emSql = t->soma("QUANT");
            QList<int> ids;
            for (t->primeiro(); !t->fim(); t->proximo()) {
                ids << int(t->inteiro("ID"));
                soma += t->real("QUANT");
            }
            EXPECT_EQ(ids, caso.ids) << (t == &estreita ? "SQL" : "memória");
            EXPECT_DOUBLE_EQ(emSql, soma);
            t->filtra(false);
        }
    }

    // A locate on a narrowed table reads only the matching rows.
    estreita.fecha();
    estreita.abre();
    EXPECT_TRUE(estreita.localiza("CAIXA", 2));
    EXPECT_EQ(estreita.contaLinhas(), 3);
    EXPECT_FALSE(estreita.localiza("CAIXA", 9));

    // A post to an unread history table does not read it.
    estreita.fecha();
    estreita.abre();
    estreita.acrescenta();
    estreita.define("ID", 7);
    estreita.define("CAIXA", 9);
    estreita.grava();
    EXPECT_EQ(estreita.soma("QUANT"), 25.5);
    estreita.defineFiltro(Filtro("CAIXA", Op::Igual, 9));
    estreita.filtra(true);
    EXPECT_EQ(estreita.contaLinhas(), 1);
}

TEST_F(DadosTest, ConsultaTrocaTextoELeParametrosEGravaNaTabelaAlvo) {
    Consulta q(fonte(), "select * from PROD order by CODIGO");
    q.abre();
    EXPECT_EQ(q.contaLinhas(), 5);
    q.defineSql("select * from PROD where NOME = ? order by CODIGO",
                {QString("x';drop table PROD--")});
    EXPECT_FALSE(q.ativo());
    q.abre();
    EXPECT_TRUE(q.vazio());
    q.defineSql("select * from PROD where FORNECEDOR = :f order by CODIGO",
                plat::db::Parametros().com("f", 1));
    q.abre();
    EXPECT_EQ(q.contaLinhas(), 2);
    EXPECT_THROW(q.edita(), ErroDados);  // no target table: read only
    q.fecha();
    q.defineTabelaAlvo("PROD");
    q.abre();
    q.edita();
    q.define("VALOR", 4);
    q.grava();
    EXPECT_DOUBLE_EQ(
        con->executa("select VALOR from PROD where CODIGO = 10").primeiro("VALOR").toDouble(), 4);

    Consulta atualiza(fonte());
    atualiza.adicionaSql("update PROD set VALOR = VALOR + ?");
    atualiza.adicionaSql("where FORNECEDOR = ?");
    atualiza.defineParametros({1, 2});
    EXPECT_EQ(atualiza.executa(), 2);
    atualiza.defineSql("select sum(VALOR) as TOTAL, count(*) as N from PROD");
    atualiza.abre();
    EXPECT_DOUBLE_EQ(atualiza.real("TOTAL"), 4 + 5 + 6 + 8.5 + 81);
    EXPECT_EQ(atualiza.defCampo(atualiza.campo("N")).tipo, Tipo::Inteiro);
}

TEST(DadosCampos, RealRecusaTextoNaoFinitoComMensagemLegivel) {
    const DefCampo real{"VALOR", Tipo::Real, 0};
    EXPECT_DOUBLE_EQ(Converte(QString("1.234,5"), real).toDouble(), 1234.5);
    for (const char* t : {"nan", "inf", "-inf", "infinity", "abc"}) {
        try {
            Converte(QString(t), real);
            ADD_FAILURE() << t;
        } catch (const ErroDados& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      QString("'%1' não é um valor numérico válido").arg(t));
        }
    }
}

TEST(DadosMemoria, LarguraOrdemEstavelEFechamento) {
    TabelaMemoria m({{"linha", Tipo::Texto, 5}, {"ID", Tipo::Inteiro}, {"Valor", Tipo::Real}});
    EXPECT_THROW(m.acrescenta(), ErroDados);
    m.cria();
    const struct {
        const char* linha;
        int id;
    } dados[] = {{"b-primeiro", 2}, {"a", 1}, {"b-segundo", 2}, {"c", 0}, {"b-terceiro", 2}};
    for (const auto& d : dados) {
        m.acrescenta();
        m.define("LINHA", QString(d.linha));
        m.define("id", d.id);
        m.grava();
    }
    m.primeiro();
    EXPECT_EQ(m.texto("linha"), "b-pri");  // cut to the width
    m.defineOrdem("ID");
    QStringList ordem;
    for (m.primeiro(); !m.fim(); m.proximo()) ordem << m.texto("linha");
    EXPECT_EQ(ordem, QStringList({"c", "a", "b-pri", "b-seg", "b-ter"}));
    m.defineOrdem("");
    m.vaiPara(2);
    m.insere();  // before the current row
    m.define("linha", QString("novo"));
    m.grava();
    ordem.clear();
    for (m.primeiro(); !m.fim(); m.proximo()) ordem << m.texto("linha");
    EXPECT_EQ(ordem, QStringList({"b-pri", "novo", "a", "b-seg", "c", "b-ter"}));
    m.fecha();
    m.cria();
    EXPECT_TRUE(m.vazio());
    EXPECT_TRUE(m.fim() && m.inicio());
    EXPECT_THROW(m.exclui(), ErroDados);
    m.edita();  // on an empty table: a new row
    EXPECT_EQ(m.estado(), Estado::Inserindo);
}

// The key index behind localiza and procura must follow every change of rows, order and
// filter: a stale one would stand on a wrong row or miss a new one.
TEST(DadosMemoria, LocalizaPeloIndiceSegueAsMudancas) {
    TabelaMemoria m({{"Codigo", Tipo::Inteiro}, {"Nome", Tipo::Texto, 10}, {"Valor", Tipo::Real}});
    m.cria();
    const struct {
        int codigo;
        const char* nome;
        double valor;
    } dados[] = {{3, "c", 1.5}, {1, "a-1", 0}, {2, "b", 2}, {1, "a-2", 3}};
    for (const auto& d : dados) {
        m.acrescenta();
        m.define("codigo", d.codigo);
        m.define("nome", QString(d.nome));
        m.define("valor", d.valor);
        m.grava();
    }
    auto acha = [&](const QString& campo, const QVariant& v) {
        return m.localiza(campo, v) ? m.texto("nome") : QStringLiteral("-");
    };
    const struct {
        const char* campo;
        QVariant valor;
        const char* nome;
    } casos[] = {
        {"CODIGO", 1, "a-1"},           // the first of equal keys
        {"codigo", QString("2"), "b"},  // converted to the field's type
        {"CODIGO", 2.0, "b"},           // numbers by value
        {"NOME", QString("c  "), "c"},  // trailing blanks as Compara has them
        {"VALOR", -0.0, "a-1"},         // -0 is 0
        {"CODIGO", 9, "-"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(acha(c.campo, c.valor), c.nome)
            << c.campo << " " << c.valor.toString().toStdString();

    m.defineOrdem("NOME;CODIGO");  // positions of the new order
    m.primeiro();
    EXPECT_EQ(acha("CODIGO", 1), "a-1");
    m.defineOrdem("VALOR");
    EXPECT_EQ(acha("CODIGO", 2), "b");
    EXPECT_EQ(m.numeroLinha(), 3);
    m.defineOrdem("");

    m.acrescenta();  // a new row is found
    m.define("codigo", 7);
    m.define("nome", QString("novo"));
    m.grava();
    EXPECT_EQ(acha("CODIGO", 7), "novo");
    EXPECT_EQ(m.procura("CODIGO", 7, "NOME").toString(), "novo");
    ASSERT_TRUE(m.localiza("CODIGO", 7));
    m.edita();  // a changed key moves in the index
    m.define("codigo", 8);
    m.grava();
    EXPECT_EQ(acha("CODIGO", 7), "-");
    EXPECT_EQ(acha("CODIGO", 8), "novo");
    ASSERT_TRUE(m.localiza("CODIGO", 1));
    m.exclui();  // a deleted row leaves it
    EXPECT_EQ(acha("CODIGO", 1), "a-2");

    m.defineFiltro(Filtro("VALOR", Op::Maior, 2.5));
    m.filtra(true);  // only rows that pass the filter
    EXPECT_EQ(acha("CODIGO", 3), "-");
    EXPECT_EQ(acha("CODIGO", 1), "a-2");
    m.filtra(false);
    EXPECT_EQ(acha("CODIGO", 3), "c");
}

// A row put in or changed in place reaches the grid as that row alone, not as a new model: a
// grid of a thousand rows is not laid out again. The cursor, the key index and a bound control
// follow it; with an order on, the row takes its place in the order.
TEST(DadosMemoria, LinhaPostaNoLugarSoAvisaAGradeDelaMesma) {
    TabelaMemoria m({{"Nome", Tipo::Texto, 5}, {"Quant", Tipo::Real}});
    ModeloGrade modelo(m);
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.enche({{"a", 1}, {"c", 2}});
    QTableView vista;
    LigaGrade(&vista, &modelo);
    QLineEdit quant;
    LigaEdit(&quant, m, "Quant");
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy insercoes(&modelo, &QAbstractItemModel::rowsInserted);
    QSignalSpy mudancas(&modelo, &QAbstractItemModel::dataChanged);
    const auto nomes = [&] {
        QStringList r;
        for (int i = 0; i < modelo.rowCount(); ++i) r << modelo.data(modelo.index(i, 0)).toString();
        return r;
    };

    m.vaiPara(2);  // on "c"
    m.poeLinha(1, {QString("b-longo"), 5});
    EXPECT_EQ(nomes(), QStringList({"a", "b-lon", "c"}));  // stored as the field keeps it
    ASSERT_EQ(insercoes.size(), 1);
    EXPECT_EQ(insercoes[0][1].toInt(), 1);
    EXPECT_EQ(m.texto("Nome"), "c");  // still on its row
    EXPECT_EQ(vista.currentIndex().row(), 2);
    m.poeLinha(9, {QString("d"), 7});  // past the end: the last row
    EXPECT_EQ(nomes(), QStringList({"a", "b-lon", "c", "d"}));
    ASSERT_TRUE(m.localiza("Nome", QString("d")));  // the key index knows the new rows
    EXPECT_EQ(m.numeroLinha(), 4);

    m.mudaLinha(3, "Quant", QString("7,5"));
    ASSERT_EQ(mudancas.size(), 1);
    EXPECT_EQ(mudancas[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(quant.text(), "7,5");  // the current row's control shows it
    m.mudaLinha(0, "Quant", 4);
    EXPECT_EQ(m.procura("Nome", QString("a"), "Quant").toDouble(), 4);
    EXPECT_EQ(quant.text(), "7,5");
    EXPECT_THROW(m.mudaLinha(4, "Quant", 1), ErroDados);
    EXPECT_EQ(reinicios.size(), 0);

    TabelaMemoria vazia({{"Nome", Tipo::Texto, 5}});
    vazia.cria();
    vazia.poeLinha(0, {QString("x")});
    EXPECT_EQ(vazia.numeroLinha(), 1);
    EXPECT_FALSE(vazia.fim());
    EXPECT_EQ(vazia.texto("Nome"), "x");

    m.defineOrdem("Quant");
    m.poeLinha(0, {QString("e"), 6});  // the order places it
    EXPECT_EQ(nomes(), QStringList({"c", "a", "b-lon", "e", "d"}));
    m.mudaLinha(0, "Quant", 9);
    EXPECT_EQ(nomes(), QStringList({"a", "b-lon", "e", "d", "c"}));
    EXPECT_EQ(m.texto("Nome"), "d");
}

TEST_F(DadosTest, GradeSegueOCursorNosDoisSentidos) {
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    ModeloGrade modelo(t);
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    modelo.defineColunas(
        {{"CODIGO", "Código", 60,
          [](const QVariant& v) { return QString::number(ComoInteiro(v)).rightJustified(6, '0'); }},
         {"NOME", "Nome", 200, {}}});
    EXPECT_EQ(modelo.rowCount(), 0);
    t.abre();
    QTableView vista;
    LigaGrade(&vista, &modelo);
    EXPECT_EQ(modelo.rowCount(), 5);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), "000020");
    EXPECT_EQ(vista.columnWidth(1), 200);
    EXPECT_EQ(vista.currentIndex().row(), 0);

    t.localiza("CODIGO", 40);
    EXPECT_EQ(vista.currentIndex().row(), 3);
    vista.setCurrentIndex(modelo.index(1, 1));
    EXPECT_EQ(t.inteiro("CODIGO"), 20);

    t.acrescenta();  // the new row shows at the end while it is edited
    EXPECT_EQ(modelo.rowCount(), 6);
    t.define("NOME", QString("Novo"));
    EXPECT_EQ(modelo.data(modelo.index(5, 1)).toString(), "Novo");
    t.define("CODIGO", 5);
    t.grava();  // posted: it takes its place in the order
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "Novo");
    EXPECT_EQ(vista.currentIndex().row(), 0);
    t.fecha();
    EXPECT_EQ(modelo.rowCount(), 0);
}

TEST_F(DadosTest, EditLigadoComecaEdicaoAoDigitar) {
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    t.abre();
    QLineEdit e;
    LigaEdit(&e, t, "NOME");
    EXPECT_EQ(e.text(), "Agua");
    EXPECT_EQ(e.maxLength(), 20);
    e.setText("Agua mineral");
    emit e.textEdited(e.text());
    EXPECT_EQ(t.estado(), Estado::Editando);
    t.proximo();  // the typed text reaches the row, which is posted
    EXPECT_EQ(e.text(), "Refri");
    EXPECT_EQ(con->executa("select NOME from PROD where CODIGO = 10").primeiro("NOME").toString(),
              "Agua mineral");
    t.fecha();
    EXPECT_EQ(e.text(), "");
}

// A bound edit holding what its field cannot read refuses the post; closing for the window's
// way out drops the edit without throwing, and the row stays as stored.
TEST_F(DadosTest, ValorIlegivelNaoGravaEDescartaSemLancar) {
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    t.abre();
    QLineEdit e;
    LigaEdit(&e, t, "VALOR");
    e.setText("abc");
    emit e.textEdited(e.text());
    EXPECT_ANY_THROW(t.grava());
    EXPECT_ANY_THROW(t.fecha());
    EXPECT_TRUE(t.editando());
    static_assert(noexcept(t.descarta()));
    t.descarta();
    EXPECT_FALSE(t.ativo());
    EXPECT_EQ(con->executa("select VALOR from PROD where CODIGO = 10").primeiro("VALOR").toDouble(),
              3);
    t.abre();
    EXPECT_NE(e.text(), "abc");
}

// What is typed into a bound field reaches the row when the field is left by Tab, the kind's
// refusal told once and the row kept as it was; left for a button that leaves the window, it is
// dropped unchecked, nothing told, and the button acts on that click.
TEST_F(DadosTest, CampoLigadoEntregaAoSerDeixado) {
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    t.abre();
    QDialog d;
    auto* valor = new QLineEdit(&d);
    auto* nome = new QLineEdit(&d);
    auto* retornar = new QPushButton("&Retornar", &d);
    auto* layout = new QVBoxLayout(&d);
    for (QWidget* w : std::initializer_list<QWidget*>{valor, nome, retornar}) layout->addWidget(w);
    Vinculo* v = LigaEdit(valor, t, "VALOR", plat::text::TipoNumero::Dinheiro);
    LigaEdit(nome, t, "NOME");
    int saidas = 0;
    QObject::connect(retornar, &QPushButton::clicked, [&saidas] { ++saidas; });
    plat::ui::Respostas::liga();
    const struct {
        const char* digitado;
        bool peloBotao;
        QVariant noRegistro;
        bool recusado;
    } casos[] = {{"12,5", false, 12.5, false},
                 {"abc", false, 3.0, true},
                 {"abc", true, 3.0, false},
                 {"12,5", true, 3.0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.peloBotao ? " Retornar" : " Tab"));
        plat::ui::Respostas::limpa();
        saidas = 0;
        ASSERT_TRUE(teste::MostraComFoco(d, valor));
        valor->selectAll();
        QTest::keyClicks(valor, c.digitado);
        ASSERT_TRUE(t.editando());
        if (c.peloBotao)
            teste::Clica(retornar);
        else
            QTest::keyClick(valor, Qt::Key_Tab);
        EXPECT_EQ(t.valor("VALOR").toDouble(), c.noRegistro.toDouble());
        EXPECT_EQ(v->recusado(), c.recusado);
        EXPECT_EQ(plat::ui::Respostas::textos().size(), c.recusado ? 1 : 0)
            << plat::ui::Respostas::textos().join(" / ").toStdString();
        EXPECT_EQ(saidas, c.peloBotao ? 1 : 0);
        t.cancela();
        EXPECT_EQ(valor->text(), "3");
    }
    plat::ui::Respostas::desliga();
    EXPECT_EQ(con->executa("select VALOR from PROD where CODIGO = 10").primeiro("VALOR").toDouble(),
              3);
}

// A list opening over a bound field leaves no field, and a window closing takes what was typed
// with it: what is there is handed over for neither, so a value the field's kind refuses is not
// told then. Once the list is closed, the value is still pending for the post.
TEST_F(DadosTest, CampoLigadoNaoEntregaParaUmaListaNemAoFecharAJanela) {
    Tabela t(fonte(), "PROD");
    t.defineOrdem("CODIGO");
    t.abre();
    QDialog d;
    auto* valor = new QLineEdit(&d);
    auto* lista = new QComboBox(&d);
    lista->addItems({"A", "B"});
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(valor);
    layout->addWidget(lista);
    Vinculo* v = LigaEdit(valor, t, "VALOR", plat::text::TipoNumero::Dinheiro);
    plat::ui::Respostas::liga();
    for (const bool fechaAJanela : {false, true}) {
        SCOPED_TRACE(fechaAJanela ? "janela fechada" : "lista aberta");
        plat::ui::Respostas::limpa();
        ASSERT_TRUE(teste::MostraComFoco(d, valor));
        valor->selectAll();
        QTest::keyClicks(valor, "abc");
        ASSERT_TRUE(t.editando());
        if (fechaAJanela) {
            d.reject();
        } else {
            lista->showPopup();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget(); }));
            EXPECT_FALSE(valor->hasFocus());
        }
        QApplication::processEvents();
        EXPECT_TRUE(plat::ui::Respostas::textos().isEmpty())
            << plat::ui::Respostas::textos().join(" / ").toStdString();
        EXPECT_FALSE(v->recusado());
        EXPECT_TRUE(t.editando());
        if (!fechaAJanela) {
            lista->hidePopup();
            ASSERT_TRUE(QTest::qWaitFor([&] { return valor->hasFocus(); }));
            EXPECT_EQ(valor->text(), "abc");
            // Still pending: the post takes it, and refuses it.
            EXPECT_ANY_THROW(t.grava());
            EXPECT_TRUE(v->recusado());
        }
        t.cancela();
    }
    plat::ui::Respostas::desliga();
    EXPECT_EQ(con->executa("select VALOR from PROD where CODIGO = 10").primeiro("VALOR").toDouble(),
              3);
}

// An edit no dataset binds takes the width of the column it is stored in; what is not text or
// not there leaves it as it was, and a name the database lacks is recorded.
TEST_F(DadosTest, EditSoltoTomaALarguraDaColuna) {
    QLineEdit nome, codigo, errado;
    codigo.setMaxLength(6);
    LimitaAColuna(&nome, *con, "prod", "nome");
    LimitaAColuna(&codigo, *con, "PROD", "CODIGO");
    LimitaAColuna(&errado, *con, "PROD", "NOMEE");
    LimitaAColuna(&errado, *con, "PRODS", "NOME");
    EXPECT_EQ(nome.maxLength(), 20);
    EXPECT_EQ(codigo.maxLength(), 6);
    EXPECT_EQ(errado.maxLength(), 32767);
    EXPECT_TRUE(ColunasNaoAchadas().contains("PROD.NOMEE"));
    EXPECT_TRUE(ColunasNaoAchadas().contains("PRODS.NOME"));
    EXPECT_FALSE(ColunasNaoAchadas().contains("PROD.NOME"));
    nome.setText(QString(60, u'x'));
    EXPECT_EQ(nome.text().size(), 20);

    QComboBox combo;
    combo.setEditable(true);
    LimitaAColuna(&combo, *con, "FORNE", "NOME");
    EXPECT_EQ(combo.lineEdit()->maxLength(), 25);

    // Another connection reads the database as it is now.
    con->executa("alter table PROD alter NOME type varchar(30)");
    auto outra = segunda();
    EXPECT_EQ(LarguraDaColuna(*outra, "PROD", "NOME"), 30);
}

}  // namespace
