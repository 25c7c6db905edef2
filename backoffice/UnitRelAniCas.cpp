/*
 * Finds the customers whose birthday or wedding day falls within a typed period and previews them
 * as an A4 listing. The print button checks the two dates, asks Aniversariantes for the matching
 * rows and, when there are some, passes them to a TFormListAni that lives only as long as the
 * preview. That report's layout is built in its constructor with a few named labels left blank, so
 * Preenche has to run before visualiza to supply their texts and the rows.
 */
#include "backoffice/UnitRelAniCas.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

// The stored year plays no part: with `hoje` in 2024, a birth on 15/03/1980 is tested as
// 15/03/2024. Both ends of the period are included.
std::vector<LinhaAniversario> Aniversariantes(plat::db::Conexao& c, Comemoracao qual,
                                              const QDate& inicio, const QDate& fim,
                                              const QDate& hoje) {
    // Both queries put the chosen date in the fourth column, so the loop reads l[3] whichever
    // occasion was asked for.
    const auto r = c.executa(
        qual == Comemoracao::Aniversario
            ? QStringLiteral("select CODIGO, NOME, FONE, NASC from CLIENTES order by CODIGO")
            : QStringLiteral("select CODIGO, NOME, FONE, CASAMENTO from CLIENTES order by CODIGO"));
    std::vector<LinhaAniversario> linhas;
    for (const auto& l : r.linhas()) {
        const QDate d = l[3].toDate();
        if (!d.isValid()) continue;
        QDate dia(hoje.year(), d.month(), d.day());
        // Only 29 February can be valid in its own year and not in this one, so 28 fits:
        // 29/02/2000 becomes 28/02/2023. The text below still uses the stored day and reads
        // "Dia:29 Mes: 02".
        if (!dia.isValid()) dia = QDate(hoje.year(), d.month(), 28);
        if (dia < inicio || dia > fim) continue;
        linhas.push_back({l[0].toInt(), l[1].toString(), l[2].toString(),
                          QStringLiteral("Dia:%1 Mes: %2")
                              .arg(d.day(), 2, 10, QChar(u'0'))
                              .arg(d.month(), 2, 10, QChar(u'0'))});
    }
    return linhas;
}

// These column names fix the order of the values Preenche adds and are the names the detail fields
// ask for. The report receives the address of linhas_ while it is still empty.
TFormListAni::TFormListAni() : linhas_({"Codigo", "Nome", "Classe", "Historico"}) {
    QuickRep1.pagina().papel = Papel::A4;
    QuickRep1.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha);
    QuickRep1.dados(&linhas_);

    auto& cab = QuickRep1.cabecalhoPagina(px(91));
    cab.rotulo(QString(), px(192), px(5)).nome("titulo").negrito().tamanhoFonte(13);
    const struct {
        const char* rotulo;
        const char* coluna;
        double x, xValor, y;
    } linhas[] = {{"EMPRESA", "EMPRESA", 8, 72, 24},
                  {"ENDEREÇO", "ENDERECO", 8, 72, 40},
                  {"CIDADE", "CIDADE", 8, 72, 56},
                  {"ESTADO", "ESTADO", 264, 312, 56},
                  {"CNPJ", "CNPJ", 8, 72, 72}};
    for (const auto& l : linhas) {
        const QString coluna = QString::fromUtf8(l.coluna);
        cab.rotulo(QString::fromUtf8(l.rotulo), px(l.x), px(l.y)).tamanhoFonte(8);
        // The lambda copies `coluna` because that string dies at the end of each pass. With the
        // company table closed or empty the value prints blank.
        cab.calculado(
               [coluna] {
                   auto& emp = Tabela().TabEmpresa;
                   return emp.ativo() && !emp.vazio() ? emp.texto(coluna) : QString();
               },
               px(l.xValor), px(l.y))
            .nome("empresa." + coluna)
            .tamanhoFonte(8);
    }
    cab.rotulo(QString(), px(424), px(72)).nome("periodo").tamanhoFonte(8);
    cab.dataHora(px(472), px(72)).nome("data").mascara("dd/MM/yyyy hh:mm").tamanhoFonte(8);

    auto& col = QuickRep1.cabecalhoColunas(px(24));
    col.rotulo("CODIGO", px(8), px(4));
    col.rotulo("NOME DO CLIENTE", px(72), px(4));
    col.rotulo("TELEFONE", px(416), px(4));
    col.rotulo(QString(), px(592), px(4)).nome("colunaData");

    auto& d = QuickRep1.detalhe(px(24));
    d.campo("Codigo", px(57), px(4)).nome("codigo").direita();
    d.campo("Nome", px(72), px(4)).nome("nome");
    d.campo("Classe", px(416), px(4)).nome("fone");
    d.campo("Historico", px(592), px(4)).nome("historico");
}

// Fills the blank labels by the names given in the constructor. Rows are added without clearing
// earlier ones, so one report object serves one listing.
void TFormListAni::Preenche(Comemoracao qual, const QString& periodo,
                            const std::vector<LinhaAniversario>& linhas) {
    const bool ani = qual == Comemoracao::Aniversario;
    QuickRep1.legenda(ani ? "Listagem Aniversariantes no Periodo"
                          : "Listagem Casamentos no Periodo");
    QuickRep1.cabecalhoPagina().elemento("titulo").texto(QuickRep1.legenda());
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    QuickRep1.cabecalhoColunas().elemento("colunaData").texto(ani ? "ANIVERSARIO" : "CASAMENTO");
    // Follows the constructor's column order: the telephone goes under "Classe" and the day text
    // under "Historico". Names are cut to 25 characters.
    for (const auto& l : linhas) linhas_.linha({l.codigo, l.nome.left(25), l.fone, l.historico});
}

TFormRelAniCas::TFormRelAniCas(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormRelAniCas");
    setWindowTitle(".: Relatório Aniversariantes / Casamentos Clientes :.");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    RadioGroup1 =
        new GrupoRadio("| Tipos de Comemorações |", {"0 - Aniversariantes", "0 - casamentos"});
    RadioGroup1->DefineItemIndex(0);
    BitBtn1 = new QPushButton("Imprimir");
    BitBtn2 = new QPushButton("Retornar");
    MontaJanelaEstoque(this,
                       {{"Periodo ", LinhaPeriodo(MaskEdit1, MaskEdit2)}, {QString(), RadioGroup1}},
                       {BitBtn1, BitBtn2});
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelAniCas::BitBtn1Click);
}

void TFormRelAniCas::BitBtn1Click() {
    QDate de, ate;
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    // Only index 1, the second option, selects weddings; any other index, even with nothing
    // selected, gives birthdays.
    const Comemoracao qual =
        RadioGroup1->ItemIndex() == 1 ? Comemoracao::Casamento : Comemoracao::Aniversario;
    const auto linhas = Aniversariantes(Logon(), qual, de, ate);
    if (linhas.empty()) {
        plat::ui::Mensagem("       Não Existe Aniversariante neste dia       ");
        return;
    }
    // The form owns the rows and the report, and both go when the handler returns.
    TFormListAni form;
    form.Preenche(qual, "Periodo de " + MaskEdit1->text() + " a " + MaskEdit2->text(), linhas);
    form.QuickRep1.visualiza();
}
