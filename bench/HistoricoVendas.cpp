#include "bench/HistoricoVendas.h"

#include "foundation/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>

#include <unistd.h>

using plat::db::Conexao;

void enche(Conexao& c, int vendas, Disposicao disposicao) {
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
        // Customer 1 is the first-run row.
        "insert into CLIENTES (ID, CODIGO, NOME) select N, N, 'Cliente ' || N from NUMS where N "
        "between 2 and 5000",
        "insert into VENDEDOR (ID, CODIGO, NOME) select N, N, 'Garcom ' || N from NUMS where N "
        "<= 50",
        "insert into KITMASTER (ID, CODIGO, NOME) select N, N, 'Kit ' || N from NUMS where N <= "
        "100",
        "insert into KITPROD (ID, CODIGO, CODPROD, QUANT) select N, N, lpad(N, 6, '0'), 1 from "
        "NUMS where N <= 100",
        "insert into CONTCAIXA (ID, CAIXA, NUMEDADOR) values (1, 1, 1)",
    };
    for (const char* sql : registros) c.executa(sql);
    // The register of sale v.N; the spread one takes the register count as its first value.
    // NUMS is stored in the cross join's order, not by N: without "order by" one register's
    // rows would lie one to a page across the whole table, which no sale writes.
    const bool espalhada = disposicao == Disposicao::Espalhada;
    const QString caixa =
        espalhada ? QStringLiteral("mod(v.N - 1, ?) + 1") : QStringLiteral("(v.N - 1) / 500 + 1");
    // Each register's sales dated on a day of its own, numbered as the sale writes them.
    const char* const vendasSql[] = {
        "insert into FATURA (ID, NOTA, CAIXA, DATA, VALOR) select v.N, v.N, %1, %2, 50 from NUMS "
        "v where v.N <= ? order by v.N",
        "insert into SERVICO (ID, CONTROLE, CAIXA, DATA, VALOR) select v.N, v.N, %1, %2, 5 from "
        "NUMS v where v.N <= ? order by v.N",
        "insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VALOR, CAIXA, NFISCAL) select 2 * "
        "v.N + k.N, v.N, 1, %2, 25, %1, v.N from NUMS v, D k where v.N <= ? and k.N < 2 order by "
        "v.N, k.N",
        "insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, CAIXA, NFISCAL, PEDIDO) select 10 * "
        "v.N + k.N, lpad(mod(v.N * 7 + k.N, 2000) + 1, 6, '0'), %2, 1, 5, %1, v.N, v.N from NUMS "
        "v, D k where v.N <= ? order by v.N, k.N",
    };
    plat::db::Parametros p;
    // The spread register's count, once for the register and once for its day.
    if (espalhada) p.add((vendas + 499) / 500).add((vendas + 499) / 500);
    p.add(vendas);
    const QString dia = QStringLiteral("dateadd(%1 - 1 day to date '2025-01-01')").arg(caixa);
    for (const char* sql : vendasSql) c.executa(QString::fromLatin1(sql).arg(caixa, dia), p);
    c.executa("drop table NUMS");
    c.executa("drop table D");
    // Index statistics as a database in use has them (they were taken on the empty tables).
    const auto indices = c.executa(
        "select trim(RDB$INDEX_NAME) as N from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    for (const auto& l : indices.linhas())
        c.executa(QStringLiteral("set statistics index %1").arg(l.at(0).toString()));
}

// Filled databases are kept as templates under the temporary folder, named by the schema
// text and the fill version, so that only a change of either fills again.
namespace {

QString modelo(const QString& nome) {
    static const QString chave =
        QString::number(qHash(TextoEsquema() + QStringLiteral("enche-3")), 16);
    return QDir::temp().filePath(QString("calvira-bench-%1-%2.fdb").arg(chave, nome));
}

}  // namespace

std::unique_ptr<Conexao> abreCopia(const QString& destino, int vendas, Disposicao disposicao,
                                   const QString& nome) {
    plat::db::Opcoes op;
    const QString origem = modelo(nome);
    if (!QFile::exists(origem)) {
        // Another run may be filling the same template at the same time: whichever ends first
        // gives it.
        const QString parcial =
            origem + QStringLiteral(".%1.parcial").arg(QCoreApplication::applicationPid());
        QFile::remove(parcial);
        op.banco = parcial;
        {
            // Filled without forced writes, then made safe as a new database is.
            auto c = Conexao::cria(op, 8192, false);
            CriaBancoNovo(*c);
            enche(*c, vendas, disposicao);
            Conexao::ligaGravacaoForcada(op);
        }
        if (!QFile::rename(parcial, origem)) {
            QFile::remove(parcial);
            if (!QFile::exists(origem)) throw std::runtime_error("modelo não gravado");
        }
    }
    if (!QFile::copy(origem, destino)) throw std::runtime_error("cópia do modelo falhou");
    // The copy's pages are still to be written: left so, the first commit's flush would write
    // the whole file and be timed.
    QFile copia(destino);
    if (!copia.open(QIODevice::ReadWrite) || ::fsync(copia.handle()) != 0)
        throw std::runtime_error("cópia do modelo não gravada");
    copia.close();
    copia.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    op.banco = destino;
    return Conexao::conecta(op);
}

plat::db::Conexao& CopiaDoBench(int vendas, const std::function<void(plat::db::Conexao&)>& ajuste) {
    static QTemporaryDir pasta{QDir::tempPath() + QStringLiteral("/calvira-bench-XXXXXX")};
    static std::map<int, std::unique_ptr<Conexao>> bancos;
    auto& c = bancos[vendas];
    if (!c) {
        const QString nome = QStringLiteral("vendas-%1").arg(vendas);
        c = abreCopia(pasta.filePath(nome + ".fdb"), vendas, Disposicao::EmOrdem, nome);
        if (ajuste) ajuste(*c);
    }
    return *c;
}
