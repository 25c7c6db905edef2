/*
 * Asks for a period and an optional cost centre, then previews a report of the exits found,
 * grouped by class and valued at cost. The window checks the period, fetches the rows and passes
 * them with the heading texts to a report object that lives only for that click. The report's
 * layout and print handlers are set up in its constructor, so the rows have to be loaded between
 * construction and preview. Line totals are worked out while the bands print and add up in one
 * running sum, which each class footer prints and clears.
 */
#include "backoffice/UnitBalCen.h"

#include "backoffice/Avisos.h"

#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

// The report keeps the address of linhas_ and the handlers below capture this, so the object must
// stay where it was built; the header deletes its copy operations.
TFormBalCenQui::TFormBalCenQui() : linhas_({"CODIGO", "NOME", "CUSTO", "SAIDA", "CLASSE"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Centro de Custo", y, LinhaData);
    LinhaDoCabecalho(QuickRep1, y, "CENTRO DE CUSTO", "centro", 35, "periodo", 120);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"CODIGO", 0}, {"PRODUTO", 24}, {">SAIDAS", 140}, {">CUSTO", 166}, {">TOTAL", 194}});
    col.moldura(false, true, false, false);
    auto& g = QuickRep1.grupo("CLASSE", 5, 6);
    g.cabecalho().rotulo("GRUPO/FAMILIA : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("CLASSE", 30, 0.5).nome("grupo").tamanhoFonte(8);
    g.rodape().rotulo("TOTAL GERAL", 140, 1).negrito().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 194, 1).nome("grupoTotal").direita().tamanhoFonte(8);
    g.rodape().antesImprimir([this](Banda& b) {
        // The sum is written before it is cleared; the next class then starts from zero.
        b.elemento("grupoTotal").texto(Numero(kMascaraValor, grupo_));
        grupo_ = 0;
    });
    auto& d = QuickRep1.detalhe(4);
    d.campo("CODIGO", 0, 0).nome("codigo").tamanhoFonte(7);
    d.campo("NOME", 24, 0).nome("nome").tamanhoFonte(7);
    d.campo("SAIDA", 140, 0)
        .nome("saidas")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("##,##0.0"));
    d.campo("CUSTO", 166, 0)
        .nome("custo")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraValor));
    d.rotulo(QString(), 194, 0).nome("total").direita().tamanhoFonte(7);
    // The total is not a column of the source, so it is computed for each row: 3 units at a cost
    // of 2.50 print 7.50 and add 7.50 to the class sum.
    d.antesImprimir([this](Banda& b) {
        const double t = b.valor("SAIDA").toDouble() * b.valor("CUSTO").toDouble();
        b.elemento("total").texto(Numero(kMascaraValor, t));
        grupo_ += t;
    });
    // Clears what an earlier run of the same report may have left, so that rendering it again does
    // not inflate the first class.
    QuickRep1.aoIniciar([this] { grupo_ = 0; });
}

void TFormBalCenQui::Preenche(const QString& centro, const QString& periodo,
                              const std::vector<LinhaCentro>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("centro").texto(centro);
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    // The values must follow the column order given to the constructor, since they are matched by
    // position. Rows are appended, so a second call would add to the first one's.
    for (const auto& l : linhas) linhas_.linha({l.codigo, l.nome, l.custo, l.saida, l.classe});
}

TFormBalCen::TFormBalCen(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormBalCen");
    setWindowTitle("Relatorio por Centro de Custo (Saida)");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(
        this,
        {{"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2, "a ")}, {"Centro de Custo", ComboBox1}},
        {BitBtn2, BitBtn1});
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBalCen::BitBtn2Click);
    plat::ui::Guarda([this] {
        EncheCentros(ComboBox1, Logon());
        // Nothing chosen lists every cost centre.
        ComboBox1->setCurrentIndex(-1);
    });
}

void TFormBalCen::BitBtn2Click() {
    QDate de, ate;
    // A refused period returns before the button is disabled, so the user can correct the dates
    // and try again.
    if (!Periodo(MaskEdit1, MaskEdit2, de, ate)) return;
    // Disabled for the rest of the window's life.
    BitBtn2->setEnabled(false);
    // An index below zero means no selection and becomes an empty optional, which keeps "no
    // centre" distinct from a centre whose code is 0.
    const std::optional<int> centro = ComboBox1->currentIndex() < 0
                                          ? std::nullopt
                                          : std::optional<int>(ComboBox1->currentData().toInt());
    TFormBalCenQui form;
    // With nothing selected the combo's text is empty, so the heading shows no centre name.
    form.Preenche(ComboBox1->currentText(),
                  "Periodo de " + MaskEdit1->text() + " a " + MaskEdit2->text(),
                  SaidasDoCentro(Logon(), centro, de, ate));
    form.QuickRep1.visualiza();
}
