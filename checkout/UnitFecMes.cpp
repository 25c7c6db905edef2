/*
 * Sums what a range of registers received and turns it into a fixed-width text report that is
 * shown or printed. A click on BitBtn2 drives it: Balancete reads the database into one record per
 * register, LinhasBalancete lays the records out and totals them, and the lines go into impdervo
 * for the viewer or the printer. The chosen payment form decides only what enters the valor
 * column, since custo takes every receipt. Reading and layout are free functions that know nothing
 * of the window and report progress through a callback.
 */
#include "checkout/UnitFecMes.h"

#include "backoffice/RelatorioEstoque.h"
#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitSangria.h"
#include "checkout/Venda.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/CampoCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/print/Impressora.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

// Both queries fill the same map, so a register with only receipts or only service rows still gets
// one record. The final pass sets the dates, drops registers without amounts and reports progress;
// the callback is not heard while the queries run.
std::vector<LinhaBalancete> Balancete(plat::db::Conexao& c, int de, int ate, int forma,
                                      const std::function<void(int)>& progresso) {
    std::vector<LinhaBalancete> linhas;
    if (ate < de) return linhas;
    // The range's rows at once, by register and in the order written.
    std::map<int, LinhaBalancete> porCaixa;
    // The order by ID matters: each row overwrites the date, so the register ends with the EMISSAO
    // of its last receipt.
    const auto recebimentos = c.executa(
        "select CAIXA, DUPLICATA, VALOR, JUROS, EMISSAO from RECARQ where CAIXA between ? and ? "
        "order by CAIXA, ID",
        {de, ate});
    for (const auto& l : recebimentos.linhas()) {
        LinhaBalancete& b = porCaixa[l.at(0).toInt()];
        // JUROS counts as money received: VALOR 100 with JUROS 5 adds 105 to custo, and to valor
        // as well when the form matches.
        const double v = l.at(2).toDouble() + l.at(3).toDouble();
        if (FormaDaDuplicata(l.at(1).toString()) == forma) b.valor += v;
        b.custo += v;
        b.data = l.at(4).toDate();
    }
    // The filter on TIPO lets the loop below treat whatever is not TipoServicoTaxa as couvert.
    const auto servicos = c.executa(
        "select CAIXA, TIPO, sum(VALOR) from SERVICO where CAIXA between ? and ? and TIPO in (?, "
        "?) group by CAIXA, TIPO",
        {de, ate, int(TipoServicoTaxa), int(TipoServicoCouvert)});
    for (const auto& l : servicos.linhas()) {
        LinhaBalancete& b = porCaixa[l.at(0).toInt()];
        (l.at(1).toInt() == TipoServicoTaxa ? b.servico : b.couvert) += l.at(2).toDouble();
    }
    // A register without receipts keeps the previous one's date.
    QDate data;
    // The map iterates by ascending register number, which gives the result its order and makes
    // the carried date that of the nearest lower register.
    for (auto& [caixa, b] : porCaixa) {
        b.caixa = caixa;
        // The date is carried before the amount test, so a register left out of the report can
        // still pass its date on. Registers ahead of the first dated one keep an invalid date,
        // which prints as blank.
        if (b.data.isValid()) data = b.data;
        b.data = data;
        if (b.valor + b.custo + b.servico + b.couvert != 0) linhas.push_back(b);
        // This is the position in the range, not a count of records: for 10 to 20, register 14
        // reports 5 even when 11 to 13 have no rows.
        if (progresso) progresso(caixa - de + 1);
    }
    return linhas;
}

// The widths asked for add up to the 38 of the rule: 5 + 1 + 8 + 2 for register and date, then 10
// + 2 + 10 for the amounts. A change to one column has to be followed in the headings and total
// lines.
QStringList LinhasBalancete(const std::vector<LinhaBalancete>& l, const TextoBalancete& t) {
    const QString regua = RepeteTexto(QStringLiteral("-"), 38);
    const QString caixas =
        QStringLiteral("Caixas de :") + t.de.trimmed() + QStringLiteral(" a ") + t.ate.trimmed();
    const auto dinheiro = [](double v) { return FormataNumero(QStringLiteral("0.00"), 10, v); };
    const auto inicio = [](const LinhaBalancete& b) {
        return AjustaTexto(QString::number(b.caixa), 5) + u' ' +
               AjustaTexto(b.data.isValid() ? plat::text::formataData(b.data) : QString(), 8) +
               QStringLiteral("  ");
    };
    QStringList r;
    r << QStringLiteral("FATURAMENTO POR PERIODO") << NomeEmpresa << EnderecoEmpresa
      << CidadeEmpresa + QStringLiteral("  -  ") + EstadoEmpresa << caixas << regua;
    r << QStringLiteral("Caixa  Data  ") + AjustaTexto(t.forma, 10) + QStringLiteral("   Total ");
    r << regua;
    double valor = 0, custo = 0, servico = 0, couvert = 0;
    for (const LinhaBalancete& b : l) {
        r << inicio(b) + dinheiro(b.valor) + QStringLiteral("  ") + dinheiro(b.custo);
        valor += b.valor;
        custo += b.custo;
        servico += b.servico;
        couvert += b.couvert;
    }
    r << regua;
    // 14 blanks plus 2 stand in for the 16 columns of register and date, so the totals fall under
    // their amounts.
    r << AjustaTexto(QStringLiteral(" "), 14) + QStringLiteral("  ") + dinheiro(valor) +
             QStringLiteral("  ") + dinheiro(custo);
    r << QString() << QString();
    // The second section lists the same registers again, so one with receipts alone appears here
    // with zeros.
    if (t.couvertETaxa) {
        r << QStringLiteral("COUVER / TX SERVICO PERIODO") << caixas << regua;
        r << QStringLiteral("Caixa  Data  Couver      Tx Servico ") << regua;
        for (const LinhaBalancete& b : l)
            r << inicio(b) + dinheiro(b.couvert) + QStringLiteral("  ") + dinheiro(b.servico);
        r << regua;
        r << AjustaTexto(QStringLiteral(" "), 14) + QStringLiteral("  ") + dinheiro(couvert) +
                 QStringLiteral("  ") + dinheiro(servico);
        r << QString() << QString();
    }
    for (int i = 0; i < 6; ++i) r << QString();
    return r;
}

// A failed print comes back as false instead of an exception, and BitBtn2Click relies on that to
// open the viewer.
bool ImprimeRichEdit(const BufferImpressao& buffer) {
    plat::print::Documento doc;
    doc.linhas = buffer.linhas();
    doc.tamanhoFonte = buffer.tamanhoFonte;
    return plat::ui::IgnoraFalha("the viewer shows what did not print",
                                 [&] { plat::print::imprime(plat::print::filaAtual(), doc); });
}

TFormFecMes::TFormFecMes(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFecMes");
    setWindowTitle("Faturamento por Periodo");
    Edit1 = new QLineEdit("0");
    Edit1->setObjectName("Edit1");
    SpeedButton1 = Seletor();
    SpeedButton1->setObjectName("SpeedButton1");
    Edit2 = new QLineEdit("0");
    Edit2->setObjectName("Edit2");
    SpeedButton2 = Seletor();
    SpeedButton2->setObjectName("SpeedButton2");
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    CheckBox1 = new QCheckBox("Imprimir Couver e Taxa de Servico");
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox("Visualizar o relatório");
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setChecked(true);
    ProgressBar1 = BarraProgresso();
    ProgressBar1->setObjectName("ProgressBar1");
    BitBtn2 = new QPushButton("Imprimir");
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setToolTip(DicaImprimirRelatorio);
    BitBtn3 = new QPushButton("Retornar");
    BitBtn3->setObjectName("BitBtn3");

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Fechamento do Caixa - Não Fiscal"));
    auto* campos = new QFormLayout;
    campos->addRow("Caixa Numero de",
                   Linha({Edit1, SpeedButton1, new QLabel("a"), Edit2, SpeedButton2}));
    campos->addRow("Tipo Pagamento", ComboBox1);
    v->addLayout(campos);
    v->addWidget(CheckBox1);
    v->addWidget(CheckBox2);
    v->addWidget(ProgressBar1);
    v->addLayout(LinhaDeBotoes({BitBtn2, BitBtn3}));
    v->setSizeConstraint(QLayout::SetFixedSize);

    LigaCampoCaixa(Edit1, SpeedButton1, Edit2, ConfereCaixa::Sim, TeclasCaixa::Digitos);
    LigaCampoCaixa(Edit2, SpeedButton2, BitBtn2, ConfereCaixa::Sim, TeclasCaixa::Digitos);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFecMes::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormFecMes::BitBtn3Click);
    // Has to come after the widgets are built, because FormCreate fills ComboBox1.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormFecMes::FormCreate() {
    // The text starts with the code in two digits and a space, a layout BitBtn2Click counts on
    // when it cuts out the name; the code itself travels as item data.
    for (const auto& [cd, nome] : FormasPagamento(Logon()))
        ComboBox1->addItem(FormataNumero(QStringLiteral("00"), 2, cd) + u' ' + nome, cd);
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TFormFecMes::BitBtn2Click() {
    const int de = ConverteInteiro(Edit1->text());
    const int ate = ConverteInteiro(Edit2->text());
    // With no payment form to choose, -1 stands for none, and the report is still made.
    const int forma = ComboBox1->currentData().isValid() ? ComboBox1->currentData().toInt() : -1;
    Desabilitado ocupado(BitBtn2);
    ProgressBar1->setValue(0);
    // This is one less than the number of registers, hence the cap at 100 below: for 10 to 14 it
    // is 4, register 12 gives 3 * 100 / 4 = 75, and register 14 would give 125.
    const int conta = ate - de;
    const auto linhas = Balancete(Logon(), de, ate, forma, [this, conta](int feitos) {
        // One register (first = last) leaves the bar where it is.
        if (conta > 0) ProgressBar1->setValue(std::min(100, feitos * 100 / conta));
    });
    TextoBalancete t;
    t.de = Edit1->text();
    t.ate = Edit2->text();
    // Skips the two digits and the space put in by FormCreate, so "05 CARTAO" heads the column as
    // "CARTAO".
    t.forma = ComboBox1->currentText().mid(3, 14);
    t.couvertETaxa = CheckBox1->isChecked();
    // The buffer belongs to the window and outlives a click; without this a second report would
    // follow the first one's lines.
    impdervo.limpa();
    impdervo.tamanhoFonte = TamanhoFonteCupom();
    for (const QString& l : LinhasBalancete(linhas, t)) impdervo.adiciona(l);
    if (CheckBox2->isChecked()) {
        Visualiza(impdervo);
        return;
    }
    // A "J" code prints the text as pages; the viewer shows what could not be printed.
    if (ImprimeLegado(impdervo, ImpressoraPagamento, false) == RotaLegada::LayoutProprio &&
        !ImprimeRichEdit(impdervo))
        Visualiza(impdervo);
}

void TFormFecMes::BitBtn3Click() {
    reject();
}
