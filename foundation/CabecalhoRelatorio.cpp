/*
 * Gives reports a common page header and output choice. EmpresaDoRelatorio keeps the company table
 * open, and CabecalhoCaixa lays out a title and company lines whose values are fetched from that
 * table while printing, so the object has to live until the report is emitted. OpcaoSaida and
 * Emite pair up: the index of the chosen option decides between printing and previewing.
 */
#include "foundation/CabecalhoRelatorio.h"

#include "foundation/Busca.h"
#include "foundation/UnitTabela.h"

namespace {

constexpr double kLinha = 5;

}  // namespace

EmpresaDoRelatorio::EmpresaDoRelatorio() {
    Tabela().TabEmpresa.abre();
}

EmpresaDoRelatorio::~EmpresaDoRelatorio() {
    Tabela().TabEmpresa.fecha();
}

plat::report::Banda& CabecalhoCaixa(plat::report::Relatorio& r, const QString& titulo,
                                    plat::report::Papel papel, double& y, int extras) {
    using namespace plat::report;
    r.legenda(titulo);
    // Paper and orientation come first because larguraUtil() below measures this page.
    r.pagina().papel = papel;
    r.pagina().orientacao = Orientacao::Retrato;
    r.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha | Exporta::Rtf);

    Banda& cab = r.cabecalhoPagina();
    cab.rotulo(titulo, r.pagina().larguraUtil() / 2, 0)
        .nome("titulo")
        .centro()
        .tamanhoFonte(14)
        .negrito();
    y = 9;
    const struct {
        const char* rotulo;
        const char* coluna;
    } linhas[] = {{"EMPRESA", "EMPRESA"},
                  {"ENDEREÇO", "ENDERECO"},
                  {"CIDADE", "CIDADE"},
                  {"ESTADO", "ESTADO"},
                  {"CNPJ", "CNPJ"}};
    for (const auto& l : linhas) {
        const QString coluna = QString::fromUtf8(l.coluna);
        cab.rotulo(QString::fromUtf8(l.rotulo), 0, y).negrito();
        // Read as the band prints, from whatever row the form opened.
        cab.calculado(
               [coluna] {
                   auto& emp = Tabela().TabEmpresa;
                   // A closed or empty table prints blanks instead of failing.
                   return emp.ativo() && !emp.vazio() ? emp.texto(coluna) : QString();
               },
               25, y)
            .nome(QStringLiteral("empresa.") + coluna);
        y += kLinha;
    }
    if (extras & LinhaData) {
        cab.rotulo(QStringLiteral("DATA"), 0, y).negrito();
        cab.dataHora(25, y).nome(QStringLiteral("data")).mascara(QStringLiteral("dd/MM/yy hh:mm"));
    }
    if (extras & LinhaPagina)
        cab.numeroPagina(QStringLiteral("Pagina "), r.pagina().larguraUtil(), y)
            .nome(QStringLiteral("pagina"))
            .direita();
    // Date and page number share one line, so y moves once even when both are asked for.
    if (extras) y += kLinha;
    cab.altura(y);
    return cab;
}

const QString DicaImprimirRelatorio = QStringLiteral(
    "Imprimir Relatorio\nCaso haja problema com a impressão\ntalves seja necessario configurar a "
    "impressora\nno menu \"Configuração da impressora\"");

std::map<int, QString> FormasPagamento(plat::db::Conexao& c) {
    std::map<int, QString> formas;
    // A null CD is left out because toInt() would turn it into 0.
    const auto r = c.executa("select CD, NOME from FORMAPAGA where CD is not null order by ID");
    // emplace keeps the first name for a repeated CD, and the query's order makes that the one
    // with the lowest ID.
    for (const auto& l : r.linhas()) formas.emplace(l.at(0).toInt(), l.at(1).toString());
    return formas;
}

QString NomeFormaPagamento(const std::map<int, QString>& formas, int cd) {
    const auto i = formas.find(cd);
    return i == formas.end() ? QStringLiteral("Outros") : i->second;
}

GrupoRadio* OpcaoSaida() {
    auto* g = new GrupoRadio(QStringLiteral("Opção"),
                             {QStringLiteral("Impressora"), QStringLiteral("Video/Impressora")});
    g->DefineItemIndex(1);
    return g;
}

void Emite(plat::report::Relatorio& r, const GrupoRadio* opcao) {
    if (opcao->ItemIndex() == 0)
        r.imprime();
    else
        r.visualiza();
}
