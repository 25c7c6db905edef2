/*
 * Checks the schema of a Firebird database by reading it back from the RDB$ system tables and
 * comparing it with literal text. The helpers turn catalog rows into maps, sets and sorted lines,
 * so that two databases, or one database before and after a step, compare as plain values. One
 * group of tests takes a new database and looks at its tables, its first rows and the IDs it fills
 * in. The AtualizaEsquemaTest cases build a small old database with cria, run AtualizaEsquema on
 * it, often more than once, and check what was added, kept or put off.
 */
#include "foundation/Esquema.h"

#include "foundation/Config.h"
#include "foundation/Senha.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Raiz.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::db::Conexao;
using plat::db::Erro;

namespace {

// Columns of every user table in position order, in a compact form: I integer, D double
// precision, F float, DT date, T time, B blob, Vn varchar(n); "!" marks NOT NULL.
QMap<QString, QString> estrutura(Conexao& c) {
    // The order by matters: the loop below appends each column to its table's line as the rows
    // arrive, so RDB$FIELD_POSITION decides the order in the text. The coalesce keeps tables whose
    // system flag is null, and the test on RDB$VIEW_BLR leaves out views.
    const auto r = c.executa(
        "select r.RDB$RELATION_NAME as T, r.RDB$FIELD_NAME as C, f.RDB$FIELD_TYPE as TIPO, "
        "f.RDB$CHARACTER_LENGTH as L, r.RDB$NULL_FLAG as NN "
        "from RDB$RELATION_FIELDS r "
        "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
        "where coalesce(t.RDB$SYSTEM_FLAG, 0) = 0 and t.RDB$VIEW_BLR is null "
        "order by r.RDB$RELATION_NAME, r.RDB$FIELD_POSITION");
    QMap<QString, QString> m;
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        QString tipo;
        // A type without a case of its own becomes "?" and its catalog number, 16 giving "?16" for
        // example, so a column of an unforeseen type fails the comparison and shows its code in
        // the message.
        switch (r.valor(i, "TIPO").toInt()) {
            case 8:
                tipo = "I";
                break;
            case 27:
                tipo = "D";
                break;
            case 10:
                tipo = "F";
                break;
            case 12:
                tipo = "DT";
                break;
            case 13:
                tipo = "T";
                break;
            case 261:
                tipo = "B";
                break;
            case 37:
                tipo = "V" + QString::number(r.valor(i, "L").toInt());
                break;
            default:
                tipo = "?" + r.valor(i, "TIPO").toString();
        }
        // RDB$NULL_FLAG is 1 for a NOT NULL column. Such a column gets its mark straight after the
        // type, as in "ID I!".
        if (r.valor(i, "NN").toInt() == 1) tipo += u'!';
        // The catalog pads names with blanks, hence the trimmed calls; without them no key would
        // match the expected names. The first column of a table creates an empty entry, so the
        // separator is added from the second one on: GERAID, with one column, stays "LINHA I".
        QString& linha = m[r.valor(i, "T").toString().trimmed()];
        if (!linha.isEmpty()) linha += ", ";
        linha += r.valor(i, "C").toString().trimmed() + u' ' + tipo;
    }
    return m;
}

// Runs a query and keeps the first column of each row, trimmed of the catalog's padding. The
// result is a set, so neither the row order nor a repeated name affects a comparison.
QSet<QString> nomes(Conexao& c, const char* sql) {
    QSet<QString> s;
    const auto r = c.executa(sql);
    for (const auto& l : r.linhas()) s.insert(l.at(0).toString().trimmed());
    return s;
}

// The filter is a plain "= 0", without the coalesce used for triggers, so a generator whose system
// flag is null would not be listed.
QSet<QString> geradores(Conexao& c) {
    return nomes(c, "select RDB$GENERATOR_NAME from RDB$GENERATORS where RDB$SYSTEM_FLAG = 0");
}

QSet<QString> gatilhos(Conexao& c) {
    return nomes(c,
                 "select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG,0) = 0");
}

// User indexes as "NAME TABLE(COLUMNS)", a "!" after the name for a unique one.
QSet<QString> indices(Conexao& c) {
    // The join gives one row per index segment, and the order by puts the segments of an index in
    // key order, which the joining below relies on. An index without segment rows does not appear
    // at all.
    const auto r = c.executa(
        "select i.RDB$INDEX_NAME as N, i.RDB$RELATION_NAME as T, i.RDB$UNIQUE_FLAG as U, "
        "s.RDB$FIELD_NAME as C from RDB$INDICES i "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION");
    QMap<QString, QString> m;
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        QString nome = r.valor(i, "N").toString().trimmed();
        if (r.valor(i, "U").toInt() == 1) nome += u'!';
        // The text is empty just for the first segment, which writes the table name and the
        // opening parenthesis; later segments add a comma. An index on columns A and B of table T
        // grows from "T(A" to "T(A,B", and the closing parenthesis comes in the last loop.
        QString& d = m[nome];
        if (d.isEmpty())
            d = r.valor(i, "T").toString().trimmed() + u'(';
        else
            d += u',';
        d += r.valor(i, "C").toString().trimmed();
    }
    QSet<QString> s;
    // For the unique index on CABMESA the key is "UNQ_CABMESA_MESA!" and the value "CABMESA(MESA",
    // which gives "UNQ_CABMESA_MESA! CABMESA(MESA)". The tests look for exactly this text, so a
    // change of format here has to be made there too.
    for (auto it = m.begin(); it != m.end(); ++it) s.insert(it.key() + u' ' + it.value() + u')');
    return s;
}

// A QSet has no fixed iteration order, so the names are sorted before joining. Equal sets then
// give equal text, and a failed comparison prints one name per line.
std::string texto(const QSet<QString>& s) {
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join('\n').toStdString();
}

// The tables of a new database as the register, sale, comanda and finance layouts give them.
const QMap<QString, QString>& tabelasEsperadas() {
    // Built once and returned by reference, so the begin and end of two separate calls belong to
    // the same map, as the loop in BancoNovoPreencheIdQueOInsertNaoDa needs. The tests also read
    // the text itself: a line that starts with "ID " means the table must have an index on ID.
    static const QMap<QString, QString> t = {
        {"GERAID", "LINHA I"},
        {"CABMESA",
         "ID I!, VENDEDOR I, MESA V10, CLIENTE I, VALOR D, STATUS I, DELIVERY D, DATA DT, HORA T, "
         "OBS V20, TAXA V1, COUVER V1, HORA2 T, COMPLEMENTO V30, REMOTO I, COMANDA V6, GUIA I, "
         "EDELY V1, DELYENTREGA I, DELYTAXA D, CLIMESA I"},
        {"MESA",
         "ID I!, CODIGO V30, QUANT D, VALOR D, MESA V10, NOMEP V24, COZINHA V1, TEXTO V39, VEND I, "
         "COMPL V30, COMPLEMENTO V30, IDMESA I"},
        {"ACOMPMESA", "ID I!, CODIGO V14, PRODUTO V20, QUANT D, COD I, IDMESA I"},
        {"COZINHA2",
         "ID I!, HORA V20, MESA V15, GARCOM V10, QUANT D, PRODUTO V38, COMPL V38, OK V1, CAIXA I, "
         "IDMESA I"},
        {"COZINHA", "ID I!, HORA V20, MESA V15, GARCOM V10, CAIXA I, PEDIDO V120"},
        {"RESERVA", "ID I!, MESA V14, CLIENTE V30, DATA DT"},
        {"LOG", "ID I!, HORA V20, OPERADOR V15, ACAO V40, MOTIVO V20, CAIXA I"},
        {"EXCLUSAO", "ID I!, HORA V20, OPERADOR V15, ACAO V40"},
        {"DELICAD", "ID I!, CODIGO I, NOME V40, ENDERECO V40, CIDADE V20, ESTADO V2, FONE V15"},
        {"DELIVERE",
         "ID I!, CODIGO I, DATA DT, HORA V8, VALOR D, MOTOBOY D, CLIENTE V40, FONE V20, "
         "IDCABMESA I"},
        {"DELIFIC", "ID I!, CODIGO I, DATA DT, VALORENTREGA D, COMISSAO D, FALTA D"},
        {"ENTREGA", "ID I!, BAIRRO V20, TAXA D"},
        {"FATURA",
         "ID I!, NOTA I, DATA DT, CLIENTE V25, VALOR D, VENDEDOR I, CODCLIENTE I, COMANDA I, "
         "CAIXA I, TERMINAL I, GUIA I, BALCAO I, DELYENTREGA I, DELYTAXA D"},
        {"RECARQ",
         "ID I!, DUPLICATA V15, CODIGO I, EMISSAO DT, VENCIMENTO DT, BAIXA DT, VALOR D, JUROS D, "
         "TIPO I, IMPRESSO V1, NOME V30, NFISCAL I, TOTAL D, BANCO V10, VENDEDOR I, CAIXA I, "
         "CAIXABAIXA I, VALOR1 D, VALOR2 D, VALOR3 D, TERMINAL I, GUIA I"},
        {"RECFIC",
         "ID I!, DUPLICATA V15, CODIGO I, DATA DT, VALOR D, DC V1, VENCIMENTO DT, JUROS D"},
        {"SERVICO",
         "ID I!, CODIGO V14, DATA DT, VALOR D, MESA I, TIPO I, CAIXA I, CONTROLE D, CLIENTE I, "
         "SERVICO I, TERMINAL I"},
        {"ESTFIC",
         "ID I!, CODIGO V14, DATA DT, HISTORICO V30, ENTRADA D, SAIDA D, NFISCAL I, PEDIDO I, "
         "VENDEDOR I, VALOR D, CLIENTE I, CCUSTO I, CAIXA I, VEND I, TERMINAL I"},
        {"CONTCAIXA", "ID I!, CAIXA I, NUMEDADOR I, FECHATEMPO V1"},
        {"CONTDATA", "ID I!, CAIXA I, DATA DT, ABERTURA D, NUMERADOR I, OPERADOR V20"},
        {"SANGRIA", "ID I!, CAIXA I, VALOR D, DC V1, HISTORICO V25, TERMINAL I"},
        {"DESPLOJA", "ID I!, DATA DT, HISTORICO V40, VALOR D, CAIXA I, CODIGO I, TERMINAL I"},
        {"HISTORICO", "ID I!, OPERADOR V15, ACAO V15, HORA V20"},
        {"FORMAPAGA", "ID I!, NOME V20, VALOR D, VALOR1 D, VALOR2 D, BX V1, CD I, TEF V1"},
        {"COUVER", "ID I!, CODIGO I, NOME V30, VALOR D, VALOR2 D"},
        {"EMPRESA",
         "EMPRESA V40, ENDERECO V40, CIDADE V20, ESTADO V2, CNPJ V20, IESTADUAL V20, NUMERADOR I, "
         "FISCAL V1, CHAVE V240, DATAFATURA DT, VENDA I, SCL1 I, SCL2 I, SCL3 I, SCL4 I, SCL5 I, "
         "SCC1 I, SCC2 I, SCC3 I, SCC4 I, SCC5 I, CANHOTO V1, IMPSIMPLES V1, FAX V20, PIZ1 V12, "
         "PIZ2 V12, PIZ3 V12, PIZ4 V12, PIZ5 V12, PIZ6 V12"},
        {"TESSMOR",
         "ID I!, NOME V15, SENHA V128, MASTER V1, RECEBER V1, ESTOQUE V1, PAGAR V1, SISTEMA I"},
        {"PRODUTOS",
         "ID I!, CODIGO V14, NOME V40, PESO D, CUBAGEM D, IPI D, CLAS V4, CLASSE I, VALOR D, "
         "UNIDADE V2, ESTGERAL D, CUSTO D, MEDIO D, FORNECEDOR I, MINIMO D, COMPOSICAO V1, "
         "IMPFISCAL V4, TIPO V1, LOCACAO V5, MEMO V60, VALIDADE DT, ESTOQUE D, ENTRADA D, "
         "SAIDA D, CONTROLE D, VFAMILIA D, VGRANDE D, VPEQUENA D, NCM V8, CFOP V4, CEST V8, "
         "CODBARRA V16, JUNTAR V1"},
        {"TIPOS", "ID I!, CODIGO I, NOME V20, QUANT D, VALOR D"},
        {"KITMASTER",
         "ID I!, CODIGO V10, NOME V30, VALOT D, IMPFISCAL V4, COMPL1 V20, COMPL2 V20, CLASSE I"},
        {"KITPROD", "ID I!, CODIGO V10, CODPROD V14, QUANT D, NOME V20"},
        {"ACOMPANHA", "ID I!, CODIGO V14, PRODUTO V20, QUANT D"},
        {"COMPLEMENTO", "ID I!, NOME V12, GRUPO I, VALOR D, CODIGO I"},
        {"MOEDA", "MOEDA V3, LOCAL V25"},
        {"RECEITA", "ID I!, CODIGO I, RECEITA B"},
        {"CLIENTES",
         "ID I!, CODIGO I, NOME V40, ENDERECO V50, CIDADE V20, ESTADO V2, CEP V9, FONE V18, "
         "FAX V18, VEDEDOR I, SIMBAHIA V1, ULTFATURA DT, LIMITE D, CENDERECO V50, CCIDADE V20, "
         "CESTADO V2, CCEP V9, CNPJ V18, ESTADUAL V18, CCNPJ V18, CESTADUAL V18, OPERADOR V20, "
         "CONSUMO V1, BLOQUEIO V1, OBS V60, REF V50, NUMPEDIDO I, CAPITAL D, FUNDACAO DT, "
         "FILIAIS I, CANCELADO I, TROCA I, NASC DT, DEPEN1 V40, DEPEN2 V40, DEPEN3 V40, "
         "DEPEN4 V40, DEPEN5 V40, RG V14, EMAIL V40, CPF V14, PAGINA V40, CONTATO V40, "
         "CASAMENTO DT"},
        {"FORNECEDOR",
         "ID I!, CODIGO I, NOME V40, ENDERECO V40, CIDADE V20, ESTADO V2, CEP V9, FONE V18, "
         "FAX V18, ESTADUAL V18, OPERADOR V20, CNPJ V20, EMAIL V40, PAGINA V40, CONTATO V40"},
        {"VENDEDOR",
         "ID I!, CODIGO I, NOME V30, ENDERECO V30, CIDADE V20, ESTADO V2, CNPJ V20, ESTADUAL V20, "
         "CEP V128, VALOR D, FONE V14, AFASTA DT, ADMISSAO DT, CARGO V12, ATENDE V1"},
        {"VALES", "ID I!, CODIGO I, DATA DT, HISTORICO V40, DEBITO D, CREDITO D"},
        {"TIPBAIXA", "ID I!, CODIGO I, NOME V20"},
        {"GENERO", "ID I!, CODIGO I, GENERO V20"},
        {"COMPRAS", "ID I!, CODIGO I, FORNE I, DATA DT, ENTREGA DT, PRAZO V15, OBS V60"},
        {"COMPPED", "ID I!, CODPED I, CODIGO V14, QUANT D, CUSTO D, IPI I, ICM I"},
        {"PAGARQ",
         "ID I!, DUPLICATA V15, CODIGO I, EMISSAO DT, VENCIMENTO DT, BAIXA DT, VALOR D, JUROS D, "
         "TIPO I, IMPRESSO V1, NOME V30, NFISCAL I, TOTAL D, BANCO V10"},
        {"PAGFIC",
         "ID I!, DUPLICATA V15, CODIGO I, DATA DT, VALOR D, DC V1, VENCIMENTO DT, JUROS D"},
        {"CAIXA", "ID I!, DATA DT, HISTORICO V30, DEBITO D, CREDITO D, DESP I, CONTA I"},
        {"CONTA", "ID I!, CONTA I, NOME V20"},
        {"DESPESA", "ID I!, CODIGO I, NOME V20, VALOR D"},
        {"ESTSALDO", "DATA DT!, CODIGO V14!, ENTRADAS D, SAIDAS D"},
        {"QUANTCLIENTES", "ID I!, N I"},
    };
    return t;
}

// The generators the program's statements name, and one per further table with an ID.
const QSet<QString>& geradoresEsperados() {
    // The names do not follow the tables one to one. BORDA and PEDCOMPRAS have no table of that
    // name, COMPPED has an ID but no generator of its own name, and ESTSALDO has a generator but
    // no ID column. The tests compare for equality, so both a missing and a surplus generator
    // fail.
    static const QSet<QString> g = {
        "ACOMPANHA",   "BORDA",     "CABMESA",    "CAIXA",     "CONTA",     "COZINHA2",
        "DESPESA",     "ESTFIC",    "HISTORICO",  "KITMASTER", "KITPROD",   "MESA",
        "PEDCOMPRAS",  "PRODUTOS",  "RECARQ",     "RESERVA",   "ACOMPMESA", "CLIENTES",
        "COMPLEMENTO", "COMPRAS",   "CONTCAIXA",  "CONTDATA",  "COUVER",    "COZINHA",
        "DELICAD",     "DELIFIC",   "DELIVERE",   "DESPLOJA",  "ENTREGA",   "EXCLUSAO",
        "FATURA",      "FORMAPAGA", "FORNECEDOR", "GENERO",    "LOG",       "PAGARQ",
        "PAGFIC",      "RECEITA",   "RECFIC",     "SANGRIA",   "SERVICO",   "TESSMOR",
        "TIPBAIXA",    "TIPOS",     "VALES",      "VENDEDOR",  "ESTSALDO",  "QUANTCLIENTES",
    };
    return g;
}

// Compares table names, columns, generators and indexes of a new database with the expected
// constants. A change to the schema has to be repeated in those constants or this test fails.
TEST(EsquemaTest, BancoNovoTemAsTabelasColunasEGeradores) {
    teste::BancoNovo banco;
    const auto real = estrutura(banco.conexao());
    const auto& esperado = tabelasEsperadas();
    // The loop below walks just the expected tables, so this comparison of the key sets is what
    // catches a surplus table. A missing one fails here and again below, where value gives an
    // empty text for it.
    EXPECT_EQ(QSet<QString>(real.keyBegin(), real.keyEnd()),
              QSet<QString>(esperado.keyBegin(), esperado.keyEnd()));
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(real.value(it.key()).toStdString(), it.value().toStdString())
            << it.key().toStdString();
    EXPECT_EQ(geradores(banco.conexao()), geradoresEsperados());

    // Every table with an ID has an index on it; one comanda row per number.
    const auto ix = indices(banco.conexao());
    // GERAID, EMPRESA, MOEDA and ESTSALDO do not start with "ID " and are skipped. For MESA the
    // text looked for is "IX_MESA_ID MESA(ID)".
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        if (it.value().startsWith("ID ")) {
            EXPECT_TRUE(ix.contains("IX_" + it.key() + "_ID " + it.key() + "(ID)"))
                << it.key().toStdString();
        }
    }
    EXPECT_TRUE(ix.contains("UNQ_CABMESA_MESA! CABMESA(MESA)"));
    EXPECT_TRUE(ix.contains("IX_ACOMPMESA_CODIGO ACOMPMESA(CODIGO)"));
    // The unique index already serves searches by MESA, so a plain index beside it must not exist.
    EXPECT_FALSE(ix.contains("IX_CABMESA_MESA CABMESA(MESA)"));
}

// Writes the installation settings first and creates the database afterwards, because the rows of
// EMPRESA and TESSMOR are expected to take their values from those settings at creation.
TEST(EsquemaTest, PrimeirasLinhasDeUmBancoNovo) {
    teste::RaizTemporaria raiz;
    // The name has 48 characters and the column EMPRESA holds 40. Firebird refuses a text that is
    // too long rather than cutting it, so the name has to be shortened before the insert.
    Instalacao::grava("EmpresaNome", "BAR DO ZÉ COM UM NOME LONGO DEMAIS PARA A COLUNA");
    Instalacao::grava("EmpresaEndereco", "RUA A, 1");
    Instalacao::grava("EmpresaCidade", "SÃO PAULO");
    Instalacao::grava("EmpresaEstado", "SP");
    Instalacao::grava("SenhaPrimeiroAcesso", "segredo");
    QTemporaryDir dir;
    plat::db::Opcoes op;
    op.banco = dir.filePath("novo.fdb");
    auto con = Conexao::cria(op);
    CriaBancoNovo(*con);

    const auto emp = con->executa("select * from EMPRESA");
    ASSERT_EQ(emp.tamanho(), 1u);
    // The 40th character of the name is the blank after "PARA", so the expected text ends in a
    // blank. Trimming the name after the cut would break this comparison.
    EXPECT_EQ(emp.primeiro("EMPRESA").toString(),
              QString("BAR DO ZÉ COM UM NOME LONGO DEMAIS PARA A COLUNA").left(40));
    EXPECT_EQ(emp.primeiro("ENDERECO").toString(), "RUA A, 1");
    EXPECT_EQ(emp.primeiro("CIDADE").toString(), "SÃO PAULO");
    EXPECT_EQ(emp.primeiro("ESTADO").toString(), "SP");
    EXPECT_EQ(emp.primeiro("SCC4").toInt(), 0);
    EXPECT_EQ(emp.primeiro("SCC5").toInt(), 0);

    const auto usu = con->executa("select * from TESSMOR");
    ASSERT_EQ(usu.tamanho(), 1u);
    EXPECT_EQ(usu.primeiro("NOME").toString(), "TESSMOR");
    EXPECT_EQ(usu.primeiro("MASTER").toString(), "S");
    EXPECT_EQ(usu.primeiro("SISTEMA").toInt(), 767);
    // 767 is 512 + 255: of the ten lowest bits, just the one worth 256 is clear. This check holds
    // that bit off by itself, so whoever changes the number above still has to keep it clear.
    EXPECT_EQ(usu.primeiro("SISTEMA").toInt() & 256, 0);
    EXPECT_FALSE(usu.primeiro("ID").isNull());
    const QString senha = usu.primeiro("SENHA").toString();
    // The column must not hold the password as plain capitals. What it holds is tested through
    // ConfereSenha: " Segredo " matches the setting "segredo", so outer blanks and letter case do
    // not count, while another password is refused.
    EXPECT_NE(senha, "SEGREDO");
    EXPECT_TRUE(ConfereSenha(" Segredo ", senha));
    EXPECT_FALSE(ConfereSenha("1234", senha));

    const auto cli = con->executa("select CODIGO, NOME from CLIENTES");
    ASSERT_EQ(cli.tamanho(), 1u);
    EXPECT_EQ(cli.primeiro("CODIGO").toInt(), 1);
    EXPECT_EQ(cli.primeiro("NOME").toString(), "CONSUMIDOR");

    const auto pag = con->executa("select CD, NOME, BX from FORMAPAGA");
    ASSERT_EQ(pag.tamanho(), 1u);
    EXPECT_EQ(pag.primeiro("CD").toInt(), 1);
    EXPECT_EQ(pag.primeiro("NOME").toString(), "DINHEIRO");
    EXPECT_EQ(pag.primeiro("BX").toString(), "S");

    const auto moeda = con->executa("select MOEDA, LOCAL from MOEDA");
    // An ASSERT, because the loop reads rows 0 to 4 by index and must not run on a shorter result.
    // Row 0 has to hold "1" and row 4 "5", each with a text in LOCAL.
    ASSERT_EQ(moeda.tamanho(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(moeda.valor(i, "MOEDA").toString(), QString::number(i + 1));
        EXPECT_FALSE(moeda.valor(i, "LOCAL").toString().isEmpty());
    }
    EXPECT_TRUE(con->executa("select * from CONTCAIXA").vazio());
    // GERAID exists to be selected from: a GEN_ID in the select list is evaluated per row
    // returned, so with no row the statement below would give no number. One row is enough.
    EXPECT_EQ(con->executa("select count(*) as N from GERAID").primeiro("N").toInt(), 1);
    // GEN_ID adds the step and returns the new value, so a generator still at 0 answers 1. Any
    // other result would mean that creating the database had already used up numbers of BORDA.
    EXPECT_EQ(con->executa("SELECT first 1 GEN_ID(BORDA,1) AS teste FROM GeraID")
                  .primeiro("teste")
                  .toInt(),
              1);
}

// Inserts a row without naming any column into each table that is not set apart, and expects no
// null ID afterwards.
TEST(EsquemaTest, BancoNovoPreencheIdQueOInsertNaoDa) {
    teste::BancoNovo banco;
    auto& c = banco.conexao();
    // GERAID, EMPRESA, MOEDA and ESTSALDO have no ID to look at. CAIXA, CONTA and DESPESA do have
    // a NOT NULL ID but are left out, so this test says nothing about how theirs is filled. A new
    // table without an automatic ID has to be added here.
    const QSet<QString> semGatilho = {"GERAID", "EMPRESA", "MOEDA",   "CAIXA",
                                      "CONTA",  "DESPESA", "ESTSALDO"};
    for (auto it = tabelasEsperadas().begin(); it != tabelasEsperadas().end(); ++it) {
        if (semGatilho.contains(it.key())) continue;
        // With "default values" the statement supplies no ID, so the database itself has to. If it
        // did not, the NOT NULL on ID would make this insert throw before the count is reached.
        c.executa("insert into " + it.key() + " default values");
        EXPECT_EQ(c.executa("select count(*) as N from " + it.key() + " where ID is null")
                      .primeiro("N")
                      .toInt(),
                  0)
            << it.key().toStdString();
    }
    // The kitchen queue ignores the ID that the insert names.
    c.executa("insert into cozinha2 (id, mesa) values (5,'000001')");
    // The loop above already inserted one row into COZINHA2, which took number 1. This row
    // therefore gets 2, and the 5 in the insert is dropped.
    EXPECT_EQ(c.executa("select ID from COZINHA2 where MESA = '000001'").primeiro("ID").toInt(), 2);
}

// Takes snapshots of columns, triggers and indexes, runs the update and compares. If the creation
// script and the update steps drift apart, say by an index that just one of them makes, the
// difference shows up here.
TEST(EsquemaTest, AtualizacaoDeUmBancoNovoNaoMudaNada) {
    teste::BancoNovo banco;
    auto& c = banco.conexao();
    const auto antes = estrutura(c);
    const auto gat = gatilhos(c);
    const auto ix = indices(c);
    AtualizaEsquema(c);
    EXPECT_EQ(estrutura(c), antes);
    EXPECT_EQ(texto(indices(c)), texto(ix));
    EXPECT_EQ(gatilhos(c), gat);
    EXPECT_EQ(geradores(c), geradoresEsperados());
}

// Every user object as one line of text, in name order: columns with their domains, indexes
// with their segments, constraints, triggers with their source and generators.
QStringList metadados(Conexao& c) {
    // Each query joins its fields into a single text column, so one loop can read them all. In SQL
    // a null operand makes the whole || expression null, hence the coalesce around fields that may
    // be empty. Constraints have no system flag to filter on, so the engine's own tables are left
    // out by name prefix.
    const char* const consultas[] = {
        "select trim(r.RDB$RELATION_NAME) || '.' || trim(r.RDB$FIELD_NAME) || ' ' || "
        "r.RDB$FIELD_POSITION || ' ' || f.RDB$FIELD_TYPE || ' ' || f.RDB$FIELD_LENGTH || ' ' || "
        "coalesce(f.RDB$FIELD_SCALE, 0) || ' ' || coalesce(f.RDB$FIELD_SUB_TYPE, 0) || ' ' || "
        "coalesce(f.RDB$CHARACTER_LENGTH, 0) || ' ' || coalesce(f.RDB$CHARACTER_SET_ID, 0) || ' "
        "' || coalesce(r.RDB$NULL_FLAG, 0) || ' ' || coalesce(r.RDB$DEFAULT_SOURCE, '') from "
        "RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE join "
        "RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME where "
        "coalesce(t.RDB$SYSTEM_FLAG, 0) = 0",
        "select trim(i.RDB$INDEX_NAME) || ' ' || trim(i.RDB$RELATION_NAME) || ' ' || "
        "coalesce(i.RDB$UNIQUE_FLAG, 0) || ' ' || coalesce(i.RDB$INDEX_TYPE, 0) || ' ' || "
        "coalesce(i.RDB$INDEX_INACTIVE, 0) || ' ' || s.RDB$FIELD_POSITION || ' ' || "
        "trim(s.RDB$FIELD_NAME) from RDB$INDICES i join RDB$INDEX_SEGMENTS s on "
        "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0",
        "select trim(RDB$CONSTRAINT_NAME) || ' ' || trim(RDB$CONSTRAINT_TYPE) || ' ' || "
        "trim(RDB$RELATION_NAME) || ' ' || coalesce(trim(RDB$INDEX_NAME), '') from "
        "RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME not starting with 'RDB$' and "
        "RDB$RELATION_NAME not starting with 'MON$' and RDB$RELATION_NAME not starting with "
        "'SEC$'",
        "select trim(RDB$TRIGGER_NAME) || ' ' || trim(RDB$RELATION_NAME) || ' ' || "
        "RDB$TRIGGER_TYPE || ' ' || RDB$TRIGGER_SEQUENCE || ' ' || "
        "coalesce(RDB$TRIGGER_INACTIVE, 0) || ' ' || RDB$TRIGGER_SOURCE from RDB$TRIGGERS where "
        "coalesce(RDB$SYSTEM_FLAG, 0) = 0",
        "select trim(RDB$GENERATOR_NAME) || ' ' || coalesce(RDB$INITIAL_VALUE, 0) || ' ' || "
        "coalesce(RDB$GENERATOR_INCREMENT, 1) from RDB$GENERATORS where RDB$SYSTEM_FLAG = 0",
    };
    QStringList linhas;
    for (const char* sql : consultas) {
        const auto r = c.executa(sql);
        for (const auto& l : r.linhas()) linhas << l.at(0).toString();
    }
    // Sorting the whole list makes the result independent of the order in which the engine returns
    // rows and of the order of the queries, so two databases can be compared line by line.
    linhas.sort();
    return linhas;
}

// The lines of metadados that name `objeto`. The engine names the NOT NULL constraints in
// creation order.
std::string metadadosDe(Conexao& c, const char* objeto) {
    // The engine numbers these names across the whole database, so the same constraint gets
    // another number when other tables came before it. Cutting "INTEG_12 NOT NULL ..." to "INTEG
    // NOT NULL ..." makes the lines comparable. The anchor limits this to lines that start with
    // such a name.
    static const QRegularExpression integridade(QStringLiteral("^INTEG_\\d+"));
    QStringList l;
    // The copy is deliberate, since replace changes the string in place. The match is a plain
    // substring search, so a trigger on another table is included when its name or its source
    // mentions the object, as ESTFIC_ESTSALDO does for ESTSALDO.
    for (QString m : metadados(c))
        if (m.contains(QLatin1String(objeto))) l << m.replace(integridade, QStringLiteral("INTEG"));
    return l.join(u'\n').toStdString();
}

// Builds one database by running ComandosEsquema one at a time and another through CriaBanco, then
// compares all their metadata. The numbered INTEG names are not shortened here, so the constraints
// must also be created in the same order in both.
TEST(EsquemaTest, BancoCriadoNumaTransacaoEhIgualAoCriadoComandoAComando) {
    teste::RaizTemporaria raiz;
    QTemporaryDir dir;
    plat::db::Opcoes op;
    op.banco = dir.filePath("comando-a-comando.fdb");
    auto antigo = Conexao::cria(op);
    for (const QString& sql : ComandosEsquema()) antigo->executa(sql);
    const QStringList esperado = metadados(*antigo);
    // Guards the comparison below: if the catalog queries returned nothing, two empty lists would
    // be equal and the test would pass without checking anything.
    ASSERT_GT(esperado.size(), 500);

    op.banco = dir.filePath("novo.fdb");
    CriaBanco(op);
    auto novo = Conexao::conecta(op);
    EXPECT_EQ(metadados(*novo).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    // Forced writes must be on in the finished database, whatever CriaBanco does while filling it.
    EXPECT_EQ(novo->executa("select MON$FORCED_WRITES as F from MON$DATABASE").primeiro("F"), 1);
    // CriaBanco is expected to write the first rows as well as the schema, so the user table
    // already holds its one user.
    EXPECT_EQ(novo->executa("select count(*) as N from TESSMOR").primeiro("N"), 1);
}

TEST(EsquemaTest, DivideComandosRespeitaSetTerm) {
    // Covers a comment line, a blank line, a command over several lines, a change of terminator
    // and a last command with no line break after it. While "^" is the terminator, the semicolons
    // inside the trigger body must not split it.
    const QString script =
        "-- comentario\n"
        "CREATE TABLE A (X INTEGER);\n"
        "\n"
        "CREATE TABLE B (\n  Y INTEGER\n);\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A AS BEGIN\n  NEW.X = 1;\nEND^\n"
        "SET TERM ; ^\n"
        "CREATE INDEX I ON A (X);";
    // The terminators, the comment and both SET TERM lines are gone from the result, because SET
    // TERM is an instruction to the script reader and not SQL for the server. Line breaks and
    // indentation inside a command stay as they were.
    EXPECT_EQ(DivideComandos(script),
              QStringList({"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (\n  Y INTEGER\n)",
                           "CREATE TRIGGER T FOR A AS BEGIN\n  NEW.X = 1;\nEND",
                           "CREATE INDEX I ON A (X)"}));
}

// An older database: the tables the column steps touch, none of the columns they add, and
// the password columns still 10 characters wide.
class AtualizaEsquemaTest : public ::testing::Test {
  protected:
    // Has to be called first in each test, since con is null until then. With false it leaves out
    // ACOMPMESA and DELIVERE; the missing ACOMPMESA makes the first column step of AtualizaEsquema
    // fail, which some tests need.
    void cria(bool comAcompMesa) {
        plat::db::Opcoes op;
        op.banco = dir.filePath("antigo.fdb");
        con = Conexao::cria(op);
        QStringList ddl = {
            "create table PRODUTOS (ID integer not null, CODIGO varchar(14), VALOR float)",
            "create table KITMASTER (ID integer not null, CODIGO varchar(10))",
            "create table FATURA (ID integer not null, NOTA integer)",
            "create table CABMESA (ID integer not null, MESA varchar(10))",
            "create table VENDEDOR (ID integer not null, CODIGO integer, CEP varchar(10))",
            "create table CONTDATA (ID integer not null, CAIXA integer)",
            "create table MESA (ID integer not null, MESA varchar(10))",
            "create table TESSMOR (ID integer not null, NOME varchar(15), SENHA varchar(10))",
            "insert into TESSMOR (ID, NOME, SENHA) values (1, 'ANA', 'abc')",
            "insert into VENDEDOR (ID, CODIGO, CEP) values (1, 7, '99')",
        };
        if (comAcompMesa) {
            ddl << "create table ACOMPMESA (ID integer not null, CODIGO varchar(14))";
            ddl << "create table DELIVERE (ID integer not null, CODIGO integer)";
        }
        for (const QString& sql : ddl) con->executa(sql);
    }
    // Declared before con on purpose: members are destroyed in reverse order, so the connection
    // closes before the directory holding the database file is removed.
    QTemporaryDir dir;
    std::unique_ptr<Conexao> con;
};

// Runs the update on the old database, checks the complete result, and then runs it again to see
// that columns and triggers stay the same.
TEST_F(AtualizaEsquemaTest, TrazUmBancoAntigoAoDiaEUmaSegundaVezNadaMuda) {
    cria(true);
    AtualizaEsquema(*con);
    // Added columns stand after the existing ones, in the order the steps add them. The amounts
    // here are F where a new database has D, as in DELYTAXA, so this map cannot be replaced by
    // tabelasEsperadas.
    const QMap<QString, QString> esperado = {
        {"ACOMPMESA", "ID I!, CODIGO V14, COD I, IDMESA I"},
        {"PRODUTOS",
         "ID I!, CODIGO V14, VALOR F, CODBARRA V16, NCM V8, CEST V8, CFOP V4, JUNTAR V1"},
        {"KITMASTER", "ID I!, CODIGO V10, CLASSE I"},
        {"FATURA", "ID I!, NOTA I, BALCAO I, DELYENTREGA I, DELYTAXA F, GUIA I"},
        {"CABMESA", "ID I!, MESA V10, EDELY V1, DELYENTREGA I, DELYTAXA F, CLIMESA I"},
        {"VENDEDOR", "ID I!, CODIGO I, CEP V128, ATENDE V1"},
        {"CONTDATA", "ID I!, CAIXA I, OPERADOR V20"},
        {"MESA", "ID I!, MESA V10, IDMESA I"},
        {"TESSMOR", "ID I!, NOME V15, SENHA V128"},
        {"COZINHA2",
         "ID I!, HORA V20, MESA V15, GARCOM V10, QUANT F, PRODUTO V38, COMPL V38, OK V1, CAIXA I, "
         "IDMESA I"},
        {"CAIXA", "ID I!, DATA DT, HISTORICO V30, DEBITO F, CREDITO F, DESP I, CONTA I"},
        {"CONTA", "ID I!, CONTA I, NOME V20"},
        {"DESPESA", "ID I!, CODIGO I, NOME V20, VALOR F"},
        {"DELIVERE", "ID I!, CODIGO I, IDCABMESA I"},
    };
    const auto depois = estrutura(*con);
    // Together with the loop below this rules out surplus tables. ESTSALDO and QUANTCLIENTES are
    // absent because this database has neither ESTFIC nor CLIENTES.
    EXPECT_EQ(depois.size(), esperado.size());
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(depois.value(it.key()).toStdString(), it.value().toStdString())
            << it.key().toStdString();
    // One generator for each of the four tables the update creates; the tables that were already
    // there get none. Of the four, just COZINHA2 also gets a trigger.
    EXPECT_EQ(geradores(*con), QSet<QString>({"COZINHA2", "CAIXA", "CONTA", "DESPESA"}));
    EXPECT_EQ(gatilhos(*con), QSet<QString>({"COZINHA2_BI0"}));
    // Widening keeps the stored values.
    EXPECT_EQ(con->executa("select SENHA from TESSMOR").primeiro("SENHA").toString(), "abc");
    EXPECT_EQ(con->executa("select CEP from VENDEDOR").primeiro("CEP").toString(), "99");

    con->executa("insert into cozinha2 (id, mesa) values (5,'000001')");
    // The first number of the new generator, although the insert asks for 5.
    EXPECT_EQ(con->executa("select ID from COZINHA2").primeiro("ID").toInt(), 1);

    AtualizaEsquema(*con);
    EXPECT_EQ(estrutura(*con), depois);
    EXPECT_EQ(gatilhos(*con), QSet<QString>({"COZINHA2_BI0"}));
}

// Adds the stock table ESTFIC before the update, which is what makes ESTSALDO and its trigger
// appear. They are then compared with those of a new database, trigger source included.
TEST_F(AtualizaEsquemaTest, LivroDeEstoqueGanhaOsSaldosEOGatilhoComoNumBancoNovo) {
    cria(true);
    con->executa(
        "create table ESTFIC (ID integer not null, CODIGO varchar(14), DATA date, "
        "ENTRADA float, SAIDA float)");
    AtualizaEsquema(*con);
    teste::BancoNovo novo;
    const auto soSaldos = [](Conexao& c) { return metadadosDe(c, "ESTSALDO"); };
    EXPECT_EQ(soSaldos(*con), soSaldos(novo.conexao()));
    EXPECT_TRUE(gatilhos(*con).contains("ESTFIC_ESTSALDO"));
    AtualizaEsquema(*con);
    EXPECT_EQ(soSaldos(*con), soSaldos(novo.conexao()));
}

// Follows the client count through its first filling, through inserts and deletes, through a
// repeated update and through one that was cut short.
TEST_F(AtualizaEsquemaTest, CadastroDeClientesGanhaAContagemJaCertaComoNumBancoNovo) {
    cria(true);
    con->executa("create table CLIENTES (ID integer not null, CODIGO integer, NOME varchar(40))");
    // These rows exist before the update, when no trigger could have seen them, so the first count
    // has to come from the table itself.
    for (int codigo : {1, 2, 3})
        con->executa("insert into CLIENTES (ID, CODIGO) values (?, ?)", {codigo, codigo});
    // Reads the count as a sum over the rows of QUANTCLIENTES, so the test does not depend on how
    // many rows the count is spread over.
    const auto quantidade = [this] {
        return con->executa("select sum(N) as N from QUANTCLIENTES").primeiro("N").toInt();
    };
    AtualizaEsquema(*con);
    EXPECT_EQ(quantidade(), 3);
    con->executa("insert into CLIENTES (ID, CODIGO) values (4, 4)");
    con->executa("delete from CLIENTES where CODIGO <= 2");
    // 3 clients and 1 more make 4, and the single delete removes codes 1 and 2, which leaves 2.
    // The trigger therefore has to count each deleted row, not each statement.
    EXPECT_EQ(quantidade(), 2);
    teste::BancoNovo novo;
    const auto soContagem = [](Conexao& c) { return metadadosDe(c, "QUANTCLIENTES"); };
    EXPECT_EQ(soContagem(*con), soContagem(novo.conexao()));
    // A second start counts nothing again.
    AtualizaEsquema(*con);
    EXPECT_EQ(quantidade(), 2);
    EXPECT_EQ(soContagem(*con), soContagem(novo.conexao()));
    // A start that stopped after making the table: the next one counts and adds the trigger.
    con->executa("drop trigger CLIENTES_QUANTCLIENTES");
    // With the trigger dropped and the table emptied, QUANTCLIENTES exists but holds no count. Its
    // mere presence must not make the update skip the filling, which here finds clients 3 and 4.
    con->executa("delete from QUANTCLIENTES");
    AtualizaEsquema(*con);
    EXPECT_EQ(quantidade(), 2);
    con->executa("insert into CLIENTES (ID, CODIGO) values (5, 5)");
    // Proves that the trigger is back and not just the number: one more insert takes the count
    // from 2 to 3.
    EXPECT_EQ(quantidade(), 3);
}

// Runs the update while a second connection keeps a transaction open. The indexes that can be made
// must be made, and the ones on the table being written must be left out without an error.
TEST_F(AtualizaEsquemaTest, CriaOsIndicesQueFaltamMesmoComOBancoEmUso) {
    cria(true);
    // Starts with the plain index in place, so the update has to exchange it for the unique one
    // and not merely add an index.
    con->executa("create index IX_CABMESA_MESA on CABMESA (MESA)");
    con->executa("create index IX_KITMASTER_ID on KITMASTER (ID)");  // made by another station
    con->executa("insert into CABMESA (ID, MESA) values (1, '000001')");
    // A second workstation reading MESA and writing PRODUTOS while this one starts.
    auto outra = Conexao::conecta(teste::OpcoesArquivo(dir.filePath("antigo.fdb")));
    // Stays open until the commit further down. Its uncommitted insert keeps PRODUTOS in use
    // during the first update, while the mere read of MESA must not hold up the indexes there.
    auto tr = outra->inicia();
    tr->executa("select * from MESA");
    tr->executa("insert into PRODUTOS (ID, CODIGO) values (1, '000001')");

    AtualizaEsquema(*con);
    auto ix = indices(*con);
    // PRODUTOS is missing from this list because its index cannot be made yet; it is checked after
    // the commit.
    for (const char* t : {"KITMASTER", "FATURA", "CABMESA", "VENDEDOR", "CONTDATA", "MESA",
                          "TESSMOR", "ACOMPMESA", "COZINHA2", "CAIXA", "CONTA", "DESPESA"})
        EXPECT_TRUE(ix.contains(QString("IX_%1_ID %1(ID)").arg(t))) << t;
    // IX_MESA_IDMESA is on a column that the old MESA table lacks, so the update has to add the
    // columns before it makes the indexes.
    for (const char* i :
         {"UNQ_CABMESA_MESA! CABMESA(MESA)", "IX_ACOMPMESA_CODIGO ACOMPMESA(CODIGO)",
          "IX_MESA_IDMESA MESA(IDMESA)", "IX_MESA_MESA MESA(MESA)", "IX_FATURA_NOTA FATURA(NOTA)",
          "IX_COZINHA2_IDMESA COZINHA2(IDMESA)", "IXD_FATURA_ID FATURA(ID)",
          "IXD_FATURA_NOTA FATURA(NOTA)"})
        EXPECT_TRUE(ix.contains(i)) << i;
    // Walked backwards for the latest sales only when descending.
    EXPECT_EQ(con->executa("select count(*) as N from RDB$INDICES where RDB$INDEX_NAME starting "
                           "with 'IXD_FATURA_' and RDB$INDEX_TYPE = 1")
                  .primeiro("N")
                  .toInt(),
              2);
    // The unique index replaces the plain one; FATURA has no DATA column here, and PRODUTOS is
    // being written: their indexes wait for a later start.
    EXPECT_FALSE(ix.contains("IX_CABMESA_MESA CABMESA(MESA)"));
    EXPECT_FALSE(ix.contains("IX_FATURA_DATA FATURA(DATA)"));
    EXPECT_FALSE(ix.contains("IX_PRODUTOS_ID PRODUTOS(ID)"));
    // Shows the unique index at work: the number '000001' was stored before the update, so a
    // second row with it is refused.
    EXPECT_THROW(con->executa("insert into CABMESA (ID, MESA) values (2, '000001')"), Erro);

    // Ends the use of PRODUTOS, so the next update can make the indexes it had left out. The third
    // update must then change nothing.
    tr->commit();
    AtualizaEsquema(*con);
    ix = indices(*con);
    EXPECT_TRUE(ix.contains("IX_PRODUTOS_ID PRODUTOS(ID)"));
    EXPECT_TRUE(ix.contains("IX_PRODUTOS_CODIGO PRODUTOS(CODIGO)"));
    AtualizaEsquema(*con);
    EXPECT_EQ(texto(indices(*con)), texto(ix));
}

// Two rows share the number '000007', so a unique index cannot be built. The update must fall back
// to the plain index and leave the rows alone.
TEST_F(AtualizaEsquemaTest, ComandasRepetidasFicamComOIndiceSimples) {
    cria(true);
    con->executa("insert into CABMESA (ID, MESA) values (1, '000007')");
    con->executa("insert into CABMESA (ID, MESA) values (2, '000007')");
    AtualizaEsquema(*con);
    auto ix = indices(*con);
    EXPECT_TRUE(ix.contains("IX_CABMESA_MESA CABMESA(MESA)"));
    EXPECT_FALSE(ix.contains("UNQ_CABMESA_MESA! CABMESA(MESA)"));
    // The refused unique index must not stop the other indexes from being made.
    EXPECT_TRUE(ix.contains("IX_CABMESA_ID CABMESA(ID)"));

    // Once the data allows it, a later start makes it unique.
    con->executa("delete from CABMESA where ID = 2");
    AtualizaEsquema(*con);
    ix = indices(*con);
    EXPECT_TRUE(ix.contains("UNQ_CABMESA_MESA! CABMESA(MESA)"));
    EXPECT_FALSE(ix.contains("IX_CABMESA_MESA CABMESA(MESA)"));
}

// AtualizaEsquema must return normally here although ACOMPMESA is missing: the failing step ends
// the column changes but not the start.
TEST_F(AtualizaEsquemaTest, SemAcompMesaOsPassosDeColunaParamNoPrimeiro) {
    cria(false);
    AtualizaEsquema(*con);
    const auto depois = estrutura(*con);
    // The four tables are made; no column step after the failing first one ran.
    EXPECT_EQ(depois.value("COZINHA2").left(5), "ID I!");
    EXPECT_TRUE(depois.contains("CAIXA") && depois.contains("CONTA") && depois.contains("DESPESA"));
    EXPECT_EQ(depois.value("PRODUTOS"), "ID I!, CODIGO V14, VALOR F");
    // The widening of SENHA belongs to the same run of column steps, so it did not happen either.
    EXPECT_EQ(depois.value("TESSMOR"), "ID I!, NOME V15, SENHA V10");
    // COZINHA2 is created without IDMESA, which a column step adds later; the fully updated
    // database has it as the last column.
    EXPECT_FALSE(depois.value("COZINHA2").contains("IDMESA"));
}

// The generator exists before the update while its table and trigger do not. The attempt to create
// it again must be tolerated and the remaining steps must still run.
TEST_F(AtualizaEsquemaTest, GeradorCriadoPorOutraEstacaoNaoParaAPartida) {
    cria(true);
    con->executa("create generator COZINHA2");
    con->executa("set generator COZINHA2 to 41");
    AtualizaEsquema(*con);
    EXPECT_EQ(gatilhos(*con), QSet<QString>({"COZINHA2_BI0"}));
    con->executa("insert into cozinha2 (mesa) values ('000001')");
    // 41 + 1 gives 42, so the update kept the generator's value. Resetting it could hand out
    // numbers that are already in use.
    EXPECT_EQ(con->executa("select ID from COZINHA2").primeiro("ID").toInt(), 42);
}

// A user without rights on the schema, as on a server where the program does not log in as
// the database's owner.
std::unique_ptr<Conexao> semDireitos(const QString& banco) {
    plat::db::Opcoes op;
    op.banco = banco;
    op.usuario = "CAIXA1";
    return Conexao::conecta(op);
}

TEST_F(AtualizaEsquemaTest, TabelaQueNaoPodeSerCriadaParaAPartidaComAMensagemDoBanco) {
    cria(true);
    // Closes the owner's connection, so what follows goes through CAIXA1 alone. From here on con
    // is null and must not be used.
    con.reset();
    auto c = semDireitos(dir.filePath("antigo.fdb"));
    // Written as try and catch because the message is checked too: it has to name COZINHA2, the
    // table that could not be created. FAIL returns from the test if nothing was thrown.
    try {
        AtualizaEsquema(*c);
        FAIL() << "a falta da tabela passou calada";
    } catch (const Erro& e) {
        EXPECT_NE(std::string(e.what()).find("COZINHA2"), std::string::npos) << e.what();
    }
}

// The counterpart of the test before: a missing table stops the start with an error, while a
// column that cannot be changed is just left as it is.
TEST_F(AtualizaEsquemaTest, ColunaQueNaoPodeSerMudadaFicaParaAProximaPartida) {
    cria(false);
    AtualizaEsquema(*con);  // the tables, but no column: ACOMPMESA is missing
    // Now that ACOMPMESA exists and the first update has made the four tables, what remains for
    // the user without rights is the column steps. Otherwise a failing table creation would throw
    // first.
    con->executa("create table ACOMPMESA (ID integer not null, CODIGO varchar(14))");
    const auto antes = estrutura(*con);
    con.reset();
    auto c = semDireitos(dir.filePath("antigo.fdb"));
    EXPECT_NO_THROW(AtualizaEsquema(*c));
    // Read through the user without rights but compared with what the owner saw, so no column step
    // may have taken partial effect.
    EXPECT_EQ(estrutura(*c), antes);
}

}  // namespace
