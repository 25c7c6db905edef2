/*
 * Lists what a customer bought in a period, sale by sale, optionally for one payment form. The
 * dialog checks the customer code, turns the list's text into a two-digit form code and calls
 * VendasDoCliente, which finds the sales through their receipts and then reads each sale's stock
 * rows. The report prints those rows grouped by sale, adding up a sale total and a grand total in
 * its print callbacks. Both sums are kept in the report object, so the order in which its bands
 * print decides what they show.
 */
#include "backoffice/UnitDeb.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <set>

using namespace plat::report;

// Works in two steps: one query for the receipts, then one run of the prepared item query for each
// distinct sale. A sale without stock rows adds no lines.
std::vector<LinhaVendaCliente> VendasDoCliente(plat::db::Conexao& c, int cliente,
                                               const QDate& inicio, const QDate& fim,
                                               const QString& forma,
                                               const std::function<void(int, int)>& progresso) {
    QString sql = QStringLiteral(
        "select CODIGO, NOME, EMISSAO, TIPO, NFISCAL from RECARQ where CODIGO = ? and "
        "EMISSAO between ? and ? and NFISCAL is not null");
    plat::db::Parametros p{cliente, inicio, fim};
    // The form is matched on the start of DUPLICATA, and the parameter is added last because its
    // placeholder is appended last.
    if (forma != TodasAsFormas) {
        sql += QStringLiteral(" and DUPLICATA starting with ?");
        p.add(forma);
    }
    sql += QStringLiteral(" order by EMISSAO, ID");
    const auto recibos = c.prepara(sql).roda(nullptr, p);
    // A sale has a receipt row per payment (and one for the change): it is listed once.
    auto& itens = c.prepara(QStringLiteral(
        "select e.CODIGO, (select first 1 NOME from PRODUTOS where CODIGO = e.CODIGO), "
        "e.SAIDA, e.VALOR from ESTFIC e where e.NFISCAL = ? and e.PEDIDO = ? order by e.ID + 0"));
    std::set<qlonglong> vistas;
    std::vector<LinhaVendaCliente> linhas;
    int n = 0;
    const int total = int(recibos.tamanho());
    for (const auto& r : recibos.linhas()) {
        // Counts every receipt row, repeated ones included, so the position runs from 0 to total -
        // 1 even when rows are skipped below.
        if (progresso) progresso(n++, total);
        const qlonglong venda = r[4].toLongLong();
        // The insertion reports false for a sale number already seen. Three receipts of sale 120
        // therefore list its products once, with the customer, date and type of the first receipt.
        if (!vistas.insert(venda).second) continue;
        const auto daVenda = itens.roda(nullptr, {venda, venda});
        for (const auto& e : daVenda.linhas()) {
            LinhaVendaCliente l;
            l.codigo = r[0].toInt();
            l.nome = r[1].toString();
            l.emissao = r[2].toDate();
            l.tipo = r[3];
            l.venda = QString::number(venda);
            l.codProd = e[0].toString();
            l.nomProd = e[1].toString();
            l.quan = e[2].toDouble();
            l.valor = e[3].toDouble();
            linhas.push_back(l);
        }
    }
    // Compares the numbers as text, so "100" comes before "99". The sort must be stable: lines of
    // one sale compare equal and have to keep their stock row order.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const auto& a, const auto& b) { return a.venda < b.venda; });
    return linhas;
}

// The list is editable, so the current index may still point at an item after other text was
// typed. The item's code counts only while the text still matches it; code 3 then gives "03".
QString FormaDaLista(const QComboBox* lista) {
    const int i = lista->currentIndex();
    if (i >= 0 && lista->currentText() == lista->itemText(i))
        return FormataNumero(QStringLiteral("00"), 0, lista->itemData(i).toDouble()).trimmed();
    const QString dois = lista->currentText().left(2);
    // Tests whether a number was read, not its value, so "00" counts as a code. Typed "05 x" gives
    // "05", while "abc" gives every form.
    return plat::text::leInteiro(dois) ? dois : TodasAsFormas;
}

// Lays out the bands and hooks the totals to their printing. The callbacks capture this, which is
// one reason the object must not be copied.
TFormDebQui::TFormDebQui()
    : linhas_({"Codigo", "Nome", "Emissao", "Tipo", "Venda", "CodProd", "NomProd", "Quan", "Valor",
               "Total"}) {
    QuickRep1.legenda(QStringLiteral("Contas a Receber - Relatório de Titulos por Periodo"));
    QuickRep1.pagina().papel = Papel::Carta;
    QuickRep1.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha);
    QuickRep1.dados(&linhas_);

    auto& cab = QuickRep1.cabecalhoPagina(px(91));
    cab.rotulo(QuickRep1.legenda(), px(144), px(8)).nome("titulo").tamanhoFonte(15);
    cab.rotulo("EMPRESA", px(8), px(32));
    cab.rotulo(QString(), px(88), px(32)).nome("empresa");
    cab.rotulo("PERIODO", px(8), px(49));
    cab.rotulo(QString(), px(88), px(49)).nome("periodo");
    cab.rotulo(QString(), px(8), px(68)).nome("cliente");

    auto& col = QuickRep1.cabecalhoColunas(px(24));
    for (const auto& [t, x] : {std::pair{"DATA", 8},
                               {"CODIGO", 80},
                               {"PRODUTO", 168},
                               {"VALOR", 456},
                               {"QUANT", 552},
                               {"TOTAL", 640}})
        col.rotulo(QString::fromUtf8(t), px(x), px(4));

    auto& g = QuickRep1.grupo("Venda", px(22), px(28));
    g.cabecalho().rotulo(QString(), px(8), px(4)).nome("venda");
    g.cabecalho().antesImprimir([](Banda& b) {
        b.elemento("venda").texto("Cupom :" + b.valor("Venda").toString() +
                                  " Emissao:" + TextoData(b.valor("Emissao")) +
                                  " Cliente:" + b.valor("Nome").toString());
    });
    g.rodape().linha(px(448), px(4), px(737));
    g.rodape().rotulo("TOTAL NOTA", px(424), px(8));
    g.rodape().rotulo(QString(), px(697), px(8)).nome("totalNota").direita();
    // Prints the sale's sum and clears it for the next sale. Lines of 10.00 and 5.50 print 15.50
    // here; a following sale of 4.00 prints 4.00, and the summary shows 19.50.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("totalNota").texto(Numero("0.00", nota_));
        nota_ = 0;
    });

    auto& d = QuickRep1.detalhe(px(18));
    d.campo("Emissao", px(8), px(2)).nome("data").formato(TextoData);
    d.campo("CodProd", px(80), px(2)).nome("codigo");
    d.campo("NomProd", px(168), px(2)).nome("produto");
    d.campo("Valor", px(514), px(2)).nome("valor").direita().formato(FormatoNumero("0.00"));
    d.campo("Quan", px(610), px(2)).nome("quant").direita().formato(FormatoNumero("0.000"));
    d.campo("Total", px(698), px(2)).nome("total").direita().formato(FormatoNumero("0.00"));
    // Each printed detail line feeds both sums, so they cover exactly the lines printed so far.
    d.antesImprimir([this](Banda& b) {
        const double t = b.valor("Total").toDouble();
        nota_ += t;
        geral_ += t;
    });

    auto& res = QuickRep1.resumo(px(40));
    res.linha(px(448), px(4), px(737));
    res.rotulo("TOTAL GERAL", px(424), px(8));
    res.rotulo(QString(), px(697), px(8)).nome("totalGeral").direita();
    res.antesImprimir([this](Banda& b) {
        b.elemento("totalGeral").texto(Numero("0.00", geral_));
        nota_ = geral_ = 0;
    });
    // Clears the sums at the start of every run, so running the report again does not add to the
    // previous totals.
    QuickRep1.aoIniciar([this] { nota_ = geral_ = 0; });
}

// Finds the header labels by the names given in the constructor, so a renamed label must be
// changed in both places. The line values follow the column order of linhas_.
void TFormDebQui::Preenche(const QString& periodo, const QString& empresa, const QString& cliente,
                           const std::vector<LinhaVendaCliente>& linhas) {
    auto& cab = QuickRep1.cabecalhoPagina();
    cab.elemento("periodo").texto(periodo);
    cab.elemento("empresa").texto(empresa);
    cab.elemento("cliente").texto(cliente);
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.nome, l.emissao, l.tipo, l.venda, l.codProd, l.nomProd, l.quan,
                       l.valor, l.total()});
}

TFormDeb::TFormDeb(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormDeb");
    setWindowTitle(".: Ligagem por Produto :. ");
    Edit1 = new QLineEdit("0");
    SpeedButton2 = Seletor();
    Label2 = new QLabel("Cliente");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    ProgressBar1 = BarraProgresso();
    BitBtn1 = new QPushButton("&Retornar");
    BitBtn2 = BotaoImprimir();
    MontaJanelaEstoque(this,
                       {{"Codigo do Cliente", Linha({Edit1, SpeedButton2})},
                        {QString(), Label2},
                        {"Periodo de", LinhaPeriodo(MaskEdit1, MaskEdit2)},
                        {"Selecione o tipo", ComboBox1},
                        {QString(), ProgressBar1}},
                       {BitBtn2, BitBtn1});
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn2);
    plat::ui::AoSair(Edit1, [this] { plat::ui::Guarda([this] { Edit1Exit(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormDeb::SpeedButton2Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormDeb::BitBtn2Click);
    // Fills the list with a two-digit code and name as text, keeping the bare code as item data
    // for FormaDaLista. With no forms the index is -1, and only typed text counts.
    plat::ui::Guarda([this] {
        const auto formas =
            Logon().executa(QStringLiteral("select CD, NOME from FORMAPAGA order by CD"));
        for (const auto& l : formas.linhas())
            ComboBox1->addItem(FormataNumero(QStringLiteral("00"), 0, l[0].toDouble()).trimmed() +
                                   u' ' + l[1].toString(),
                               l[0].toInt());
        ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    });
}

// Shared by typing and picking. A customer found has the stored code put back in the field and the
// name in the label; otherwise the field is emptied and focused.
void TFormDeb::MostraCliente(const QString& codigo) {
    // A code past the integer range is no customer's.
    const auto n = plat::text::leInteiro(codigo.trimmed());
    const auto r = Logon().executa(
        QStringLiteral("select first 1 CODIGO, NOME from CLIENTES where CODIGO = ?"),
        {n ? QVariant(*n) : QVariant()});
    if (n && !r.vazio()) {
        Edit1->setText(r.primeiro("CODIGO").toString());
        Label2->setText("Cliente: " + r.primeiro("NOME").toString());
        return;
    }
    plat::ui::Mensagem("  cliente não localizado    ");
    Edit1->clear();
    plat::ui::Foca(Edit1);
}

void TFormDeb::Edit1Exit() {
    // Focus can also leave the field while the dialog is hidden, and then no message should
    // appear.
    if (!isVisible()) return;
    // Leaving the code blank closes the dialog, also after MostraCliente has emptied the field for
    // an unknown customer.
    if (Edit1->text().trimmed().isEmpty()) {
        reject();
        return;
    }
    MostraCliente(Edit1->text());
}

void TFormDeb::SpeedButton2Click() {
    {
        TFormBusca busca(this);
        plat::ui::ExecutaModal(busca);
    }
    MostraCliente(CodigoEscolhido);
}

// Stops before any query if the period is not accepted. The print button stays disabled until the
// handler ends, and the dialog remains open after the preview for another report.
void TFormDeb::BitBtn2Click() {
    QDate de, ate;
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    Desabilitado enquanto(BitBtn2);
    // Text that is no whole number becomes customer 0, and the field is rewritten to show the code
    // actually searched.
    const int cliente = plat::text::leInteiro(Edit1->text().trimmed()).value_or(0);
    Edit1->setText(QString::number(cliente));
    const auto linhas =
        VendasDoCliente(Logon(), cliente, de, ate, FormaDaLista(ComboBox1),
                        [this](int i, int n) { MoveProgresso(ProgressBar1, i, n); });
    TFormDebQui form;
    form.Preenche(MaskEdit1->text() + " a " + MaskEdit2->text(), NomeEmpresa, Label2->text(),
                  linhas);
    form.QuickRep1.visualiza();
}
