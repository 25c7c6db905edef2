/*
 * Checks how plat::text writes and reads numbers and dates, and what is said when a file cannot be
 * written. In the reading tables an empty optional or a null QDate stands for a refused text; the
 * readers that return no value are checked beside converters that throw ErroConversao for the same
 * input. The save tests share SalvaSobMontagem, which runs a separate program in a mount namespace
 * of its own and hands back what it printed. Where no such namespace can be set up they are
 * skipped, except under CI, where that is a failure.
 */
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace plat::text;

namespace {

// A row of the two formatting tables below: a pattern, the value put through it, and the expected
// text in UTF-8.
struct CasoFormato {
    const char* padrao;
    double valor;
    const char* esperado;
};

// Patterns are written with a point for decimals and a comma for thousands, while the text comes
// out the other way round. A 0 forces a digit and a # drops it when it is not needed, so "0.###"
// gives "0,25" for 0.25 and plain "2" for 2, without the comma. Rounding comes before grouping:
// 999.995 becomes 1000 and gains its thousands point.
TEST(TextoNumeros, PadroesDoSistema) {
    const CasoFormato casos[] = {
        {"000000", 25, "000025"},
        {"0.00", 1, "1,00"},
        {"0.00", 2345.6, "2345,60"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 999.995, "1.000,00"},
        {"###,##0.00", 12.3, "12,30"},
        {"#0.00", 0.456, "0,46"},
        {"0.000", 12.5, "12,500"},
        {"0.###", 0.25, "0,25"},
        {"0.###", 2, "2"},
        {"0.#", 1.25, "1,3"},
        {"00000", 2, "00002"},
        {"000", 7, "007"},
        {"####0.00", 3.5, "3,50"},
        {"0", 0.4, "0"},
        {"0.000", 0.0005, "0,001"},
        {"0.000", 1e15, "1000000000000000,000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formataFloat(c.padrao, c.valor), QString::fromUtf8(c.esperado))
            << c.padrao << " " << c.valor;
}

// A half goes away from zero on both signs, so 2.5 gives 3, where rounding to even would give 2,
// and -0.5 gives -1. The sign is settled on the rounded digits: -0.004 loses it at two places,
// while -1.5 keeps it.
TEST(TextoNumeros, MetadesSobemParaLongeDoZeroESemMenosNoZero) {
    const CasoFormato casos[] = {
        {"0.00", 2.675, "2,68"},  // binary 2.67499999... still rounds as typed
        {"0.00", 1.005, "1,01"},
        {"0.00", -2.675, "-2,68"},
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"0.00", -0.004, "0,00"},  // rounds to zero: no minus sign
        {"0.000", -0.0004, "0,000"},
        {"0.00", -0.0, "0,00"},
        {"0.00", -1.5, "-1,50"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formataFloat(c.padrao, c.valor), QString::fromUtf8(c.esperado))
            << c.padrao << " " << c.valor;
}

// Cents as the amount shows: the rounding of the decimal digits, never of the binary value.
TEST(TextoNumeros, CentavosComoOValorSeMostra) {
    // 0.1 + 0.2 and 10.0 / 3 stand for computed values with more digits than cents. 999999999.995
    // carries through every digit, and 1e20, too large for a double to hold cents, must come back
    // unchanged.
    const struct {
        double valor;
        double esperado;
    } casos[] = {
        {2.675, 2.68},    {1.005, 1.01},
        {-2.675, -2.68},  {0.1 + 0.2, 0.3},
        {10.0 / 3, 3.33}, {0.004, 0},
        {-0.004, 0},      {-0.005, -0.01},
        {20.05, 20.05},   {999999999.995, 1000000000},
        {1e20, 1e20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const double v = arredondaCentavos(c.valor);
        EXPECT_EQ(v, c.esperado);
        // The comparison above takes -0.0 and 0.0 as equal, so the sign bit is looked at on its
        // own; -0.004 must come back as plain zero.
        EXPECT_FALSE(std::signbit(v) && v == 0);
        // Rounding first must not change the text shown: 2.675 and its rounded 2.68 both print as
        // "2,68".
        EXPECT_EQ(formataFloat("0.00", v), formataFloat("0.00", c.valor));
    }
    // NaN is unequal even to itself, so it needs isnan where the infinity below can be compared
    // directly.
    EXPECT_TRUE(std::isnan(arredondaCentavos(std::nan(""))));
    EXPECT_EQ(arredondaCentavos(-INFINITY), -INFINITY);
}

TEST(TextoNumeros, LiteraisDoPadraoSaoCopiados) {
    EXPECT_EQ(formataFloat("0.000Kg", 0.25), "0,250Kg");
    EXPECT_EQ(formataFloat("R$ #,##0.00", 1500), "R$ 1.500,00");
    EXPECT_EQ(formataFloat("'x'0", 3), "x3");
}

// At most 15 significant digits are written, which turns 0.1 + 0.2, held as 0.30000000000000004,
// into "0,3". The exponent form starts at 1e15, while the 15 digits of 123456789012345 still come
// out in full; on the small side 0.0001 is plain and 0.00001 is "1E-5". The exponent has no plus
// sign and no leading zeros.
TEST(TextoNumeros, TextoDoFloatComoAPlataformaAntiga) {
    const struct {
        double v;
        const char* esperado;
    } casos[] = {
        {12.5, "12,5"},
        {10, "10"},
        {0.1 + 0.2, "0,3"},
        {-3, "-3"},
        {0, "0"},
        {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1e20, "1E20"},
        {1.5e-7, "1,5E-7"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {2.675, "2,675"},
    };
    for (const auto& c : casos) EXPECT_EQ(textoFloat(c.v), c.esperado) << c.v;
}

// Only the comma is a decimal mark here, so "12.5" and "1.234" are refused rather than read as one
// value or the other. Blanks around the number are ignored, but not one inside it. Words such as
// "nan" and "inf", a digit of another script and a number too large for a double, as 1E400, give
// no value.
TEST(TextoNumeros, LeituraComVirgulaRecusaOPontoDeMilhar) {
    const struct {
        const char* texto;
        std::optional<double> esperado;
    } casos[] = {
        {"12,5", 12.5},   {" 12,5 ", 12.5}, {"-0,25", -0.25}, {"+3", 3.0},   {"10", 10.0},
        {",5", 0.5},      {"1,", 1.0},      {"1,5E2", 150.0}, {"2e-1", 0.2}, {"1.234", {}},
        {"1.234,56", {}}, {"12.5", {}},     {"", {}},         {"   ", {}},   {"abc", {}},
        {"1,2,3", {}},    {"1 2", {}},      {"-", {}},        {",", {}},     {"1E", {}},
        {"R$1", {}},      {"٣", {}},        {"nan", {}},      {"NaN", {}},   {"inf", {}},
        {"-inf", {}},     {"infinity", {}}, {"1E400", {}},
    };
    for (const auto& c : casos) {
        const auto v = leFloat(QString::fromUtf8(c.texto));
        EXPECT_EQ(v.has_value(), c.esperado.has_value()) << c.texto;
        // The check above does not stop the test, so a row where only one side has a value gets
        // this far; reading an empty optional would be undefined.
        if (v && c.esperado) {
            EXPECT_DOUBLE_EQ(*v, *c.esperado) << c.texto;
        }
    }
    EXPECT_THROW(converteFloat("1.000"), ErroConversao);
    EXPECT_THROW(converteFloat("nan"), ErroConversao);
}

// leReal takes both forms that leFloat splits: "1.234,56" with its thousands point and "1234.56"
// with a decimal point both give 1234.56. Both readers refuse words for infinity or NaN, whatever
// their case or sign.
TEST(TextoNumeros, LeituraNasDuasFormasSoValoresFinitos) {
    const struct {
        const char* texto;
        std::optional<double> esperado;
    } casos[] = {
        {"1.234,56", 1234.56},
        {"1234,56", 1234.56},
        {"1234.56", 1234.56},
        {" -7 ", -7.0},
        {"nan", {}},
        {"NAN", {}},
        {"inf", {}},
        {"-inf", {}},
        {"+inf", {}},
        {"infinity", {}},
        {"-Infinity", {}},
        {"1e400", {}},
        {"", {}},
        {"abc", {}},
    };
    for (const auto& c : casos) {
        const auto v = leReal(QString::fromUtf8(c.texto));
        EXPECT_EQ(v.has_value(), c.esperado.has_value()) << c.texto;
        if (v && c.esperado) {
            EXPECT_DOUBLE_EQ(*v, *c.esperado) << c.texto;
        }
    }
}

TEST(TextoNumeros, NaoDependeDoLocaleDaMaquina) {
    // A machine set to a locale with decimal comma or point must give the same texts.
    const char* antes = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer leads to.
    const std::string salvo = antes ? antes : "C";
    for (const char* loc : {"C", "pt_BR.UTF-8", "de_DE.UTF-8"}) {
        std::setlocale(LC_ALL, loc);
        EXPECT_EQ(formataFloat("#,##0.00", 1234.5), "1.234,50") << loc;
        EXPECT_EQ(textoFloat(12.5), "12,5") << loc;
        EXPECT_DOUBLE_EQ(leFloat("12,5").value_or(0), 12.5) << loc;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, salvo.c_str());
}

TEST(TextoNumeros, Inteiros) {
    EXPECT_EQ(leInteiro("7"), 7);
    EXPECT_EQ(leInteiro(" 12"), 12);
    EXPECT_EQ(leInteiro("-3"), -3);
    // A blank is accepted before the number but not after it, and 99999999999 is refused because
    // it does not fit an int.
    for (const char* t : {"", "7 ", "7,0", "x", "+", "99999999999"})
        EXPECT_FALSE(leInteiro(t).has_value()) << t;
}

// For money the range and the sign are judged on the value already rounded to cents. So
// "999999999,994" passes as 999999999.99, while "999999999,995" would become 1000000000 and is
// refused; "-0,001" becomes zero and passes even where negatives are not taken. The other kinds
// show their limits by the last value taken and the first refused, such as 99999 and 100000 for
// Percentual.
TEST(TextoNumeros, CadaTipoLeSuaFaixa) {
    using T = TipoNumero;
    constexpr auto N = Sinal::NaoNegativo;
    const struct {
        TipoNumero tipo;
        const char* texto;
        std::optional<double> esperado;
        // Last and with a default, so that only the rows that refuse negatives have to name it.
        Sinal sinal = Sinal::Qualquer;
    } casos[] = {
        {T::Dinheiro, "12,5", 12.5},
        {T::Dinheiro, " 2,675 ", 2.68},
        {T::Dinheiro, "-2,675", -2.68},
        {T::Dinheiro, "0,004", 0},
        {T::Dinheiro, "999999999,99", 999999999.99},
        {T::Dinheiro, "999999999,994", 999999999.99},
        {T::Dinheiro, "-999999999,99", -999999999.99},
        {T::Dinheiro, "1000000000", {}},
        {T::Dinheiro, "999999999,995", {}},
        {T::Dinheiro, "1e308", {}},
        {T::Dinheiro, "1e400", {}},
        {T::Dinheiro, "nan", {}},
        {T::Dinheiro, "inf", {}},
        {T::Dinheiro, "1.234,56", {}},
        {T::Dinheiro, "", {}},
        {T::Dinheiro, "-50", {}, N},
        {T::Dinheiro, "-0,001", 0, N},
        {T::Dinheiro, "50", 50, N},
        {T::Quantidade, "0,125", 0.125},
        {T::Quantidade, "99999999", 99999999},
        {T::Quantidade, "-99999999", -99999999},
        {T::Quantidade, "100000000", {}},
        {T::Quantidade, "1e308", {}},
        {T::Quantidade, "-1", {}, N},
        {T::Percentual, "10", 10},
        {T::Percentual, "-250", -250},
        {T::Percentual, "99999", 99999},
        {T::Percentual, "100000", {}},
        {T::Percentual, "+1e308", {}},
        {T::Percentual, "-5", {}, N},
        {T::Taxa, "12,5", 12.5},
        {T::Taxa, "999999", 999999},
        {T::Taxa, "1000000", {}},
        {T::Taxa, "-0,5", {}, N},
        {T::Inteiro, " 30 ", 30},
        {T::Inteiro, "-3", -3},
        {T::Inteiro, "2147483647", 2147483647},
        {T::Inteiro, "2147483648", {}},
        {T::Inteiro, "3,5", {}},
        {T::Inteiro, "1e3", {}},
        {T::Inteiro, "-1", {}, N},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " tipo " + std::to_string(int(c.tipo)));
        const auto v = leNumero(c.tipo, QString::fromUtf8(c.texto), c.sinal);
        // Fatal on a mismatch, since both values are read below once v is known to hold one.
        ASSERT_EQ(v.has_value(), c.esperado.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.esperado);
            EXPECT_FALSE(std::signbit(*v) && *v == 0);
            EXPECT_DOUBLE_EQ(converteNumero(c.tipo, c.texto, "falha", c.sinal), *v);
        } else {
            try {
                // A text leNumero refuses must make converteNumero throw, carrying the caller's
                // message unchanged.
                converteNumero(c.tipo, c.texto, "|  Valor Incorreto  |", c.sinal);
                // Reached only when nothing was thrown; without it a missing exception would pass
                // unnoticed.
                ADD_FAILURE();
            } catch (const ErroConversao& e) {
                EXPECT_STREQ(e.what(), "|  Valor Incorreto  |");
            }
        }
    }
    // Computed values: only finite ones of the kind's range.
    EXPECT_EQ(confereNumero(T::Dinheiro, 10.0 / 3), 3.33);
    // The product overflows a double and arrives as infinity.
    EXPECT_FALSE(confereNumero(T::Dinheiro, 1e308 * 10).has_value());
    EXPECT_FALSE(confereNumero(T::Quantidade, std::nan("")).has_value());
    // Finite, yet a hundred times it, about 5e308, is beyond the largest double of about 1.8e308,
    // so counting it in cents would overflow.
    EXPECT_FALSE(confereNumero(T::Dinheiro, 5e306).has_value());

    // Without the field's text, the system's conversion message.
    try {
        converteNumero(T::Dinheiro, "1e308");
        ADD_FAILURE();
    } catch (const ErroConversao& e) {
        EXPECT_STREQ(e.what(), "'1e308' não é um valor de ponto flutuante válido");
    }
    // A bound field's text: what the dataset would refuse anyway is left to it.
    EXPECT_NO_THROW(confereDigitado(T::Dinheiro, "1.234,56", N));
    EXPECT_NO_THROW(confereDigitado(T::Dinheiro, "abc", N));
    EXPECT_NO_THROW(confereDigitado(T::Dinheiro, "", N));
    // These two do read as numbers, one negative where N forbids it and one out of the kind's
    // range, so they throw where the three texts above pass.
    EXPECT_THROW(confereDigitado(T::Dinheiro, "-1", N), ErroConversao);
    EXPECT_THROW(confereDigitado(T::Dinheiro, "1e308"), ErroConversao);
}

// Where only positives are taken, a number of the kind below zero is told as such; what is no
// number of the kind at all keeps the conversion message.
TEST(TextoNumeros, NegativoRecusadoDizPorQue) {
    using T = TipoNumero;
    constexpr auto N = Sinal::NaoNegativo;
    const QString negativo = "'%1' não é aceito: o valor não pode ser negativo";
    const QString conversao = "'%1' não é um valor de ponto flutuante válido";
    const struct {
        TipoNumero tipo;
        const char* texto;
        // Refers to one of the two strings above, which outlive the table.
        const QString& mensagem;
        bool digitado = false;  // a bound field's text, read as leReal reads it
    } casos[] = {
        {T::Dinheiro, "-150", negativo},
        {T::Quantidade, " -0,5", negativo},
        {T::Inteiro, "-3", negativo},
        {T::Dinheiro, "-1000000000", conversao},
        {T::Dinheiro, "-abc", conversao},
        {T::Inteiro, "-3,5", conversao},
        {T::Dinheiro, "-1.234,56", negativo, true},
        {T::Dinheiro, "-1e308", conversao, true},
    };
    // The range is tested before the sign has its say: -150 is a valid amount but for its sign and
    // gets the negative message, while -1000000000 would be refused in any case and gets the
    // conversion one. The same goes for "-3,5" as an integer.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            if (c.digitado)
                confereDigitado(c.tipo, c.texto, N);
            else
                converteNumero(c.tipo, c.texto, N);
            ADD_FAILURE();
        } catch (const ErroConversao& e) {
            // The text is quoted as typed, so the leading blank of " -0,5" must show in the
            // message.
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem.arg(c.texto));
        }
    }
    // Without N the same text is an ordinary value.
    EXPECT_EQ(converteNumero(T::Dinheiro, "-150"), -150);
    EXPECT_EQ(textoErroInteiro("x"), "'x' não é um valor inteiro válido");
}

// The second argument is the reference year, and the result falls from 50 years before it to 49
// after. For 2026 that is 1976 to 2075, so 75 goes forward and 76 back; for 2099 it is 2049 to
// 2148, so 48 crosses into the next century.
TEST(TextoDatas, AnosDeDoisDigitosFicamAMenosDeCinquentaAnos) {
    EXPECT_EQ(anoQuatroDigitos(26, 2026), 2026);
    EXPECT_EQ(anoQuatroDigitos(80, 2026), 1980);
    EXPECT_EQ(anoQuatroDigitos(75, 2026), 2075);
    EXPECT_EQ(anoQuatroDigitos(76, 2026), 1976);
    EXPECT_EQ(anoQuatroDigitos(0, 2026), 2000);
    EXPECT_EQ(anoQuatroDigitos(48, 2099), 2148);
    EXPECT_EQ(anoQuatroDigitos(49, 2099), 2049);
}

// Day and month may have one digit, but the year needs two or four, and the slash is the only
// separator taken. A day the month does not have is refused, as 29/02/25, since 2025 is no leap
// year. Two-digit years are settled against 2026, which makes 80 mean 1980.
TEST(TextoDatas, LeituraEFormato) {
    const struct {
        const char* texto;
        QDate esperada;
    } casos[] = {
        {"05/03/26", QDate(2026, 3, 5)},
        {"5/3/26", QDate(2026, 3, 5)},
        {"05/03/2026", QDate(2026, 3, 5)},
        {"31/12/80", QDate(1980, 12, 31)},
        {" 29/02/24 ", QDate(2024, 2, 29)},
        {"29/02/25", QDate()},
        {"32/01/26", QDate()},
        {"05-03-26", QDate()},
        {"05/03", QDate()},
        {"  /  /  ", QDate()},
        {"", QDate()},
        {"05/03/202", QDate()},
        {"05.03.26", QDate()},
        // A masked box whose year was left unfilled.
        {"12/12/2", QDate()},
        {"12/12/2 ", QDate()},
        {"5/3/6", QDate()},
    };
    for (const auto& c : casos) {
        const auto d = leData(c.texto, 2026);
        // A refusal becomes the null QDate, which equals the one in the table.
        EXPECT_EQ(d.value_or(QDate()), c.esperada) << c.texto;
    }
    EXPECT_EQ(formataData(QDate(2026, 3, 5)), "05/03/26");
    EXPECT_EQ(formataData(QDate(1999, 12, 31)), "31/12/99");
    EXPECT_THROW(converteData("31/02/26"), ErroConversao);
}

// What the writer says saving `nome` in `pasta` once `monta` ran there, in a mount namespace of
// its own (with a user namespace, or for the root): `monta` mounts with "$1" for the folder; null
// when it cannot.
QString SalvaSobMontagem(const QString& monta, const QString& pasta, const QString& nome) {
    // In the script $1 is the folder, $2 the name and $3 the saving program; the "sh" passed after
    // the script only fills $0. Code 97 keeps a failed mount apart from the 0 and 1 read below,
    // and exec makes the exit code and error output those of the program itself.
    const QString roteiro =
        QStringLiteral("{ %1; } || exit 97; exec \"$3\" salva \"$1/$2\"").arg(monta);
    // The user namespace comes first because it can let an ordinary user mount; the plain one
    // needs root.
    for (const QStringList& espaco :
         {QStringList{"--user", "--map-root-user", "--mount"}, QStringList{"--mount"}}) {
        QProcess p;
        p.start("unshare", espaco + QStringList{"sh", "-c", roteiro, "sh", pasta, nome,
                                                CALVIRA_GRAVA_RASCUNHO});
        // A program that did not start, took over a minute or crashed says nothing about the save,
        // so the next way is tried.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) continue;
        if (p.exitCode() == 1) return QString::fromUtf8(p.readAllStandardError());
        // A save that worked returns a word no test expects, so it shows up as a failure and not
        // as a skip.
        if (p.exitCode() == 0) return QStringLiteral("gravado");
    }
    return {};
}

// The same on a read-only file system mounted on `pasta` for it alone, holding AVULSO.INI.
QString SalvaEmDiscoSomenteLeitura(const QString& pasta, const QString& nome) {
    // The file has to be made before the remount, as nothing can be created afterwards. The mount
    // covers the folder only inside the namespace, so the real one stays empty.
    return SalvaSobMontagem(
        QStringLiteral("mount -t tmpfs tmpfs \"$1\" && : > \"$1/AVULSO.INI\" && "
                       "mount -o remount,ro \"$1\""),
        pasta, nome);
}

// A save on a read-only disk says so, the file first, whether the file is there or its folder
// is still to be made.
TEST(TextoArquivos, GravacaoEmDiscoSomenteLeituraDizPorQue) {
    QTemporaryDir dir;
    for (const char* nome : {"AVULSO.INI", "Dorvel/AVULSO.INI"}) {
        SCOPED_TRACE(nome);
        const QString dito = SalvaEmDiscoSomenteLeitura(dir.path(), nome);
        if (dito.isNull()) {
            // A skip on CI would hide that the case is never exercised there, so it counts as a
            // failure.
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "sem sistema de arquivos somente para leitura (unshare)";
            GTEST_SKIP() << "sem sistema de arquivos somente para leitura (unshare)";
        }
        // Both places are filled in one call, so a percent mark in the folder's path is not taken
        // for a place to fill.
        EXPECT_EQ(dito, QString("não foi possível gravar %1/%2: sistema de arquivos somente "
                                "para leitura")
                            .arg(dir.path(), nome));
    }
}

// A file that is a mount point of its own cannot be replaced by a rename, whatever its mount
// allows: a read-only one is told as read-only, another as the busy name it is.
TEST(TextoArquivos, GravacaoSobreArquivoMontadoDizSeESomenteLeitura) {
    const QString ro = QStringLiteral("sistema de arquivos somente para leitura");
    const struct {
        const char* opcoes;
        QString motivo;
    } casos[] = {{"remount,bind,ro", ro}, {"remount,bind,rw", "dispositivo ou recurso ocupado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.opcoes);
        QTemporaryDir dir;
        // With bind, the remount changes only the flags of the mount on Senha.INI, and the tmpfs
        // around it stays writable. What stops the save is therefore the target itself: Linux
        // refuses a rename over a mount point as busy, and in the ro case the message must name
        // the read-only mount instead.
        const QString dito = SalvaSobMontagem(
            QStringLiteral(
                "mount -t tmpfs tmpfs \"$1\" && : > \"$1/Senha.INI\" && : > \"$1/outro\" && "
                "mount --bind \"$1/outro\" \"$1/Senha.INI\" && mount -o %1 \"$1/Senha.INI\"")
                .arg(c.opcoes),
            dir.path(), "Senha.INI");
        if (dito.isNull()) {
            if (qEnvironmentVariableIsSet("CI")) FAIL() << "sem montagem de arquivo (unshare)";
            GTEST_SKIP() << "sem montagem de arquivo (unshare)";
        }
        EXPECT_EQ(dito,
                  QString("não foi possível gravar %1/Senha.INI: %2").arg(dir.path(), c.motivo));
    }
}

}  // namespace
