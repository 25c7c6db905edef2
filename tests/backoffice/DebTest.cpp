/*
 * Checks the listing of a customer's sales by period and payment kind, first as data and then
 * through its window and report. Receipts in RECARQ say who bought, when and by which kind, while
 * ESTFIC holds the lines of each sale, joined by sale number. The fixture mixes in rows that must
 * stay out, and vendas turns the result into one string to compare. The window case walks through
 * choosing a kind, finding the customer, printing and refusing bad dates.
 */
#include "backoffice/UnitDeb.h"

#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Campos.h"
#include "tests/support/Janela.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using plat::db::Conexao;

// The duplicata starts with the two-digit payment kind, then a dash and the sale: "01-99" is kind
// 01 of sale 99. The name is JOAO for whichever customer code is given.
void Recibo(Conexao& c, const QString& duplicata, int cliente, const QDate& emissao, int venda) {
    c.executa(
        "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, NFISCAL, TIPO) values (?, ?, "
        "'JOAO', ?, ?, 1)",
        {duplicata, cliente, emissao, venda});
}

// The code and the order are QVariant so that {} can store null. The date is 10 March for every
// row, even for sale 101, so it is the receipt's date that puts that sale outside the period.
void Estoque(Conexao& c, const QVariant& codigo, double saida, double valor, int nfiscal,
             const QVariant& pedido) {
    c.executa(
        "insert into ESTFIC (CODIGO, DATA, SAIDA, VALOR, NFISCAL, PEDIDO) values (?, ?, ?, ?, ?, "
        "?)",
        {codigo, QDate(2024, 3, 10), saida, valor, nfiscal, pedido});
}

class DebTest : public teste::JanelaTest {
  protected:
    // Customers and payment kinds are emptied first, so that the list holds just the two kinds
    // added here. They go in as 2 then 1, while the window must show 01 first.
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("delete from CLIENTES");
        c.executa("delete from FORMAPAGA");
        c.executa("insert into CLIENTES (CODIGO, NOME) values (5, 'JOAO')");
        c.executa("insert into FORMAPAGA (CD, NOME) values (2, 'CARTAO')");
        c.executa("insert into FORMAPAGA (CD, NOME) values (1, 'DINHEIRO')");
        c.executa("insert into PRODUTOS (CODIGO, NOME) values ('000001', 'CERVEJA')");
        c.executa("insert into PRODUTOS (CODIGO, NOME) values ('000002', 'AGUA')");
        // Sale 99: cash with its change row, and a card.
        Recibo(c, "01-99", 5, QDate(2024, 3, 10), 99);
        Recibo(c, "01-99", 5, QDate(2024, 3, 10), 99);
        Recibo(c, "02-99", 5, QDate(2024, 3, 10), 99);
        Estoque(c, "000001", 1.5, 4, 99, 99);
        Estoque(c, {}, 1, 2, 99, 99);  // a kit
        // An incoming invoice numbered like the sale.
        Estoque(c, "000001", 10, 1, 99, {});
        Recibo(c, "02-100", 5, QDate(2024, 3, 12), 100);
        Estoque(c, "000002", 2, 3, 100, 100);
        // Outside the period, and another customer's.
        Recibo(c, "01-101", 5, QDate(2024, 4, 1), 101);
        Estoque(c, "000002", 1, 3, 101, 101);
        Recibo(c, "01-102", 6, QDate(2024, 3, 10), 102);
        Estoque(c, "000002", 1, 3, 102, 102);
    }
    // Gives each line as sale:code:name:total, separated by spaces. Cerveja is 1.5 x 4 = 6, and
    // the kit, with no code or name, becomes "99:::2".
    QString vendas(const QString& forma, int cliente = 5) {
        QStringList l;
        for (const auto& v :
             VendasDoCliente(Logon(), cliente, QDate(2024, 3, 1), QDate(2024, 3, 31), forma))
            l << v.venda + ":" + v.codProd + ":" + v.nomProd + ":" + QString::number(v.total());
        return l.join(' ');
    }
};

TEST_F(DebTest, CadaVendaUmaVezComSuasLinhas) {
    // Sale 99 was paid with both kinds, so it appears whole under 01 and again under 02. The
    // incoming invoice numbered 99 would show as a line of 10 if it were let in.
    const struct {
        const char* forma;
        const char* esperado;
    } casos[] = {
        {"01", "99:000001:CERVEJA:6 99:::2"},
        {"02", "100:000002:AGUA:6 99:000001:CERVEJA:6 99:::2"},
        // Every kind; by sale number as text.
        {"9", "100:000002:AGUA:6 99:000001:CERVEJA:6 99:::2"},
        {"03", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(vendas(c.forma).toStdString(), c.esperado) << c.forma;
    EXPECT_EQ(vendas("9", 7).toStdString(), "");
}

TEST_F(DebTest, JanelaClienteFormaERelatorio) {
    NomeEmpresa = "BAR DO PORTO";
    TFormDeb w;
    w.show();
    ASSERT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox1->itemText(0), "01 DINHEIRO");
    EXPECT_EQ(FormaDaLista(w.ComboBox1), "01");
    w.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(FormaDaLista(w.ComboBox1), "02");
    // The kind is the two digits at the start of the text, even for one not in the list; text
    // without them gives "9", which selects every kind.
    for (const auto& [texto, forma] : {std::pair{"03 OUTRA", "03"}, {"x", "9"}, {"", "9"}}) {
        w.ComboBox1->setEditText(texto);
        EXPECT_EQ(FormaDaLista(w.ComboBox1).toStdString(), forma) << texto;
    }
    // Back to kind 01, which leaves only sale 99 for the report below.
    w.ComboBox1->setCurrentIndex(0);

    // Past the integer range: not found, never wrapped to another code.
    w.Edit1->setText("4294967301");
    w.Edit1Exit();
    EXPECT_EQ(mensagens(), QStringList{"  cliente não localizado    "});
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    w.Edit1->setText(" 5");
    w.Edit1Exit();
    EXPECT_EQ(w.Edit1->text(), "5");
    EXPECT_EQ(w.Label2->text(), "Cliente: JOAO");

    w.MaskEdit1->setText("01/03/24");
    w.MaskEdit2->setText("31/03/24");
    plat::report::Modelo m;
    // Queued before the click, and the model is copied out before the preview closes.
    quando<plat::report::Visualizacao>([&m](plat::report::Visualizacao& v) {
        m = v.modelo();
        v.reject();
    });
    w.BitBtn2->click();
    ASSERT_EQ(m.quantas(), 1);
    EXPECT_EQ(m.textos("venda"), QStringList{"Cupom :99 Emissao:10/03/24 Cliente:JOAO"});
    EXPECT_EQ(m.textos("quant"), QStringList({"1,500", "1,000"}));
    EXPECT_EQ(m.textos("total"), QStringList({"6,00", "2,00"}));
    // The note's total is 6,00 + 2,00, and with a single sale the grand total is the same.
    EXPECT_EQ(m.textos("totalNota"), QStringList{"8,00"});
    EXPECT_EQ(m.textos("totalGeral"), QStringList{"8,00"});
    EXPECT_EQ(m.textos("periodo"), QStringList{"01/03/24 a 31/03/24"});
    EXPECT_EQ(m.textos("empresa"), QStringList{"BAR DO PORTO"});
    EXPECT_EQ(m.textos("cliente"), QStringList{"Cliente: JOAO"});
    EXPECT_TRUE(w.BitBtn2->isEnabled());
    EXPECT_TRUE(w.isVisible());

    // A period date that is no date builds nothing: an impossible day, a year left unfilled.
    const struct {
        QLineEdit* campo;
        const char* digitado;
        const char* lido;
    } datas[] = {{w.MaskEdit2, "320324", "32/03/24"}, {w.MaskEdit1, "12122", "12/12/2"}};
    // Compared again after the loop: the same number of windows opened shows that no preview came
    // up.
    const int abertas = plat::ui::Roteiro::abertas().size();
    for (const auto& d : datas) {
        SCOPED_TRACE(d.digitado);
        plat::ui::Respostas::limpa();
        plat::ui::Foca(d.campo);
        // The old date has to go before the digits are typed, as the message must quote the new
        // ones alone.
        QTest::keyClick(d.campo, Qt::Key_Delete);
        QTest::keyClicks(d.campo, d.digitado);
        teste::Clica(w.BitBtn2);
        EXPECT_EQ(
            mensagens(),
            QStringList{QString("Erro em uma das datas'%1' não é uma data válida").arg(d.lido)});
    }
    EXPECT_EQ(plat::ui::Roteiro::abertas().size(), abertas);

    // Leaving the code empty closes the window.
    w.Edit1->setText("  ");
    w.Edit1Exit();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
