/*
 * Prints the movement card of one product: each entry and exit in a period, with the stock after
 * it. TFormFicMov2 takes the code and the dates, FichaDoProduto supplies the opening stock and the
 * movements, and TFormFicQui keeps the running figures while its detail band prints. Those figures
 * change with every printed row, so they are set back to the opening stock and zero whenever a
 * rendering starts.
 */
#include "backoffice/UnitFicMov2.h"

#include "backoffice/Avisos.h"

#include "foundation/Globais.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {

// Existence is answered apart from the name, because a product whose name is blank must not be
// taken for a missing one.
QString NomeDoProduto(const QString& codigo, bool& achou) {
    const auto r = Logon().executa(
        QStringLiteral("select first 1 NOME from PRODUTOS where CODIGO = ?"), {codigo});
    achou = !r.vazio();
    return r.primeiro("NOME").toString();
}
}  // namespace

// Filled by position in Preenche: "NFiscal" receives l.pedido, and the bands read by these names.
TFormFicQui::TFormFicQui() : linhas_({"Data", "NFiscal", "Historico", "entrada", "saida"}) {
    double y = 0;
    auto& cab =
        CabecalhoEstoque(QuickRep1, "Controle de Estoque - Ficha de Movimento", y, LinhaData);
    // This label and the next have no text yet. Preenche finds them by the names given here, so
    // the names must agree.
    cab.rotulo(QString(), 0, y).nome("produto").negrito();
    cab.rotulo(QString(), 120, y).nome("periodo");
    cab.altura(y + 5);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(
        col, 1,
        {{"Data", 0}, {"Historico", 22}, {">Entrada", 140}, {">Saida", 166}, {">Estoque", 194}});
    col.moldura(false, true, false, false);

    auto& d = QuickRep1.detalhe(4);
    d.campo("Data", 0, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.calculado(
         [this] {
             // Joins two columns in one cell: 120 and "VENDA" print as "NF:120 VENDA".
             return "NF:" + QuickRep1.valor("NFiscal").toString() + " " +
                    QuickRep1.valor("Historico").toString();
         },
         22, 0)
        .nome("historico")
        .tamanhoFonte(7);
    d.campo("entrada", 140, 0)
        .nome("entrada")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuantidade));
    d.campo("saida", 166, 0)
        .nome("saida")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuantidade));
    d.rotulo(QString(), 194, 0).nome("estoque").direita().tamanhoFonte(7);
    // The stock is updated before it is written, so each line shows the balance after its own
    // movement: 10 in stock, 5 in and 2 out print 13. The result depends on the order of the rows,
    // which are printed as FichaDoProduto delivers them.
    d.antesImprimir([this](Banda& b) {
        const double e = b.valor("entrada").toDouble();
        const double s = b.valor("saida").toDouble();
        estoque_ += e - s;
        entradas_ += e;
        saidas_ += s;
        b.elemento("estoque").texto(Numero(kMascaraQuantidade, estoque_));
    });

    auto& res = QuickRep1.resumo(7);
    res.linha(0, 0.5, QuickRep1.pagina().larguraUtil());
    res.rotulo(QString(), 140, 1.5).nome("totalEntradas").direita().tamanhoFonte(8);
    res.rotulo(QString(), 166, 1.5).nome("totalSaidas").direita().tamanhoFonte(8);
    // The totals are known only after the last detail row, so their text is set when the summary
    // is about to print.
    res.antesImprimir([this](Banda& b) {
        b.elemento("totalEntradas").texto(Numero(kMascaraQuantidade, entradas_));
        b.elemento("totalSaidas").texto(Numero(kMascaraQuantidade, saidas_));
    });
    // Every rendering (preview, then print) starts again from the stock before the period.
    QuickRep1.aoIniciar([this] {
        // With an opening stock of 10 and movements adding 3, a second rendering would otherwise
        // begin at 13.
        estoque_ = inicial_;
        entradas_ = saidas_ = 0;
    });
}

void TFormFicQui::Preenche(const QString& produto, const QString& periodo, const Ficha& ficha) {
    // The opening stock is kept apart from the running one, so that it is still there to restart
    // from.
    inicial_ = estoque_ = ficha.inicial;
    QuickRep1.cabecalhoPagina().elemento("produto").texto("PRODUTO  : " + produto);
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    for (const auto& l : ficha.linhas)
        linhas_.linha({l.data, l.pedido, l.historico, l.entrada, l.saida});
}

TFormFicMov2::TFormFicMov2(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFicMov2");
    setWindowTitle("Ficha de Movimento");
    Edit1 = new QLineEdit;
    plat::data::LimitaAColuna(Edit1, Logon(), "PRODUTOS", "CODIGO");
    Edit2 = new QLineEdit;
    // The name comes only from a lookup by code; the user cannot type it.
    Edit2->setReadOnly(true);
    BitBtn1 = new QPushButton("&Localizar");
    plat::ui::SemFoco(BitBtn1);
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    BitBtn2 = BotaoImprimir();
    BitBtn3 = new QPushButton("&Sair");
    MontaJanelaEstoque(this,
                       {{"Codigo Produto", Edit1},
                        {"Nome", Edit2},
                        {QString(), BitBtn1},
                        {"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2)}},
                       {BitBtn2, BitBtn3});
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn2);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn3);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFicMov2::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFicMov2::BitBtn2Click);
}

void TFormFicMov2::Edit1Exit() {
    // The box also loses focus while the window closes, when a message would be out of place.
    if (!isVisible()) return;
    // The code is normalised before the search, so the box shows exactly what was looked up. An
    // empty result ends here without a message.
    Edit1->setText(CodigoDoProduto(Edit1->text()));
    if (Edit1->text().isEmpty()) return;
    bool achou = false;
    const QString nome = NomeDoProduto(Edit1->text(), achou);
    if (achou) {
        Edit2->setText(nome);
        return;
    }
    plat::ui::Mensagem(kSemProduto);
    plat::ui::Foca(Edit1);
}

void TFormFicMov2::BitBtn1Click() {
    {
        TFormLcPro busca(this);
        plat::ui::ExecutaModal(busca);
    }
    bool achou = false;
    const QString nome = NomeDoProduto(CodigoEscolhido, achou);
    // The code left by the search window is checked in the table first. If no product has it, both
    // boxes keep what they had.
    if (achou) {
        Edit1->setText(CodigoEscolhido);
        Edit2->setText(nome);
    }
    plat::ui::Foca(MaskEdit1);
}

void TFormFicMov2::BitBtn2Click() {
    // Code and name are worked out again from the code box instead of trusting Edit2, so the
    // heading and the movements belong to the same code.
    const QString codigo = CodigoDoProduto(Edit1->text());
    Edit1->setText(codigo);
    QDate de, ate;
    // Fills `de` and `ate`; when it answers false nothing is queried or shown.
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    bool achou = false;
    const QString nome = NomeDoProduto(codigo, achou);
    TFormFicQui form;
    form.Preenche(nome, "Periodo " + MaskEdit1->text() + " a " + MaskEdit2->text(),
                  FichaDoProduto(Logon(), codigo, de, ate));
    form.QuickRep1.visualiza();
}
