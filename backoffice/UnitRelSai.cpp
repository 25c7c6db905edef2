/*
 * Lists the stock exits of a period by product. The dialog checks the dates, normalises the two
 * filters, fetches the movements and hands them with the period text to a report object that lives
 * just for that click. The report keeps two running sums, one printed and cleared at each product
 * footer and one printed in the closing total. Both start from zero on each run.
 */
#include "backoffice/UnitRelSai.h"

#include "backoffice/Avisos.h"

#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

TFormSaiQui::TFormSaiQui() : linhas_({"Codigo", "Data", "Nome", "Historico", "Entrada"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Relatorio de Saidas", y, 0);
    LinhaDoCabecalho(QuickRep1, y, "PERIODO DE", "periodo");
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"CODIGO", 0}, {"DATA", 24}, {"PRODUTO", 44}, {"Historico", 100}, {">Saidas", 190}});
    col.moldura(false, true, false, false);

    auto& g = QuickRep1.grupo("Codigo", 5, 6);
    g.cabecalho().rotulo("Produto", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Codigo", 20, 0.5).nome("grupo").tamanhoFonte(8);
    g.rodape().rotulo(QString(), 190, 1).nome("grupoQuantidade").direita().tamanhoFonte(8);
    // The order matters: the sum is printed first and cleared afterwards. A product with rows of 2
    // and 3 prints 5, and a following one with a single row of 4 prints 4 instead of 9.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("grupoQuantidade").texto(Numero(kMascaraQuantidade, produto_));
        produto_ = 0;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 0, 0).nome("codigo").tamanhoFonte(7);
    d.campo("Data", 24, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.campo("Nome", 44, 0).nome("nome").tamanhoFonte(7);
    d.campo("Historico", 100, 0).nome("historico").tamanhoFonte(7);
    d.campo("Entrada", 190, 0)
        .nome("saida")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuantidade));
    // The column called Entrada carries the quantity that left, as Preenche fills it from
    // quantidade. Both sums grow here, before the row prints.
    d.antesImprimir([this](Banda& b) {
        const double q = b.valor("Entrada").toDouble();
        produto_ += q;
        geral_ += q;
    });

    ResumoTotal(QuickRep1, "Total", 150, 190, kMascaraQuantidade, geral_);
    QuickRep1.aoIniciar([this] { produto_ = geral_ = 0; });
}

void TFormSaiQui::Preenche(const QString& periodo, const std::vector<LinhaMovimento>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.data, l.nome, l.historico, l.quantidade});
}

TFormRelSai::TFormRelSai(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormRelSai");
    setWindowTitle("Relatorio de Saida");
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(this,
                       {{"Nota Fiscal N", ComNota(Edit1, "(p/todas nf, não informar)")},
                        {"Cod Produto", ComNota(Edit2, "(p/todos Cod, não informar)")},
                        {"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2)}},
                       {BitBtn2, BitBtn1});
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn2);
    // Entering a date field enables the print button again after BitBtn2Click has disabled it.
    for (QLineEdit* e : {MaskEdit1, MaskEdit2})
        plat::ui::AoEntrar(e, [this] { BitBtn2->setEnabled(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelSai::BitBtn2Click);
}

void TFormRelSai::BitBtn2Click() {
    QDate de, ate;
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    BitBtn2->setEnabled(false);
    // Text that is empty or not a whole number becomes 0, which stands for every invoice. The
    // value is written back so the field shows the filter in use.
    const int nf = plat::text::leInteiro(Edit1->text().trimmed()).value_or(0);
    Edit1->setText(QString::number(nf));
    Edit2->setText(Edit2->text().trimmed());
    // The report reads rows and sums held inside this object, so it has to live until the preview
    // returns.
    TFormSaiQui form;
    form.Preenche(MaskEdit1->text() + " a " + MaskEdit2->text(),
                  SaidasDoPeriodo(Logon(), de, ate, nf, Edit2->text()));
    form.QuickRep1.visualiza();
    accept();
}
