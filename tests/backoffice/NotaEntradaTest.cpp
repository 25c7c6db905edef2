/*
 * Drives the purchase invoice window, and at the end the ProcessaNota routine beneath it, against
 * a seeded database, then reads the tables back to see what one invoice changed. The fixture seeds
 * a supplier, two products and two pending orders, and its helpers fill the window and answer the
 * installments dialog. A full run goes from typed or imported lines to installments, then to the
 * save, which touches payables, the stock ledger, product costs and the imported order together.
 * Several tests make the save fail, by a vanished product or a row locked from another connection,
 * and check that the database is unchanged and that a retry writes the invoice once.
 */
#include "backoffice/NotaEntrada.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitNFEntrada.h"
#include "backoffice/UnitTPagar.h"
#include "backoffice/UnitVerPedComp.h"

#include "backoffice/Estoque.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Compared as whole strings, so the padding spaces and the accents are part of what the tests
// expect.
const QString kSemProduto = "        Produto Nao Localizado          ";
const QString kSemFornecedor = "        Fornecedor não Localizado          ";

// Each test starts from the same seed: product 000001 with 10 in stock at average 2, product
// 000002 with none, and orders 5 and 6 of supplier 7. The expected figures in the tests are worked
// out from these rows, so a change here moves them.
class NotaEntradaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("insert into FORNECEDOR (ID, CODIGO, NOME) values (1, 7, ?)",
                  {"ADEGA SUL DISTRIBUIDORA DE BEBIDAS LTDA"});
        c.executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, MEDIO, ESTGERAL) values "
            "(1, '000001', 'CERVEJA', 2, 5, 2, 10)");
        c.executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, MEDIO, ESTGERAL) values "
            "(2, '000002', 'VINHO', 18, 40, 0, 0)");
        // Gives product 000001 a ledger entry that agrees with its ESTGERAL of 10. This row
        // carries no NFISCAL, which is why tests can count invoice rows by NFISCAL alone.
        GravaLancamento(c, {.codigo = "000001", .entrada = 10});
        c.executa("insert into COMPRAS (CODIGO, FORNE) values (5, 7)");
        c.executa("insert into COMPRAS (CODIGO, FORNE) values (6, 7)");
        // IPI is a percentage on top of CUSTO: 20 with 10 enters the invoice at 22, so the 4 units
        // of order 5 are worth 88.
        c.executa(
            "insert into COMPPED (CODPED, CODIGO, QUANT, CUSTO, IPI) values (5, '000002', 4, 20, "
            "10)");
        c.executa(
            "insert into COMPPED (CODPED, CODIGO, QUANT, CUSTO, IPI) values (6, '000002', 1, 20, "
            "0)");
    }
    void TearDown() override {
        // Tables are closed before the base teardown, the reverse of the setup order, so that none
        // is still open when the base fixture takes down what it prepared.
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // The header, the lines of order 5 and one typed line of 10 at 3.
    static void preenche(TFormNFEntrada& f) {
        f.Edit7->setText("123");
        f.MaskEdit1->setText("01/03/24");
        f.Edit8->setText("5");
        // Imports the order named in Edit8. The supplier and the note text are filled by this step
        // too, which is why the helper never types them.
        f.BitBtn5->click();
        f.Edit1->setText("1");
        // setText moves no focus, so the exit handler that looks up the product is called by hand.
        f.Edit1Exit();
        f.Edit3->setText("10");
        f.Edit5->setText("3");
        f.BitBtn1->click();
    }
    // Adds one installment of 59 for each title, all due on the same day. The answer has to be
    // registered before the click, because the dialog is handled while that click is still
    // running.
    void parcelas(TFormNFEntrada& f, const QStringList& titulos) {
        quando<TFormTPagar>([titulos](TFormTPagar& p) {
            for (const QString& t : titulos) {
                p.Edit1->setText(t);
                p.MaskEdit1->setText("10/03/24");
                p.Edit2->setText("59");
                p.BitBtn1->click();
            }
            p.close();
        });
        f.BitBtn7->click();
    }
    // The column name is joined into the statement because a name cannot be passed as a parameter;
    // the product code is passed as one.
    double produto(const QString& codigo, const QString& coluna) {
        return Logon()
            .executa("select " + coluna + " from PRODUTOS where CODIGO = ?", {codigo})
            .primeiro(coluna)
            .toDouble();
    }
};

TEST_F(NotaEntradaTest, UmaNotaGravaTitulosEstoqueEApagaSoOPedidoImportado) {
    TFormMovEst mov;
    EXPECT_EQ(mov.BitBtn4->text(), "NF Entrada\nVarios Itens");
    quando<TFormNFEntrada>([this](TFormNFEntrada& f) {
        // Watches the grid's model while lines are imported, added and cleared, and reports a test
        // failure if the model's signals and row counts disagree.
        QAbstractItemModelTester tester(f.DBGrid1->model());
        EXPECT_EQ(f.windowTitle(), ".: Entrada N. Fiscais :.");
        EXPECT_EQ(f.LabelTotal->text(), "0,00");
        preenche(f);
        EXPECT_EQ(f.Edit6->text(), "7");
        EXPECT_EQ(f.Edit2->text(), "PEDIDO N.5");
        EXPECT_EQ(f.TabPedido.contaLinhas(), 2);
        f.TabPedido.primeiro();
        EXPECT_DOUBLE_EQ(f.TabPedido.real("Valor"), 22);  // 20 with IPI 10
        EXPECT_EQ(f.TabPedido.texto("Nome"), "VINHO");
        EXPECT_EQ(f.LabelTotal->text(), "118,00");
        // Four titles leave two installments: the repeated NF123-1 is refused with a message, and
        // the empty title adds nothing and says nothing.
        parcelas(f, {"NF123-1", "NF123-2", "NF123-1", ""});
        EXPECT_EQ(mensagens(),
                  QStringList{"|         Titulo com esse numero ja Cadastrado....        |"});
        EXPECT_EQ(f.TabTPagar.contaLinhas(), 2);
        // Order 6 is only named in the field, not imported: it stays pending.
        f.Edit8->setText("6");
        // Saves the invoice. The empty tables, zero total and blank number checked next are the
        // sign that it was accepted, since a refused save keeps them.
        f.BitBtn3->click();
        EXPECT_EQ(f.TabPedido.contaLinhas(), 0);
        EXPECT_EQ(f.TabTPagar.contaLinhas(), 0);
        EXPECT_EQ(f.LabelTotal->text(), "0,00");
        EXPECT_EQ(f.Edit7->text(), "");
        f.close();
    });
    mov.BitBtn4->click();
    // Still only the duplicate title message from the dialog, so the save itself raised none.
    EXPECT_EQ(mensagens().size(), 1);

    // The supplier's name is stored cut to its first 30 characters. Both installments share date
    // and value, so one condition matches the two rows.
    EXPECT_EQ(conta("select count(*) from PAGARQ where CODIGO = 7 and NOME = ? and "
                    "EMISSAO = '2024-03-01' and VENCIMENTO = '2024-03-10' and VALOR = 59",
                    {"ADEGA SUL DISTRIBUIDORA DE BEB"}),
              2);
    EXPECT_EQ(conta("select count(*) from PAGFIC where DC = 'D' and CODIGO = 7 and "
                    "DATA = '2024-03-01'"),
              2);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 123 and HISTORICO = "
                    "'NF:123 OBS:PEDIDO N.5' and DATA = '2024-03-01'"),
              2);
    // The average is weighted by stock: 10 at 2 plus 10 at 3 is 50 over 20 units, or 2.5. The cost
    // simply becomes the latest one, 3.
    EXPECT_DOUBLE_EQ(produto("000001", "MEDIO"), 2.5);
    EXPECT_DOUBLE_EQ(produto("000001", "CUSTO"), 3);
    EXPECT_DOUBLE_EQ(produto("000001", "ESTGERAL"), 20);
    EXPECT_DOUBLE_EQ(produto("000001", "VALOR"), 5);  // the sale price is not applied
    // The cost stored is the one with IPI included, 22, not the 20 of the order line.
    EXPECT_DOUBLE_EQ(produto("000002", "CUSTO"), 22);
    EXPECT_DOUBLE_EQ(produto("000002", "ESTGERAL"), 4);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 5"), 0);
    EXPECT_EQ(conta("select count(*) from COMPPED where CODPED = 5"), 0);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 6"), 1);
    EXPECT_EQ(conta("select count(*) from COMPPED where CODPED = 6"), 1);
}

// A title number typed far longer than its column stops at the installment's width: the invoice
// is written, with no engine error.
TEST_F(NotaEntradaTest, NumeroDeTituloLongoCabeNaColuna) {
    TFormNFEntrada f;
    preenche(f);
    const QString longo = QString("DUP-2024-").repeated(7);  // 63 characters
    quando<TFormTPagar>([&longo](TFormTPagar& p) {
        plat::ui::Foca(p.Edit1);
        QTest::keyClicks(p.Edit1, longo);
        p.MaskEdit1->setText("10/03/24");
        p.Edit2->setText("59");
        p.BitBtn1->click();
        p.close();
    });
    f.BitBtn7->click();
    f.BitBtn3->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("; ").toStdString();
    const auto r = Logon().executa("select DUPLICATA from PAGARQ");
    ASSERT_EQ(r.tamanho(), 1u);
    const QString gravado = r.primeiro("DUPLICATA").toString();
    // Fourteen characters remain of the 63, "DUP-2024-DUP-2". The payables row and its PAGFIC
    // entry must hold the same cut text, or the two could not be matched by title.
    EXPECT_EQ(gravado, longo.left(14));
    EXPECT_LE(gravado.size(), plat::data::LarguraDaColuna(Logon(), "PAGARQ", "DUPLICATA"));
    EXPECT_EQ(conta("select count(*) from PAGFIC where DUPLICATA = ?", {gravado}), 1);
}

// A line whose product went away meanwhile: nothing of the invoice is written and the window
// keeps it for another try, which writes it once.
TEST_F(NotaEntradaTest, FalhaNaoGravaNadaEMantemANota) {
    TFormNFEntrada f;
    preenche(f);
    parcelas(f, {"A1"});
    // Renaming the code makes the typed line's product impossible to find, while the line for
    // 000002 stays valid. Its stock remaining at 0 below shows that a good line is not kept when
    // another one fails.
    Logon().executa("update PRODUTOS set CODIGO = 'X' where CODIGO = '000001'");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens(), QStringList{kSemProduto});
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL is not null"), 0);
    EXPECT_DOUBLE_EQ(produto("000002", "ESTGERAL"), 0);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 5"), 1);
    EXPECT_EQ(f.TabPedido.contaLinhas(), 2);
    EXPECT_EQ(f.TabTPagar.contaLinhas(), 1);
    EXPECT_EQ(f.Edit7->text(), "123");

    Logon().executa("update PRODUTOS set CODIGO = '000001' where CODIGO = 'X'");
    // With the code restored, the invoice kept in the window is enough for the retry; nothing is
    // typed again.
    f.BitBtn3->click();
    f.BitBtn3->click();  // emptied: nothing more
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 123"), 2);
    EXPECT_DOUBLE_EQ(produto("000001", "ESTGERAL"), 20);
}

TEST_F(NotaEntradaTest, RecusasAntesDeGravar) {
    TFormNFEntrada f;
    // A line needs a product code and a quantity.
    f.BitBtn1->click();
    f.Edit1->setText("99");
    f.Edit1Exit();
    // The code is padded with zeros to six digits even when no such product exists.
    EXPECT_EQ(f.Edit1->text(), "000099");
    // An invoice number the ledger cannot keep, or no invoice's: none, below zero or past nine
    // digits.
    preenche(f);
    // Each of the five numbers must be refused with one message and leave the lines in place, so
    // that the next one meets the same filled invoice.
    for (const char* numero : {"12A", "-50", "1000000000", "", "  "}) {
        f.Edit7->setText(numero);
        f.BitBtn3->click();
    }
    // Installments for a supplier that does not exist.
    f.Edit7->setText("42");
    f.Edit6->setText("8");
    f.Edit6Exit();
    // Typed again after the exit handler has run, so that the steps below work with the unknown
    // supplier whatever the handler left in the field.
    f.Edit6->setText("8");
    parcelas(f, {"B1"});
    f.BitBtn3->click();
    const QString erro = "|      Erro no preenchimento...      |";
    // The list is in order: one for the empty line, one for product 99, five for the invoice
    // numbers and two for supplier 8.
    EXPECT_EQ(mensagens(), (QStringList{erro, kSemProduto, erro, erro, erro, erro, erro,
                                        kSemFornecedor, kSemFornecedor}));
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    // The second condition also catches a ledger row written with the invoice's text but without
    // its number.
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL is not null or HISTORICO "
                    "starting with 'NF:'"),
              0);
    EXPECT_EQ(f.TabPedido.contaLinhas(), 2);

    // Without installments the supplier is not needed.
    f.TabTPagar.cria();
    // The same invoice 42 now goes through with supplier 8 still unknown, writing one ledger row
    // per line.
    f.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 42 and HISTORICO = "
                    "'NF:42 OBS:PEDIDO N.5'"),
              2);
}

TEST_F(NotaEntradaTest, QuantidadesCustosEParcelasSoValoresPositivos) {
    TFormNFEntrada f;
    // Each row spoils one value and keeps the other two valid. 1e308 is still a finite double, but
    // 2 x 1e308 is beyond the largest one, about 1.8e308, so checking that a value parses would
    // not be enough.
    const struct {
        const char *quantidade, *custo, *venda;
    } linhas[] = {{"1e308", "3", "5"},
                  {"-1", "3", "5"},
                  {"2", "-3", "5"},
                  {"2", "3", "1e308"},
                  {"2", "1e308", "5"}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(std::string(l.quantidade) + " " + l.custo + " " + l.venda);
        // Messages pile up across the loop, so they are cleared for each case to be compared on
        // its own.
        plat::ui::Respostas::limpa();
        f.Edit1->setText("1");
        f.Edit1Exit();
        f.Edit3->setText(l.quantidade);
        f.Edit5->setText(l.custo);
        f.Edit4->setText(l.venda);
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"|      Erro no preenchimento...      |"});
        EXPECT_EQ(f.TabPedido.contaLinhas(), 0);
    }
    plat::ui::Respostas::limpa();
    quando<TFormTPagar>([](TFormTPagar& p) {
        // The value doubles as the title, so the two attempts differ in title and neither can be
        // refused as a duplicate.
        for (const char* valor : {"-59", "1e308"}) {
            p.Edit1->setText(valor);
            p.MaskEdit1->setText("10/03/24");
            p.Edit2->setText(valor);
            p.BitBtn1->click();
        }
        p.close();
    });
    f.BitBtn7->click();
    EXPECT_EQ(mensagens(), QStringList(2, "|      Erro no Preenchimento...       |"));
    // When no installment was accepted the table may not be open, and that counts as zero lines.
    EXPECT_EQ(f.TabTPagar.ativo() ? f.TabTPagar.contaLinhas() : 0, 0);
}

// A typed cost that is no number would become the product's cost and average as 0: it is told
// with the conversion message and adds no line. An empty cost is 0.
TEST_F(NotaEntradaTest, CustoQueNaoENumeroRecusadoEVazioEZero) {
    TFormNFEntrada f;
    f.show();
    QApplication::setActiveWindow(&f);
    // Types through real focus and key events instead of setText, so leaving a field runs its exit
    // handling as it does for a user. That needs the window shown and active.
    const auto digita = [](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // QTest names keys for ASCII only; an accented letter goes as the text of a key.
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    for (const QString& custo : {QString("nan"), QString("ação"), QString("1.234,56")}) {
        SCOPED_TRACE(custo.toStdString());
        plat::ui::Respostas::limpa();
        digita(f.Edit1, "1");
        digita(f.Edit3, "2");
        // The name appears without a call to Edit1Exit: moving the focus to the quantity field was
        // enough to look the product up.
        EXPECT_EQ(f.LabelNome->text(), "CERVEJA");
        digita(f.Edit5, custo);
        teste::Clica(f.BitBtn1);
        // Built from what the field holds after typing, so the expected message follows the
        // field's text and not the string sent to it.
        EXPECT_EQ(mensagens(), QStringList{plat::text::textoErroConversao(f.Edit5->text())});
        EXPECT_EQ(f.TabPedido.contaLinhas(), 0);
    }
    plat::ui::Respostas::limpa();
    // Only the cost is changed: the refused attempt left product and quantity in their fields, and
    // the line is added from them.
    digita(f.Edit5, "");
    teste::Clica(f.BitBtn1);
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_EQ(f.TabPedido.contaLinhas(), 1);
    EXPECT_DOUBLE_EQ(f.TabPedido.real("Valor"), 0);
}

// The pending orders list leaves the orders dataset on the chosen one.
TEST_F(NotaEntradaTest, VerPedidosPoeONumeroEscolhido) {
    TFormNFEntrada f;
    quando<TFormVerPedComp>([](TFormVerPedComp& v) {
        QAbstractItemModelTester tester(v.DBGrid1->model());
        EXPECT_EQ(v.DBGrid1->model()->rowCount(), 2);
        // The list shows the supplier's full name, unlike the 30 characters kept in payables.
        EXPECT_EQ(v.DBGrid1->model()->index(1, 2).data().toString(),
                  "ADEGA SUL DISTRIBUIDORA DE BEBIDAS LTDA");
        v.DBGrid1->selectRow(1);
        v.BitBtn1->click();
    });
    f.BitBtn6->click();
    EXPECT_EQ(f.Edit8->text(), "6");
}

// The window against a product another workstation holds: the message, the invoice kept.
TEST_F(NotaEntradaTest, JanelaComProdutoPresoMantemANota) {
    TFormNFEntrada f;
    preenche(f);
    parcelas(f, {"D1"});
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The update is left uncommitted, so this connection holds the product's row until the
    // rollback, which also leaves NOME as it was.
    tr->executa("update PRODUTOS set NOME = 'Y' where CODIGO = '000001'");
    f.BitBtn3->click();
    tr->rollback();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("outra estação"));
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    EXPECT_EQ(f.TabPedido.contaLinhas(), 2);
    EXPECT_EQ(f.TabTPagar.contaLinhas(), 1);
    f.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 123"), 2);
    EXPECT_EQ(f.TabPedido.contaLinhas(), 0);
}

// Another workstation holds a product: nothing is written, and the retry writes it once.
TEST_F(NotaEntradaTest, ProdutoPresoNaoGravaNadaEATentativaGravaUmaVez) {
    NotaEntrada n;
    n.numero = 50;
    n.data = QDate(2024, 3, 1);
    n.fornecedor = 7;
    // Code, quantity and cost. The free product comes first and the held one second, so the check
    // that 000002 stays at 0 would show a line written before the failure.
    n.linhas = {{"000002", 1, 20}, {"000001", 10, 3}};
    n.parcelas = {{"C1", QDate(2024, 4, 1), 50}};
    n.pedidos = {5};
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    tr->executa("update PRODUTOS set NOME = 'Y' where CODIGO = '000001'");
    auto op = teste::OpcoesArquivo(banco->caminho());
    // A short lock wait makes the conflict surface after a second instead of holding up the test.
    op.esperaBloqueioSegundos = 1;
    auto estacao = plat::db::Conexao::conecta(op);
    EXPECT_THROW(ProcessaNota(*estacao, n), EstoqueOcupado);
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 50"), 0);
    EXPECT_DOUBLE_EQ(produto("000002", "ESTGERAL"), 0);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 5"), 1);

    // The same connection and the same NotaEntrada are used again, so the failed attempt must
    // leave neither an open transaction nor a changed invoice behind.
    ProcessaNota(*estacao, n);
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where NFISCAL = 50"), 2);
    EXPECT_DOUBLE_EQ(produto("000001", "ESTGERAL"), 20);
    EXPECT_EQ(conta("select count(*) from COMPRAS where CODIGO = 5"), 0);
    // The title is there now: a second run of the same invoice is refused whole.
    EXPECT_THROW(ProcessaNota(*estacao, n), NotaRecusada);
    // A repeat that got through would have made it 30; the refusal keeps the 10 + 10 of the single
    // entry.
    EXPECT_DOUBLE_EQ(produto("000001", "ESTGERAL"), 20);
}

}  // namespace
