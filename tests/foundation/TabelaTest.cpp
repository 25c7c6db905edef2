/*
 * Checks the shared dataset module against real databases: first its calculated and looked-up
 * fields, edits and generated keys on a small hand-made schema, then that the listed datasets open
 * on a newly created full one. The datasets work through the connection given to DefineLogon, so
 * it must be set before they are opened, and they are closed before it is released. Written values
 * are read back with direct SQL, not from the dataset that wrote them.
 */
#include "foundation/UnitTabela.h"

#include "foundation/UnitLogon.h"
#include "tests/support/BancoTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::db::Conexao;

namespace {

// Only the tables and columns these cases touch; the full schema has more.
class TabelaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        op.banco = dir.filePath("t.fdb");
        DefineLogon(Conexao::cria(op));
        // The rows cover the cases of the lookups. STATUS is null, 0 and 1; comanda 000003 names a
        // customer 2 that doesn't exist and 000002 has no waiter. The waiter has ID 1 but CODIGO
        // 7, so finding him from VENDEDOR = 7 shows that the lookup goes by CODIGO.
        for (const char* s : {
                 "create table GeraID (X integer)",
                 "insert into GeraID values (1)",
                 "create generator KITMASTER",
                 "create generator PEDCOMPRAS",
                 "create table CABMESA (ID integer not null, MESA varchar(10), STATUS integer, "
                 "CLIENTE integer, VENDEDOR integer, VALOR double precision)",
                 "create table CLIENTES (ID integer not null, CODIGO integer, NOME varchar(40))",
                 "create table VENDEDOR (ID integer not null, CODIGO integer, NOME varchar(40))",
                 "create table PRODUTOS (ID integer not null, CODIGO varchar(14), "
                 "NOME varchar(40), VALOR double precision, FORNECEDOR integer)",
                 "create table COMPPED (ID integer not null, CODIGO varchar(14), QUANT double "
                 "precision, CUSTO double precision)",
                 "create table KITMASTER (ID integer not null, CODIGO integer, NOME varchar(30))",
                 "create table EMPRESA (EMPRESA varchar(40), SCC5 integer)",
                 "insert into EMPRESA values ('Casa', 0)",
                 "insert into CLIENTES values (1, 1, 'Consumidor')",
                 "insert into VENDEDOR values (1, 7, 'Joao Garcom')",
                 "insert into CABMESA values (1, '000001', null, 1, 7, 0)",
                 "insert into CABMESA values (2, '000002', 0, 1, null, 0)",
                 "insert into CABMESA values (3, '000003', 1, 2, 7, 0)",
                 "insert into PRODUTOS values (1, '000010', 'Chopp', 9.5, null)",
                 "insert into COMPPED values (1, '000010', 3, 2.5)",
             })
            Logon().executa(s);
    }
    void TearDown() override {
        // The datasets go first because they were opened over the connection that LiberaLogon
        // releases.
        Tabela().FechaTodos();
        LiberaLogon();
    }
    // The folder is deleted with the fixture, after TearDown, so the database in it must have been
    // let go by then.
    QTemporaryDir dir;
    plat::db::Opcoes op;
};

// Estado is worked out from STATUS: null and 0 give "A", 1 gives "F". A customer or waiter that
// isn't found gives an empty name, not an error.
TEST_F(TabelaTest, EstadoENomesDaComanda) {
    TTabela& t = Tabela();
    t.TabCabMesa.abre();
    EXPECT_EQ(t.TabCabMesa.texto("NomeCliente"), "");  // TabCliente closed
    // TabCabMesa stays open while these two are opened; its names are filled from then on without
    // reading it again.
    t.TabCliente.abre();
    t.TabVendedor.abre();
    const struct {
        const char* mesa;
        const char* estado;
        const char* cliente;
        const char* garcom;
    } casos[] = {{"000001", "A", "Consumidor", "Joao Garcom"},
                 {"000002", "A", "Consumidor", ""},
                 {"000003", "F", "", "Joao Garcom"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(t.TabCabMesa.localiza("MESA", QString(c.mesa)));
        EXPECT_EQ(t.TabCabMesa.texto("Estado"), c.estado) << c.mesa;
        EXPECT_EQ(t.TabCabMesa.texto("NomeCliente"), c.cliente) << c.mesa;
        EXPECT_EQ(t.TabCabMesa.texto("Nome"), c.garcom) << c.mesa;
    }

    // A narrower statement, an edit written at once, then the design statement again.
    t.TabCabMesa.defineSql("select * from CabMesa where mesa = ? order by mesa",
                           {QString("000002")});
    t.TabCabMesa.abre();
    // The edit below needs the current row to be 000002, so the test stops here if the filter gave
    // anything else.
    ASSERT_EQ(t.TabCabMesa.contaLinhas(), 1);
    t.TabCabMesa.edita();
    t.TabCabMesa.define("VALOR", t.TabCabMesa.real("VALOR") + 12.5);
    // STATUS goes from 0 to 1, so Estado must turn from "A" to "F" on the posted row without
    // reopening.
    t.TabCabMesa.define("STATUS", 1);
    t.TabCabMesa.grava();
    EXPECT_EQ(t.TabCabMesa.texto("Estado"), "F");
    // Another connection sees only committed data, so reading 0 + 12.5 = 12.5 here proves that
    // grava() commits.
    auto outra = Conexao::conecta(op);
    EXPECT_DOUBLE_EQ(outra->executa("select VALOR from CABMESA where MESA = '000002'")
                         .primeiro("VALOR")
                         .toDouble(),
                     12.5);
    // All three rows must come back, with neither the filter nor its parameter left over.
    t.TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
    t.TabCabMesa.abre();
    EXPECT_EQ(t.TabCabMesa.contaLinhas(), 3);
}

TEST_F(TabelaTest, PedidoDeCompraECodigosDoGerador) {
    TTabela& t = Tabela();
    t.TabPedComp.abre();
    // Total is QUANT times CUSTO: 3 x 2.5 = 7.5. Nome comes from TabProd by the product code, so
    // it stays empty until that dataset is open.
    EXPECT_DOUBLE_EQ(t.TabPedComp.real("Total"), 7.5);
    EXPECT_EQ(t.TabPedComp.texto("Nome"), "");
    t.TabProd.abre();
    EXPECT_EQ(t.TabPedComp.texto("Nome"), "Chopp");

    // Two compositions in a row get different IDs before the first is posted.
    t.TabkitMaster.abre();
    t.TabkitMaster.acrescenta();
    // The ID is already there before posting, as rows that refer to a new composition would need
    // it.
    const auto primeiro = t.TabkitMaster.inteiro("ID");
    t.TabkitMaster.define("CODIGO", 1);
    t.TabkitMaster.acrescenta();  // posts the first
    EXPECT_NE(t.TabkitMaster.inteiro("ID"), primeiro);
    EXPECT_GT(primeiro, 0);
    // The second row is dropped, so the count of 1 below is the first, posted by the second
    // acrescenta().
    t.TabkitMaster.cancela();
    EXPECT_EQ(Logon().executa("select count(*) as N from KITMASTER").primeiro("N").toInt(), 1);

    // The single company row is written by its own key.
    t.TabEmpresa.abre();
    // This table has no ID column, so the update has to find its row without one.
    t.TabEmpresa.edita();
    t.TabEmpresa.define("SCC5", 16);
    t.TabEmpresa.grava();
    EXPECT_EQ(Logon().executa("select SCC5 from EMPRESA").primeiro("SCC5").toInt(), 16);
}

}  // namespace

namespace {

// Every dataset of the module opens on a new database, its sorts and lookups naming only
// columns the schema has.
TEST(TabelaEsquemaTest, TodosAbremNoBancoNovo) {
    // Declared first so that the database outlives the connection taken from it, which is released
    // at the end of the test.
    teste::BancoNovo banco;
    DefineLogon(banco.outraConexao());
    TTabela& t = Tabela();
    // The list is kept by hand: a dataset added to the module is covered only once it is added
    // here.
    plat::data::Conjunto* todos[] = {
        &t.TabProd,     &t.TabTipos,      &t.TabForne,       &t.TabHistorico, &t.TabEmpresa,
        &t.Tabsenha,    &t.TabCompras,    &t.TabDespesas,    &t.TabVendedor,  &t.Tabservico,
        &t.TabTipBaixa, &t.TabCliente,    &t.TabContCaixa,   &t.TabContData,  &t.TabFatura,
        &t.TabRecArq,   &t.TabRecFic,     &t.TabkitMaster,   &t.TabKitProd,   &t.TabCouver,
        &t.TabReceita,  &t.TabEntregador, &t.TabEntrega,     &t.TabDeliFic,   &t.TabPagArq,
        &t.TabPagFic,   &t.TabPedComp,    &t.TabLog,         &t.TabEstFic,    &t.TabReserva,
        &t.TabForma,    &t.TabTaxaEnt,    &t.TabSangra,      &t.TabAcompanha, &t.TabAcompMesa,
        &t.TabVales,    &t.TabPizza,      &t.TabComplemento, &t.TabCabMesa,   &t.TabMesa};
    for (plat::data::Conjunto* c : todos) {
        // A failure doesn't stop the loop, so one run names each dataset that can't be opened.
        EXPECT_NO_THROW({
            c->abre();
            c->primeiro();
        }) << c->objectName().toStdString();
    }
    // The loop left each dataset on its first row; these two values show that a new database
    // already comes with a user and a customer.
    EXPECT_EQ(t.Tabsenha.texto("NOME"), "TESSMOR");
    EXPECT_EQ(t.TabCliente.texto("NOME"), "CONSUMIDOR");
    // There is no fixture here to do this cleanup.
    t.FechaTodos();
    LiberaLogon();
}

}  // namespace
