/*
 * Drives the stock movement window and checks both places a movement is written: a ledger row in
 * ESTFIC and the counter, costs and expiry of the product in PRODUTOS. Some tests set the boxes
 * and call the exit and click handlers directly, which isolates the calculation; others use real
 * keys and clicks, because the refusals under test happen when focus leaves a field. Either way a
 * code has to be looked up before a confirm can write. Shown stock is summed from the ledger,
 * while ESTGERAL is a separate counter, so the two can differ within a test.
 */
#include "backoffice/UnitMovEst.h"

#include "backoffice/Estoque.h"
#include "backoffice/RegistroCadastros.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "platform/db/FalhaGravacao.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

class MovEstTest : public teste::JanelaTest {
  protected:
    // Each product starts with average cost 2 and counter 10 but no ledger row. Expected averages
    // and counters below start from these two numbers, whatever cost and price are passed.
    void produto(const QString& codigo, double custo, double valor, const QVariant& fornecedor) {
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, MEDIO, ESTGERAL, FORNECEDOR) "
            "values (?, ?, 'CERVEJA', ?, ?, 2, 10, ?)",
            {NovoId("PRODUTOS"), codigo, custo, valor, fornecedor});
    }
    void fornecedor(int codigo, const QString& nome) {
        Logon().executa("insert into FORNECEDOR (ID, CODIGO, NOME) values (?, ?, ?)",
                        {NovoId("FORNECEDOR"), codigo, nome});
    }
    // Setting the text does not move the focus, so the exit handler is called by hand to make the
    // lookup happen.
    void escolhe(TFormMovEst& f, const QString& codigo) {
        f.Edit1->setText(codigo);
        f.Edit1Exit();
    }
    // Reads product 000001 and no other. The column name is joined into the SQL, so it has to be a
    // literal from the test.
    QVariant coluna(const QString& col) {
        return Logon()
            .executa("select " + col + " from PRODUTOS where CODIGO = '000001'")
            .primeiro(col);
    }
    // The newest row is the one with the highest ID; with an empty ledger there is no row to read.
    plat::db::Resultado ultimoLancamento() {
        return Logon().executa("select first 1 * from ESTFIC order by ID desc");
    }
};

TEST_F(MovEstTest, CodigoMostraProdutoEstoqueECustos) {
    fornecedor(3, "DISTRIBUIDORA");
    produto("000001", 4.5, 9, 3);
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 10});
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 5});
    GravaLancamento(Logon(), {.codigo = "000001", .saida = 3});
    TFormMovEst f;
    EXPECT_EQ(f.windowTitle(), "Movimenta Estoque");
    EXPECT_EQ(f.Edit8->text(), "0");
    // Leftovers of an earlier movement: the lookup has to clear the description and the movement
    // kind.
    f.Edit2->setText("VELHO");
    f.MaskEdit2->setText("1");
    // The code is trimmed and, being a number, padded to six digits: " 1 " becomes "000001".
    escolhe(f, " 1 ");
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_EQ(f.LabelNome->text(), "CERVEJA");
    // The ledger gives 10 + 5 - 3 = 12; the product's own counter, still 10, is not what is shown.
    EXPECT_EQ(f.LabelEstoque->text(), "12,000");
    EXPECT_EQ(f.Edit4->text(), "4,50");
    EXPECT_EQ(f.Edit5->text(), "9,00");
    EXPECT_EQ(f.Edit6->text(), "3");
    EXPECT_TRUE(f.Edit2->text().isEmpty());
    EXPECT_TRUE(f.MaskEdit2->text().isEmpty());
    EXPECT_EQ(f.LabelTipo->text(), "(0) Saida / (1) Entrada");

    // A code with letters is put in capitals and not padded. Since it names no product, the stock
    // falls back to zero and does not keep the 12 of the previous one.
    escolhe(f, "abc");
    EXPECT_EQ(f.Edit1->text(), "ABC");
    EXPECT_EQ(f.LabelNome->text(), "        Produto Nao Localizado          ");
    EXPECT_EQ(f.LabelEstoque->text(), "0,000");
}

TEST_F(MovEstTest, EntradaConfirmadaGravaLinhaEProduto) {
    produto("000001", 1, 5, {});
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 10});
    TFormMovEst f;
    escolhe(f, "1");
    f.MaskEdit1->setText("05/03/26");
    f.Edit2->setText("COMPRA");
    f.MaskEdit2->setText("1");
    // Leaving the kind with 1 names the movement and enables the expiry date, which a stock exit
    // keeps disabled.
    f.MaskEdit2Exit();
    EXPECT_EQ(f.LabelTipo->text(), "Entrada");
    EXPECT_TRUE(f.MaskEdit3->isEnabled());
    f.Edit3->setText("10");
    f.Edit4->setText("4,00");
    f.Edit5->setText("8,5");
    f.MaskEdit3->setText("01/12/27");
    f.BitBtn1Click();

    const auto r = ultimoLancamento();
    EXPECT_EQ(r.primeiro("CODIGO").toString(), "000001");
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "COMPRA");
    EXPECT_DOUBLE_EQ(r.primeiro("ENTRADA").toDouble(), 10);
    // The side that did not move stays null, not zero.
    EXPECT_TRUE(r.primeiro("SAIDA").isNull());
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 4);
    // The average weighs the ledger stock before the entry with the new units: (10 x 2 + 10 x 4) /
    // 20 = 3. The old average 2 is used, not the old cost 1.
    EXPECT_DOUBLE_EQ(coluna("MEDIO").toDouble(), 3);
    EXPECT_DOUBLE_EQ(coluna("CUSTO").toDouble(), 4);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 20);
    EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 8.5);
    EXPECT_EQ(coluna("VALIDADE").toDate(), QDate(2027, 12, 1));
    // What belongs to one product is emptied after the write, while the description and the expiry
    // stay for the next entry.
    for (QLineEdit* e : {f.Edit1, f.Edit3, f.Edit4, f.Edit5}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(f.Edit2->text(), "COMPRA");
    EXPECT_EQ(f.MaskEdit3->text(), "01/12/27");
}

TEST_F(MovEstTest, EntradaSemMediaNaoMudaAValidade) {
    // Stock -2 plus 2 is 0; from stock -1,01 an entry at cost 0 averages below zero: no
    // average, so the validity typed is not taken either.
    const struct {
        double antes;
        const char* estoque;
        double custo;
    } casos[] = {{2, "-2,000", 5}, {1.01, "-1,010", 0}};
    // First case: -2 + 2 leaves 0 units to divide by. Second case: -1.01 x 2 + 2 x 0 = -2.02 over
    // 0.99 units, a negative average.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estoque);
        // Both cases use code 000001, and a ledger row left by the first would change the starting
        // stock of the second.
        Logon().executa("delete from PRODUTOS");
        Logon().executa("delete from ESTFIC");
        produto("000001", 1, 5, {});
        Logon().executa("update PRODUTOS set VALIDADE = '2026-06-30' where CODIGO = '000001'");
        GravaLancamento(Logon(), {.codigo = "000001", .saida = c.antes});
        TFormMovEst f;
        escolhe(f, "1");
        EXPECT_EQ(f.LabelEstoque->text(), c.estoque);
        f.MaskEdit1->setText("05/03/26");
        f.MaskEdit2->setText("1");
        f.MaskEdit2Exit();
        f.Edit3->setText("2");
        f.Edit4->setText(plat::text::textoFloat(c.custo));
        f.MaskEdit3->setText("31/12/26");
        f.BitBtn1->click();
        EXPECT_DOUBLE_EQ(ultimoLancamento().primeiro("ENTRADA").toDouble(), 2);
        // Without a new average the old 2 stays, yet the entry itself counts: the cost is replaced
        // and the counter goes from 10 to 12.
        EXPECT_DOUBLE_EQ(coluna("MEDIO").toDouble(), 2);
        EXPECT_DOUBLE_EQ(coluna("CUSTO").toDouble(), c.custo);
        EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 12);
        EXPECT_EQ(coluna("VALIDADE").toDate(), QDate(2026, 6, 30));
    }
}

TEST_F(MovEstTest, SaidaGuardaOCustoDoProdutoEMudaSoOContador) {
    produto("000001", 2.5, 5, {});
    TFormMovEst f;
    escolhe(f, "000001");
    f.MaskEdit2->setText("0");
    f.MaskEdit2Exit();
    EXPECT_EQ(f.LabelTipo->text(), "Saida");
    EXPECT_FALSE(f.MaskEdit3->isEnabled());
    // The window is never shown in this test, so isHidden() is what reveals that the cost and
    // supplier boxes were put away for an exit.
    EXPECT_TRUE(f.Edit4->isHidden());
    EXPECT_TRUE(f.Edit6->isHidden());
    f.Edit3->setText("3");
    f.MaskEdit1->setText("28/02/26");
    f.BitBtn1Click();

    const auto r = ultimoLancamento();
    EXPECT_DOUBLE_EQ(r.primeiro("SAIDA").toDouble(), 3);
    EXPECT_TRUE(r.primeiro("ENTRADA").isNull());
    // The row takes the product's cost, 2.5, as its value. The counter falls to 10 - 3 = 7, and
    // average and sale price are left alone.
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 2.5);
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate(2026, 2, 28));
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 7);
    EXPECT_DOUBLE_EQ(coluna("MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 5);
}

// A date that is not one, a quantity that is no number, or beyond a quantity's range, and a
// cost or price that is no amount paid, are told with the reader's words: no ledger row, the
// product as it was.
TEST_F(MovEstTest, TipoVazioEntraEValorInvalidoNaoGravaNada) {
    produto("000001", 2, 5, {});
    TFormMovEst f;
    // The expected messages are taken from the conversion routines themselves, so the test checks
    // that the window passes their words on and does not hold a second copy of the text.
    const auto numero = [](const char* t) { return plat::text::textoErroConversao(t); };
    const auto data = [](const char* t) {
        return teste::Recusa([t] { plat::text::converteData(t); });
    };
    // Costs and prices are read as money that may not be negative, so "-7" has its own message,
    // different from the one for "abc".
    const auto pago = [](const char* t) {
        return teste::Recusa([t] {
            plat::text::converteNumero(plat::text::TipoNumero::Dinheiro, t,
                                       plat::text::Sinal::NaoNegativo);
        });
    };
    // Each row spoils a single field, so the one message expected can come from that field alone.
    // An empty sale price is accepted, while an empty quantity is refused. The kind is left blank
    // throughout, which counts as an entry.
    const struct {
        const char* data;
        const char* quantidade;
        const char* custo;
        const char* venda;
        QString mensagem;
    } casos[] = {{"05/03/26", "abc", "4", "", numero("abc")},
                 {"05/03/26", "dez", "4", "", numero("dez")},
                 {"05/03/26", "1E308", "4", "", numero("1E308")},
                 {"05/03/26", "1000000000", "4", "", numero("1000000000")},
                 {"05/03/26", "nan", "4", "", numero("nan")},
                 {"05/03/26", "", "4", "", numero("")},
                 {"05/03/26", "2", "-7", "", pago("-7")},
                 {"05/03/26", "2", "1e308", "", numero("1e308")},
                 {"05/03/26", "2", "4", "-1", pago("-1")},
                 {"05/03/26", "2", "abc", "", numero("abc")},
                 {"31/02/25", "2", "4", "", data("31/02/25")},
                 {"//", "2", "4", "", data("//")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.quantidade + " " + c.custo + " " + c.venda);
        ui::Respostas::limpa();
        // The lookup runs again for each row and starts the movement afresh, so that a bad value
        // from the row before does not linger.
        escolhe(f, "1");
        f.MaskEdit1->setText(c.data);
        f.Edit3->setText(c.quantidade);
        f.Edit4->setText(c.custo);
        f.Edit5->setText(c.venda);
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
        EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 10);
        EXPECT_DOUBLE_EQ(coluna("CUSTO").toDouble(), 2);
        EXPECT_DOUBLE_EQ(coluna("MEDIO").toDouble(), 2);
        EXPECT_DOUBLE_EQ(coluna("VALOR").toDouble(), 5);
    }

    ui::Respostas::limpa();
    escolhe(f, "1");
    f.MaskEdit1->setText("05/03/26");
    // The cost is not typed here: the lookup has already filled it with the product's own, so the
    // quantity and the date are enough.
    f.Edit3->setText("2");
    f.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_DOUBLE_EQ(ultimoLancamento().primeiro("ENTRADA").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 12);
    // A negative quantity corrects the stock.
    escolhe(f, "1");
    f.MaskEdit1->setText("05/03/26");
    f.Edit3->setText("-3");
    f.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty());
    // The correction stays on the entry side as -3 and does not turn into an exit of 3; the
    // counter goes from 12 to 9.
    EXPECT_DOUBLE_EQ(ultimoLancamento().primeiro("ENTRADA").toDouble(), -3);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 9);
}

// A movement code other than 0 or 1 sends the cursor back without a word: the click on Confirme
// that left it writes nothing; once it is one, the same click writes the movement.
TEST_F(MovEstTest, TipoInvalidoComCliqueNadaGrava) {
    produto("000001", 2, 5, {});
    TFormMovEst f;
    // The refusal comes from the field losing focus, so the window must be shown and focused and
    // the fields walked with real keys. Calling the click handler directly would pass by the rule
    // under test.
    ASSERT_TRUE(teste::MostraComFoco(f, f.Edit1));
    QTest::keyClicks(f.Edit1, "1");
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QTest::keyClicks(f.MaskEdit1, "050326");
    QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
    QTest::keyClick(f.Edit2, Qt::Key_Return);
    ASSERT_TRUE(f.MaskEdit2->hasFocus());
    // The quantity is set without moving the focus, which has to stay in the kind for the click
    // below to be what leaves it.
    f.Edit3->setText("2");
    QTest::keyClicks(f.MaskEdit2, "5");
    teste::Clica(f.BitBtn1);
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 10);
    EXPECT_TRUE(f.MaskEdit2->hasFocus());
    // The refused click must also leave the rest of the movement as typed, ready for a corrected
    // kind.
    EXPECT_EQ(f.Edit3->text(), "2");
    EXPECT_TRUE(mensagens().isEmpty());

    // The selection makes the 0 replace the refused 5; without it the digit would be typed beside
    // the old one.
    f.MaskEdit2->selectAll();
    QTest::keyClicks(f.MaskEdit2, "0");
    teste::Clica(f.BitBtn1);
    EXPECT_DOUBLE_EQ(ultimoLancamento().primeiro("SAIDA").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 8);
}

// A product code that names none or a movement kind other than 0 or 1 holds no leaving click:
// "Retornar" closes the window and "Nao Confirmar" clears it on the first one, without a word.
TEST_F(MovEstTest, RetornarENaoConfirmarComCampoRecusado) {
    produto("000001", 2, 5, {});
    // Pointers to members let one loop cover both refused fields with both buttons on a fresh
    // window each time.
    const struct {
        const char* caso;
        QLineEdit* TFormMovEst::*campo;
        const char* valor;
        QPushButton* TFormMovEst::*botao;
    } casos[] = {
        {"produto, retornar", &TFormMovEst::Edit1, "999", &TFormMovEst::BitBtn2},
        {"produto, nao confirmar", &TFormMovEst::Edit1, "999", &TFormMovEst::BitBtn3},
        {"tipo, retornar", &TFormMovEst::MaskEdit2, "5", &TFormMovEst::BitBtn2},
        {"tipo, nao confirmar", &TFormMovEst::MaskEdit2, "5", &TFormMovEst::BitBtn3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::Respostas::limpa();
        TFormMovEst f;
        ASSERT_TRUE(teste::MostraComFoco(f, f.Edit1));
        QLineEdit* campo = f.*c.campo;
        // The kind is reached by walking from a valid product through date and description, so
        // that it is the one refused field when the button is clicked.
        if (campo == f.MaskEdit2) {
            QTest::keyClicks(f.Edit1, "1");
            QTest::keyClick(f.Edit1, Qt::Key_Return);
            QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
            QTest::keyClick(f.Edit2, Qt::Key_Return);
            ASSERT_TRUE(f.MaskEdit2->hasFocus());
        }
        QTest::keyClicks(campo, c.valor);
        teste::Clica(f.*c.botao);
        if (c.botao == &TFormMovEst::BitBtn2) {
            EXPECT_FALSE(f.isVisible());
        } else {
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(f.Edit1->text().isEmpty());
            EXPECT_TRUE(campo->text().isEmpty());
            // After "Nao Confirmar" the cursor belongs in the product code even when the refused
            // field was the kind, ready for a new movement.
            EXPECT_TRUE(f.Edit1->hasFocus());
        }
        EXPECT_TRUE(mensagens().isEmpty());
    }
}

TEST_F(MovEstTest, ConfirmarSemProdutoNaoGravaNada) {
    produto("000001", 2, 5, {});
    TFormMovEst f;
    escolhe(f, "1");
    // The box now differs from the product last looked up. Confirming must write neither for the
    // old product nor for the new text.
    f.Edit1->setText("000002");  // typed but not looked up yet
    f.Edit3->setText("2");
    f.BitBtn1Click();
    escolhe(f, "000009");
    f.Edit3->setText("2");
    f.BitBtn1Click();
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    EXPECT_EQ(f.LabelNome->text(), "        Produto Nao Localizado          ");
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 10);
}

// The proposed price is the cost plus the margin in percent: 10 with 50 gives 15, and 8 with 12,5
// gives 9.
TEST_F(MovEstTest, MargemPropoePrecoDeVenda) {
    TFormMovEst f;
    f.Edit5->setText("7");
    f.Edit4->setText("10");
    f.Edit4Exit();
    EXPECT_EQ(f.Edit5->text(), "7");  // margin 0 proposes nothing
    f.Edit8->setText("50");
    f.Edit4Exit();
    EXPECT_EQ(f.Edit5->text(), "15");
    f.Edit8->setText("12,5");
    f.Edit4->setText("8");
    f.Edit4Exit();
    EXPECT_EQ(f.Edit5->text(), "9");

    // Conversion failures reach the user through the guard; the price stays, and so it does
    // when the proposal is beyond an amount.
    f.Edit8->setText("99999");
    f.Edit4->setText("999999999");
    f.Edit4Exit();
    EXPECT_EQ(f.Edit5->text(), "9");
    for (auto [margem, custo] : {std::pair{"x", "10"}, std::pair{"50", "dez"},
                                 std::pair{"1e308", "10"}, std::pair{"50", "1e308"}}) {
        ui::Respostas::limpa();
        f.Edit8->setText(margem);
        f.Edit4->setText(custo);
        // A false result means the guard caught the failure and showed it. The message count
        // proves that it was told once.
        EXPECT_FALSE(ui::Guarda([&] { f.Edit4Exit(); }));
        EXPECT_EQ(mensagens().size(), 1);
        EXPECT_EQ(f.Edit5->text(), "9");
    }
}

TEST_F(MovEstTest, FornecedorDesconhecidoVoltaAoDoProduto) {
    fornecedor(3, "DISTRIBUIDORA");
    fornecedor(4, "ATACADO");
    produto("000001", 2, 5, 3);
    TFormMovEst f;
    escolhe(f, "1");
    f.Edit6->setText("4");
    f.Edit6Exit();
    EXPECT_EQ(f.LabelFornecedor->text(), "ATACADO");
    // A code that exists nowhere and a text that is no code end the same way: the box goes back to
    // 3, the product's supplier, and not to the 4 accepted just before.
    for (const char* errado : {"99", "x"}) {
        f.Edit6->setText(errado);
        f.Edit6Exit();
        EXPECT_EQ(f.LabelFornecedor->text(), "        Fornecedor não Localizado          ");
        EXPECT_EQ(f.Edit6->text(), "3");
    }

    // The search window is answered from this handler, so it has to be in place before the button
    // that opens the search.
    quando<TFormBuscaFor>([](TFormBuscaFor& b) {
        b.Edit1->setText("ATA");
        b.Edit1Change();
        b.accept();
    });
    f.SpeedButton2Click();
    EXPECT_EQ(f.Edit6->text(), "4");
    EXPECT_EQ(f.LabelFornecedor->text(), "ATACADO");
}

TEST_F(MovEstTest, BuscaDeProdutoPoeOCodigoEscolhido) {
    produto("000001", 2, 5, {});
    TFormMovEst f;
    // The name of some earlier product. The picker puts in just the code, so the old name must go
    // until the new code is looked up.
    f.LabelNome->setText("OUTRO");
    quando<TFormLcPro>([](TFormLcPro& b) {
        b.Edit1->setText("CERV");
        b.Edit1Change();
        b.accept();
    });
    f.SpeedButton1Click();
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_TRUE(f.LabelNome->text().isEmpty());
}

TEST_F(MovEstTest, NaoConfirmarLimpaEAberturaAcertaOpcaoPizzaria) {
    Logon().executa("update EMPRESA set VENDA = null");
    TFormMovEst f;
    // Opening the window turns a null VENDA into 0 in the database itself, which the query below
    // reads back.
    f.FormShow();
    EXPECT_EQ(Logon().executa("select VENDA from EMPRESA").primeiro("VENDA").toInt(), 0);
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.MaskEdit2}) e->setText("1");
    // The margin is a working setting and not part of the movement, so clearing leaves it at 30.
    f.Edit8->setText("30");
    f.BitBtn3Click();
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.MaskEdit2})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(f.Edit8->text(), "30");
}

// The name shown belongs to the code: once the code is gone, no product is named.
TEST_F(MovEstTest, NaoConfirmarLimpaONomeComOCodigo) {
    produto("000001", 2, 5, {});
    TFormMovEst f;
    ASSERT_TRUE(teste::MostraComFoco(f, f.Edit1));
    QTest::keyClicks(f.Edit1, "1");
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    ASSERT_EQ(f.LabelNome->text(), "CERVEJA");
    teste::Clica(f.BitBtn3);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.LabelNome->text().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(MovEstTest, EnterSegueOTipoDoMovimento) {
    RegistraJanelasCadastros();
    produto("000001", 2, 5, {});
    // The checks below sit in a callback. If the window never opened they would be skipped without
    // a failure, so the flag is checked after the window closes.
    bool rodou = false;
    quando<TFormMovEst>([&](TFormMovEst& f) {
        rodou = true;
        // An ASSERT inside the callback leaves the callback alone; the test goes on after Abre.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Edit1->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Edit1->hasFocus(); }));
        const auto enter = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };
        QTest::keyClicks(f.Edit1, "1");
        enter(f.Edit1);
        EXPECT_EQ(f.LabelNome->text(), "CERVEJA");
        EXPECT_TRUE(f.MaskEdit1->hasFocus());
        enter(f.MaskEdit1);
        QTest::keyClicks(f.Edit2, "quebra");
        enter(f.Edit2);
        EXPECT_TRUE(f.MaskEdit2->hasFocus());
        QTest::keyClicks(f.MaskEdit2, "0");
        enter(f.MaskEdit2);
        EXPECT_EQ(f.LabelTipo->text(), "Saida");
        // The point typed for the decimals is changed to a comma as it goes in.
        QTest::keyClicks(f.Edit3, "1.5");
        EXPECT_EQ(f.Edit3->text(), "1,5");
        enter(f.Edit3);
        EXPECT_TRUE(f.BitBtn1->hasFocus());
        // No date, or none that is one: told at the key, nothing written, the movement kept.
        for (const char* data : {"", "310225"}) {
            ui::Respostas::limpa();
            f.MaskEdit1->setFocus();
            f.MaskEdit1->selectAll();
            QTest::keyClicks(f.MaskEdit1, data);
            f.BitBtn1->setFocus();
            enter(f.BitBtn1);
            // The expected words come from converting the text the mask really holds, separators
            // included, and not the bare digits typed.
            EXPECT_EQ(
                mensagens(),
                QStringList{teste::Recusa([&] { plat::text::converteData(f.MaskEdit1->text()); })});
            EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
            EXPECT_EQ(f.Edit3->text(), "1,5");
        }
        ui::Respostas::limpa();
        f.MaskEdit1->setFocus();
        f.MaskEdit1->selectAll();
        QTest::keyClicks(f.MaskEdit1, "050326");
        f.BitBtn1->setFocus();
        enter(f.BitBtn1);
        QApplication::processEvents();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_TRUE(f.Edit1->hasFocus());
        // After a write the label shows the fixed text "0.0", not a formatted stock such as
        // "0,000".
        EXPECT_EQ(f.LabelEstoque->text(), "0.0");

        // An entry goes from the quantity through the costs and the supplier to the expiry.
        QTest::keyClicks(f.Edit1, "1");
        enter(f.Edit1);
        f.MaskEdit2->setFocus();
        QTest::keyClicks(f.MaskEdit2, "1");
        enter(f.MaskEdit2);
        enter(f.Edit3);
        EXPECT_TRUE(f.Edit4->hasFocus());
        enter(f.Edit4);
        enter(f.Edit5);
        EXPECT_TRUE(f.Edit6->hasFocus());
        EXPECT_TRUE(f.SpeedButton2->isVisible());
        enter(f.Edit6);
        EXPECT_TRUE(f.MaskEdit3->hasFocus());
        EXPECT_FALSE(f.SpeedButton2->isVisible());
        enter(f.MaskEdit3);
        EXPECT_TRUE(f.BitBtn1->hasFocus());
        // The entry is walked through but closed without confirming, so it must add nothing to the
        // ledger.
        f.BitBtn2->click();
    });
    Janelas::Abre("TFormMovEst");
    Janelas::Limpa();
    EXPECT_TRUE(rodou);
    const auto r = Logon().executa("select HISTORICO, SAIDA, DATA from ESTFIC");
    // One row in all: the refused dates and the abandoned entry left none. Its description was
    // typed in small letters and stored in capitals.
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "QUEBRA");
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate(2026, 3, 5));
    EXPECT_DOUBLE_EQ(r.primeiro("SAIDA").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(coluna("ESTGERAL").toDouble(), 8.5);
}

TEST_F(MovEstTest, FalhaDesfazOMovimentoInteiroEMantemOQueFoiDigitado) {
    produto("000001", 2, 5, {});
    // The product cannot be updated: the ledger row already written must go too.
    Logon().executa("create exception TESTE_FALHA 'falha de teste'");
    // The trigger makes any update of a product fail, whereas inserting the ledger row still
    // works. That puts the failure between the two writes, where only a shared transaction can
    // take the first one back.
    Logon().executa(
        "create trigger TESTE_PRODUTOS for PRODUTOS before update as begin exception "
        "TESTE_FALHA; end");
    TFormMovEst f;
    escolhe(f, "1");
    f.MaskEdit1->setText("05/03/26");
    f.MaskEdit2->setText("1");
    f.Edit3->setText("5");
    f.Edit4->setText("1");
    teste::Clica(f.BitBtn1);
    ASSERT_EQ(mensagens().size(), 1);
    // The general text comes first, then a blank line and the cause, so the start is compared and
    // the database's own words are left open.
    EXPECT_TRUE(mensagens().first().startsWith(plat::db::MsgFalhaGravacao + "\n\n"))
        << mensagens().first().toStdString();
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    EXPECT_DOUBLE_EQ(coluna("CUSTO").toDouble(), 2);
    // The boxes are emptied after a successful write; here they must keep their values so that the
    // user can confirm again without retyping.
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_EQ(f.Edit3->text(), "5");
    EXPECT_EQ(f.Edit4->text(), "1");
}

// The not-found messages have their room from the start: while one shows, no box narrows and
// the window keeps its size.
TEST_F(MovEstTest, AvisoDeNaoLocalizadoNaoEstreitaOsCampos) {
    fornecedor(3, "DISTRIBUIDORA");
    produto("000001", 2, 5, 3);
    TFormMovEst f;
    f.show();
    const auto medidas = [&] {
        // A changed label only posts a layout request. Delivering it here makes the layout settle
        // before the sizes are read; otherwise the old geometry would be compared with itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> l{f.geometry()};
        for (QLineEdit* e : f.findChildren<QLineEdit*>()) l << e->geometry();
        return l;
    };
    escolhe(f, "1");
    // Measured with a product found, as the reference for both not-found messages.
    const QList<QRect> achado = medidas();
    escolhe(f, "abc");
    EXPECT_EQ(f.LabelNome->text(), "        Produto Nao Localizado          ");
    EXPECT_EQ(medidas(), achado);
    escolhe(f, "1");
    f.Edit6->setText("99");
    f.Edit6Exit();
    EXPECT_EQ(f.LabelFornecedor->text(), "        Fornecedor não Localizado          ");
    EXPECT_EQ(medidas(), achado);
    // Equal sizes could still be equally narrow, so the code box must also have room for 14 digits
    // in its own font.
    EXPECT_GE(f.Edit1->contentsRect().width(),
              f.Edit1->fontMetrics().horizontalAdvance(QString(14, u'0')));
}

}  // namespace
