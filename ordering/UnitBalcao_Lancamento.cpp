#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTime>

#include <cmath>

namespace {

const QString kPedido = QStringLiteral("pedido.INI");

QStringList Cabecalho(const CabecalhoCozinha& c, const QString& titulo, int largura) {
    QStringList l;
    l << titulo << LinhaEmpresaCozinha(c.empresa) << QString(largura, u'-')
      << QStringLiteral("PEDIDO       :") + QString::number(c.pedido)
      << QStringLiteral("COMANDA/MESA.:") + c.mesa;
    if (c.delivery) l << c.cliente;
    l << (c.garcom + u' ' + c.nomeGarcom + QStringLiteral("##")).left(30);
    l << plat::text::formataData(c.quando.date()) + QStringLiteral("  -  ") +
             c.quando.time().toString(QStringLiteral("HH:mm:ss"));
    if (NumeroDelivery(c.mesa)) l << QStringLiteral("                    D E L I V E R Y");
    l << QString(largura, u'=');
    return l;
}

bool Inteira(double q) {
    return q == std::floor(q);
}

}  // namespace

QString LinhaEmpresaCozinha(const QString& nome) {
    const int metade = int(std::lround(nome.trimmed().size() / 2.0));
    return QString(std::max(0, 18 - metade), u' ') + nome;
}

int TomaNumeroPedido() {
    const int n = plat::text::leInteiro(LeLinhaConfig(kPedido, 0)).value_or(1);
    GravaConfig(kPedido, {QString::number(n + 1)});
    return n;
}

QString QuantidadeCozinha(double quant) {
    return plat::text::formataFloat(
        Inteira(quant) ? QStringLiteral("000") : QStringLiteral("0.000"), quant);
}

QString TextoComplementos(const QStringList& nomes) {
    if (nomes.isEmpty()) return QString();
    QString t = QStringLiteral("(");
    for (const QString& n : nomes) t += n.toUpper() + u'/';
    return t + u')';
}

QStringList LinhasComplementos(const QVector<EntradaComplemento>& complementos) {
    QStringList l;
    for (const EntradaComplemento& e : complementos)
        l << QStringLiteral("    ") + plat::text::formataFloat(QStringLiteral("000"), e.cod) +
                 QStringLiteral(" +") + e.produto.left(18).toUpper();
    return l;
}

QStringList TicketLancamento(const CabecalhoCozinha& c, const QString& quant, const QString& nome,
                             const QVector<EntradaComplemento>& complementos) {
    QStringList l = Cabecalho(c, QStringLiteral("*****  Controle Cozinha  *****"), 29);
    l << QStringLiteral("Quant :") + quant << nome.left(37) << LinhasComplementos(complementos)
      << QString() << QString(28, u'-');
    return l;
}

QStringList TicketComanda(const CabecalhoCozinha& c, const QVector<ItemCozinha>& itens) {
    QStringList l = Cabecalho(c, QStringLiteral("*******  Controle Cozinha  ********"), 37);
    l << QStringLiteral("QTD  COD  DESCRICAO   ") << QString(37, u'=');
    for (const ItemCozinha& i : itens) {
        const QString q =
            Inteira(i.quant) ? QuantidadeCozinha(i.quant) : QuantidadeCozinha(i.quant) + "Kg";
        l << (q + u' ' + i.codigo).left(37) << i.nome.left(37) << LinhasComplementos(i.complementos)
          << QStringLiteral("- - - - - - - - - - - - - - - - - - -");
    }
    return l;
}

QString ChaveLancamento(const QString& mesa, const QString& codigo, const QString& hora) {
    // MESA.COMPLEMENTO holds 30 characters.
    return (mesa.trimmed() + codigo.trimmed() + hora.mid(3, 2) + hora.mid(6, 2)).left(30);
}

QString NomeLancado(const QString& nome, const QString& tamanho, bool comTamanho) {
    if (comTamanho) return (tamanho + u' ' + nome).mid(1, 24).trimmed();
    return nome.left(24);
}

CabecalhoCozinha TFormBalcao::cabecalhoCozinha(int pedido) {
    TTabela& t = Tabela();
    CabecalhoCozinha c;
    c.empresa = NomeEmpresa;
    c.pedido = pedido;
    const bool achou = t.TabCabMesa.ativo() && !t.TabCabMesa.vazio();
    c.mesa = achou ? t.TabCabMesa.texto(QStringLiteral("MESA")) : Edit1->text().trimmed();
    c.delivery = achou && t.TabCabMesa.texto(QStringLiteral("EDELY")) == QStringLiteral("S");
    if (c.delivery) c.cliente = t.TabCabMesa.texto(QStringLiteral("NomeCliente"));
    c.garcom = Edit2->text().trimmed();
    // A code with no staff row prints without a name.
    if (const auto n = plat::text::leInteiro(c.garcom))
        c.nomeGarcom =
            Logon()
                .executa(QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {*n})
                .primeiro("NOME")
                .toString();
    c.quando = QDateTime::currentDateTime();
    return c;
}

int TFormBalcao::cozinhaNoLancamento() {
    BufferImpressao ticket;
    PreparaBuffer(ticket, Chamador::PedidoCozinha);
    const int pedido = TomaNumeroPedido();
    const double quant = plat::text::converteFloat(Edit4->text());
    Edit4->setText(QuantidadeCozinha(quant));

    QVector<EntradaComplemento> lista = complementos();
    QStringList nomes;
    for (const EntradaComplemento& e : lista) nomes << e.produto.left(28).trimmed();
    const QString nome = ehPizza()
                             ? ComboBox1->currentText().mid(1, 15).trimmed() + u' ' + Label9->text()
                             : Label9->text();
    const CabecalhoCozinha c = cabecalhoCozinha(pedido);
    for (const QString& l : TicketLancamento(c, Edit4->text(), nome, lista)) ticket.adiciona(l);
    AcrescentaAvanco(ticket, Chamador::PedidoCozinha);

    const int lancamento = NovoId(QStringLiteral("MESA"));
    ItemMonitor item;
    item.mesa = c.mesa;
    item.garcom = c.garcom;
    item.caixa = NumCaixa;
    item.produto = Label9->text().left(28);
    item.quant = plat::text::converteFloat(Edit4->text());
    item.complemento = TextoComplementos(nomes).left(28);
    item.idMesa = lancamento;
    DespachaCozinha(ticket, Edit6->text().trimmed().toInt(), Chamador::PedidoCozinha, {item});
    return lancamento;
}

void TFormBalcao::SpeedButton22Click() {
    TTabela& t = Tabela();
    if (NumCaixa == 0) {
        plat::ui::ShowMessage(QStringLiteral(" Caixa Fechado   "));
        return;
    }
    if (Label9->text().startsWith(QStringLiteral("Digite 0")) ||
        Label9->text() == NomeProdutoOcioso) {
        const QString codigo = CodigoSeisDigitos(Edit3->text());
        Edit3->setText(codigo);
        if (!t.TabProd.ativo()) t.TabProd.abre();
        if (!t.TabProd.localiza(QStringLiteral("CODIGO"), codigo)) {
            plat::ui::FocaDepois(Edit3);
            plat::ui::ShowMessage(QStringLiteral("  Produto não Localizado  "));
            return;
        }
        Label9->setText(t.TabProd.texto(QStringLiteral("NOME")));
        Edit5->setText(plat::text::formataFloat(QStringLiteral("0.00"), precoProduto()));
    }

    for (int i = Acompanha.linhasVisiveis() - 1; i >= 0; --i) {
        Acompanha.vaiPara(i + 1);
        if (Acompanha.texto(QStringLiteral("Marca")) == MarcaIngrediente) Acompanha.exclui();
    }
    BotaoacompClick();
    const auto preco = plat::text::leFloat(Edit5->text());
    const auto extra = plat::text::leFloat(Label77->text());
    if (preco && extra) Edit5->setText(plat::text::textoFloat(*preco + *extra));

    Label27->hide();
    ComboBox1->hide();
    if (!plat::text::leInteiro(Edit6->text())) Edit6->setText(CozinhaNaoImprime);
    Edit5Enter();
    const int vendedor = plat::text::leInteiro(Edit2->text()).value_or(1);
    Edit2->setText(QString::number(vendedor));

    const QString mesa = Edit1->text().trimmed();
    leComanda(Edit1->text());
    const bool barrada = t.TabCabMesa.vazio() ||
                         t.TabCabMesa.inteiro(QStringLiteral("STATUS")) == ComandaFechada ||
                         Edit1->text() == QStringLiteral("0");
    if (!barrada) {
        if (mesa.isEmpty()) {
            plat::ui::ShowMessage(
                QStringLiteral("|             Mesa/Comanda não selecionada           |"));
        } else if (Edit3->text().trimmed().isEmpty()) {
            plat::ui::ShowMessage(
                QStringLiteral("|             Produto não selecionado           |"));
        } else {
            int lancamento = 0;
            const QString cozinha = Edit6->text().trimmed();
            const bool naCozinha = cozinha.size() == 1 && cozinha >= QStringLiteral("1") &&
                                   cozinha <= CozinhaDupla && PedidoCozinhaNoLancamento();
            if (naCozinha) lancamento = cozinhaNoLancamento();

            const bool doProduto =
                t.TabProd.ativo() && !t.TabProd.vazio() &&
                t.TabProd.texto(QStringLiteral("CODIGO")).trimmed() == Edit3->text().trimmed();
            const bool separado =
                doProduto && t.TabProd.texto(QStringLiteral("JUNTAR")) == QStringLiteral("S");
            const QString nome = NomeLancado(Label9->text(), ComboBox1->currentText(), ehPizza());
            const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            const double quant = plat::text::converteFloat(Edit4->text());
            const double valor = plat::text::converteFloat(Edit5->text());
            const QVector<EntradaComplemento> lista = complementos();

            // The item, the comanda's stamp and the complements land together or not at all.
            auto tr = Logon().inicia();
            QVariant grupo;
            if (separado)
                grupo = QString::number(
                    tr->executa(QStringLiteral("select gen_id(MESA, 0) as G from RDB$DATABASE"))
                        .primeiro("G")
                        .toLongLong());
            const int id =
                tr->executa(
                      QStringLiteral("insert into MESA (IDMESA, MESA, QUANT, COMPLEMENTO, CODIGO, "
                                     "NOMEP, COZINHA, VALOR, COMPL, VEND) values (?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?) returning ID"),
                      {lancamento, mesa, quant, ChaveLancamento(mesa, Edit3->text(), hora),
                       Edit3->text(), nome, cozinha, valor, grupo, vendedor})
                    .primeiro("ID")
                    .toInt();
            if (naCozinha)
                tr->executa(
                    QStringLiteral("update CABMESA set HORA2 = ?, VENDEDOR = ? where MESA = ?"),
                    {QTime::fromString(hora, QStringLiteral("HH:mm:ss")), vendedor, mesa});
            else
                tr->executa(QStringLiteral("update CABMESA set HORA2 = ? where MESA = ?"),
                            {QTime::fromString(hora, QStringLiteral("HH:mm:ss")), mesa});
            for (const EntradaComplemento& e : lista)
                tr->executa(QStringLiteral("insert into ACOMPMESA (PRODUTO, CODIGO, IDMESA, QUANT, "
                                           "COD) values (?, ?, ?, ?, ?)"),
                            {e.produto.left(20), QString::number(id), id, e.valor, e.cod});
            tr->commit();

            AtuaMesaClick();
            Edit3->clear();
            Edit5->clear();
            Edit4->setText(QStringLiteral("1"));
        }
    }
    reiniciaLancamento();
}

void TFormBalcao::reiniciaLancamento() {
    TTabela& t = Tabela();
    t.TabMesa.filtra(false);
    leComanda(Edit1->text().trimmed());
    Label37->setText(QStringLiteral("0"));
    Label5->setText(FormataNumero(QStringLiteral("##0.00"), 12, 0));
    if (!t.TabCabMesa.vazio()) {
        Edit1->setText(t.TabCabMesa.texto(QStringLiteral("MESA")));
        if (!Opcoes().senhaGarcom) Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
        AtuaMesaClick();
    }
    Acompanha.fecha();
    Acompanha.cria();
    BotaoacompClick();
    Label9->setText(NomeProdutoPesquisa);
    BitBtn24Click();
    plat::ui::FocaDepois(Edit3);
}

void TFormBalcao::AdvGlowButton8Click() {
    Edit14->setText(Edit1->text());
    if (!Edit14->text().trimmed().isEmpty())
        BitBtn1wwClick();
    else
        plat::ui::ShowMessage(QStringLiteral(" Informar comanda  "));
}

void TFormBalcao::BitBtn1wwClick() {
    const QString mesa = NormalizaComanda(Edit14->text());
    Edit14->setText(mesa);

    for (int k = 1; k <= 4; ++k) {
        const auto linhas =
            Logon().executa(k <= 2 ? QStringLiteral("select ID, CODIGO, NOMEP, QUANT from MESA "
                                                    "where MESA = ? and COZINHA in (?, '5') "
                                                    "order by ID")
                                   : QStringLiteral("select ID, CODIGO, NOMEP, QUANT from MESA "
                                                    "where MESA = ? and COZINHA = ? order by ID"),
                            {mesa, QString::number(k)});
        if (linhas.linhas().empty()) continue;

        leComanda(mesa);
        BufferImpressao ticket;
        PreparaBuffer(ticket, Chamador::ReimpressaoCozinha);
        const CabecalhoCozinha c = cabecalhoCozinha(TomaNumeroPedido());
        QVector<ItemCozinha> itens;
        QVector<ItemMonitor> fila;
        for (const auto& l : linhas.linhas()) {
            ItemCozinha i;
            i.codigo = l.at(1).toString();
            i.nome = l.at(2).toString();
            i.quant = l.at(3).toDouble();
            const auto compl_ = Logon().executa(
                QStringLiteral("select COD, PRODUTO from ACOMPMESA where CODIGO = ? order by ID"),
                {l.at(0).toString()});
            QStringList nomes;
            for (const auto& a : compl_.linhas()) {
                i.complementos.push_back({QString(), a.at(1).toString(), 0, a.at(0).toInt()});
                nomes << a.at(1).toString();
            }
            itens << i;
            ItemMonitor m;
            m.mesa = c.mesa;
            m.garcom = c.garcom;
            m.caixa = NumCaixa;
            m.produto = i.nome.left(28);
            m.quant = i.quant;
            m.complemento = TextoComplementos(nomes).left(28);
            fila << m;
        }
        for (const QString& l : TicketComanda(c, itens)) ticket.adiciona(l);
        AcrescentaAvanco(ticket, Chamador::ReimpressaoCozinha);
        DespachaSlotCozinha(ticket, SlotsCozinha(k).front(), Chamador::ReimpressaoCozinha, fila,
                            Logon());
    }
    Logon().executa(QStringLiteral("update MESA set COZINHA = '0' where MESA = ?"), {mesa});
}
