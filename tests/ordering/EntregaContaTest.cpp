/*
 * Runs the delivery flow through the real windows against a test database. One fixture bills the
 * same delivery slip three times. Each pass prints to a text file set as the printer port, and the
 * test compares that printout with the pending row in DELIVERE and the counter in contdeli.INI.
 * The handler for a window is queued before the click that opens it, because the window has to be
 * answered during that click. The other fixture enters slips on the order screen and checks whose
 * data appears and which customer row is changed.
 */
#include "checkout/UnitFecSimples.h"
#include "foundation/Config.h"
#include "foundation/Entrega.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitDelivere.h"
#include "ordering/UnitVerCliente.h"
#include "ordering/UnitVerEndCliente.h"
#include "platform/text/Datas.h"
#include "tests/support/Janela.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Serves as the slip number in MESA and, through toInt, as the customer's CODIGO, so it has to
// stay all digits and fit in an int.
const QString kFone = "33445566";

// A delivery slip from its check bill to the pending delivery, with the real assignment.
class EntregaContaTest : public teste::JanelaTest {
  protected:
    // The items make 42.50 (2 x 15 plus 1 x 12.5). DELIVERY starts at 0.01, so a real fee in that
    // column later can only come from the assignment. The counter starts at 000041, which makes
    // 000042 the first number printed.
    void SetUp() override {
        JanelaTest::SetUp();
        NomeEmpresa = "RESTAURANTE DO PORTO";
        OpcoesVenda = 0;
        EntregadorEscolhido.clear();
        RegistraAtribuicaoEntrega();
        Logon().executa("insert into DELICAD (CODIGO, NOME) values (3, 'CARLOS')");
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO, CENDERECO, CIDADE, ESTADO, FAX, REF) "
            "values (?, 'ANA', 'RUA A, 1', 'AP 2', 'SANTOS', 'SP', '1399', 'PADARIA')",
            {kFone.toInt()});
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, EDELY, DELIVERY, STATUS, HORA) "
            "values (?, ?, 'S', 0.01, 0, ?)",
            {kFone, kFone.toInt(), QTime(19, 0, 0)});
        item("10", "PIZZA", 2, 15);
        item("20", "SUCO", 1, 12.5);
        QStringList s(23);
        s[3] = "S";
        s[12] = "Informa porta";
        GravaConfig("setup.INI", s);
        // The port is an ordinary file under the test's own root, which is what lets impresso read
        // the printout back.
        GravaConfig("portas.INI", {porta()});
        GravaConfig("contdeli.INI", {"000041"});
    }
    // The registered assignment outlives the fixture, so an empty one replaces it; otherwise a
    // later test could run this one's. The shared datasets are closed before the base fixture is
    // taken down.
    void TearDown() override {
        Tabela().FechaTodos();
        Entrega::Registra({});
        JanelaTest::TearDown();
    }
    void item(const QString& codigo, const QString& nome, double quant, double valor) {
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values (?, ?, ?, ?, ?, "
            "'1')",
            {kFone, codigo, nome, quant, valor});
    }
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
    // Splitting at CR LF gives one entry per printed line, so a later contains matches whole
    // lines, not parts of them. A file that cannot be opened gives an empty list, and the caller's
    // assertions then fail.
    QStringList impresso() const {
        QFile f(porta());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split("\r\n");
    }
    // The check bill as the order screen's F5 opens it, the assignment run by `atribui`.
    void confere(std::function<void(TFormDelivere&)> atribui) {
        // Without this, a pass that printed nothing could succeed on the lines of the pass before.
        QFile::remove(porta());
        quando<TFormDelivere>(std::move(atribui));
        SoComanda(Tabela(), kFone);
        TFormFecSimples f;
        f.Edit2->setText(kFone);
        f.Label24->setText(kFone + " - ANA");
        f.BitBtn1->click();
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    }
};

TEST_F(EntregaContaTest, ContaDeEntregaImprimeAAtribuicaoEUmaSoEntregaPendente) {
    confere([](TFormDelivere& d) {
        EXPECT_EQ(d.Label3->text(), "33445566 - ANA");
        EXPECT_EQ(d.Label5->text(), "42,50");
        d.MaskEdit2->setText("20:30");
        d.Edit1->setText("5,00");
        d.Edit2->setText("SEM CEBOLA, CAPRICHAR NO QUEIJO");
        d.Edit4->setText("TROCO P/ 50");
        d.BitBtn1->click();
    });
    const QString hoje = plat::text::formataData(QDate::currentDate());
    const QStringList l = impresso();
    const int i = l.indexOf("Com/Mesa: 33445566");
    // Stops the test when the slip's heading was not printed, since the block below is cut out
    // from this index.
    ASSERT_GE(i, 0) << l.join('\n').toStdString();
    // Compared as one block, so the order of the 14 lines counts too. Both notes print in full,
    // each on its own line.
    EXPECT_EQ(l.mid(i, 14),
              (QStringList{"Com/Mesa: 33445566", "Entrega.:00003 - CARLOS", "Controle N.:000042",
                           "Data/Hora da Entrega.:" + hoje + " 20:30:00", "Cliente.:ANA",
                           ":RUA A, 1", ":AP 2", ":SANTOS - SP", ":1399", "Referenc:PADARIA",
                           "Observacao:", "SEM CEBOLA, CAPRICHAR NO QUEIJO", "TROCO P/ 50",
                           "====================================="}));
    EXPECT_TRUE(l.contains("Tx de Entrega                   5,00"));
    EXPECT_TRUE(l.contains("Total                          47,50"));
    auto p = Logon().executa("select VALOR, MOTOBOY from DELIVERE");
    ASSERT_EQ(p.tamanho(), 1u);
    // MOTOBOY is the amount with the fee, 42.50 + 5.00, the same figure as the printed total.
    EXPECT_DOUBLE_EQ(p.primeiro("MOTOBOY").toDouble(), 47.5);

    // Reopened, one more item and billed again: still one pending delivery, the new total.
    Logon().executa("update CABMESA set STATUS = 0");
    // Brings the items to 52.50, and to 57.50 with the fee. VALOR keeps the first figure and
    // MOTOBOY the second.
    item("30", "AGUA", 1, 10);
    confere([](TFormDelivere& d) {
        EXPECT_EQ(d.Label8->text(), "000043");
        d.Edit1->setText("5,00");
        d.BitBtn1->click();
    });
    p = Logon().executa("select VALOR, MOTOBOY from DELIVERE");
    ASSERT_EQ(p.tamanho(), 1u);
    EXPECT_DOUBLE_EQ(p.primeiro("VALOR").toDouble(), 52.5);
    EXPECT_DOUBLE_EQ(p.primeiro("MOTOBOY").toDouble(), 57.5);

    // Billed again and the assignment cancelled: the stored fee stays and prints.
    Logon().executa("update CABMESA set STATUS = 0");
    confere([](TFormDelivere& d) { d.BitBtn2->click(); });
    EXPECT_DOUBLE_EQ(
        Logon().executa("select DELIVERY from CABMESA").primeiro("DELIVERY").toDouble(), 5);
    EXPECT_TRUE(impresso().contains("Tx de Entrega                   5,00"));
    // The cancelled bill prints the next number, 000044, but contdeli.INI stays at 000043 because
    // only a confirmed assignment stores it. The bare "Entrega.:" is a whole line, so no delivery
    // man is named.
    EXPECT_TRUE(impresso().contains("Controle N.:000044"));
    EXPECT_TRUE(impresso().contains("Entrega.:"));
    EXPECT_EQ(conta("select count(*) from DELIVERE"), 1);
    EXPECT_EQ(LeLinhaConfig("contdeli.INI", 0), "000043");
}

class ClienteEntregaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, ESTADO, FAX) values (?, "
            "'JOSEFINA', 'RUA B', 'SANTOS', 'SP', '3344')",
            {kFone.toInt()});
        // A bystander whose code is also a plausible table number. It shows up an update that
        // reaches too many customers, or a lookup that takes the table number for a customer code.
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO) values (12, 'DOZE', 'RUA DOZE')");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    QString endereco(int codigo) {
        return Logon()
            .executa("select ENDERECO from CLIENTES where CODIGO = ?", {codigo})
            .primeiro("ENDERECO")
            .toString();
    }
};

TEST_F(ClienteEntregaTest, EntregaDeClienteConhecidoMostraSeusDados) {
    quando<TFormVerCliente>([](TFormVerCliente& v) {
        EXPECT_EQ(v.windowTitle(), "Dados do Cliente");
        EXPECT_EQ(v.Label2->text(), "33445566");
        EXPECT_EQ(v.Edit29->text(), "JOSEFINA");
        EXPECT_EQ(v.Edit30->text(), "RUA B");
        EXPECT_EQ(v.Edit32->text(), "SANTOS");
        EXPECT_EQ(v.Edit47->maxLength(), 2);
        v.Edit30->setText("RUA NOVA, 10");
        v.Edit31->setText("CENTRO");
        v.BitBtn1->click();
    });
    TFormBalcao f;
    // The phone typed as slip number finds the customer with that CODIGO. Leaving the field opens
    // the customer window, and confirming it both creates the slip and saves the edited address.
    f.Edit1->setText(kFone);
    f.Edit1Exit();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta("select count(*) from CABMESA where MESA = ?", {kFone}), 1);
    EXPECT_EQ(endereco(kFone.toInt()), "RUA NOVA, 10");
    EXPECT_EQ(endereco(12), "RUA DOZE");
    // The panel shows the customer as confirmed.
    EXPECT_EQ(f.LabelEndereco->text(), "RUA NOVA, 10");
    EXPECT_EQ(f.LabelComplemento->text(), "CENTRO");
}

TEST_F(ClienteEntregaTest, VerEnderecoMostraOClienteDaComanda) {
    // Table 000012 belongs to the delivery customer, not to customer 12.
    Logon().executa("insert into CABMESA (MESA, CLIENTE, HORA) values ('000012', ?, ?)",
                    {kFone.toInt(), QTime(19, 0, 0)});
    TFormBalcao f;
    f.Edit1->setText("12");
    f.Edit1Exit();
    // Filled by the handler and compared after the click, so a window that never opened leaves
    // them empty and fails the test.
    QString nome, fone;
    quando<TFormVerEndCliente>([&](TFormVerEndCliente& v) {
        EXPECT_EQ(v.windowTitle(), ".: Cadastro do Cliente :.");
        nome = v.LabelNome->text();
        fone = v.LabelFone->text();
        v.BitBtn1->click();
    });
    f.BtVerEndereco->click();
    EXPECT_EQ(nome, "JOSEFINA");
    EXPECT_EQ(fone, "3344");
}

}  // namespace
