// The entries a sale keeps of what it must still print: one file a sale, struck off output by
// output without touching the others, and the older single file moved in once, whole.
#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "platform/print/Impressora.h"
#include "tests/support/Janela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

namespace grava = plat::print::Gravacao;

std::string T(const QString& s) {
    return s.toStdString();
}

SaidaPendente Cupom(const QString& texto) {
    return SaidaPendente{texto, Chamador::CupomBalcao, std::nullopt, 7, {texto}, 0};
}

VendaPendente Venda(int numero, const QStringList& saidas) {
    VendaPendente v;
    v.numVenda = numero;
    v.total = 5;
    for (const QString& s : saidas) v.saidas << Cupom(s);
    return v;
}

QByteArray Bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The places of the entry's outputs still to print; empty when the entry is gone.
QList<int> Restam(int numVenda) {
    for (const VendaPendente& v : LeVendasPendentes())
        if (v.numVenda == numVenda) {
            QList<int> l;
            for (const SaidaPendente& s : v.saidas) l << s.indice;
            return l;
        }
    return {};
}

class VendasPendentesTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        QStringList setup(23);
        setup[6] = "S";
        setup[15] = "Caixa";
        GravaConfig("setup.INI", setup);
        grava::liga({{"Caixa", true}}, "Caixa");
    }
    void TearDown() override {
        grava::desliga();
        VendasPendentes::encerra();
        JanelaTest::TearDown();
    }
};

// Outputs struck off out of order keep their places, as the file read again shows; the entry
// goes with its last, and the other sale's file is never rewritten.
TEST_F(VendasPendentesTest, RiscadasGuardamOLugar) {
    RegistroVenda primeira;
    RegistroVenda segunda;
    primeira.antesDoCommit(Venda(10, {"cozinha 1", "cozinha 2", "cupom"}),
                           MarcaVenda{"b", 1, 1, 5});
    segunda.antesDoCommit(Venda(11, {"cupom"}), MarcaVenda{"b", 1, 1, 5});
    const QStringList arquivos = QDir(PastaVendasPendentes()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2);
    const QString daSegunda = PastaVendasPendentes() + "/" + arquivos[1];
    const QByteArray segundaAntes = Bytes(daSegunda);
    EXPECT_EQ(QFileInfo(PastaVendasPendentes()).permissions() & 0077, 0);
    EXPECT_EQ(QFileInfo(daSegunda).permissions() & 0077, 0);

    RiscaSaida(10, 2);
    EXPECT_EQ(Restam(10), (QList<int>{0, 1}));
    RiscaSaida(10, 0);
    RiscaSaida(10, 2);  // twice: nothing more
    EXPECT_EQ(Restam(10), QList<int>{1});
    ASSERT_EQ(LeVendasPendentes().size(), 2);
    EXPECT_EQ(LeVendasPendentes()[0].saidas[0].nome, "cozinha 2");
    RiscaSaida(10, 1);
    EXPECT_EQ(LeVendasPendentes().size(), 1);
    EXPECT_EQ(Bytes(daSegunda), segundaAntes);
    primeira.deixa();
    segunda.descarta();
    EXPECT_TRUE(QDir(PastaVendasPendentes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The older version's file is read once: a written sale of it prints what it still owed and one
// not written is told so; the file then goes, and a new start finds nothing to say.
TEST_F(VendasPendentesTest, ArquivoAntigoNadaPerde) {
    Logon().executa("insert into FATURA (NOTA, VALOR, CAIXA, TERMINAL) values (5, 99, 1, 1)");
    const QString antigo = CaminhoConfig("VendasPendentes.json");
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"vendas": [
        {"venda": 5, "total": 12.5, "saidas": [
            {"nome": "Cupom da venda 000005", "chamador": "cupom do balcao", "fonte": 7,
             "linhas": ["Cupom:000005"]}]},
        {"venda": 6, "total": 7, "senha": 44, "saidas": []}]})");
    f.close();
    VendasPendentes::instancia().resolve();
    EXPECT_EQ(mensagens(), QStringList{MsgVendaGravadaAntes("000005") + "\n" +
                                       MsgVendaNaoGravadaAntes("000006 (senha 44)", 7)});
    ASSERT_EQ(grava::trabalhos().size(), 1u);
    EXPECT_TRUE(grava::trabalhos()[0].bytes.contains("Cupom:000005"));
    EXPECT_FALSE(QFileInfo::exists(antigo));
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    plat::ui::Respostas::limpa();
    VendasPendentes::instancia().resolve();
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
    EXPECT_EQ(grava::trabalhos().size(), 1u);
}

}  // namespace
