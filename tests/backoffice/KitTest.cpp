#include "backoffice/UnitKit.h"
#include "backoffice/UnitKitItens.h"

#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class KitTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        for (const auto& [codigo, nome, custo] :
             {std::tuple{"000010", "QUEIJO", 5.0}, std::tuple{"000011", "MASSA", 1.5},
              std::tuple{"ABC", "MOLHO", 2.0}})
            Logon().executa("insert into PRODUTOS (CODIGO, NOME, CUSTO, VALOR) values (?, ?, ?, 9)",
                            {codigo, nome, custo});
        Logon().executa("insert into KITMASTER (CODIGO, NOME, VALOT) values ('P01', 'PIZZA', 30)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // Adds one ingredient through the ingredient window's boxes.
    static void adiciona(TFormKitItens& i, const QString& codigo, const QString& quant) {
        i.BitBtn4->click();
        i.Edit2->setText(codigo);
        i.Edit2Exit();
        i.Edit4->setText(quant);
        i.BitBtn5->click();
    }
};

// A price that is no number is told when the field is left and never posted; closing the
// window, confirmed or not, drops it and the program goes on.
TEST_F(KitTest, PrecoIlegivelEFecharAJanela) {
    const QString longo(300, u'9');
    for (const QString& preco :
         {QString("abc"), QString("nan"), QString("inf"), QString("31/02/25"), QString("'"), longo,
          QString("ÇÃO"), QString("-50")}) {
        for (const bool confirma : {false, true}) {
            SCOPED_TRACE(preco.left(10).toStdString() + (confirma ? " confirma" : ""));
            plat::ui::Respostas::limpa();
            {
                TFormKit f;
                f.show();
                QApplication::setActiveWindow(&f);
                f.DBEdit6->setFocus();
                f.DBEdit6->selectAll();
                QTest::keyClicks(f.DBEdit6, preco);
                f.DBEdit2->setFocus();
                EXPECT_EQ(mensagens().size(), 1) << mensagens().join("|").toStdString();
                if (confirma) f.BitBtn6->click();
            }
            EXPECT_FALSE(Tabela().TabkitMaster.editando());
            EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'P01' and VALOT = 30"),
                      1);
        }
    }
}

// A price that is no number, then "&Z-Sair do Kits" of either menu: one pick leaves the window,
// tells nothing and posts nothing.
TEST_F(KitTest, SairPeloMenuComPrecoIlegivel) {
    int itens = 0;
    for (int i = 0;; ++i) {
        plat::ui::Respostas::limpa();
        TFormKit f;
        QList<QAction*> sair;
        for (QAction* a : f.findChildren<QAction*>())
            if (a->text() == "&Z-Sair do Kits") sair << a;
        if (i >= sair.size()) break;
        ++itens;
        ASSERT_TRUE(teste::MostraComFoco(f, f.DBEdit6));
        f.DBEdit6->selectAll();
        QTest::keyClicks(f.DBEdit6, "nan");
        teste::Escolhe(sair[i]);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'P01' and VALOT = 30"), 1);
    }
    EXPECT_EQ(itens, 2);
}

// "Novo Kit" with the new code still empty: opening a menu, by a click on its title or by its
// shortcut, and closing it again, by Escape or by a second click, leaves no field, so the empty
// code does not close the window; the cursor comes back to the code, and leaving the code for
// another field still closes it.
TEST_F(KitTest, MenuAbertoSobOCodigoVazioNaoFechaAJanela) {
    enum class Abre { Clique, Alt };
    enum class Fecha { Esc, Clique };
    const struct {
        Abre abre;
        Fecha fecha;
    } casos[] = {
        {Abre::Clique, Fecha::Esc}, {Abre::Clique, Fecha::Clique}, {Abre::Alt, Fecha::Esc}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.abre == Abre::Clique ? "clique" : "Alt+4") +
                     (c.fecha == Fecha::Esc ? ", Esc" : ", clique"));
        plat::ui::Respostas::limpa();
        TFormKit f;
        ASSERT_TRUE(teste::MostraComFoco(f, f.DBEdit2));
        teste::Clica(f.BitBtn1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Edit1->hasFocus(); }));
        auto* barra = f.findChild<QMenuBar*>();
        ASSERT_NE(barra, nullptr);
        QAction* sair = barra->actions().value(3);
        ASSERT_TRUE(sair && sair->menu());
        ASSERT_EQ(sair->text(), "&4-Sair");
        const QPointer<QMenu> menu = sair->menu();
        const QPoint titulo = barra->actionGeometry(sair).center();
        if (c.abre == Abre::Clique)
            teste::Clica(barra, titulo);
        else
            QTest::keyClick(f.Edit1, Qt::Key_4, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu && menu->isVisible(); }));
        EXPECT_TRUE(f.isVisible());
        if (c.fecha == Fecha::Esc) {
            // The first Escape closes the menu and leaves the bar taking keys; the second gives
            // the cursor back.
            for (int vez = 0; vez < 2 && f.isVisible(); ++vez) {
                // Keys go to the open menu, as the keyboard delivers them.
                QWidget* alvo = QApplication::activePopupWidget();
                QTest::keyClick(alvo ? alvo : QApplication::focusWidget(), Qt::Key_Escape);
                QApplication::processEvents();
            }
        } else {
            teste::Clica(barra, titulo);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->isVisible(); }));
        QApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Edit1->isVisible());
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        // The offscreen platform gives the window no focus back after a menu its shortcut opened.
        if (!f.isVisible() || c.abre == Abre::Alt) continue;
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.Edit1->hasFocus(); }));
        QTest::keyClick(f.Edit1, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(conta("select count(*) from KITMASTER"), 1);
}

// A price or kitchen number refused when its field is left for the confirm is told once: the
// click keeps the kit as typed and the cursor goes back to the field. A value the field takes
// and only the confirm refuses is told by the confirm.
TEST_F(KitTest, ValorRecusadoAoSairParaConfirmarEDitoUmaVez) {
    const struct {
        QLineEdit* TFormKit::*campo;
        const char* digitado;
    } casos[] = {{&TFormKit::DBEdit6, "-40"},
                 {&TFormKit::DBEdit6, "abc"},
                 {&TFormKit::DBEdit6, "1e308"},
                 {&TFormKit::DBEdit3, "-1"},
                 {&TFormKit::DBEdit3, "x"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        plat::ui::Respostas::limpa();
        TFormKit f;
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* campo = f.*c.campo;
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, c.digitado);
        teste::Clica(f.BitBtn6);
        EXPECT_EQ(mensagens().size(), 1) << mensagens().join("|").toStdString();
        QApplication::processEvents();
        EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'P01' and VALOT = 30 and "
                        "IMPFISCAL is null"),
                  1);
        EXPECT_TRUE(Tabela().TabkitMaster.editando());
    }
}

TEST_F(KitTest, IngredientesSomamOCustoEGravamOCodigoComSeisDigitos) {
    TFormKit f;
    QAbstractItemModelTester tester(f.DBGrid2->model());
    EXPECT_EQ(f.windowTitle(), ".: Composição de Custo :.");
    EXPECT_EQ(f.BitBtn3->text(), "Visualizar\nAlterar\nComposição");
    EXPECT_EQ(f.DBEdit1->text(), "P01");
    QString custo;
    quando<TFormKitItens>([&custo](TFormKitItens& i) {
        EXPECT_EQ(i.Label1->text(), "P01");
        EXPECT_EQ(i.Label2->text(), "PIZZA");
        EXPECT_EQ(i.Label11->text(), "0,00");
        adiciona(i, "10", "0,2");
        adiciona(i, "000011", "2");
        custo = i.Label11->text();
        // A quantity that is no number, or none a kit can use, saves nothing; an unknown
        // product is refused.
        for (const char* quant : {"x", "1e308", "100000000", "nan"}) adiciona(i, "ABC", quant);
        i.BitBtn4->click();
        i.Edit2->setText("99");
        i.Edit2Exit();
        i.BitBtn5->click();
        i.close();
    });
    f.BitBtn3->click();
    EXPECT_EQ(custo, "4,00");
    EXPECT_EQ(mensagens(), QStringList{"         Produto não localizado          "});
    EXPECT_EQ(conta("select count(*) from KITPROD where CODIGO = 'P01'"), 2);
    EXPECT_EQ(conta("select count(*) from KITPROD where CODPROD = '000010' and NOME = 'QUEIJO'"),
              1);

    quando<TFormKitItens>([](TFormKitItens& i) {
        adiciona(i, "ABC", "1");
        i.close();
    });
    f.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from KITPROD where CODPROD = 'ABC'"), 1);
}

TEST_F(KitTest, NovoKitRecusaCodigoRepetidoEExcluirLevaOsIngredientes) {
    Logon().executa("insert into KITPROD (CODIGO, CODPROD, QUANT) values ('P01', '000010', 1)");
    TFormKit f;
    f.BitBtn1Click();
    f.Edit1->setText("p01");
    f.Edit1Exit();
    EXPECT_EQ(mensagens(), QStringList{"         Codigo Ja Existe, escolha outro..       "});
    f.Edit1->setText(" m02 ");
    f.Edit1Exit();
    QTest::keyClicks(f.DBEdit2, "PIZZA MEDIA");
    // A price that is no amount charged is told and the kit stays as typed.
    for (const auto& [preco, motivo] :
         {std::pair{"-40", "'%1' não é aceito: o valor não pode ser negativo"},
          {"1e308", "'%1' não é um valor de ponto flutuante válido"},
          {"1000000000", "'%1' não é um valor de ponto flutuante válido"}}) {
        SCOPED_TRACE(preco);
        plat::ui::Respostas::limpa();
        f.DBEdit6->clear();
        QTest::keyClicks(f.DBEdit6, preco);
        f.BitBtn6->click();
        EXPECT_EQ(mensagens(), QStringList{QString(motivo).arg(preco)});
        EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'M02'"), 0);
        EXPECT_EQ(f.DBEdit2->text(), "PIZZA MEDIA");
    }
    f.DBEdit6->clear();
    QTest::keyClicks(f.DBEdit6, "40");
    // The kitchen printer's field holds a kitchen number: a word or a negative is told.
    for (const auto& [cozinha, negativo] :
         {std::pair{"abc", false}, {"-1", true}, {"1,5", false}}) {
        SCOPED_TRACE(cozinha);
        plat::ui::Respostas::limpa();
        f.DBEdit3->clear();
        QTest::keyClicks(f.DBEdit3, cozinha);
        f.BitBtn6->click();
        EXPECT_EQ(mensagens(), QStringList{negativo ? plat::text::textoErroNegativo(cozinha)
                                                    : plat::text::textoErroConversao(cozinha)});
        EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'M02'"), 0);
    }
    plat::ui::Respostas::limpa();
    f.DBEdit3->clear();
    QTest::keyClicks(f.DBEdit3, "2");
    f.BitBtn6->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'M02' and VALOT = 40 and "
                    "IMPFISCAL = '2'"),
              1);

    f.SpeedButton8->click();  // P01, after M02
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.BitBtn2->click();
    EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'P01'"), 0);
    EXPECT_EQ(conta("select count(*) from KITPROD where CODIGO = 'P01'"), 0);
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().titulo, "Excluir");

    // An empty new code closes the register, adding nothing.
    f.show();
    f.BitBtn1Click();
    f.Edit1->setText("  ");
    f.Edit1Exit();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(conta("select count(*) from KITMASTER"), 1);  // M02
}

// After the picker the chosen product fills the boxes, and codes typed later are found.
TEST_F(KitTest, BuscaDeProdutoPreencheEDeixaOsProdutosAbertos) {
    TFormKit f;
    QString codigo, nome, custo;
    quando<TFormKitItens>([&](TFormKitItens& i) {
        i.BitBtn4->click();
        quando<TFormLcPro>([](TFormLcPro& b) {
            b.Edit1->setText("MASSA");
            b.Edit1Change();
            b.accept();
        });
        i.SpeedButton1->click();
        codigo = i.Edit2->text();
        nome = i.Edit3->text();
        i.Edit4->setText("2");
        i.BitBtn5->click();
        adiciona(i, "10", "1");
        custo = i.Label11->text();
        i.close();
    });
    f.BitBtn3->click();
    EXPECT_EQ(codigo, "000011");
    EXPECT_EQ(nome, "MASSA");
    EXPECT_EQ(custo, "8,00");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from KITPROD where CODIGO = 'P01'"), 2);
}

// A failure on the ingredients keeps the composition too, and is shown.
TEST_F(KitTest, ExclusaoQueFalhaNaoLevaNada) {
    Logon().executa("insert into KITPROD (CODIGO, CODPROD, QUANT) values ('P01', '000010', 1)");
    Logon().executa("create exception KITPROD_PRESO 'ingrediente preso'");
    Logon().executa(
        "create trigger KITPROD_NAO_SAI for KITPROD before delete as "
        "begin exception KITPROD_PRESO; end");
    TFormKit f;
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.BitBtn2->click();
    EXPECT_EQ(conta("select count(*) from KITMASTER where CODIGO = 'P01'"), 1);
    EXPECT_EQ(conta("select count(*) from KITPROD where CODIGO = 'P01'"), 1);
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_TRUE(mensagens().last().contains("ingrediente preso"))
        << mensagens().last().toStdString();
    EXPECT_EQ(f.DBEdit1->text(), "P01");
}

}  // namespace
