/*
 * Sets up the datasets that the windows of the process share: the constructor ties each one to its
 * table, SQL or memory layout, then adds orders, ID generators and derived fields. Tabela() hands
 * out the single instance. SoComanda narrows the two comanda queries, and that narrower SQL stays
 * in force for whoever uses them next, until it is replaced, for instance by SqlTabCabMesa and
 * SqlTabMesa. FechaTodos closes the whole set.
 */
#include "foundation/UnitTabela.h"

#include "foundation/UnitLogon.h"

using plat::data::Conjunto;
using plat::data::DefCampo;
using plat::data::Registro;
using plat::data::Tipo;

namespace {

// The constructor passes this function by name, without calling it, so the initializer list takes
// no connection itself; each call returns what Logon() gives at that moment.
plat::db::Conexao& conexao() {
    return Logon();
}

// Spelled out below wherever a further constructor argument has to follow the key columns. EMPRESA
// and MOEDA name a different key of their own.
const QStringList kId = {QStringLiteral("ID")};

// The history tables, which are narrowed in SQL and never read whole.
constexpr bool kHistorico = true;

// New rows of these tables take their ID from the generator of the same purpose.
void idDoGerador(Conjunto& c, const QString& gerador) {
    // The generator name is captured by value because the lambda runs at a later insert, when the
    // parameter of this function no longer exists.
    c.aoInserir([gerador](Conjunto& ds) { ds.define(QStringLiteral("ID"), NovoId(gerador)); });
}

// One wide row layout for the in-memory TabBalancete. Similar names are separate fields: Ent and
// Entrada, or Sai and Saida, must not be merged or swapped.
QVector<DefCampo> camposBalancete() {
    return {{"Duplicata", Tipo::Texto, 14},
            {"Codigo", Tipo::Inteiro},
            {"Cliente", Tipo::Texto, 30},
            {"Emissao", Tipo::Data},
            {"Vencimento", Tipo::Data},
            {"baixa", Tipo::Data},
            {"Valor", Tipo::Real},
            {"Juros", Tipo::Real},
            {"Custo", Tipo::Real},
            {"Ent", Tipo::Real},
            {"Sai", Tipo::Real},
            {"Saida", Tipo::Real},
            {"Entrada", Tipo::Real},
            {"DATA", Tipo::Data},
            {"Historico", Tipo::Texto, 25},
            {"TIPO", Tipo::Texto, 5},
            {"Nome", Tipo::Texto, 25},
            {"Classe", Tipo::Texto, 15},
            {"Unidade", Tipo::Texto, 3},
            {"fornecedor", Tipo::Texto, 20},
            {"anterior", Tipo::Real}};
}

}  // namespace

// The constructor reads these two strings. Tabela() must therefore not be called from a static
// initializer in another source file, where they might not have been built yet.
const QString TTabela::SqlTabCabMesa = QStringLiteral("select * from CabMesa order by mesa");
const QString TTabela::SqlTabMesa = QStringLiteral("select * from Mesa");

// Go by the table name, not the member name: TabEntrega works on DELIVERE, while the table ENTREGA
// belongs to TabTaxaEnt, and TabPizza works on MOEDA. Members are built in the order the class
// declares them, whatever the order of this list, so keep the two in step.
TTabela::TTabela()
    : TabProd(conexao, "PRODUTOS"),
      TabTipos(conexao, "TIPOS"),
      TabForne(conexao, "FORNECEDOR"),
      TabHistorico(conexao, "HISTORICO", kId, kHistorico),
      TabEmpresa(conexao, "EMPRESA", {"EMPRESA"}),
      Tabsenha(conexao, "TESSMOR"),
      TabCompras(conexao, "COMPRAS"),
      TabDespesas(conexao, "DESPLOJA", kId, kHistorico),
      TabVendedor(conexao, "VENDEDOR"),
      Tabservico(conexao, "SERVICO", kId, kHistorico),
      TabTipBaixa(conexao, "TIPBAIXA"),
      TabCliente(conexao, "CLIENTES", kId, plat::data::ModoLeitura::PorChave),
      TabContCaixa(conexao, "CONTCAIXA"),
      TabContData(conexao, "CONTDATA"),
      TabFatura(conexao, "FATURA", kId, kHistorico),
      TabRecArq(conexao, "RECARQ", kId, kHistorico),
      TabRecFic(conexao, "RECFIC", kId, kHistorico),
      TabkitMaster(conexao, "KITMASTER"),
      TabKitProd(conexao, "KITPROD"),
      TabCouver(conexao, "COUVER"),
      TabReceita(conexao, "RECEITA"),
      TabEntregador(conexao, "DELICAD"),
      TabEntrega(conexao, "DELIVERE"),
      TabDeliFic(conexao, "DELIFIC", kId, kHistorico),
      TabPagArq(conexao, "PAGARQ"),
      TabPagFic(conexao, "PAGFIC", kId, kHistorico),
      TabPedComp(conexao, "COMPPED"),
      TabLog(conexao, "LOG", kId, kHistorico),
      TabEstFic(conexao, "ESTFIC", kId, kHistorico),
      TabReserva(conexao, "RESERVA"),
      TabForma(conexao, "FORMAPAGA"),
      TabTaxaEnt(conexao, "ENTREGA"),
      TabSangra(conexao, "SANGRIA", kId, kHistorico),
      TabAcompanha(conexao, "ACOMPANHA"),
      TabAcompMesa(conexao, "ACOMPMESA", kId, kHistorico),
      TabVales(conexao, "VALES"),
      TabPizza(conexao, "MOEDA", {"MOEDA"}),
      TabComplemento(conexao, "COMPLEMENTO"),
      TabCabMesa(conexao, SqlTabCabMesa),
      TabMesa(conexao, SqlTabMesa),
      Monitor(conexao, QStringLiteral("select * from cozinha2")),
      Atualiza(conexao),
      TabBalancete(camposBalancete()),
      Impres({{"linha", Tipo::Texto, 132}, {"ID", Tipo::Inteiro}}),
      CGrupo({{"botao", Tipo::Texto, 20}, {"Valor", Tipo::Real}, {"Codigo", Tipo::Texto, 14}}) {
    TabProd.defineOrdem("Codigo");
    TabTipos.defineOrdem("Codigo");
    TabForne.defineOrdem("Codigo");
    TabCliente.defineOrdem("CODIGO");
    TabFatura.defineOrdem("CAIXA");
    TabRecArq.defineOrdem("DUPLICATA");
    TabkitMaster.defineOrdem("CODIGO");
    TabEntregador.defineOrdem("Codigo");
    TabPagArq.defineOrdem("DUPLICATA");
    TabEstFic.defineOrdem("Codigo");
    Impres.defineOrdem("ID");
    CGrupo.defineOrdem("Botao");

    // These three are built from SQL text instead of a table name, so their target table has to be
    // stated separately.
    TabCabMesa.defineTabelaAlvo("CABMESA");
    TabMesa.defineTabelaAlvo("MESA");
    Monitor.defineTabelaAlvo("COZINHA2");

    idDoGerador(TabkitMaster, "KITMASTER");
    idDoGerador(TabKitProd, "KITPROD");
    // The generator is PEDCOMPRAS although the table is COMPPED; the two names are not
    // interchangeable.
    idDoGerador(TabPedComp, "PEDCOMPRAS");

    // Lookup field: the product's FORNECEDOR is matched with CODIGO in TabForne, and NOME of the
    // row found becomes NomeForne. The lookups below follow the same pattern.
    TabProd.adicionaPesquisa({"NomeForne", Tipo::Texto, 25}, "FORNECEDOR", TabForne, "CODIGO",
                             "NOME");
    TabKitProd.adicionaPesquisa({"Valor", Tipo::Real}, "CODPROD", TabProd, "CODIGO", "VALOR");
    // Worked out from the row itself: QUANT 3 and CUSTO 2.50 give a Total of 7.50.
    TabPedComp.adicionaCalculado(
        {"Total", Tipo::Real}, [](const Registro& r) { return r.real("QUANT") * r.real("CUSTO"); });
    TabPedComp.adicionaPesquisa({"Nome", Tipo::Texto, 25}, "CODIGO", TabProd, "CODIGO", "NOME");
    // An empty STATUS counts as open.
    TabCabMesa.adicionaCalculado({"Estado", Tipo::Texto, 1}, [](const Registro& r) {
        // STATUS 0 gives "A"; any other number, such as 1 or 2, gives "F".
        return r.inteiro("STATUS") != 0 ? QStringLiteral("F") : QStringLiteral("A");
    });
    TabCabMesa.adicionaPesquisa({"NomeCliente", Tipo::Texto, 30}, "CLIENTE", TabCliente, "CODIGO",
                                "NOME");
    // Two names sit side by side on a comanda: NomeCliente is the customer's, Nome is the one
    // found through VENDEDOR.
    TabCabMesa.adicionaPesquisa({"Nome", Tipo::Texto, 30}, "VENDEDOR", TabVendedor, "CODIGO",
                                "NOME");
}

// The list is written by hand, so a dataset added to the class must be added here too, or it stays
// open while the connection changes. Tables, queries and memory tables all fit because they are
// handled through Conjunto.
void TTabela::FechaTodos() {
    for (Conjunto* c : std::initializer_list<Conjunto*>{
             &TabProd,     &TabTipos,      &TabForne,       &TabHistorico, &TabEmpresa,
             &Tabsenha,    &TabCompras,    &TabDespesas,    &TabVendedor,  &Tabservico,
             &TabTipBaixa, &TabCliente,    &TabContCaixa,   &TabContData,  &TabFatura,
             &TabRecArq,   &TabRecFic,     &TabkitMaster,   &TabKitProd,   &TabCouver,
             &TabReceita,  &TabEntregador, &TabEntrega,     &TabDeliFic,   &TabPagArq,
             &TabPagFic,   &TabPedComp,    &TabLog,         &TabEstFic,    &TabReserva,
             &TabForma,    &TabTaxaEnt,    &TabSangra,      &TabAcompanha, &TabAcompMesa,
             &TabVales,    &TabPizza,      &TabComplemento, &TabCabMesa,   &TabMesa,
             &Monitor,     &Atualiza,      &TabBalancete,   &Impres,       &CGrupo})
        c->fecha();
}

// The local static is built once, on the first call, even if two threads arrive together. That
// protection covers the construction only, not later use of the datasets.
TTabela& Tabela() {
    static TTabela modulo;
    return modulo;
}

void SoComanda(TTabela& t, const QString& mesa, DaComanda quais) {
    // Converted to int because an enum class has no & operator. Ambos is 1 | 2 = 3 and passes both
    // tests below; Itens is 2, so it leaves the header query untouched.
    const int q = int(quais);
    if (q & int(DaComanda::Cabecalho)) {
        // Closing comes before the SQL is replaced, and the filter is switched off so that one
        // left by another window cannot hide the comanda.
        t.TabCabMesa.fecha();
        t.TabCabMesa.filtra(false);
        // The comanda travels as a parameter, not as part of the SQL text, so its characters need
        // no quoting.
        t.TabCabMesa.defineSql(QStringLiteral("select * from CABMESA where MESA = ? order by MESA"),
                               {mesa});
        t.TabCabMesa.abre();
    }
    if (q & int(DaComanda::Itens)) {
        t.TabMesa.fecha();
        t.TabMesa.filtra(false);
        // Ordering by ID is added here; SqlTabMesa has no order of its own.
        t.TabMesa.defineSql(QStringLiteral("select * from MESA where MESA = ? order by ID"),
                            {mesa});
        t.TabMesa.abre();
    }
}
