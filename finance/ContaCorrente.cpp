/*
 * Turns a customer's RECARQ rows into a statement of debit and credit lines with a running
 * balance, and writes entries, deletions and settlements back. LeLancamento holds the rule for
 * reading a row: MontaExtrato calls it and RecalculaLimites repeats it in SQL, so a change to the
 * rule has to be made in both. GravaLancamento and BaixaAutomatica first read the register in
 * their own transaction and return zeros, with nothing written, when it is 0. ClientesEmDebito
 * reads the LIMITE column that RecalculaLimites fills.
 */
#include "finance/ContaCorrente.h"

#include "platform/db/Apura.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <algorithm>

using plat::db::ComRetentativa;
using plat::db::Conexao;

namespace {

// SERVICO.TIPO of a sale's service line waiting for release, and of a released one.
constexpr int kServicoPendente = 7;
constexpr int kServicoTaxa = 1;
// RECARQ.TIPO given to the rows BaixaAutomatica settles; it is a different column from
// SERVICO.TIPO, although the number equals kServicoTaxa.
constexpr int kTipoBaixa = 1;

// What a statement text is made of: a piece of the row or of the customer, a fixed text, and
// another piece after it.
enum class Peca { Nada, Cliente, Nome, Duplicata, DuplicataAparada, Duplicata3a14 };
struct Texto {
    Peca antes;
    const char* fixo;
    Peca depois;
};

// The ComNome texts serve rows whose NOME is the customer's name, the other two serve the
// remaining rows. With omiteTresDatas a row holding all three dates yields no line; without it the
// row yields two.
struct TextosExtrato {
    Extrato quem;
    bool omiteTresDatas;
    Texto debitoComNome, debito, creditoComNome, credito;
    bool duplicata, vencimento;
};

// One row per build: its texts and which columns it fills.
const TextosExtrato kTextos[] = {
    {Extrato::Codigo,
     true,
     {Peca::Nada, " Debito na CC / Titulo ", Peca::Nada},
     {Peca::Cliente, "", Peca::Nada},
     {Peca::Nada, " Pagamento do Titulo ", Peca::Nada},
     {Peca::Nome, "", Peca::Nada},
     true,
     true},
    {Extrato::Figura,
     true,
     {Peca::Nada, " Deito na CC / Titulo ", Peca::Nada},
     {Peca::Nome, "", Peca::Nada},
     {Peca::Nada, "Pagamento do Titulo ", Peca::Nada},
     {Peca::Duplicata, "", Peca::Nada},
     true,
     true},
    {Extrato::Exclusao,
     false,
     {Peca::Nada, "Pagamento do Titulo ", Peca::Duplicata},
     {Peca::Nome, "", Peca::Nada},
     {Peca::Nada, "Pagamento do Titulo ", Peca::Duplicata},
     {Peca::Nome, "", Peca::Nada},
     false,
     true},
    {Extrato::Lancamento,
     true,
     {Peca::Duplicata3a14, " Debito na CC / Titulo ", Peca::Nada},
     {Peca::Cliente, "", Peca::Nada},
     {Peca::DuplicataAparada, " Pagamento do Titulo ", Peca::Nada},
     {Peca::Nome, "", Peca::Nada},
     false,
     false},
    {Extrato::Relatorio,
     true,
     {Peca::Cliente, "", Peca::Nada},
     {Peca::Cliente, "", Peca::Nada},
     {Peca::Nome, "", Peca::Nada},
     {Peca::Nome, "", Peca::Nada},
     false,
     true},
};

// The table is searched by `quem`, so the order of its rows is free. A value without a row would
// silently get the Codigo texts; a new Extrato therefore needs its own row.
const TextosExtrato& TextosDe(Extrato quem) {
    for (const TextosExtrato& t : kTextos)
        if (t.quem == quem) return t;
    return kTextos[0];
}

// Nada gives an empty string, which lets TextoDe join its three parts without testing them. Nome
// and Duplicata are used as read, spaces included.
QString PecaDe(Peca p, const LancamentoConta& l, const QString& cliente) {
    switch (p) {
        case Peca::Cliente:
            return cliente.trimmed();
        case Peca::Nome:
            return l.nome;
        case Peca::Duplicata:
            return l.duplicata;
        case Peca::DuplicataAparada:
            return l.duplicata.trimmed();
        case Peca::Duplicata3a14:
            // Skips the first two characters and takes up to twelve: "0012345/01" gives
            // "12345/01". A number of two characters or fewer gives an empty text.
            return l.duplicata.mid(2, 12).trimmed();
        case Peca::Nada:
            break;
    }
    return {};
}

// The cut comes after the joining, so a long first piece pushes the end of the fixed text out.
// "12345/01" before " Debito na CC / Titulo " makes 31 characters and leaves "12345/01 Debito na
// CC / T".
QString TextoDe(const Texto& t, const LancamentoConta& l, const QString& cliente) {
    return (PecaDe(t.antes, l, cliente) + QString::fromUtf8(t.fixo) + PecaDe(t.depois, l, cliente))
        .left(25);
}

// A NULL column becomes an invalid QDate, which is what LeLancamento tests for.
QDate Data(const QVariant& v) {
    return v.isNull() ? QDate() : v.toDate();
}

// Runs in the caller's transaction, so that the register number and the write that uses it belong
// together. Callers take 0 as closed.
int CaixaAberto(plat::db::Transacao& tr) {
    return tr.executa(QStringLiteral("select first 1 CAIXA from CONTCAIXA"))
        .primeiro(QStringLiteral("CAIXA"))
        .toInt();
}

}  // namespace

LeituraLancamento LeLancamento(const LancamentoConta& l, const QString& nomeCliente) {
    LeituraLancamento r;
    r.comNome = l.nome.trimmed() == nomeCliente.trimmed();
    r.tresDatas = l.emissao.isValid() && l.vencimento.isValid() && l.baixa.isValid();
    // Leaves with debito and credito both false; a caller that wants to show such a row has to set
    // them itself, as MontaExtrato does.
    if (r.tresDatas) return r;
    // With both EMISSAO and BAIXA but no VENCIMENTO, the name decides. For customer ANA, a row
    // named "ANA" is a debit and a credit that cancel out, while one named ":Pix" is a credit
    // alone. The ":" that GravaLancamento puts before the text is what keeps a typed payment from
    // reading as a debit too.
    r.debito = l.emissao.isValid() && (!l.baixa.isValid() || r.comNome);
    r.credito = l.baixa.isValid();
    return r;
}

std::vector<LinhaExtrato> MontaExtrato(Extrato quem, const std::vector<LancamentoConta>& linhas,
                                       const QString& nomeCliente) {
    const TextosExtrato& t = TextosDe(quem);
    std::vector<LinhaExtrato> e;
    for (const LancamentoConta& l : linhas) {
        LeituraLancamento r = LeLancamento(l, nomeCliente);
        if (r.tresDatas) {
            if (t.omiteTresDatas) continue;
            // Shown as the debit and the credit it is, so the balance stays.
            r.debito = r.credito = true;
        }
        // What both lines of a row share; a row that gives a debit and a credit puts the same
        // RECARQ.ID in both.
        LinhaExtrato base;
        base.entrada = l.id;
        if (t.duplicata) base.duplicata = l.duplicata.left(14);
        if (t.vencimento) base.vencimento = l.vencimento;
        if (r.debito) {
            LinhaExtrato d = base;
            d.data = l.emissao;
            d.lado = Lado::Debito;
            d.debito = l.valor;
            d.historico = TextoDe(r.comNome ? t.debitoComNome : t.debito, l, nomeCliente);
            e.push_back(d);
        }
        if (r.credito) {
            LinhaExtrato c = base;
            c.data = l.baixa;
            c.lado = Lado::Credito;
            c.credito = l.valor;
            c.historico = TextoDe(r.comNome ? t.creditoComNome : t.credito, l, nomeCliente);
            e.push_back(c);
        }
    }
    // Each line has a valid date here, since a debit needs EMISSAO and a credit needs BAIXA.
    // Stability matters for lines of the same day: they keep the order of `linhas`, and a row's
    // debit stays ahead of its credit.
    std::stable_sort(e.begin(), e.end(),
                     [](const LinhaExtrato& a, const LinhaExtrato& b) { return a.data < b.data; });
    // Has to follow the sort, because each line shows the balance up to itself. A debit of 100 and
    // a later credit of 30 show 100 and 70; a positive balance is what the customer owes.
    double saldo = 0;
    for (LinhaExtrato& l : e) {
        saldo += l.debito - l.credito;
        l.saldo = saldo;
    }
    return e;
}

std::optional<ClienteConta> LeCliente(Conexao& c, int codigo) {
    const auto r = c.prepara(QStringLiteral("select first 1 CODIGO, NOME, ENDERECO, CIDADE, "
                                            "ESTADO, FONE from CLIENTES where CODIGO = ?"))
                       .roda(nullptr, {codigo});
    if (r.vazio()) return std::nullopt;
    const auto& l = r.linha(0);
    // Filled by position: the select list, these indexes and the field order of ClienteConta must
    // change together.
    return ClienteConta{l[0].toInt(),    l[1].toString(), l[2].toString(),
                        l[3].toString(), l[4].toString(), l[5].toString()};
}

std::optional<int> CodigoCliente(const QString& texto) {
    return plat::text::leInteiro(texto.trimmed());
}

std::vector<LancamentoConta> LancamentosDoCliente(Conexao& c, int codigo) {
    // The columns are read by position below, in the field order of LancamentoConta. The sort by
    // DUPLICATA and ID also settles how same-day lines follow each other in the statement.
    const auto r = c.prepara(QStringLiteral("select ID, DUPLICATA, NOME, EMISSAO, VENCIMENTO, "
                                            "BAIXA, VALOR from RECARQ where CODIGO = ? "
                                            "order by DUPLICATA, ID"))
                       .roda(nullptr, {codigo});
    std::vector<LancamentoConta> l;
    l.reserve(r.tamanho());
    for (const auto& v : r.linhas())
        l.push_back({v[0].toInt(), v[1].toString(), v[2].toString(), Data(v[3]), Data(v[4]),
                     Data(v[5]), v[6].toDouble()});
    return l;
}

Gravado GravaLancamento(Conexao& c, const NovoLancamento& l) {
    // The body is written to be run again from the start: the transaction and the register number
    // are obtained inside it, so nothing is carried over from a failed attempt.
    return ComRetentativa(
        [&]() -> Gravado {
            auto tr = c.inicia();
            const int caixa = CaixaAberto(*tr);
            if (caixa == 0) return {};
            // The condition on the pending TIPO leaves lines that were already released, and the
            // register recorded on them, untouched.
            if (l.liberaServico)
                tr->executa(QStringLiteral("update SERVICO set TIPO = ?, CAIXA = ? "
                                           "where CONTROLE = ? and TIPO = ?"),
                            {kServicoTaxa, caixa, *l.liberaServico, kServicoPendente});
            const bool credito = l.lado == Lado::Credito;
            // Held as a QVariant so that it can stand in a conditional expression opposite an
            // empty QVariant.
            const QVariant valor = l.valor;
            // Both kinds get EMISSAO and VALOR1; a credit also gets BAIXA, CAIXABAIXA and VALOR3.
            // A credit of 50 in register 3 stores 3 and 50 there, a debit stores NULL. VENCIMENTO
            // is left out, so the entry does not read as a three-date row. The ":" counts towards
            // the 30 characters, which leaves 29 for the text.
            const auto r = tr->executa(
                QStringLiteral(
                    "insert into RECARQ (CODIGO, NOME, EMISSAO, BAIXA, VALOR, CAIXABAIXA, "
                    "VALOR3, VALOR1) values (?, ?, ?, ?, ?, ?, ?, ?) returning ID"),
                {l.codigo, (QStringLiteral(":") + l.historico).left(30), l.data,
                 credito ? QVariant(l.data) : QVariant(), valor,
                 credito ? QVariant(caixa) : QVariant(), credito ? valor : QVariant(), valor});
            const int id = r.primeiro(QStringLiteral("ID")).toInt();
            // The query that goes with the commit looks for the new row by its ID, as proof that
            // the entry was stored.
            plat::db::CommitApurado(c, *tr, QStringLiteral("select 1 from RECARQ where ID = ?"),
                                    {id});
            return {caixa, id};
        },
        3, plat::db::Ocupado(ContaEmUso));
}

// Matching CODIGO as well as ID means that a row of another customer is not deleted and the answer
// is false.
bool ExcluiLancamento(Conexao& c, int id, int codigo) {
    try {
        return c.executa(QStringLiteral("delete from RECARQ where ID = ? and CODIGO = ?"),
                         {id, codigo})
                   .afetadas() > 0;
    } catch (const plat::db::Erro& e) {
        // A failed delete may still have taken effect, so the row is looked for again; the false
        // says it is expected to be gone. The true below is reached when this call returns without
        // throwing.
        plat::db::ConfirmaGravacao(
            c, e, QStringLiteral("select 1 from RECARQ where ID = ? and CODIGO = ?"), {id, codigo},
            false);
        return true;
    }
}

Baixa BaixaAutomatica(Conexao& c, int codigo, const QDate& data) {
    return ComRetentativa(
        [&]() -> Baixa {
            auto tr = c.inicia();
            const int caixa = CaixaAberto(*tr);
            if (caixa == 0) return {};
            // A manual debit has no due date: given its issue date it drops out of the account as
            // a settled sale does, instead of turning into a credit.
            const auto r = tr->executa(
                QStringLiteral("update RECARQ set BAIXA = ?, TIPO = ?, CAIXABAIXA = ?, BANCO = ?, "
                               "VALOR3 = VALOR, VENCIMENTO = coalesce(VENCIMENTO, EMISSAO) "
                               "where CODIGO = ? and BAIXA is null"),
                {data, kTipoBaixa, caixa, QStringLiteral("Autom"), codigo});
            // Settled when none of the customer's debits is open any more.
            plat::db::CommitApurado(
                c, *tr,
                QStringLiteral("select first 1 1 from RECARQ where CODIGO = ? and BAIXA is null"),
                {codigo}, false);
            // A register number with baixados 0 means the register was open but the customer had
            // no open row.
            return {caixa, int(r.afetadas())};
        },
        3, plat::db::Ocupado(ContaEmUso));
}

// A customer without rows gets 0 from the outer coalesce, and a NULL VALOR counts as 0. A NULL
// NOME compares as an empty one, matching what LeLancamento sees after toString. Open debits of
// 100 and a payment of 30 leave LIMITE at 70.
void RecalculaLimites(Conexao& c) {
    // The rule of LeLancamento in SQL: one statement, so no workstation ever sees it half done.
    ComRetentativa(
        [&] {
            auto tr = c.inicia();
            tr->executa(QStringLiteral(
                "update CLIENTES c set LIMITE = coalesce((select sum(case "
                "when r.EMISSAO is not null and r.VENCIMENTO is not null and r.BAIXA is not null "
                "then 0 else "
                "(case when r.EMISSAO is not null and (r.BAIXA is null or "
                "coalesce(trim(r.NOME), '') = coalesce(trim(c.NOME), '')) "
                "then coalesce(r.VALOR, 0) else 0 end) - "
                "(case when r.BAIXA is not null then coalesce(r.VALOR, 0) else 0 end) end) "
                "from RECARQ r where r.CODIGO = c.CODIGO), 0)"));
            tr->commit();
        },
        3, plat::db::Ocupado(SaldosEmUso));
}

// Rounding keeps out the residue of summed amounts: 0.004 is not listed, 0.01 is. Negative
// balances, where the customer is in credit, are listed too.
std::vector<Devedor> ClientesEmDebito(Conexao& c) {
    const auto r = c.prepara(QStringLiteral("select CODIGO, NOME, LIMITE from CLIENTES "
                                            "where round(LIMITE, 2) <> 0 order by NOME, CODIGO"))
                       .roda(nullptr, {});
    std::vector<Devedor> d;
    d.reserve(r.tamanho());
    for (const auto& v : r.linhas()) d.push_back({v[0].toInt(), v[1].toString(), v[2].toDouble()});
    return d;
}

// Null alone is blank; a stored zero shows as 0.00.
QString ValorConta(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataFloat(QStringLiteral("0.00"), v.toDouble());
}

QString DataConta(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataData(v.toDate());
}

// Turns an invalid date into a null value, which DataConta shows as blank.
QVariant DataOuNulo(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// One string per printed line. The labels are padded to equal widths, 8 characters in the customer
// block and 12 in the payment block, to align the values; the empty strings leave room for the
// signatures.
QStringList ReciboPagamento(const DadosRecibo& d) {
    const QString igual(33, u'=');
    return {
        QStringLiteral("RECIBO DE PAGAMENTO"),
        d.empresa.trimmed().left(36),
        d.endereco.trimmed(),
        (d.cidade + QStringLiteral("  -  ") + d.estado).trimmed(),
        QStringLiteral("CNPJ ") + d.cnpj,
        QString(),
        QStringLiteral("Cliente:") + d.cliente.nome,
        QStringLiteral("Enderec:") + d.cliente.endereco,
        QStringLiteral("Cidade :") + d.cliente.cidade + QStringLiteral(" - ") + d.cliente.estado,
        QStringLiteral("Fone   :") + d.cliente.fone,
        plat::text::formataData(d.momento.date()) + u'-' +
            d.momento.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" CX:") +
            QString::number(d.caixa),
        igual,
        QStringLiteral("TITULO....: ") + d.titulo,
        QStringLiteral("HISTORICO.: ") + d.historico,
        QStringLiteral("PAGAMENTO.: ") + d.pagamento,
        QStringLiteral("VALOR.....: ") + plat::text::formataFloat(QStringLiteral("0.00"), d.valor),
        igual,
        QString(),
        QString(),
        QStringLiteral("DATA/LOCAL ---------------------------"),
        QString(),
        QString(),
        QStringLiteral("ASS CAIXA ------------------------"),
        QString()};
}
