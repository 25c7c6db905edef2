/*
 * The window lists recent sales and reprints one as a text ticket. A click on a grid row only
 * copies its number and date into the two fields; confirming works from those fields, so a sale
 * outside the list can be typed in too. The confirm step first finds the sale's comanda in FATURA,
 * then its items in the stock rows, adds company and footer data, and passes the finished lines
 * through impdervo to the printer.
 */
#include "checkout/UnitVisComFec.h"

#include "checkout/Cancelamento.h"
#include "checkout/UnitSangria.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using plat::data::Tipo;

std::optional<QString> ComandaDaVenda(plat::db::Conexao& c, int nota) {
    // Several rows may carry the number; descending ID takes the newest. The \"+ 0\" makes the
    // sort key an expression, so Firebird does not walk an index on ID for the order and can
    // select by NOTA.
    const auto r =
        c.executa("select first 1 COMANDA from FATURA where NOTA = ? order by ID + 0 desc", {nota});
    if (r.vazio()) return std::nullopt;
    return r.primeiro("COMANDA").toString();
}

std::vector<ItemReimpressao> ItensReimpressao(plat::db::Conexao& c, int nota, const QDate& dia) {
    // The product name comes from a subquery and not a join, so a row whose product is gone is
    // still returned, with a null name, and a repeated product code cannot double it.
    const auto r = c.executa(
        "select E.CODIGO, E.HISTORICO, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS "
        "P where P.CODIGO = E.CODIGO) from ESTFIC E where E.NFISCAL = ? and E.DATA = ? order by "
        "E.ID + 0",
        {nota, dia});
    std::vector<ItemReimpressao> itens;
    for (const auto& l : r.linhas()) {
        ItemReimpressao i;
        i.codigo = l.at(0).toString();
        // MontaVenda writes kits and mixed items without a product code and puts their name in
        // HISTORICO, so that text is the only name such a row has.
        i.nome = i.codigo.trimmed().isEmpty() ? l.at(1).toString() : l.at(4).toString();
        i.saida = l.at(2).toDouble();
        i.valor = l.at(3).toDouble();
        itens.push_back(i);
    }
    return itens;
}

QStringList LinhasReimpressao(const Reimpressao& r) {
    const QString iguais = RepeteTexto(QStringLiteral("="), 39);
    const QString tracos = RepeteTexto(QStringLiteral("-"), 39);
    QStringList t;
    t << NomeEmpresa << EnderecoEmpresa << CidadeEmpresa + QStringLiteral("  -  ") + EstadoEmpresa;
    // CNPJ, registration and phone lines are left out when empty, so the heading varies in length.
    if (!r.cnpj.trimmed().isEmpty()) t << QStringLiteral("CNPJ.:") + r.cnpj;
    if (!r.inscricao.isEmpty()) t << QStringLiteral("I Est:") + r.inscricao;
    if (!FoneEmpresa.isEmpty()) t << QStringLiteral("Fone.:") + FoneEmpresa;
    t << QStringLiteral("Comanda:") + r.comanda << QStringLiteral("Cupom:") + r.cupom;
    t << iguais << QStringLiteral("Descricao             Valor  Qdes Total") << iguais;
    double total = 0;
    for (const ItemReimpressao& i : r.itens) {
        // The line total is quantity times unit price, unrounded: 1.5 at 12.55 adds 18.825 to the
        // sum, and only the printed texts are cut to two places.
        const double valor = i.saida * i.valor;
        // The unit price goes through the quantity slot: two places, so 12,55 stays 12,55.
        t << LinhaItemLarga(
            i.codigo.trimmed() + u' ' + i.nome,
            FormataNumero(QStringLiteral("####0.00"), 8, i.valor), plat::text::textoFloat(i.saida),
            FormataNumero(QStringLiteral("####0.00"), 9, valor), QStringLiteral("0.##"));
        total += valor;
    }
    t << iguais
      << AjustaTexto(QStringLiteral("Total"), 27) +
             FormataNumero(QStringLiteral("0.00"), 11, total);
    t << QString() << tracos;
    if (!r.rodape1.trimmed().isEmpty()) t << r.rodape1;
    if (!r.rodape2.trimmed().isEmpty()) t << r.rodape2;
    t << tracos;
    return t;
}

TFormVisComFec::TFormVisComFec(QWidget* parent)
    : QDialog(parent),
      TabRecarq({{"ID", Tipo::Inteiro},
                 {"Index", Tipo::Inteiro},
                 {"Data", Tipo::Data},
                 {"Caixa", Tipo::Inteiro},
                 {"NFiscal", Tipo::Inteiro},
                 {"Comanda", Tipo::Inteiro},
                 {"Valor", Tipo::Real}}) {
    setObjectName("TFormVisComFec");
    setWindowTitle(".: Visualiza Comandas ja fechadas :.");
    // The table is created before the grid model is built on it, and FormCreate fills it last,
    // once the widgets exist.
    TabRecarq.cria();
    auto* modelo = new plat::data::ModeloGrade(TabRecarq, this);
    DBGrid1 = GradeBusca(modelo, {Coluna("Caixa"), Coluna("NFiscal", "CUPOM"), Coluna("Comanda"),
                                  Coluna("Data"), Coluna("Valor", QString(), [](const QVariant& v) {
                                      return plat::text::formataFloat("0.00", v.toDouble());
                                  })});
    DBGrid1->setObjectName("DBGrid1");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    MaskEdit1 = new QLineEdit;
    MaskEdit1->setObjectName("MaskEdit1");
    plat::ui::MascaraData(MaskEdit1);
    BitBtn2 = new QPushButton("&Confirmar");
    BitBtn2->setObjectName("BitBtn2");
    BitBtn1 = new QPushButton("&Retornar");
    BitBtn1->setObjectName("BitBtn1");

    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    auto* campos = new QFormLayout;
    campos->addRow("Entre com o Numero da Nota/Cupom", Edit1);
    campos->addRow("Data", MaskEdit1);
    v->addLayout(campos);
    v->addLayout(LinhaDeBotoes({BitBtn2, BitBtn1}));
    resize(560, 600);

    plat::ui::EnterVai(Edit1, BitBtn2);
    // Enter on the grid does the same as a click, so the fields can be filled without a mouse.
    plat::ui::EnterFaz(DBGrid1, [this] { DBGrid1CellClick(); });
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormVisComFec::DBGrid1CellClick);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormVisComFec::DBGrid1CellClick);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormVisComFec::BitBtn2Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVisComFec::BitBtn1Click);
    // The first read runs under the guard, so that a database error there is handled by it and not
    // thrown out of the constructor.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormVisComFec::FormCreate() {
    for (const VendaFechada& v : UltimasVendas(Logon(), OrdemVendas::MaisRecentes)) {
        TabRecarq.acrescenta();
        TabRecarq.define("ID", v.id);
        // The table is ordered by ascending Index, so subtracting the ID puts the newest first: ID
        // 1501 gives 998499 and comes before ID 1500 with 998500.
        TabRecarq.define("Index", 1000000 - v.id);
        TabRecarq.define("Data", v.emissao);
        TabRecarq.define("Caixa", v.caixa);
        TabRecarq.define("NFiscal", v.nfiscal);
        TabRecarq.define("Comanda", v.comanda);
        TabRecarq.define("Valor", v.total);
        TabRecarq.grava();
    }
    TabRecarq.defineOrdem("Index");
    // The cursor goes back to the first row, the newest sale, after the appends and the new order
    // have moved it.
    TabRecarq.primeiro();
}

void TFormVisComFec::DBGrid1CellClick() {
    // With no current row there is nothing to copy, and what was typed in the fields stays.
    if (TabRecarq.vazio()) return;
    Edit1->setText(TabRecarq.valor("NFiscal").toString());
    const QDate dia = TabRecarq.valor("Data").toDate();
    MaskEdit1->setText(dia.isValid() ? plat::text::formataData(dia) : QString());
}

void TFormVisComFec::BitBtn2Click() {
    const auto nota = plat::text::leInteiro(Edit1->text().trimmed());
    // A text that is not a whole number skips the query and ends in the same message as an unknown
    // number.
    const auto comanda = nota ? ComandaDaVenda(Logon(), *nota) : std::nullopt;
    if (!comanda) {
        plat::ui::ShowMessage("  Nota não Localizada   ");
        return;
    }
    Reimpressao r;
    // The comanda was found by number alone, but the stock rows must match the date as well, so
    // the date field decides which items are printed.
    r.itens = ItensReimpressao(Logon(), *nota, plat::text::converteData(MaskEdit1->text()));
    r.comanda = *comanda;
    r.cupom = QString::number(*nota);
    const auto empresa = Logon().executa("select first 1 CNPJ, IESTADUAL from EMPRESA");
    r.cnpj = empresa.primeiro("CNPJ").toString();
    r.inscricao = empresa.primeiro("IESTADUAL").toString();
    r.rodape1 = LeLinhaConfig(QStringLiteral("setup.INI"), 10);
    r.rodape2 = LeLinhaConfig(QStringLiteral("setup.INI"), 11);
    // The order matters: the buffer is prepared for this kind of print, then takes the ticket,
    // then its feed lines, and is printed last. The same Chamador value goes to all three calls so
    // that their settings agree.
    PreparaBuffer(impdervo, Chamador::ReimpressaoVenda);
    for (const QString& l : LinhasReimpressao(r)) impdervo.adiciona(l);
    AcrescentaAvanco(impdervo, Chamador::ReimpressaoVenda);
    Imprime(impdervo, Chamador::ReimpressaoVenda);
}

void TFormVisComFec::BitBtn1Click() {
    reject();
}
