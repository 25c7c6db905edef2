/*
 * Drives the product register form through its widgets and then reads the tables to see what was
 * stored. A test inserts its rows first and builds the form afterwards, because the form loads a
 * product as it opens. Answers to questions are queued, and handlers for dialogs registered,
 * before the action that raises them; the messages shown are recorded and compared word for word.
 * Smaller tests call the thumbnail and stock functions directly, and a second fixture shows the
 * form in an active window where real focus changes matter.
 */
#include "backoffice/UnitProd.h"

#include "backoffice/Estoque.h"
#include "backoffice/Miniatura.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Tela.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

class ProdTest : public teste::JanelaTest {
  protected:
    // The code is stored exactly as given, so callers pass the padded form ("000012", not "12").
    // Columns other than these three are not filled, which lets a test tell a value the form wrote
    // from one that was there before.
    void produto(const QString& codigo, const QString& nome = "X") {
        Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME) values (?, ?, ?)",
                        {NovoId("PRODUTOS"), codigo, nome});
    }
    // The column name is joined into the statement because SQL takes no parameter for a name; the
    // code is bound.
    QVariant coluna(const QString& codigo, const QString& col) {
        return Logon()
            .executa("select " + col + " from PRODUTOS where CODIGO = ?", {codigo})
            .primeiro(col);
    }
    // Setting the text does not move the focus, so the exit handler is called by hand to stand for
    // typing a code and leaving the field.
    void sai(TFormProd& f, const QString& codigo) {
        f.Edit1->setText(codigo);
        f.Edit1Exit();
    }
    // A picture file of the given size in the temporary root.
    QString figura(int largura, int altura, const char* formato = "PNG") {
        QImage img(largura, altura, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The name is built from size and format, so a 300 by 94 PNG becomes fig300x94.PNG and a
        // second call with the same arguments overwrites the first file.
        const QString caminho =
            PastaTessmor() + QStringLiteral("/fig%1x%2.%3").arg(largura).arg(altura).arg(formato);
        // An ASSERT cannot be used here, since it returns void and this helper returns a path.
        EXPECT_TRUE(img.save(caminho, formato));
        return caminho;
    }
};

// Digits are padded to six places, longer numbers are kept, and other codes are trimmed, put in
// capitals and stripped of accents. The product is stored under that form, and only when the
// question is answered with yes.
TEST_F(ProdTest, CodigoDigitadoEFormatadoECadastradoQuandoConfirmado) {
    struct Caso {
        const char* digitado;
        const char* esperado;
        int resposta;
        bool criado;
    };
    // XPRATO contains the reserved word but does not begin with it, so it is accepted, while
    // PRATO1 is refused in a later test.
    for (const Caso& c :
         {Caso{"12", "000012", ui::Sim, true}, Caso{" ab12 ", "AB12", ui::Nao, false},
          Caso{"café", "CAFE", ui::Sim, true}, Caso{"XPRATO", "XPRATO", ui::Sim, true},
          Caso{"1234567", "1234567", ui::Sim, true}}) {
        SCOPED_TRACE(c.digitado);
        // The shown messages accumulate between cases, and the check below expects exactly one.
        ui::Respostas::limpa();
        TFormProd f;
        // The question is raised inside the exit handler, so its answer must already be waiting.
        ui::Respostas::enfileira(c.resposta);
        sai(f, c.digitado);
        // Stops here when nothing was shown, as front() on an empty list is undefined.
        ASSERT_EQ(ui::Respostas::mostradas().size(), 1u);
        const auto& m = ui::Respostas::mostradas().front();
        EXPECT_EQ(m.texto, "Produto nao Localizado, Cadastra?");
        EXPECT_EQ(m.titulo, "Aviso");
        EXPECT_EQ(m.botoes, ui::Sim | ui::Nao);
        EXPECT_EQ(conta("select count(*) from PRODUTOS where CODIGO = ?", {c.esperado}),
                  c.criado ? 1 : 0);
        if (c.criado) {
            EXPECT_EQ(f.Edit1->text(), c.esperado);
        }
    }
    // IDs come from the generator of the products.
    EXPECT_EQ(conta("select max(ID) from PRODUTOS"),
              conta("select gen_id(PRODUTOS, 0) from GERAID"));
}

TEST_F(ProdTest, CodigoExistenteMostraOProdutoSemPerguntar) {
    produto("000007", "COCA");
    produto("000012", "PIZZA");
    // The price 12.5 has to appear twice, in the sale price and in the second pizza size, and 'S'
    // in JUNTAR ticks the box.
    Logon().executa(
        "update PRODUTOS set UNIDADE = 'UN', VALOR = 12.5, JUNTAR = 'S' where CODIGO = "
        "'000012'");
    // The three ledger rows give 10 + 5 - 3.25 = 11.75. Each fills only one of the two quantities,
    // so the sum must cope with a column left out.
    Logon().executa("insert into ESTFIC (CODIGO, ENTRADA) values ('000012', 10)");
    Logon().executa("insert into ESTFIC (CODIGO, ENTRADA) values ('000012', 5)");
    Logon().executa("insert into ESTFIC (CODIGO, SAIDA) values ('000012', 3.25)");
    TFormProd f;
    // The form opens on the lowest code, which makes the move to 000012 below a real change of
    // product.
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(f.DBEdit2->text(), "COCA");
    sai(f, "12");
    // No question may appear for a code that exists; the typed "12" finds 000012 only after
    // padding.
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(f.Edit1->text(), "000012");
    EXPECT_EQ(f.DBEdit2->text(), "PIZZA");
    EXPECT_EQ(f.DBEdit4->text(), "UN");
    EXPECT_EQ(f.DBEdit8->text(), "12,5");
    EXPECT_EQ(f.EditPizza[1]->text(), "12,5");
    EXPECT_TRUE(f.CheckBox2->isChecked());
    EXPECT_EQ(f.LabelEstoque->text(), "11,75");
    EXPECT_EQ(f.TProduto.texto("CODIGO"), "000012");
}

TEST_F(ProdTest, PratoEReservadoECodigoVazioFechaAJanela) {
    produto("000001");
    {
        TFormProd f;
        sai(f, "PRATO1");
        EXPECT_EQ(mensagens(),
                  QStringList{"          Palavra \"PRATO\" é reservado ao sistema         "});
        // The refusal must come before any insert, so the one product from the start is still
        // alone.
        EXPECT_EQ(conta("select count(*) from PRODUTOS"), 1);
        // Back on the list's product.
        EXPECT_EQ(f.Edit1->text(), "000001");
    }
    // The refusal of the first block is still recorded and would spoil the check for no messages.
    ui::Respostas::limpa();
    TFormProd f;
    // The form is shown first so that being invisible afterwards proves it was closed.
    f.show();
    sai(f, "   ");
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(conta("select count(*) from PRODUTOS"), 1);
}

// Covers three states of the table: empty, where nothing is proposed; numeric codes, where the
// highest plus one is; and a last code with letters, where again nothing is.
TEST_F(ProdTest, NovoPropoeOUltimoCodigoMaisUm) {
    {
        TFormProd f;
        f.BitBtn6->click();
        EXPECT_EQ(f.Edit1->text(), "");
    }
    // The higher code is inserted first, so a proposal taken from the latest row would give 11 and
    // not 100.
    produto("000099");
    produto("000010");
    {
        TFormProd f;
        f.BitBtn6->click();
        // The proposal is unpadded; the zeros come when the field is left, as with a typed code.
        EXPECT_EQ(f.Edit1->text(), "100");
        ui::Respostas::enfileira(ui::Sim);
        f.Edit1Exit();
        EXPECT_EQ(f.Edit1->text(), "000100");
        EXPECT_EQ(conta("select count(*) from PRODUTOS where CODIGO = '000100'"), 1);
    }
    // Z10 sorts after 000100 as text, and it has no number to add one to.
    produto("Z10");
    TFormProd f;
    f.BitBtn6->click();
    EXPECT_EQ(f.Edit1->text(), "");
}

// Confirms the same product several times: with mixed good and bad fields, with a unit that is too
// long, with bad pizza prices, and with a negative minimum. The stored row is read after each to
// see which columns moved.
TEST_F(ProdTest, ConfirmarGravaOsCamposValidosEOsNomesDosTamanhos) {
    produto("000005", "ANTIGO");
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (3, 'BEBIDAS')");
    Logon().executa("insert into FORNECEDOR (CODIGO, NOME) values (8, 'DISTRIBUIDORA')");
    // These values show what a rejected field does: unit, minimum and VGRANDE must survive the
    // confirm, while the cost of 2 must be replaced.
    Logon().executa(
        "update PRODUTOS set UNIDADE = 'LT', MINIMO = 4, CUSTO = 2, VGRANDE = 30 "
        "where CODIGO = '000005'");
    TFormProd f;
    // The name is stored in capitals, without accents and cut at 40 characters, which ends it at
    // "COMPRI".
    f.DBEdit2->setText("refrigerante de limão com um nome comprido demais para caber");
    // Setting the text sends no key event, so the handler is called directly.
    f.DBEdit2KeyPress();
    f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findText("BEBIDAS"));
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal is
    // sent by hand.
    emit f.DBLookupComboBox1->activated(f.DBLookupComboBox1->currentIndex());
    f.DBLookupComboBox2->setCurrentIndex(0);
    emit f.DBLookupComboBox2->activated(0);
    // An empty unit and a minimum that is no number both leave their columns alone, without a
    // message.
    f.DBEdit4->setText("");
    f.DBEdit11->setText("abc");
    f.DBEdit14->setText("A-001");
    // The cost is kept to three decimals, so 3,4567 is stored as 3.457.
    f.DBEdit9->setText("3,4567");
    f.DBEdit8->setText("10,5");
    f.DBEdit17->setText("9");
    f.DBEdit3->setText("5");
    f.EditPizza[0]->setText("40");
    f.EditPizza[2]->setText("");
    f.EditPizza[4]->setText("15,25");
    // The two-digit year is read as 2026, not 1926.
    f.DBEdit15->setText("31/12/26");
    f.CheckBox2->setChecked(true);
    // The size names belong to no product; the first one is saved in LOCAL of the MOEDA row '1'.
    f.EditTamanho[0]->setText("GIGANTE");
    f.BitBtn7->click();

    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(coluna("000005", "NOME").toString(), "REFRIGERANTE DE LIMAO COM UM NOME COMPRI");
    EXPECT_EQ(coluna("000005", "CLASSE").toInt(), 3);
    EXPECT_EQ(coluna("000005", "FORNECEDOR").toInt(), 8);
    EXPECT_EQ(coluna("000005", "UNIDADE").toString(), "LT");
    EXPECT_DOUBLE_EQ(coluna("000005", "MINIMO").toDouble(), 4);
    EXPECT_EQ(coluna("000005", "LOCACAO").toString(), "A-001");
    EXPECT_DOUBLE_EQ(coluna("000005", "CUSTO").toDouble(), 3.457);
    EXPECT_DOUBLE_EQ(coluna("000005", "VALOR").toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(coluna("000005", "CUBAGEM").toDouble(), 9);
    EXPECT_DOUBLE_EQ(coluna("000005", "VFAMILIA").toDouble(), 40);
    EXPECT_DOUBLE_EQ(coluna("000005", "VGRANDE").toDouble(), 30);
    EXPECT_DOUBLE_EQ(coluna("000005", "PESO").toDouble(), 15.25);
    EXPECT_EQ(coluna("000005", "CLAS").toString(), "5");
    EXPECT_EQ(coluna("000005", "JUNTAR").toString(), "S");
    EXPECT_EQ(coluna("000005", "VALIDADE").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(Logon().executa("select LOCAL from MOEDA where MOEDA = '1'").primeiro("LOCAL"),
              "GIGANTE");
    EXPECT_TRUE(f.BitBtn7->isEnabled());

    // The unit column takes two characters, so KGS is stored as KG. Clearing the box must write
    // 'N' and not merely skip the column.
    f.DBEdit4->setText("KGS");
    f.CheckBox2->setChecked(false);
    f.BitBtn7->click();
    EXPECT_EQ(coluna("000005", "UNIDADE").toString(), "KG");
    EXPECT_EQ(coluna("000005", "JUNTAR").toString(), "N");

    // A pizza price that is negative or beyond an amount leaves its column as a text does.
    for (const char* errado : {"-50", "1e308", "1000000000", "nan"}) {
        SCOPED_TRACE(errado);
        // Both fields hold good values from the first confirm, 40 and 15.25, and these must still
        // be stored after each bad text. No message is shown, unlike for the cost and the sale
        // price.
        for (QLineEdit* e : {f.EditPizza[0], f.EditPizza[4]}) e->setText(errado);
        f.BitBtn7->click();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_DOUBLE_EQ(coluna("000005", "CUSTO").toDouble(), 3.457);
        EXPECT_DOUBLE_EQ(coluna("000005", "VALOR").toDouble(), 10.5);
        EXPECT_DOUBLE_EQ(coluna("000005", "CUBAGEM").toDouble(), 9);
        EXPECT_DOUBLE_EQ(coluna("000005", "VFAMILIA").toDouble(), 40);
        EXPECT_DOUBLE_EQ(coluna("000005", "PESO").toDouble(), 15.25);
    }
    // A minimum below zero is no stock level: refused as a negative, and nothing of the row is
    // written.
    f.DBEdit11->setText("-2");
    // The changed name would reveal a partial write if the row were updated before the minimum was
    // checked.
    f.DBEdit2->setText("OUTRO NOME");
    f.BitBtn7->click();
    EXPECT_EQ(mensagens(), QStringList{plat::text::textoErroNegativo("-2")});
    EXPECT_DOUBLE_EQ(coluna("000005", "MINIMO").toDouble(), 4);
    EXPECT_EQ(coluna("000005", "NOME").toString(), "REFRIGERANTE DE LIMAO COM UM NOME COMPRI");
    EXPECT_TRUE(f.BitBtn7->isEnabled());
}

// A cost, sale price or promotion price typed that is no amount charged is told with the
// reader's words at the confirm, and nothing of the row is written; an empty one leaves its
// column as it was.
TEST_F(ProdTest, CustoEPrecosIlegiveisRecusadosSemGravarNada) {
    produto("000005", "ANTIGO");
    Logon().executa(
        "update PRODUTOS set CUSTO = 2, VALOR = 5, CUBAGEM = 4 where CODIGO = '000005'");
    TFormProd f;
    // The form is shown and made active because the fields below are given focus and typed into.
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(f.Edit1->text(), "000005");
    // One count covers all four columns: it falls to 0 as soon as any of them, the name included,
    // has been changed.
    const auto gravado = [&] {
        return conta(
            "select count(*) from PRODUTOS where NOME = 'ANTIGO' and CUSTO = 2 and "
            "VALOR = 5 and CUBAGEM = 4");
    };
    for (QLineEdit* campo : {f.DBEdit9, f.DBEdit8, f.DBEdit17}) {
        // The good text is put back after the field's cases, so that only one field is wrong at a
        // time.
        const QString antes = campo->text();
        for (const char* digitado : {"abc", "nan", "-50", "1e308", "1.234,56"}) {
            SCOPED_TRACE(digitado);
            ui::Respostas::limpa();
            // A new name makes the form differ from the row even if the bad figure were merely
            // skipped.
            f.DBEdit2->setText("OUTRO NOME");
            campo->setFocus();
            campo->selectAll();
            QTest::keyClicks(campo, digitado);
            teste::Clica(f.BitBtn7);
            // The expected words are built from the text now in the field, not from the literal,
            // because typing may change it: a typed point can become a comma.
            EXPECT_EQ(mensagens(), QStringList{teste::Recusa([&] {
                          plat::text::converteNumero(plat::text::TipoNumero::Dinheiro,
                                                     campo->text(), plat::text::Sinal::NaoNegativo);
                      })});
            EXPECT_EQ(gravado(), 1);
            EXPECT_TRUE(f.BitBtn7->isEnabled());
        }
        campo->setText(antes);
    }
    ui::Respostas::limpa();
    // With the old name back and the promotion price cleared, the confirm succeeds and CUBAGEM
    // must keep its 4.
    f.DBEdit2->setText("ANTIGO");
    f.DBEdit17->clear();
    teste::Clica(f.BitBtn7);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(gravado(), 1);
}

// Leaving the code field with the code already on screen must not reload the row. Here "3" becomes
// 000003, the product shown, and a reload would throw away the typed name.
TEST_F(ProdTest, PassarPeloCodigoDoProdutoMostradoGuardaODigitado) {
    produto("000003", "ANTIGO");
    TFormProd f;
    f.DBEdit2->setText("NOVO");
    f.Edit1Enter();
    sai(f, "3");
    EXPECT_EQ(f.DBEdit2->text(), "NOVO");
    f.BitBtn7->click();
    EXPECT_EQ(coluna("000003", "NOME").toString(), "NOVO");
}

TEST_F(ProdTest, PontoViraVirgulaEOTamanhoDoisEOPrecoDeVenda) {
    produto("000003");
    TFormProd f;
    for (QLineEdit* e : {f.DBEdit9, f.DBEdit17, f.EditPizza[0], f.EditEstoqueInicial}) {
        // Key events are sent one by one, since setText would bypass the keyboard handling that
        // swaps the point.
        QTest::keyClicks(e, "2.5");
        EXPECT_EQ(e->text(), "2,5");
    }
    // The second pizza size and the sale price are one value: typing in one fills the other, and
    // the confirm stores it in VALOR.
    QTest::keyClicks(f.EditPizza[1], "7.25");
    EXPECT_EQ(f.DBEdit8->text(), "7,25");
    f.BitBtn7->click();
    EXPECT_DOUBLE_EQ(coluna("000003", "VALOR").toDouble(), 7.25);
}

TEST_F(ProdTest, NomeEmBrancoMostraOErroENadaGrava) {
    produto("000005", "ANTIGO");
    TFormProd f;
    f.DBEdit2->setText("  ");
    // A price beside the blank name shows whether anything was saved; VALOR must stay null.
    f.DBEdit8->setText("99");
    f.BitBtn7->click();
    EXPECT_EQ(mensagens(), QStringList{"  Informe o Nome do Produto  "});
    EXPECT_EQ(coluna("000005", "NOME").toString(), "ANTIGO");
    EXPECT_TRUE(coluna("000005", "VALOR").isNull());
    EXPECT_TRUE(f.BitBtn7->isEnabled());
    EXPECT_TRUE(f.PanelEstoque->isHidden());
    // A new product whose name was never typed: the same words, before any statement.
    sai(f, "7");
    // Drops what registering code 7 recorded, so that only the message about the name is compared.
    ui::Respostas::limpa();
    f.DBEdit2->clear();
    f.DBEdit8->setText("99");
    f.BitBtn7->click();
    EXPECT_EQ(mensagens(), QStringList{"  Informe o Nome do Produto  "});
    EXPECT_TRUE(coluna("000007", "VALOR").isNull());
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
}

// The panel for the first stock opens at each confirm until the product has a ledger row, and
// stays shut from then on.
TEST_F(ProdTest, EstoqueInicialPedidoAteExistirLancamento) {
    produto("000005", "SUCO");
    TFormProd f;
    f.BitBtn7->click();
    EXPECT_FALSE(f.PanelEstoque->isHidden());
    EXPECT_EQ(f.EditEstoqueInicial->text(), "0");

    // A first stock below zero is none: corrections are the manual movement's.
    const QString numerico = "  Informar valor numerico   ";
    // Text, nan and numbers too large share one message, while a readable negative number has its
    // own wording that repeats what was typed.
    const struct {
        const char* digitado;
        QString mensagem;
    } errados[] = {{"dez", numerico},
                   {"1e308", numerico},
                   {"100000000", numerico},
                   {"nan", numerico},
                   {"-5", plat::text::textoErroNegativo("-5")}};
    for (const auto& [errado, mensagem] : errados) {
        SCOPED_TRACE(errado);
        plat::ui::Respostas::limpa();
        f.EditEstoqueInicial->setText(errado);
        f.BitBtn3->click();
        EXPECT_EQ(mensagens(), QStringList{mensagem});
        // The panel stays open after a refusal so that the figure can be corrected.
        EXPECT_FALSE(f.PanelEstoque->isHidden());
        EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    }

    // Saving again still asks, as no row exists yet.
    f.PanelEstoque->hide();
    f.BitBtn7->click();
    EXPECT_FALSE(f.PanelEstoque->isHidden());
    f.EditEstoqueInicial->setText("12,5");
    f.BitBtn3->click();
    EXPECT_TRUE(f.PanelEstoque->isHidden());
    // Exactly one row is expected: the five refused figures must have left none behind.
    const auto r = Logon().executa("select CODIGO, DATA, HISTORICO, ENTRADA, SAIDA from ESTFIC");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("CODIGO").toString(), "000005");
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate::currentDate());
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "Estoque Inicial");
    EXPECT_DOUBLE_EQ(r.primeiro("ENTRADA").toDouble(), 12.5);
    EXPECT_TRUE(r.primeiro("SAIDA").isNull());
    // The first stock goes to the ledger only. The counter in the product stays null, and the
    // label shows 12,5 because it is worked out from the ledger.
    EXPECT_TRUE(coluna("000005", "ESTGERAL").isNull());
    EXPECT_EQ(f.LabelEstoque->text(), "12,5");

    f.BitBtn7->click();
    EXPECT_TRUE(f.PanelEstoque->isHidden());
}

TEST_F(ProdTest, ExcluirLevaOsLancamentosEDeixaOsIngredientes) {
    produto("000001", "A");
    produto("000002", "B");
    // One row for the first product and two for the second, so deleting the second must leave
    // exactly one.
    for (const char* c : {"000001", "000002", "000002"})
        Logon().executa("insert into ESTFIC (CODIGO, SAIDA) values (?, 1)", {c});
    Logon().executa("insert into ACOMPANHA (CODIGO, PRODUTO) values ('000002', 'CEBOLA')");
    TFormProd f;
    f.SpeedButton10->click();
    // Checked with ASSERT, as the rest would otherwise delete the wrong product.
    ASSERT_EQ(f.Edit1->text(), "000002");

    ui::Respostas::enfileira(ui::Nao);
    f.BitBtn5->click();
    const auto& p = ui::Respostas::mostradas().front();
    EXPECT_EQ(p.texto, "Deseja Excluir Este Registro ?");
    EXPECT_EQ(p.titulo, "Excluir");
    // No is the preset answer, so a stray Enter deletes nothing.
    EXPECT_EQ(p.padrao, ui::Nao);
    EXPECT_EQ(conta("select count(*) from PRODUTOS"), 2);

    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn5->click();
    EXPECT_EQ(conta("select count(*) from PRODUTOS where CODIGO = '000002'"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC where CODIGO = '000002'"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 1);
    // The ingredient belongs to the deleted code and is kept all the same.
    EXPECT_EQ(conta("select count(*) from ACOMPANHA"), 1);
    EXPECT_EQ(f.Edit1->text(), "000001");
}

TEST_F(ProdTest, SemProdutoNaTelaNadaSeExcluiNemSePedeEstoque) {
    // Composition sales are ledger rows with a blank code.
    Logon().executa("insert into ESTFIC (CODIGO, SAIDA) values ('', 2)");
    TFormProd f;
    ASSERT_EQ(f.Edit1->text(), "");
    // Yes is queued so that a question, if one came, would be accepted and the row at risk really
    // deleted.
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn5->click();
    // The row with the blank code would match the empty code on screen if the deletion ran.
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 1);
    // A name alone makes no product: the confirm neither inserts one nor asks for its first stock.
    f.DBEdit2->setText("FANTASMA");
    f.BitBtn7->click();
    EXPECT_TRUE(f.PanelEstoque->isHidden());
    EXPECT_EQ(conta("select count(*) from PRODUTOS"), 0);
}

TEST_F(ProdTest, NavegacaoELocalizar) {
    for (const char* c : {"000001", "000002", "000003"}) produto(c, QString("P") + c);
    TFormProd f;
    // Jumps to the last product; the next two clicks step back one and go to the first.
    f.SpeedButton11->click();
    EXPECT_EQ(f.Edit1->text(), "000003");
    EXPECT_EQ(f.DBEdit2->text(), "P000003");
    f.SpeedButton8->click();
    EXPECT_EQ(f.Edit1->text(), "000002");
    f.SpeedButton2->click();
    EXPECT_EQ(f.Edit1->text(), "000001");
    // The handler has to be registered before the click that opens the search window.
    quando<TFormLcPro>([](TFormLcPro& l) {
        l.RadioGroup1->DefineItemIndex(1);
        l.Edit1->setText("000002");
        l.accept();
    });
    f.BitBtn4->click();
    EXPECT_EQ(f.Edit1->text(), "000002");
    EXPECT_EQ(f.DBEdit2->text(), "P000002");
}

TEST_F(ProdTest, IngredientesEntramESaem) {
    produto("000001");
    produto("000002");
    TFormProd f;
    // A blank ingredient is ignored, so three clicks leave two rows, and " bacon " is stored
    // trimmed and in capitals.
    f.EditIngrediente->setText("  ");
    f.SpeedButton6->click();
    f.EditIngrediente->setText(" bacon ");
    f.SpeedButton6->click();
    f.EditIngrediente->setText("queijo");
    f.SpeedButton6->click();
    EXPECT_EQ(f.EditIngrediente->text(), "");
    EXPECT_EQ(conta("select count(*) from ACOMPANHA where CODIGO = '000001'"), 2);
    EXPECT_EQ(
        Logon().executa("select PRODUTO from ACOMPANHA order by ID").primeiro("PRODUTO").toString(),
        "BACON");
    EXPECT_EQ(f.Ingrediente.contaLinhas(), 2);
    f.SpeedButton12->click();
    EXPECT_EQ(conta("select count(*) from ACOMPANHA"), 1);
    // The list follows the product: 000002 has no ingredients, and removing there must not touch
    // the row left for 000001.
    f.SpeedButton10->click();
    EXPECT_EQ(f.Ingrediente.contaLinhas(), 0);
    // Removing from an empty list does nothing.
    f.SpeedButton12->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta("select count(*) from ACOMPANHA"), 1);
}

TEST_F(ProdTest, OpcaoPizzariaGravaEMostraATabela) {
    // VENDA works the other way round from the box: 1 means the option is off and 0 means it is
    // on.
    Logon().executa("update EMPRESA set VENDA = 1");
    TFormProd f;
    EXPECT_FALSE(f.CheckBox1->isChecked());
    // isHidden reads the widget's own flag, whereas isVisible would be false for any child of a
    // form not shown.
    EXPECT_TRUE(f.GroupPizza->isHidden());
    EXPECT_FALSE(f.EditTamanho[0]->isHidden());
    EXPECT_EQ(f.EditTamanho[0]->text(), "FAMILIA");
    f.CheckBox1->click();
    EXPECT_EQ(conta("select VENDA from EMPRESA"), 0);
    // The tick is called by hand; the click stores the option, and the timer handler then applies
    // it to the screen.
    f.Timer2Timer();
    EXPECT_FALSE(f.GroupPizza->isHidden());
    EXPECT_EQ(f.CheckBox1->text(), "Desabilita opção pizzaria");
    f.CheckBox1->click();
    EXPECT_EQ(conta("select VENDA from EMPRESA"), 1);
    f.Timer2Timer();
    EXPECT_TRUE(f.GroupPizza->isHidden());
    EXPECT_EQ(f.CheckBox1->text(), "Habilita opção pizzaria");
}

// On a 1024x768 screen the size names and both columns of the list are shown whole.
TEST_F(ProdTest, NomesDosTamanhosEColunasDaListaAparecemInteiros) {
    produto("000001", "PIZZA CALABRESA GRANDE");
    TFormProd f;
    plat::ui::CabeNaTela(f);
    f.show();
    // Handles the pending layout requests now, so the sizes measured below are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(f.frameGeometry().width(), 1024);
    for (QLineEdit* e : f.EditTamanho) {
        e->setText("PEQUENA");
        QStyleOptionFrame o;
        o.initFrom(e);
        // This is the room the style leaves for text inside the frame, which is narrower than the
        // widget.
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), r.width())
            << e->text().toStdString();
    }
    const QHeaderView* h = f.DBGrid1->horizontalHeader();
    ASSERT_EQ(f.DBGrid1->model()->columnCount(), 2);
    for (int c = 0; c < 2; ++c)
        EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), f.DBGrid1->viewport()->width())
            << c;
}

// The width is divided by the height's ratio to 47, rounded to a whole number and at least 1. A
// height of 70 gives 1.49, so 1 and the width stays 300; 71 gives 1.51, so 2 and the width is 150.
// For 5 by 1000 the ratio is 21 and the width is held at 1.
TEST(MiniaturaTest, AlturaQuarentaESeteELarguraPelaMesmaRazao) {
    struct Caso {
        QSize de, para;
    };
    for (const Caso& c :
         {Caso{{100, 47}, {100, 47}}, Caso{{200, 100}, {100, 47}}, Caso{{300, 94}, {150, 47}},
          Caso{{300, 70}, {300, 47}}, Caso{{300, 71}, {150, 47}}, Caso{{16, 16}, {16, 47}},
          Caso{{5, 1000}, {1, 47}}}) {
        SCOPED_TRACE(c.de.width());
        EXPECT_EQ(TamanhoMiniatura(c.de), c.para);
    }
    EXPECT_TRUE(TamanhoMiniatura({0, 0}).isEmpty());
    EXPECT_TRUE(MiniaturaImagem("isto nao e figura").isEmpty());
}

TEST_F(ProdTest, ImagemEscolhidaViraMiniaturaJpeg) {
    produto("000001");
    const QString grande = figura(300, 94);
    TFormProd f;
    quando<QFileDialog>([grande](QFileDialog& d) {
        d.selectFile(grande);
        // Called through QDialog because QFileDialog declares its own accept as protected.
        static_cast<QDialog&>(d).accept();
    });
    f.BitBtn1->click();
    const QString arquivo = PastaImagens() + "/000001.jpg";
    QImageReader leitor(arquivo);
    // The chosen file is a PNG, so this shows that the picture was converted and not just copied.
    EXPECT_EQ(leitor.format(), "jpeg");
    EXPECT_EQ(leitor.size(), QSize(150, 47));
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(150, 47));

    // A file that is no picture leaves the old one.
    const QString falso = PastaTessmor() + "/falso.png";
    QFile g(falso);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // Only the extension is that of a picture; the content cannot be decoded.
    g.write("nada");
    g.close();
    quando<QFileDialog>([falso](QFileDialog& d) {
        d.selectFile(falso);
        static_cast<QDialog&>(d).accept();
    });
    f.LabelPromocao->setFocus();
    f.BitBtn1->click();
    EXPECT_EQ(QImageReader(arquivo).size(), QSize(150, 47));
    EXPECT_TRUE(mensagens().isEmpty());

    // A code that would leave the pictures folder has no picture.
    EXPECT_TRUE(ArquivoImagem("../000001").isEmpty());
    EXPECT_TRUE(ArquivoImagem("  ").isEmpty());
}

TEST_F(ProdTest, EstoqueAtualSomaEntradasMenosSaidas) {
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 0);
    EXPECT_FALSE(TemLancamento(Logon(), "000001"));
    LancamentoEstoque l;
    l.codigo = "000001";
    l.entrada = 10;
    GravaLancamento(Logon(), l);
    l.entrada = 5;
    GravaLancamento(Logon(), l);
    // The same record is reused, so the entry of 5 has to be cleared or the third row would carry
    // it again. The sum is 10 + 5 - 3 = 12.
    l.entrada.reset();
    l.saida = 3;
    // Forty characters are given and the stored history is cut to 30.
    l.historico = QString(40, u'H');
    GravaLancamento(Logon(), l);
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 12);
    EXPECT_TRUE(TemLancamento(Logon(), "000001"));
    EXPECT_EQ(conta("select max(char_length(HISTORICO)) from ESTFIC"), 30);
}

}  // namespace

namespace {

// Adds a really active window to the product tests, for behaviour that depends on which widget the
// focus goes to.
class ProdFocoTest : public ProdTest {
  protected:
    void abre(TFormProd& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        // Focus changes take effect only in an active window, so the activation is awaited first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Edit1->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(ProdFocoTest, EnterNoCodigoCadastraEVaiParaACategoria) {
    TFormProd f;
    abre(f);
    f.Edit1->setText("7");
    ui::Respostas::enfileira(ui::Sim);
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    // Lets queued events run before the focus is read.
    QApplication::processEvents();
    EXPECT_EQ(mensagens(), QStringList{"Produto nao Localizado, Cadastra?"});
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(QApplication::focusWidget(), f.DBLookupComboBox1);
}

TEST_F(ProdFocoTest, CodigoVazioNaoFechaQuandoVaiParaNovo) {
    produto("000004");
    TFormProd f;
    abre(f);
    f.Edit1->clear();
    // A mouse click moves the focus as a user's would, which leaves the code field while it is
    // blank. Going to the New button must not close the form, and 000004 makes the proposal 5.
    QTest::mouseClick(f.BitBtn6, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Edit1->text(), "5");
    // Tab on to the record's fields with a blank code leaves the register.
    f.Edit1->clear();
    QTest::keyClick(f.Edit1, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
