#include "backoffice/RelatorioEstoque.h"

#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using plat::db::Conexao;
using plat::db::Parametros;

namespace {

const QString kDicaPeriodo = QStringLiteral(
    "Informar o periodo em que o sistema deva\nselecionar os movimentos do "
    "relatório\n(dia/mês/ano)");
const QString kDicaImprimir = QStringLiteral(
    "Imprimir Relatorio\nAntes de imprimir, configure a impressora\nno menu \"Configuração da "
    "impressora\"\n(impressora, papel e orientação)");

// " and COLUNA = ?" with its value when the filter is set.
void Filtra(QString& sql, Parametros& p, const QString& coluna, int valor) {
    // Zero stands for "no filter", so a row whose own code is 0 cannot be singled out this way.
    if (valor == 0) return;
    // The text and the value are appended together because parameters are bound by position: calls
    // must follow the order in which the question marks stand in the final statement. The column
    // name is joined in as plain SQL, so it has to be a fixed name.
    sql += QStringLiteral(" and ") + coluna + QStringLiteral(" = ?");
    p.add(valor);
}

// A database NULL converts to 0. The sums rely on this, since sum() over no rows gives NULL and
// not 0.
double Real(const QVariant& v) {
    return v.toDouble();
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------------

namespace {

// One item per row of `tabela` in code order: the code through `padrao` (as wide as it),
// `separador` and the name cut to `largura` characters (0: whole); the code is the item's
// data. `todos`, when given, comes first with code 0. The first item is chosen.
void EncheLista(QComboBox* lista, Conexao& c, const QString& tabela, const QString& coluna,
                const QString& todos, const QString& padrao, const QString& separador,
                int largura = 0) {
    // Emptied first so that filling the same list again does not double its items.
    lista->clear();
    if (!todos.isEmpty()) lista->addItem(todos, 0);
    // The names come from the fixed calls below, never from input.
    const auto r = c.executa("select CODIGO, " + coluna + " from " + tabela +
                             " where CODIGO is not null order by CODIGO");
    for (const auto& l : r.linhas()) {
        const QString nome = l[1].toString();
        lista->addItem(FormataNumero(padrao, int(padrao.size()), l[0].toDouble()) + separador +
                           (largura > 0 ? nome.left(largura) : nome),
                       l[0].toInt());
    }
    // An empty list gets -1, which CodigoDaLista reads as code 0.
    lista->setCurrentIndex(lista->count() > 0 ? 0 : -1);
}

}  // namespace

void EncheGrupos(QComboBox* lista, Conexao& c, FormaGrupo forma) {
    if (forma == FormaGrupo::Usual)
        EncheLista(lista, c, "TIPOS", "NOME", "0000 - Todos", "0000", " - ");
    else
        EncheLista(lista, c, "TIPOS", "NOME", "000000-Todos", "000000", "-");
}

void EncheVendedores(QComboBox* lista, Conexao& c) {
    EncheLista(lista, c, "VENDEDOR", "NOME", "00000  Todos", "00000", " ");
}

void EncheClientes(QComboBox* lista, Conexao& c) {
    EncheLista(lista, c, "CLIENTES", "NOME", {}, "000000", "  -  ", 20);
}

void EncheFornecedores(QComboBox* lista, Conexao& c) {
    EncheLista(lista, c, "FORNECEDOR", "NOME", {}, "00000", " - ");
}

void EncheCentros(QComboBox* lista, Conexao& c) {
    EncheLista(lista, c, "GENERO", "GENERO", {}, "0000", "  -  ");
}

// Works on the code stored as item data, so the text shown in the list can change its format
// without affecting the queries.
int CodigoDaLista(const QComboBox* lista) {
    return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt();
}

// ---- Window parts ------------------------------------------------------------------------

QLineEdit* CampoPeriodo(QLineEdit* campo) {
    // A field made here has no parent yet; it gets one, and with it an owner, when it is placed in
    // the layout of a window. A field passed in is set up in place and handed back.
    if (!campo) campo = new QLineEdit;
    plat::ui::MascaraData(campo);
    campo->setToolTip(kDicaPeriodo);
    return campo;
}

QPushButton* BotaoImprimir() {
    auto* b = new QPushButton(QStringLiteral("&Imprimir"));
    b->setToolTip(kDicaImprimir);
    return b;
}

QProgressBar* BarraProgresso() {
    auto* p = new QProgressBar;
    p->setRange(0, 100);
    p->setValue(0);
    return p;
}

// `registro` counts from 0, so the last row is total - 1 and reaches exactly 100. With 5 rows the
// steps are 0, 25, 50, 75 and 100; with 4 rows, row 1 gives 100 / 3 = 33 by integer division. The
// first test also keeps the divisor from being 0.
int PosicaoProgresso(int registro, int total) {
    if (total <= 1) return 100;
    return std::clamp(registro * 100 / (total - 1), 0, 100);
}

void MoveProgresso(QProgressBar* barra, int registro, int total) {
    barra->setValue(PosicaoProgresso(registro, total));
}

void MontaJanelaEstoque(QDialog* janela, const std::vector<std::pair<QString, QWidget*>>& campos,
                        const std::vector<QPushButton*>& botoes) {
    // Building the layout on `janela` installs it there, and Qt then makes the window the parent
    // of the fields and buttons added to it. The window must not already have a layout.
    auto* v = new QVBoxLayout(janela);
    auto* f = new QFormLayout;
    for (const auto& [rotulo, campo] : campos) {
        if (rotulo.isEmpty())
            f->addRow(campo);
        else
            f->addRow(rotulo, campo);
    }
    v->addLayout(f);
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : botoes) linha->addWidget(b);
    v->addLayout(linha);
}

QWidget* LinhaPeriodo(QLineEdit* de, QLineEdit* ate, const QString& meio) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(de);
    h->addWidget(new QLabel(meio));
    h->addWidget(ate);
    h->addStretch();
    plat::ui::EnterVai(de, ate);
    return w;
}

// Holds the button without owning it, so the button must outlive this object.
Desabilitado::Desabilitado(QWidget* botao) : botao_(botao) {
    botao_->setEnabled(false);
}

// Runs on a normal return and while an exception unwinds. The earlier state is not remembered: the
// button ends up enabled even if it was disabled before the run.
Desabilitado::~Desabilitado() {
    botao_->setEnabled(true);
}

QWidget* ComNota(QWidget* campo, const QString& nota) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(campo);
    h->addWidget(new QLabel(nota));
    return w;
}

QToolButton* Seletor() {
    auto* b = new QToolButton;
    b->setText("...");
    plat::ui::SemFoco(b);
    return b;
}

QWidget* Linha(std::initializer_list<QWidget*> campos) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : campos) h->addWidget(c);
    h->addStretch();
    return w;
}

// Converts both texts inside one try block, so the first failure ends the work. `inicio` may
// already hold the new date when the second text fails; use the two dates only when the answer is
// true. The order of the dates is not checked here.
bool PeriodoOuErro(QLineEdit* de, QLineEdit* ate, QDate& inicio, QDate& fim) {
    try {
        inicio = plat::text::converteData(de->text());
        fim = plat::text::converteData(ate->text());
        return true;
    } catch (const plat::text::ErroConversao& e) {
        plat::ui::Mensagem(QStringLiteral("Erro em uma das datas") + QString::fromUtf8(e.what()));
        plat::ui::Foca(de);
        return false;
    }
}

// Reads both texts before writing either result, so on false the caller's dates keep their old
// values.
bool Periodo(QLineEdit* de, QLineEdit* ate, QDate& inicio, QDate& fim) {
    const auto i = plat::text::leData(de->text());
    const auto f = plat::text::leData(ate->text());
    if (!i || !f) return false;
    inicio = *i;
    fim = *f;
    return true;
}

// ---- Report forms ------------------------------------------------------------------------

plat::report::Banda& CabecalhoEstoque(plat::report::Relatorio& r, const QString& titulo, double& y,
                                      int linhas, plat::report::Papel papel) {
    return CabecalhoCaixa(r, titulo, papel, y, linhas);
}

void LinhaDoCabecalho(plat::report::Relatorio& r, double& y, const QString& rotulo,
                      const QString& nome, double x, const QString& segundo, double x2) {
    auto& cab = r.cabecalhoPagina();
    if (!rotulo.isEmpty()) cab.rotulo(rotulo, 0, y).negrito();
    cab.rotulo(QString(), x, y).nome(nome);
    if (!segundo.isEmpty()) cab.rotulo(QString(), x2, y).nome(segundo);
    // The step comes before the height is set, so the band covers the row just placed. Since `y`
    // is the caller's variable, the next call continues below: from 20 the row sits at 20 and the
    // next one at 25.
    y += 5;
    cab.altura(y);
}

void ResumoTotal(plat::report::Relatorio& r, const QString& rotulo, double xRotulo, double xValor,
                 const QString& padrao, double& total) {
    auto& res = r.resumo(7);
    res.linha(0, 0.5, r.pagina().larguraUtil());
    if (!rotulo.isEmpty()) res.rotulo(rotulo, xRotulo, 1.5).negrito().tamanhoFonte(8);
    res.rotulo(QString(), xValor, 1.5).nome("totalGeral").direita().tamanhoFonte(8);
    // The pattern is copied but the total is held by reference, because its value is known only
    // when the band prints. The caller's variable must therefore live until printing is over.
    // Setting it to 0 afterwards lets another pass over the same report start its sum afresh.
    res.antesImprimir([padrao, &total](plat::report::Banda& b) {
        b.elemento("totalGeral").texto(Numero(padrao, total));
        total = 0;
    });
}

QString Numero(const QString& padrao, const QVariant& valor) {
    return plat::text::formataFloat(padrao, valor.toDouble()).trimmed();
}

// Keeps its own copy of the pattern, so the function can be stored and called after the caller's
// string is gone.
std::function<QString(const QVariant&)> FormatoNumero(const QString& padrao) {
    return [padrao](const QVariant& v) { return Numero(padrao, v); };
}

QString TextoData(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() ? plat::text::formataData(d) : QString();
}

void Colunas(plat::report::Banda& b, double y,
             std::initializer_list<std::pair<const char*, double>> colunas) {
    for (const auto& [texto, x] : colunas) {
        // The mark is only a sign for the alignment and is skipped in the printed text: ">Total"
        // prints "Total" aligned right, "Total" stays aligned left. An empty caption is valid and
        // counts as left.
        const bool direita = *texto == '>';
        auto& e = b.rotulo(QString::fromUtf8(direita ? texto + 1 : texto), x, y)
                      .negrito()
                      .tamanhoFonte(8);
        if (direita) e.direita();
    }
}

// ---- Balance of a period -----------------------------------------------------------------

std::vector<LinhaBalanco> MovimentoDoPeriodo(Conexao& c, const QDate& inicio, const QDate& fim,
                                             int grupo) {
    // The dates come first because their question marks stand in the inner query; the group's
    // condition is added to the outer one and so follows them.
    Parametros p{inicio, fim};
    QString filtro;
    Filtra(filtro, p, QStringLiteral("p.CLASSE"), grupo);
    // The ledger is summed per code before PRODUTOS is joined, so the join cannot multiply the
    // quantities. The inner join leaves out ledger codes that have no product. The condition "1 =
    // 1" is there so that Filtra can append " and ..." or nothing.
    const QString sql =
        QStringLiteral(
            "select p.CODIGO, p.NOME, p.UNIDADE, p.CLASSE, p.FORNECEDOR, p.VALOR, p.CUSTO, m.ENT, "
            "m.SAI from (select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI "
            "from ESTFIC where DATA between ? and ? group by 1) m join PRODUTOS p on p.CODIGO = "
            "m.CODIGO where 1 = 1%1 order by p.CLASSE, p.NOME, p.CODIGO")
            .arg(filtro);
    const auto r = c.prepara(sql).roda(nullptr, p);
    std::vector<LinhaBalanco> linhas;
    linhas.reserve(r.tamanho());
    for (const auto& l : r.linhas()) {
        LinhaBalanco b;
        b.codigo = l[0].toString();
        b.nome = l[1].toString();
        b.unidade = l[2].toString();
        b.classe = l[3].toInt();
        b.fornecedor = l[4].toInt();
        b.valor = Real(l[5]);
        b.custo = Real(l[6]);
        b.entrada = Real(l[7]);
        b.saida = Real(l[8]);
        linhas.push_back(b);
    }
    return linhas;
}

std::vector<LinhaBalanco> Balancete(Conexao& c, const QDate& inicio, const QDate& fim, int grupo) {
    // A reversed period answers no rows and runs no query.
    if (fim < inicio) return {};
    auto linhas = MovimentoDoPeriodo(c, inicio, fim, grupo);
    if (linhas.empty()) return linhas;
    // The earlier balances are fetched only when there is a row to receive them. They are matched
    // by the text of the code, and a code without one gets 0. With 10 before the period, 5 in and
    // 3 out, atual() gives 12.
    const auto saldos = SaldosAnteriores(c, inicio);
    for (auto& l : linhas) l.anterior = saldos.value(l.codigo);
    return linhas;
}

// ---- Current stock and recount -----------------------------------------------------------

void RecontaEstoque(Conexao& c, int grupo, const std::function<void(int, int)>& progresso) {
    // Each attempt opens its own transaction and starts again from the first update, so the
    // progress may go back to the beginning. Repeating is harmless because the stock is worked out
    // from ESTFIC alone and never from the value it replaces.
    plat::db::ComRetentativa(
        [&] {
            auto tr = c.inicia();
            // Locks the whole scope first: a movement that changes a counter waits for
            // the commit, and the sums below see every movement committed before it.
            QString sql = QStringLiteral(
                "update PRODUTOS set ESTGERAL = 0, ESTOQUE = 0, ENTRADA = 0, SAIDA = 0 where 1 = "
                "1");
            Parametros p;
            Filtra(sql, p, QStringLiteral("CLASSE"), grupo);
            tr->executa(sql, p);
            // Read in the same transaction and with the same group condition as the update above,
            // so the products counted are the ones just set to zero and locked.
            QString lista = QStringLiteral("select ID, CODIGO from PRODUTOS where 1 = 1");
            Parametros pl;
            Filtra(lista, pl, QStringLiteral("CLASSE"), grupo);
            lista += QStringLiteral(" order by CODIGO, ID");
            const auto produtos = tr->executa(lista, pl);
            const int total = int(produtos.tamanho());
            for (int i = 0; i < total; ++i) {
                const auto& l = produtos.linha(std::size_t(i));
                const auto s = tr->executa(QStringLiteral("select sum(ENTRADA) as ENT, "
                                                          "sum(SAIDA) as SAI from ESTFIC "
                                                          "where CODIGO = ?"),
                                           {l[1]});
                // A product without ledger rows has NULL in both sums and ends at 0. With 12 in
                // and 4.5 out the stock becomes 7.5.
                const double estoque = Real(s.primeiro("ENT")) - Real(s.primeiro("SAI"));
                // Written by ID while the sum goes by CODIGO: products that share a code each get
                // the full stock of that code.
                tr->executa(QStringLiteral("update PRODUTOS set ESTGERAL = ? where ID = ?"),
                            {NumeroSQL(estoque).toDouble(), l[0]});
                if (progresso) progresso(i, total);
            }
            // Until this point other connections do not see the zeros written at the start, only
            // the old stock.
            tr->commit();
        },
        10, plat::db::Ocupado(kRecontagemEmUso));
}

// Reads the stored ESTGERAL and not the ledger, so the figures are those left by the last recount
// or by whatever updated the counter since. The columns come in another order than the struct's
// fields; adding a column means checking the indexes below.
std::vector<LinhaEstoque> EstoqueDosProdutos(Conexao& c, int grupo, bool somenteComEstoque) {
    QString sql = QStringLiteral(
        "select CODIGO, NOME, ESTGERAL, CUSTO, CLASSE, FORNECEDOR, VALOR from PRODUTOS where 1 = "
        "1");
    Parametros p;
    // In SQL a NULL compared with 0 is not true, so products with no stock value are left out here
    // as well.
    if (somenteComEstoque) sql += QStringLiteral(" and ESTGERAL <> 0");
    Filtra(sql, p, QStringLiteral("CLASSE"), grupo);
    sql += QStringLiteral(" order by CLASSE, NOME");
    const auto r = c.executa(sql, p);
    std::vector<LinhaEstoque> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[4].toInt(), l[5].toInt(), Real(l[2]),
                          Real(l[3]), Real(l[6])});
    return linhas;
}

// ---- Listings ----------------------------------------------------------------------------

namespace {

// A subquery limited to one row, not a join, so that several products with the same code cannot
// repeat a ledger row. A code without a product gives NULL, which becomes an empty name. The
// enclosing query must name ESTFIC `e`.
const QString kNomeDoProduto =
    QStringLiteral("(select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO)");

// The rows of the query, by the first 25 characters of the name (as printed), then code.
std::vector<LinhaMovimento> Movimentos(Conexao& c, const QString& consulta, const Parametros& p) {
    // The query must deliver seven columns in this order: code, name, history, date, quantity,
    // value and invoice. They are read by position.
    const auto r = c.executa(consulta, p);
    std::vector<LinhaMovimento> linhas;
    linhas.reserve(r.tamanho());
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toDate(),
                          Real(l[4]), Real(l[5]), l[6]});
    // Cut before sorting, so that names alike in their first 25 characters compare as equal and
    // fall to the code, in step with what is printed.
    for (auto& l : linhas) l.nome = l.nome.left(25);
    // A stable sort keeps the query's order by date and ID among rows of the same name and code.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaMovimento& a, const LinhaMovimento& b) {
                         // QString compares by character value and not by the language's rules, so
                         // an initial "Á" sorts after "Z".
                         return a.nome != b.nome ? a.nome < b.nome : a.codigo < b.codigo;
                     });
    return linhas;
}

}  // namespace

std::vector<LinhaMovimento> EntradasDoPeriodo(Conexao& c, const QDate& inicio, const QDate& fim,
                                              int nfiscal) {
    Parametros p{inicio, fim};
    QString filtro;
    Filtra(filtro, p, QStringLiteral("e.NFISCAL"), nfiscal);
    // Both texts go into one arg call, which fills %1 and %2 in a single pass. Rows whose ENTRADA
    // is NULL or 0, or whose code is NULL or blank, drop out.
    return Movimentos(
        c,
        QStringLiteral("select e.CODIGO, %1 as NOME, e.HISTORICO, e.DATA, e.ENTRADA, e.VALOR, "
                       "e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.ENTRADA <> 0 "
                       "and trim(e.CODIGO) <> ''%2 order by e.DATA, e.ID")
            .arg(kNomeDoProduto, filtro),
        p);
}

std::vector<LinhaMovimento> SaidasDoPeriodo(Conexao& c, const QDate& inicio, const QDate& fim,
                                            int nfiscal, const QString& codigo) {
    Parametros p{inicio, fim};
    QString filtro;
    Filtra(filtro, p, QStringLiteral("e.NFISCAL"), nfiscal);
    // The conditions are added as invoice, then product, and the values in the same order. The
    // code is trimmed but not padded here, so it has to arrive in the form the ledger stores.
    if (!codigo.trimmed().isEmpty()) {
        filtro += QStringLiteral(" and e.CODIGO = ?");
        p.add(codigo.trimmed());
    }
    // "is distinct from 1" keeps the rows where VEND is NULL; a plain "<> 1" would lose them.
    return Movimentos(
        c,
        QStringLiteral("select e.CODIGO, %1 as NOME, e.HISTORICO, e.DATA, e.SAIDA, e.VALOR, "
                       "e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.SAIDA <> 0 and "
                       "e.VEND is distinct from 1 and trim(e.CODIGO) <> ''%2 order by e.DATA, e.ID")
            .arg(kNomeDoProduto, filtro),
        p);
}

std::vector<LinhaMinimo> AbaixoDoMinimo(Conexao& c, int grupo) {
    // Equality counts: stock 5 with minimum 5 is listed, and so is 0 with 0. A product where
    // either value is NULL is not.
    QString sql = QStringLiteral(
        "select CODIGO, NOME, UNIDADE, CLASSE, FORNECEDOR, ESTGERAL, MINIMO, CUSTO from PRODUTOS "
        "where ESTGERAL <= MINIMO");
    Parametros p;
    Filtra(sql, p, QStringLiteral("CLASSE"), grupo);
    sql += QStringLiteral(" order by CLASSE, NOME");
    const auto r = c.executa(sql, p);
    std::vector<LinhaMinimo> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toInt(), l[4],
                          Real(l[5]), Real(l[6]), Real(l[7])});
    return linhas;
}

std::vector<LinhaValidade> ProdutosVencidos(Conexao& c, const QDate& dia,
                                            const std::function<void(int, int)>& progresso) {
    const auto r = c.executa(
        QStringLiteral(
            "select p.CODIGO, p.NOME, p.CLASSE, (select first 1 t.NOME from TIPOS t where "
            "t.CODIGO = p.CLASSE) as GRUPO, p.FORNECEDOR, (select count(*) from FORNECEDOR f "
            "where f.CODIGO = p.FORNECEDOR) as TEMFORN, p.UNIDADE, p.MEDIO, p.CUSTO, p.VALIDADE "
            "from PRODUTOS p where p.VALIDADE is not null and p.VALIDADE <= ? order by p.CODIGO, "
            "p.ID"),
        {dia});
    std::vector<LinhaValidade> linhas;
    const int total = int(r.tamanho());
    for (int i = 0; i < total; ++i) {
        const auto& l = r.linha(std::size_t(i));
        // Reported before the row can be skipped, so the bar also advances over products that are
        // not listed.
        if (progresso) progresso(i, total);
        // Sums the ledger up to and including `dia`, so the stock is that of the chosen day and
        // not the current ESTGERAL.
        const auto s = c.prepara(QStringLiteral("select sum(ENTRADA) as ENT, sum(SAIDA) as SAI "
                                                "from ESTFIC where CODIGO = ? and DATA <= ?"))
                           .roda(nullptr, {l[0], dia});
        LinhaValidade v;
        v.entrada = Real(s.primeiro("ENT"));
        v.saida = Real(s.primeiro("SAI"));
        v.estoque = v.entrada - v.saida;
        // Compares the text as formatted, with its decimal comma, so the test follows the rounding
        // to one decimal: 0.04 becomes "0,0" and is skipped, 0.06 becomes "0,1" and stays.
        if (plat::text::formataFloat("0.0", v.estoque) == QStringLiteral("0,0")) continue;
        v.codigo = l[0].toString();
        v.nome = l[1].toString().left(25);
        v.classe = FormataNumero("#0", 4, l[2].toDouble()) + "-" + l[3].toString();
        // The supplier's code is shown only when FORNECEDOR has a row for it; otherwise the field
        // stays empty.
        v.fornecedor = l[5].toInt() > 0 ? FormataNumero("#000", 6, l[4].toDouble()) : QString();
        v.unidade = l[6].toString();
        // The average cost wins when it is not 0. With MEDIO empty and CUSTO 3.20 the line shows
        // 3.20.
        v.custo = Real(l[7]) != 0 ? Real(l[7]) : Real(l[8]);
        v.validade = l[9].toDate();
        linhas.push_back(v);
    }
    return linhas;
}

// ---- Movement card and movement per customer ---------------------------------------------

QString CodigoDoProduto(const QString& texto) {
    // "123" becomes "000123" and "0" becomes "000000", while "AB1" does not read as a number and
    // "-5" fails the sign test, so both stay as typed.
    if (const auto n = plat::text::leInteiro(texto.trimmed()); n && *n >= 0)
        return FormataNumero("000000", 6, *n).trimmed();
    return texto.trimmed();
}

Ficha FichaDoProduto(Conexao& c, const QString& codigo, const QDate& inicio, const QDate& fim) {
    Ficha f;
    // Undated rows count as the oldest ones.
    f.inicial = SaldoDoProdutoAte(c, codigo, inicio);
    // ENTRADA is part of the grouping. Two exits of 2 and 3 with equal date, order, history and
    // ENTRADA 0 become one line of 5, while entries of 2 and 3 stay two lines. Sorting by ENTRADA
    // puts a day's exits before its entries.
    const auto r = c.executa(
        QStringLiteral("select DATA, PEDIDO, HISTORICO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI "
                       "from ESTFIC where CODIGO = ? and DATA between ? and ? group by DATA, "
                       "PEDIDO, HISTORICO, ENTRADA order by DATA, ENTRADA, PEDIDO, HISTORICO"),
        {codigo, inicio, fim});
    for (const auto& l : r.linhas())
        f.linhas.push_back({l[0].toDate(), l[2].toString(), Real(l[3]), Real(l[4]), l[1]});
    return f;
}

std::vector<LinhaCliente> MovimentoDoCliente(Conexao& c, const FiltroCliente& f,
                                             const std::function<void(int, int)>& progresso) {
    // These three match the fixed question marks; the product's value is added last, as its
    // condition comes after them. The current account condition carries no value of its own.
    Parametros p{f.cliente, f.caixaDe, f.caixaAte};
    QString filtro;
    if (f.somenteContaCorrente) filtro += QStringLiteral(" and e.HISTORICO starting with '*C'");
    const QString produto = f.produto.trimmed();
    if (!produto.isEmpty() && produto != QStringLiteral("0")) {
        filtro += QStringLiteral(" and trim(e.CODIGO) = ?");
        p.add(produto);
    }
    const auto r = c.executa(
        QStringLiteral("select e.CODIGO, %1 as NOME, e.HISTORICO, e.CAIXA, e.DATA, e.VALOR, "
                       "e.SAIDA from ESTFIC e where e.CLIENTE = ? and e.CAIXA between ? and ? and "
                       "e.NFISCAL is not null%2 order by e.DATA, e.ID")
            .arg(kNomeDoProduto, filtro),
        p);
    std::vector<LinhaCliente> linhas;
    const int total = int(r.tamanho());
    for (int i = 0; i < total; ++i) {
        const auto& l = r.linha(std::size_t(i));
        if (progresso) progresso(i, total);
        const QString codigo = l[0].toString().trimmed();
        const QString historico = l[2].toString();
        // Rows without a product code are told apart by the first 30 characters of their history,
        // so in the grouped form equal histories add up like a product.
        const QString chave = codigo.isEmpty() ? historico.left(30).trimmed() : codigo;
        LinhaCliente nova{chave,      codigo.isEmpty() ? historico : l[1].toString(),
                          l[3],       l[4].toDate(),
                          Real(l[6]), Real(l[5])};
        // In the detailed form this stays at the end, so every row is appended as its own line.
        auto it = linhas.end();
        if (f.sintetico)
            it = std::find_if(linhas.begin(), linhas.end(),
                              [&](const LinhaCliente& x) { return x.chave == chave; });
        if (it == linhas.end()) {
            linhas.push_back(nova);
            continue;
        }
        // The line moves to the later row's place with the later row's cash, date and value.
        nova.saida += it->saida;
        linhas.erase(it);
        linhas.push_back(nova);
    }
    return linhas;
}

// ---- Most sold ---------------------------------------------------------------------------

std::vector<LinhaVendido> MaisVendidos(Conexao& c, const QDate& inicio, const QDate& fim,
                                       int vendedor) {
    Parametros p{inicio, fim};
    QString filtro;
    Filtra(filtro, p, QStringLiteral("e.VENDEDOR"), vendedor);
    // Grouping happens inside, so the name is looked up once per product. DATA is the first exit
    // within the period, and TOTAL uses the price of each ledger row: 2 at 5.00 and 1 at 4.00 give
    // 14.00. Equal quantities are ordered by code.
    const auto r = c.executa(
        QStringLiteral(
            "select m.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = m.CODIGO), "
            "m.DATA, m.QUAN, m.TOTAL from (select e.CODIGO || '' as CODIGO, min(e.DATA) as DATA, "
            "sum(e.SAIDA) as QUAN, sum(e.SAIDA * coalesce(e.VALOR, 0)) as TOTAL from ESTFIC e "
            "where e.DATA between ? and ? and e.SAIDA <> 0 and trim(e.CODIGO) <> ''%1 group by "
            "1) m order by m.QUAN desc, m.CODIGO")
            .arg(filtro),
        p);
    std::vector<LinhaVendido> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toDate(), Real(l[3]), Real(l[4])});
    return linhas;
}

// ---- Price list, code listing and price update -------------------------------------------

namespace {

// `ordem` goes into the statement as raw SQL, so callers must pass fixed column names, as the two
// functions below do.
std::vector<LinhaProduto> Produtos(Conexao& c, int grupo, const QString& ordem) {
    QString sql =
        QStringLiteral("select CODIGO, NOME, UNIDADE, CLASSE, VALOR from PRODUTOS where 1 = 1");
    Parametros p;
    Filtra(sql, p, QStringLiteral("CLASSE"), grupo);
    sql += " order by " + ordem;
    const auto r = c.executa(sql, p);
    std::vector<LinhaProduto> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back(
            {l[0].toString(), l[1].toString(), l[2].toString(), l[3].toInt(), Real(l[4])});
    return linhas;
}

}  // namespace

std::vector<LinhaProduto> TabelaDeVenda(Conexao& c, int grupo) {
    return Produtos(c, grupo, QStringLiteral("CLASSE, CODIGO"));
}

std::vector<LinhaProduto> ListagemGeral(Conexao& c, int grupo) {
    return Produtos(c, grupo, QStringLiteral("CLASSE, NOME"));
}

QString NomeDoGrupo(Conexao& c, int grupo) {
    return c.prepara(QStringLiteral("select first 1 NOME from TIPOS where CODIGO = ?"))
        .roda(nullptr, {grupo})
        .primeiro("NOME")
        .toString();
}

int AtualizaPrecos(Conexao& c, Preco qual, int grupo, double percentual) {
    const QString coluna = qual == Preco::Venda ? QStringLiteral("VALOR") : QStringLiteral("CUSTO");
    // New prices in cents, as a price is charged.
    QString sql = "update PRODUTOS set " + coluna + " = round(" + coluna +
                  " * cast(? as double precision), 2) where 1 = 1";
    // The factor comes first because its question mark stands in the set clause, before the
    // group's condition. 10 percent gives 1.1, so 9.99 becomes 10.989 and is stored as 10.99; -10
    // gives 0.9. The cast fixes the parameter as a double, so its type does not depend on the
    // price column.
    Parametros p{percentual / 100 + 1};
    Filtra(sql, p, QStringLiteral("CLASSE"), grupo);
    return plat::db::ComRetentativa(
        [&] {
            auto tr = c.inicia();
            const auto r = tr->executa(sql, p);
            tr->commit();
            // Counts the rows the update reached, including prices that rounding left as they
            // were, such as 0.01 raised by 10 percent.
            return int(r.afetadas());
        },
        // Run again after another workstation's update, it would raise the prices twice.
        1, plat::db::Ocupado(kPrecosEmUso));
}

// ---- Movement by customer, supplier and cost centre --------------------------------------

std::vector<LinhaSaidaCliente> SaidasDoCliente(Conexao& c, int cliente, const QDate& inicio,
                                               const QDate& fim, ValorCliente valor) {
    // A column name cannot be bound as a parameter, so the choice is mapped to fixed names before
    // it enters the SQL.
    const QString coluna = valor == ValorCliente::Custo   ? QStringLiteral("CUSTO")
                           : valor == ValorCliente::Venda ? QStringLiteral("VALOR")
                                                          : QStringLiteral("MEDIO");
    // The value comes from the product as it stands now, not from the ledger row. The join picks
    // one product ID per code, so no ledger row is repeated, and a row without a product is kept
    // with the product's fields empty.
    const auto r = c.executa(
        QStringLiteral(
            "select e.CODIGO, p.NOME, p.UNIDADE, e.HISTORICO, p.LOCACAO, e.DATA, p.CLASSE, "
            "e.SAIDA, "
            "p.%1 from ESTFIC e left join PRODUTOS p on p.ID = (select first 1 x.ID from PRODUTOS "
            "x where x.CODIGO = e.CODIGO) where e.CLIENTE = ? and e.DATA between ? and ? order by "
            "e.DATA, e.ID")
            .arg(coluna),
        {cliente, inicio, fim});
    std::vector<LinhaSaidaCliente> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString(),
                          l[4].toString(), l[5].toDate(), l[6], Real(l[7]), Real(l[8])});
    return linhas;
}

std::vector<LinhaFornecedor> MovimentoDoFornecedor(Conexao& c, int fornecedor, const QDate& inicio,
                                                   const QDate& fim) {
    // The supplier is the one recorded on the product, not on the movement, so a product given to
    // another supplier takes its past movements along. Codes without a product do not appear.
    const auto r = c.executa(
        QStringLiteral("select e.CODIGO, p.NOME, p.UNIDADE, p.FORNECEDOR, p.CUSTO, sum(e.ENTRADA) "
                       "as ENT, sum(e.SAIDA) as SAI from ESTFIC e join PRODUTOS p on p.CODIGO = "
                       "e.CODIGO where p.FORNECEDOR = ? and e.DATA between ? and ? group by "
                       "e.CODIGO, p.NOME, p.UNIDADE, p.FORNECEDOR, p.CUSTO order by e.CODIGO"),
        {fornecedor, inicio, fim});
    std::vector<LinhaFornecedor> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toString(), l[3].toInt(),
                          Real(l[5]), Real(l[6]), Real(l[4])});
    return linhas;
}

std::vector<LinhaCentro> SaidasDoCentro(Conexao& c, std::optional<int> centro, const QDate& inicio,
                                        const QDate& fim) {
    Parametros p{inicio, fim};
    QString filtro;
    // Absence is told by the optional and not by 0, so a centre with code 0 can be asked for,
    // unlike with Filtra.
    if (centro) {
        filtro = QStringLiteral(" and CCUSTO = ?");
        p.add(*centro);
    }
    // The centre's condition goes into the inner query, so only its own rows enter the sums. The
    // left join keeps codes without a product; their group and cost read as 0.
    const auto r = c.executa(
        QStringLiteral("select m.CODIGO, p.NOME, p.CLASSE, p.CUSTO, m.SAI from (select CODIGO || "
                       "'' as CODIGO, sum(SAIDA) as SAI from ESTFIC where DATA between ? and ?%1 "
                       "group by 1) m left join PRODUTOS p on p.ID = (select first 1 x.ID from "
                       "PRODUTOS x where x.CODIGO = m.CODIGO) order by p.CLASSE, m.CODIGO")
            .arg(filtro),
        p);
    std::vector<LinhaCentro> linhas;
    for (const auto& l : r.linhas())
        linhas.push_back({l[0].toString(), l[1].toString(), l[2].toInt(), Real(l[4]), Real(l[3])});
    return linhas;
}
