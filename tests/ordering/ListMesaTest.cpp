/*
 * Runs the list of open comandas to its preview and compares the page model with the expected
 * lines. The list works on the comanda dataset it shares with the order screen, so the tests also
 * check that filter, SQL and open state come back as they were. The last test goes through the
 * window registry and reads the exported PDF back as text.
 */
#include "ordering/UnitListMesa.h"

#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/RegistroPedidos.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using teste::JanelaTest;

// Joins the lines into one std::string, so that a failed comparison prints readable text.
std::string Texto(const QStringList& l) {
    return l.join('\n').toStdString();
}

// The detail lines of the list: comanda, date, time of opening, waiter, customer.
const QStringList kAbertas = {
    "000003 | 14/12/26 | 19:05:00 | 7 | CONSUMIDOR",
    "000012 | 14/12/26 | 20:30:15 | 2 | ANA LIMA",
    "1000042 | 15/12/26 | 00:10:00 | 2",
};

class ListMesaTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa("insert into CLIENTES (CODIGO, NOME) values (1000042, 'ANA LIMA')");
        // The rows are inserted out of order to test the sorting. A null status counts as open, as
        // 0 does, while status 1 keeps 000020 off the list. Customer 99 has no record, so that
        // line ends after the waiter, without a name.
        const struct {
            const char* mesa;
            QVariant status;
            const char* data;
            const char* hora;
            int garcom;
            int cliente;
        } mesas[] = {
            {"000012", 0, "2026-12-14", "20:30:15", 2, 1000042},
            {"000003", QVariant(), "2026-12-14", "19:05:00", 7, 1},
            {"000020", 1, "2026-12-14", "21:00:00", 7, 1},    // pre-billed
            {"1000042", 0, "2026-12-15", "00:10:00", 2, 99},  // customer not on file
        };
        for (const auto& m : mesas)
            Logon().executa(
                "insert into CABMESA (MESA, STATUS, DATA, HORA, VENDEDOR, CLIENTE) "
                "values (?, ?, ?, ?, ?, ?)",
                {m.mesa, m.status, QDate::fromString(m.data, Qt::ISODate),
                 QTime::fromString(m.hora), m.garcom, m.cliente});
        Tabela().TabCabMesa.abre();
    }
    void TearDown() override {
        Tabela().TabCabMesa.fecha();
        Tabela().TabCliente.fecha();
        JanelaTest::TearDown();
    }
    // The preview of one run of the list, with its page model.
    plat::report::Modelo roda() {
        // The model is copied out while the preview is still open. Rejecting the preview lets
        // ListaMesasAbertas return, so the handler has to be queued before that call.
        plat::report::Modelo m;
        quando<plat::report::Visualizacao>([&m](plat::report::Visualizacao& v) {
            m = v.modelo();
            v.reject();
        });
        ListaMesasAbertas();
        return m;
    }
};

TEST_F(ListMesaTest, ListaAsComandasNaoFechadasComTitulosECliente) {
    const auto m = roda();
    ASSERT_EQ(m.quantas(), 1);
    const QStringList linhas = m.linhas(0);
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith("Relação de Mesas Abertas | ")) << linhas[0].toStdString();
    EXPECT_EQ(Texto(linhas.mid(1, 1)), "Mesa | Data | Hora abertura | Garcom | Cliente");
    EXPECT_EQ(Texto(linhas.mid(2)), Texto(kAbertas));
    EXPECT_EQ(m.tamanho.width(), 210);
    EXPECT_EQ(m.itens("mesa")[0]->fonte.familia, "Arial");
    EXPECT_EQ(m.itens("mesa")[0]->fonte.tamanho, 10);
}

TEST_F(ListMesaTest, DevolveOConjuntoComoEstavaEAbreClientesSoDuranteALista) {
    auto& mesas = Tabela().TabCabMesa;
    // The order screen's own narrowing stays in force after the list.
    mesas.defineFiltro(plat::data::Filtro("VENDEDOR", plat::data::Op::Igual, 7));
    mesas.filtra(true);
    ASSERT_FALSE(Tabela().TabCliente.ativo());
    const auto m = roda();
    EXPECT_EQ(Texto(m.linhas(0).mid(2)), Texto(kAbertas));
    EXPECT_TRUE(mesas.filtrado());
    // The filter is in force again: of the four comandas, waiter 7 has two, 000003 and the
    // pre-billed 000020. The list itself showed all three open ones in spite of the filter.
    EXPECT_EQ(mesas.contaLinhas(), 2);
    EXPECT_FALSE(Tabela().TabCliente.ativo());

    mesas.filtra(false);
    // This time the customers are already open before the list runs, and they must stay open: the
    // list closes that dataset only when it opened it itself.
    Tabela().TabCliente.abre();
    roda();
    EXPECT_FALSE(mesas.filtrado());
    EXPECT_EQ(mesas.contaLinhas(), 4);
    EXPECT_TRUE(Tabela().TabCliente.ativo());
}

// After a launch the shared dataset holds one comanda: the list still shows them all, and the
// dataset comes back as it was.
TEST_F(ListMesaTest, MostraTodasMesmoComOConjuntoNumaSo) {
    auto& mesas = Tabela().TabCabMesa;
    mesas.fecha();
    mesas.defineSql("select * from CabMesa where mesa = ?", {"000012"});
    mesas.abre();
    const auto m = roda();
    EXPECT_EQ(mesas.contaLinhas(), 1);
    // The dataset is shared between tests, so its usual SQL is put back, after closing it, before
    // the comparison.
    mesas.fecha();
    mesas.defineSql(TTabela::SqlTabCabMesa);
    EXPECT_EQ(Texto(m.linhas(0).mid(2)), Texto(kAbertas));
}

TEST_F(ListMesaTest, SemComandasAbertasSaiSoOCabecalhoEPeloRegistroVaiAoPdf) {
    Logon().executa("update CABMESA set STATUS = 1");
    // The status was changed directly in the database, so the open dataset must be read again to
    // see it.
    Tabela().TabCabMesa.recarrega();
    Janelas::Limpa();
    RegistraJanelasPedidos();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("mesas.pdf");
    int linhas = -1;
    quando<plat::report::Visualizacao>([&](plat::report::Visualizacao& v) {
        linhas = v.modelo().linhas(0).size();
        v.exporta(plat::report::Exporta::Pdf, pdf);
        v.reject();
    });
    Janelas::Abre("TFormListMesa");
    Janelas::Limpa();
    // The title and the headings are still printed when no comanda is open.
    EXPECT_EQ(linhas, 2);
    QProcess p;
    // The PDF is checked through the external program pdftotext, which must be on the path; the
    // final "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Relação de Mesas Abertas"));
    EXPECT_TRUE(texto.contains("Hora abertura"));
    EXPECT_FALSE(texto.contains("000020"));
}

}  // namespace
