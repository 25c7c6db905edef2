// Cost of the shared datasets on a database with one busy year of sales against one with a
// thousand sales: the figures should be about the same.
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using plat::db::Conexao;

namespace {

bool existe(Conexao& c, const char* tabela) {
    return !c.executa("select 1 as X from RDB$RELATIONS where RDB$RELATION_NAME = ?",
                      {QString(tabela)})
                .vazio();
}

// The tables the measures touch, for a schema that does not have them yet.
void garanteTabelas(Conexao& c) {
    const std::pair<const char*, const char*> tabelas[] = {
        {"ESTFIC",
         "create table ESTFIC (ID integer not null, CODIGO varchar(14), DATA date, HISTORICO "
         "varchar(30), ENTRADA double precision, SAIDA double precision, NFISCAL integer, "
         "VALOR double precision, CAIXA integer, TERMINAL integer)"},
        {"RECARQ",
         "create table RECARQ (ID integer not null, DUPLICATA varchar(14), CODIGO integer, "
         "EMISSAO date, VALOR double precision, CAIXA integer)"},
        {"FATURA",
         "create table FATURA (ID integer not null, NOTA integer, CAIXA integer, DATA date, "
         "VALOR double precision)"},
        {"SERVICO",
         "create table SERVICO (ID integer not null, CONTROLE integer, CAIXA integer, DATA "
         "date, VALOR double precision)"},
        {"PRODUTOS",
         "create table PRODUTOS (ID integer not null, CODIGO varchar(14), NOME varchar(40), "
         "VALOR double precision, FORNECEDOR integer, ESTGERAL double precision)"},
        {"CLIENTES",
         "create table CLIENTES (ID integer not null, CODIGO integer, NOME varchar(40))"},
        {"VENDEDOR",
         "create table VENDEDOR (ID integer not null, CODIGO integer, NOME varchar(40))"},
        {"EMPRESA", "create table EMPRESA (EMPRESA varchar(40), SCC5 integer, SCC4 integer)"},
        {"KITMASTER",
         "create table KITMASTER (ID integer not null, CODIGO integer, NOME varchar(30))"},
        {"KITPROD",
         "create table KITPROD (ID integer not null, CODIGO integer, CODPROD varchar(14), QUANT "
         "double precision)"},
        {"ACOMPANHA",
         "create table ACOMPANHA (ID integer not null, CODIGO varchar(14), PRODUTO varchar(14), "
         "QUANT double precision)"},
        {"ACOMPMESA",
         "create table ACOMPMESA (ID integer not null, IDMESA integer, NOME varchar(30))"},
        {"CONTCAIXA",
         "create table CONTCAIXA (ID integer not null, CAIXA integer, NUMEDADOR integer)"},
    };
    for (const auto& [nome, ddl] : tabelas)
        if (!existe(c, nome)) c.executa(ddl);
    const std::pair<const char*, const char*> indices[] = {
        {"BX_ESTFIC_CAIXA", "create index BX_ESTFIC_CAIXA on ESTFIC (CAIXA)"},
        {"BX_RECARQ_CAIXA", "create index BX_RECARQ_CAIXA on RECARQ (CAIXA)"}};
    for (const auto& [nome, ddl] : indices) {
        const bool temIndice =
            !c.executa(
                  "select 1 as X from RDB$INDEX_SEGMENTS s join RDB$INDICES i on "
                  "i.RDB$INDEX_NAME = s.RDB$INDEX_NAME where i.RDB$RELATION_NAME = ? and "
                  "s.RDB$FIELD_NAME = 'CAIXA'",
                  {QString(nome).mid(3, 6)})
                 .vazio();
        if (!temIndice) c.executa(ddl);
    }
}

// Registers, the same in both databases, and `vendas` sales of ten stock rows and two receipt
// rows each, 500 sales per cash register.
void enche(Conexao& c, int vendas) {
    // Plain SQL over a table of numbers: the statement layer takes ":name" as a marker.
    c.executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c.executa("insert into D values (?)", {i});
    c.executa("create table NUMS (N integer)");
    c.executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 100000 "
        "* f.N + 1 from D a, D b, D c, D d, D e, D f");
    const char* const registros[] = {
        "insert into PRODUTOS (ID, CODIGO, NOME, VALOR) select N, lpad(N, 6, '0'), 'Produto ' "
        "|| N, 10 from NUMS where N <= 2000",
        "insert into CLIENTES (ID, CODIGO, NOME) select N, N, 'Cliente ' || N from NUMS where N "
        "<= 5000",
        "insert into VENDEDOR (ID, CODIGO, NOME) select N, N, 'Garcom ' || N from NUMS where N "
        "<= 50",
        "insert into KITMASTER (ID, CODIGO, NOME) select N, N, 'Kit ' || N from NUMS where N <= "
        "100",
        "insert into KITPROD (ID, CODIGO, CODPROD, QUANT) select N, N, lpad(N, 6, '0'), 1 from "
        "NUMS where N <= 100",
        "insert into EMPRESA (EMPRESA, SCC5, SCC4) values ('Casa', 0, 0)",
        "insert into CONTCAIXA (ID, CAIXA, NUMEDADOR) values (1, 1, 1)",
    };
    for (const char* sql : registros) c.executa(sql);
    const char* const vendasSql[] = {
        "insert into FATURA (ID, NOTA, CAIXA, DATA, VALOR) select N, N, (N - 1) / 500 + 1, "
        "current_date, 50 from NUMS where N <= ?",
        "insert into SERVICO (ID, CONTROLE, CAIXA, DATA, VALOR) select N, N, (N - 1) / 500 + 1, "
        "current_date, 5 from NUMS where N <= ?",
        "insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VALOR, CAIXA) select 2 * v.N + "
        "k.N, v.N, 1, current_date, 25, (v.N - 1) / 500 + 1 from NUMS v, D k where v.N <= ? and "
        "k.N < 2",
        "insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, CAIXA) select 10 * v.N + k.N, "
        "lpad(mod(v.N * 7 + k.N, 2000) + 1, 6, '0'), current_date, 1, 5, (v.N - 1) / 500 + 1 "
        "from NUMS v, D k where v.N <= ?",
    };
    for (const char* sql : vendasSql) c.executa(sql, {vendas});
}

struct Bancos {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-bench-XXXXXX"};
    std::map<int, std::unique_ptr<Conexao>> conexoes;

    Conexao& usa(int vendas) {
        Tabela().FechaTodos();
        if (LogonAtivo()) {
            auto atual = LiberaLogon();
            for (auto& [n, c] : conexoes)
                if (!c) c = std::move(atual);
        }
        auto& c = conexoes[vendas];
        if (!c) {
            plat::db::Opcoes op;
            op.banco = dir.filePath(QString("vendas-%1.fdb").arg(vendas));
            c = Conexao::cria(op);
            CriaBancoNovo(*c);
            garanteTabelas(*c);
            enche(*c, vendas);
        }
        DefineLogon(std::move(c));
        return Logon();
    }
};

Bancos& bancos() {
    static Bancos b;
    return b;
}

void abreInicio(TTabela& t) {
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabAcompMesa, &t.TabAcompanha, &t.TabVendedor, &t.TabEmpresa, &t.Tabservico,
             &t.TabCliente, &t.TabkitMaster, &t.TabKitProd, &t.TabProd, &t.TabContCaixa,
             &t.TabFatura, &t.TabRecArq, &t.TabEstFic})
        c->abre();
}

void BM_AbreDatasetsDoInicio(benchmark::State& s) {
    bancos().usa(int(s.range(0)));
    TTabela& t = Tabela();
    for (auto _ : s) {
        t.FechaTodos();
        abreInicio(t);
        benchmark::DoNotOptimize(t.TabProd.contaLinhas());
    }
}

void BM_LocalizaProduto(benchmark::State& s) {
    bancos().usa(int(s.range(0)));
    TTabela& t = Tabela();
    t.TabProd.abre();
    int i = 0;
    for (auto _ : s) {
        const QString codigo = QString::number(i++ % 2000 + 1).rightJustified(6, '0');
        if (!t.TabProd.localiza("CODIGO", codigo)) s.SkipWithError("produto não achado");
    }
}

void BM_FiltraCaixaESoma(benchmark::State& s) {
    bancos().usa(int(s.range(0)));
    TTabela& t = Tabela();
    t.TabEstFic.abre();
    for (auto _ : s) {
        t.TabEstFic.defineFiltro(plat::data::Filtro("CAIXA", plat::data::Op::Igual, 2));
        t.TabEstFic.filtra(true);
        const double total = t.TabEstFic.soma("SAIDA");
        double conferido = 0;
        for (t.TabEstFic.primeiro(); !t.TabEstFic.fim(); t.TabEstFic.proximo())
            conferido += t.TabEstFic.real("SAIDA");
        if (total != conferido || total != 5000) s.SkipWithError("soma errada");
        t.TabEstFic.filtra(false);
    }
}

void BM_GravaUmaLinha(benchmark::State& s) {
    Conexao& c = bancos().usa(int(s.range(0)));
    TTabela& t = Tabela();
    t.TabEstFic.abre();
    int id = c.executa("select max(ID) as M from ESTFIC").primeiro("M").toInt();
    for (auto _ : s) {
        t.TabEstFic.acrescenta();
        t.TabEstFic.define("ID", ++id);
        t.TabEstFic.define("CODIGO", QString("000001"));
        t.TabEstFic.define("SAIDA", 1);
        t.TabEstFic.define("CAIXA", 999);
        t.TabEstFic.grava();
    }
}

constexpr int kPoucas = 1000, kAnoCheio = 150000;

BENCHMARK(BM_AbreDatasetsDoInicio)->Arg(kPoucas)->Arg(kAnoCheio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizaProduto)->Arg(kPoucas)->Arg(kAnoCheio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiltraCaixaESoma)->Arg(kPoucas)->Arg(kAnoCheio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaUmaLinha)->Arg(kPoucas)->Arg(kAnoCheio)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Tabela().FechaTodos();
    LiberaLogon();
    bancos().conexoes.clear();
    benchmark::Shutdown();
    return 0;
}
