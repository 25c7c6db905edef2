/*
 * Checks how passwords are normalised, hashed and compared, and how a stored clear value is
 * replaced by its hash at the first correct login. ConfereSenha compares a typed text with a
 * stored one; ConfereSenhaLinha does the same for a row of a table and may also rewrite that row.
 * Both ignore case and outer blanks, and the tests on rows read the column back to see what was
 * really kept.
 */
#include "foundation/Senha.h"

#include "tests/support/BancoTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::db::Conexao;

namespace {

// Tabs count as blanks, inner blanks stay, and only the letters a to z are raised: "ação" becomes
// "AçãO", with its accented letters untouched.
TEST(SenhaTest, NormalizaApenasBrancosDasPontasEMinusculasSemAcento) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"  joao  ", "JOAO"},
        {"\tMaria Luiza ", "MARIA LUIZA"},
        {"ação", "AçãO"},
        {"a1-b2", "A1-B2"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizaCredencial(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida))
            << c.entrada;
}

TEST(SenhaTest, HashConfereComOQueFoiDigitadoNormalizado) {
    // Hashed with blanks and lower case, so the cases below show that the text was normalised
    // before hashing. "SEGREDO 1" fails because an inner blank is part of the password.
    const QString gravada = HashSenha(" segredo1 ");
    EXPECT_TRUE(gravada.startsWith("$argon2id$"));
    EXPECT_GT(gravada.size(), 10);
    EXPECT_NE(gravada, "SEGREDO1");
    EXPECT_NE(HashSenha("segredo1"), gravada);  // a new salt every time
    const struct {
        const char* digitada;
        bool aceita;
    } casos[] = {
        {"SEGREDO1", true}, {"segredo1", true}, {"  Segredo1\t", true}, {"segredo2", false},
        {"segredo", false}, {"", false},        {"SEGREDO 1", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereSenha(c.digitada, gravada), c.aceita) << c.digitada;
}

TEST(SenhaTest, ValorAntigoEmClaroETextosQueNaoSaoHash) {
    // The length decides: up to 10 characters is taken as a clear password, and 11 is not.
    EXPECT_TRUE(SenhaEmClaro("1234567890"));
    EXPECT_FALSE(SenhaEmClaro("12345678901"));
    EXPECT_TRUE(ConfereSenha(" abc ", "ABC"));
    EXPECT_TRUE(ConfereSenha("ABC", "abc "));
    EXPECT_FALSE(ConfereSenha("abd", "ABC"));
    // A row with no password stored is not opened by an empty entry.
    EXPECT_FALSE(ConfereSenha("", QString()));
    // Longer than a clear password but no hash either: nothing matches it.
    EXPECT_FALSE(ConfereSenha("TEXTOQUALQUER", "TEXTOQUALQUER"));
}

// The query must name its column S, because the value is read by that alias whatever the real
// column is called.
QString gravada(Conexao& c, const char* sql) {
    return c.executa(sql).primeiro("S").toString();
}

TEST(SenhaTest, SenhaEmClaroAceitaUmaVezEReescritaComoHash) {
    teste::BancoNovo banco;
    auto& c = banco.conexao();
    c.executa("insert into TESSMOR (ID, NOME, SENHA, MASTER) values (50, 'ANA', 'abc', 'N')");
    c.executa("insert into VENDEDOR (ID, CODIGO, CEP) values (60, 7, '4321')");
    const struct {
        TabelaSenha tabela;
        int id;
        const char* leitura;
        const char* clara;
    } casos[] = {
        {TabelaSenha::Usuarios, 50, "select SENHA as S from TESSMOR where ID = 50", "abc"},
        {TabelaSenha::Garcons, 60, "select CEP as S from VENDEDOR where ID = 60", "4321"},
    };
    for (const auto& k : casos) {
        EXPECT_FALSE(ConfereSenhaLinha(c, k.tabela, k.id, k.clara, "errada"));
        // A failed attempt leaves the clear value as it was; only a match causes the rewrite.
        EXPECT_EQ(gravada(c, k.leitura), k.clara);

        EXPECT_TRUE(ConfereSenhaLinha(c, k.tabela, k.id, k.clara, QString(" %1 ").arg(k.clara)));
        const QString hash = gravada(c, k.leitura);
        EXPECT_NE(hash, k.clara);
        EXPECT_FALSE(SenhaEmClaro(hash));
        EXPECT_FALSE(ConfereSenha("errada", hash));

        // From now on the hash is what is checked, and it stays as it is.
        EXPECT_TRUE(ConfereSenhaLinha(c, k.tabela, k.id, hash, k.clara));
        EXPECT_EQ(gravada(c, k.leitura), hash);
        EXPECT_FALSE(ConfereSenhaLinha(c, k.tabela, k.id, hash, "errada"));
    }
    // The first user of a new database has the installation's default first-run password.
    const auto r = c.executa("select ID, SENHA from TESSMOR where NOME = 'TESSMOR'");
    EXPECT_TRUE(ConfereSenhaLinha(c, TabelaSenha::Usuarios, r.primeiro("ID"),
                                  r.primeiro("SENHA").toString(), "1234"));
}

// The column holds 10 characters and a hash is longer, so the rewrite cannot succeed. The correct
// password is still accepted and the clear value stays in place.
TEST(SenhaTest, ColunaAindaEstreitaNaoRecusaASenha) {
    QTemporaryDir dir;
    auto c = Conexao::cria(teste::OpcoesArquivo(dir.filePath("antigo.fdb")));
    c->executa("create table TESSMOR (ID integer not null, NOME varchar(15), SENHA varchar(10))");
    c->executa("insert into TESSMOR (ID, NOME, SENHA) values (1, 'ANA', 'abc')");
    EXPECT_TRUE(ConfereSenhaLinha(*c, TabelaSenha::Usuarios, 1, "abc", "ABC"));
    EXPECT_EQ(gravada(*c, "select SENHA as S from TESSMOR"), "abc");
}

}  // namespace
