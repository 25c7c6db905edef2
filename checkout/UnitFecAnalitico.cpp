/*
 * Produces a register's detailed sales report as plain text lines and offers the small dialog that
 * asks for the terminal and register number before printing it. LinhasAnalitico reads sales, items
 * and receipts with three queries, groups the last two in memory by sale number, then walks the
 * sales and places each group under its sale. The dialog proposes the current terminal and
 * register, converts both fields when the print button is clicked, and passes the lines through
 * its buffer to Imprime.
 */
#include "checkout/UnitFecAnalitico.h"

#include "backoffice/RelatorioEstoque.h"
#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitSangria.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/CampoCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

QStringList LinhasAnalitico(plat::db::Conexao& c, int caixa, int terminal,
                            const QString& terminalDigitado) {
    // Bound by position to all three queries, so each where clause must name CAIXA first and
    // TERMINAL second.
    const plat::db::Parametros p{caixa, terminal};
    // Sorting by ID + 0 gives the order of ID but, being an expression, keeps Firebird from
    // walking an index on ID for it.
    const auto vendas = c.executa(
        "select DATA, NOTA, VALOR from FATURA where CAIXA = ? and TERMINAL = ? order by ID + 0", p);
    // Items and receipts of the whole register at once, by sale number in the order written.
    std::map<int, QStringList> itens, recebimentos;
    // Items count when they have a positive sale number, a null VEND and a product still in
    // PRODUTOS; the others do not appear under their sale. The "first 1" keeps the name lookup to
    // one row if a product code occurs twice.
    const auto fichas = c.executa(
        "select E.NFISCAL, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS P where "
        "P.CODIGO = E.CODIGO) from ESTFIC E where E.CAIXA = ? and E.TERMINAL = ? and E.NFISCAL + "
        "0 > 0 and E.VEND is null and exists (select 1 from PRODUTOS P where P.CODIGO = "
        "E.CODIGO) order by E.ID + 0",
        p);
    for (const auto& l : fichas.linhas()) {
        // VALOR is a unit price: 3 units at 2.50 give a last column of 7.50.
        const double saida = l.at(1).toDouble(), valor = l.at(2).toDouble();
        itens[l.at(0).toInt()] << LinhaItemColunas(
            l.at(3).toString(), plat::text::textoFloat(saida),
            FormataNumero(QStringLiteral("####0.00"), 8, valor),
            FormataNumero(QStringLiteral("####0.00"), 9, saida * valor));
    }
    const auto formas = FormasPagamento(c);
    // Receipts without a sale number are left out here, because toInt would turn the null into 0
    // and gather them all under that key.
    const auto receber = c.executa(
        "select NFISCAL, DUPLICATA, VALOR from RECARQ where CAIXA = ? and TERMINAL = ? and "
        "NFISCAL is not null order by ID + 0",
        p);
    // A DUPLICATA from which no payment form can be read is looked up as -1, so the receipt is
    // still listed.
    for (const auto& l : receber.linhas()) {
        const QString duplicata = l.at(1).toString();
        recebimentos[l.at(0).toInt()]
            << NomeFormaPagamento(formas, FormaDaDuplicata(duplicata).value_or(-1)) + u' ' +
                   duplicata + QStringLiteral("    R$ ") +
                   plat::text::formataFloat(QStringLiteral("0.00"), l.at(2).toDouble());
    }

    QStringList t;
    t << QStringLiteral("MOVIMENTO DO CAIXA") << QStringLiteral("================================");
    t << NomeEmpresa << EnderecoEmpresa;
    t << CidadeEmpresa + QStringLiteral(" Estado.:") + EstadoEmpresa + QStringLiteral("  term:") +
             terminalDigitado;
    t << QStringLiteral("Cx.:") + FormataNumero(QStringLiteral("0000000"), 7, caixa);
    t << RepeteTexto(QStringLiteral("-"), 36)
      << QStringLiteral("Qtd   Produto           Valor Total")
      << RepeteTexto(QStringLiteral("-"), 36);
    for (const auto& v : vendas.linhas()) {
        const QDate dia = v.at(0).toDate();
        const int nota = v.at(1).toInt();
        t << QStringLiteral("Data:") + (dia.isValid() ? plat::text::formataData(dia) : QString()) +
                 QStringLiteral(" Nota :") + v.at(1).toString() + QStringLiteral(" R$ ") +
                 plat::text::formataFloat(QStringLiteral("0.00"), v.at(2).toDouble());
        // A null NOTA reads as 0 and gets no details. For a number without items or receipts the
        // map yields an empty list, which adds no line.
        if (!v.at(1).isNull()) t << itens[nota] << recebimentos[nota];
        t << QStringLiteral("- - - - - - - - - - - - - - - - - - -") << QString();
    }
    t << QString();
    return t;
}

TFormFecAnalitico::TFormFecAnalitico(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFecAnalitico");
    setWindowTitle("Relatório Analitico Diario");
    Edit17 = new QLineEdit;
    Edit17->setObjectName("Edit17");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    SpeedButton1 = Seletor();
    SpeedButton1->setObjectName("SpeedButton1");
    BitBtn1 = new QPushButton("Imprimir Relatorio Analitico");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setToolTip(DicaImprimirRelatorio);
    BitBtn2 = new QPushButton("Retornar");
    BitBtn2->setObjectName("BitBtn2");

    auto* campos = new QFormLayout;
    campos->addRow("Terminal", Edit17);
    campos->addRow("Numero do caixa", Linha({Edit1, SpeedButton1}));
    auto* v = new QVBoxLayout(this);
    v->addLayout(campos);
    v->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    v->setSizeConstraint(QLayout::SetFixedSize);

    LigaCampoCaixa(Edit1, SpeedButton1, BitBtn1, ConfereCaixa::Sim, TeclasCaixa::Enter);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFecAnalitico::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFecAnalitico::BitBtn2Click);
    // Runs last because FormCreate writes to both fields. Guarda takes a failure while the current
    // register is read, so the constructor still completes.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormFecAnalitico::FormCreate() {
    Edit17->setText(NumTerminal);
    Edit1->setText(QString::number(CaixaAtual(Logon())));
}

void TFormFecAnalitico::BitBtn1Click() {
    // Numbers first: no query runs with a value that is none.
    const int caixa = ConverteInteiro(Edit1->text());
    const int terminal = ConverteInteiro(Edit17->text());
    PreparaBuffer(impdervo, Chamador::AnaliticoDiario);
    // The typed text goes along beside the number: "007" queries terminal 7 but is printed as 007.
    for (const QString& l : LinhasAnalitico(Logon(), caixa, terminal, Edit17->text()))
        impdervo.adiciona(l);
    Imprime(impdervo, Chamador::AnaliticoDiario);
}

void TFormFecAnalitico::BitBtn2Click() {
    reject();
}
