/*
 * Ranks the products sold in a period, optionally for one entry of the waiter list. The dialog
 * validates the dates, queries with the code taken from the list and passes the rows to a report
 * object local to the click. The report works out an average price per row while printing and adds
 * up the row totals for the closing line.
 */
#include "backoffice/UnitRelSaiABC.h"

#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

namespace {
// One mask for the average, the row total and the grand total, so that they show the same number
// of decimals.
const QString k2 = QStringLiteral("##,##0.00");
}  // namespace

TFormSaiQuiABC::TFormSaiQuiABC() : linhas_({"Codigo", "Data", "Nome", "Quan", "Total"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Relatorio de Saidas", y, 0);
    LinhaDoCabecalho(QuickRep1, y, "PERIODO DE", "periodo");
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{">CODIGO", 18},
             {"DATA", 22},
             {"PRODUTO", 42},
             {">Saidas", 140},
             {">Valor/medio", 166},
             {">Total", 194}});
    col.moldura(false, true, false, false);
    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 18, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Data", 22, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.campo("Nome", 42, 0).nome("nome").tamanhoFonte(7);
    d.campo("Quan", 140, 0)
        .nome("quantidade")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("##,##0.0##"));
    // No field of the data source holds the average; this empty label is a slot that the handler
    // below fills for each row.
    d.rotulo(QString(), 166, 0).nome("medio").direita().tamanhoFonte(7);
    d.campo("Total", 194, 0).nome("total").direita().tamanhoFonte(7).formato(FormatoNumero(k2));
    // A quantity of 4 and a total of 30 give an average of 7.50. A zero quantity prints an average
    // of 0 instead of dividing by it, and its total still counts in geral_.
    d.antesImprimir([this](Banda& b) {
        const double q = b.valor("Quan").toDouble();
        const double t = b.valor("Total").toDouble();
        b.elemento("medio").texto(Numero(k2, q != 0 ? t / q : 0));
        geral_ += t;
    });
    ResumoTotal(QuickRep1, QString(), 0, 194, k2, geral_);
    // The sum is cleared when a run starts, so running the report again does not add to the
    // previous result.
    QuickRep1.aoIniciar([this] { geral_ = 0; });
}

void TFormSaiQuiABC::Preenche(const QString& periodo, const std::vector<LinhaVendido>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    for (const auto& l : linhas) linhas_.linha({l.codigo, l.data, l.nome, l.quantidade, l.total});
}

TFormRelSaiABC::TFormRelSaiABC(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormRelSaiABC");
    setWindowTitle("Relatorio de Saida");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    ProgressBar1 = BarraProgresso();
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    auto* titulo = new QLabel("Relatório de Saida (produtos mais vendidos)");
    titulo->setStyleSheet("font-weight: bold");
    MontaJanelaEstoque(this,
                       {{QString(), titulo},
                        {"Periodo ", LinhaPeriodo(MaskEdit1, MaskEdit2)},
                        {"Garçon", ComboBox1},
                        {"Progresso", ProgressBar1}},
                       {BitBtn2, BitBtn1});
    plat::ui::EnterVai(MaskEdit2, BitBtn2);
    for (QLineEdit* e : {MaskEdit1, MaskEdit2})
        plat::ui::AoEntrar(e, [this] { BitBtn2->setEnabled(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelSaiABC::BitBtn2Click);
    plat::ui::Guarda([this] { EncheVendedores(ComboBox1, Logon()); });
}

void TFormRelSaiABC::BitBtn2Click() {
    QDate de, ate;
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    // Disabled after the dates pass, so a rejected period leaves the button usable. Entering a
    // date field enables it again.
    BitBtn2->setEnabled(false);
    TFormSaiQuiABC form;
    form.Preenche(
        MaskEdit1->text() + " a " + MaskEdit2->text() + " Garcon :" + ComboBox1->currentText(),
        MaisVendidos(Logon(), de, ate, CodigoDaLista(ComboBox1)));
    // The bar jumps straight to 100 once the rows are loaded; it does not follow the query.
    ProgressBar1->setValue(100);
    form.QuickRep1.visualiza();
    accept();
}
