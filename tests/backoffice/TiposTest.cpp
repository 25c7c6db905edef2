/*
 * Drives the product category window through its buttons, its grid and its code box, then checks
 * what reached the TIPOS table and the picture folder. The fixture fills three categories, and
 * nome() reads them back by a query of its own, apart from what the window shows. Answers to
 * questions and the handler of the file dialog have to be queued before the click that opens them.
 */
#include "backoffice/UnitTipos.h"

#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class TiposTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // The codes go in as 7, 1, 2, so a window that opens on 000001 must be ordering by code
        // and not by insertion.
        for (const auto& [codigo, nome] :
             {std::pair{7, "SOBREMESAS"}, std::pair{1, "BEBIDAS"}, std::pair{2, "PORCOES"}})
            Logon().executa("insert into TIPOS (CODIGO, NOME) values (?, ?)", {codigo, nome});
    }
    void TearDown() override {
        // The table object is shared through Tabela() and outlives the form of each test, so it is
        // closed before the base fixture tears down.
        Tabela().TabTipos.fecha();
        JanelaTest::TearDown();
    }
    // A missing row gives a null string, so isEmpty() on the result is how a test sees that a
    // category is gone.
    QString nome(int codigo) {
        const auto r = Logon().executa("select NOME from TIPOS where CODIGO = ?", {codigo});
        return r.vazio() ? QString() : r.valor(0, "NOME").toString();
    }
    // A picture file of that size in the temporary root.
    QString imagem(const QString& nome, int largura, int altura) {
        const QString caminho = QDir(raiz.caminho()).filePath(nome);
        QImage i(largura, altura, QImage::Format_RGB32);
        i.fill(Qt::red);
        EXPECT_TRUE(i.save(caminho, "PNG"));
        return caminho;
    }
    // Must run before the click that opens the dialog. accept is protected in QFileDialog, hence
    // the call by name through the meta-object.
    void escolhe(const QString& arquivo) {
        quando<QFileDialog>([arquivo](QFileDialog& d) {
            d.selectFile(arquivo);
            QMetaObject::invokeMethod(&d, "accept");
        });
    }
};

TEST_F(TiposTest, AbreNoPrimeiroENovoPropoeOMaiorMaisUm) {
    TFormTipos f;
    // Stays attached to the grid's model for the whole test, so its consistency checks also cover
    // the changes made by the clicks below.
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.windowTitle(), ".: CATEGORIAS DOS PRODUTOS :.");
    EXPECT_EQ(f.DBGrid1->model()->columnCount(), 2);
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_EQ(f.Edit2->text(), "BEBIDAS");
    f.SpeedButton4->click();
    EXPECT_EQ(f.Edit1->text(), "000007");
    // One step back in code order: from 7 to 2, since the rows run 1, 2, 7.
    f.SpeedButton8->click();
    EXPECT_EQ(f.Edit2->text(), "PORCOES");

    // The current row is 2, yet the proposal is 8: the highest code, 7, plus one.
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "000008");
    EXPECT_TRUE(f.Edit2->text().isEmpty());

    // The grid shows its row; the picture completes the code to six digits.
    const QModelIndex segunda = f.DBGrid1->model()->index(1, 1);
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                      f.DBGrid1->visualRect(segunda).center());
    EXPECT_EQ(f.Edit1->text(), "000002");
    EXPECT_EQ(f.Edit2->text(), "PORCOES");

    // Leaving the code brings up a category that exists and keeps a new one as typed.
    f.Edit1->setText("7");
    f.Edit1Exit();
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(f.Edit2->text(), "SOBREMESAS");
    f.Edit1->setText("9");
    f.Edit2->setText("LANCHES");
    f.Edit1Exit();
    EXPECT_EQ(f.Edit2->text(), "LANCHES");
}

TEST_F(TiposTest, ConfirmarRenomeiaOuIncluiEIgnoraCodigoInvalido) {
    TFormTipos f;
    f.Edit1->setText("000002");
    f.Edit2->setText("PETISCOS");
    f.BitBtn1->click();
    EXPECT_EQ(nome(2), "PETISCOS");
    // No category has code 5, so the same button inserts this time: three rows become four.
    f.Edit1->setText("5");
    f.Edit2->setText("PIZZAS");
    f.BitBtn1->click();
    EXPECT_EQ(nome(5), "PIZZAS");
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 4);
    // Zero in either form and a code that is not a number write nothing, so the count stays at 4.
    for (const QString codigo : {"0", "000000", "X"}) {
        f.Edit1->setText(codigo);
        f.Edit2->setText("NADA");
        f.BitBtn1->click();
    }
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(conta("select count(*) from TIPOS"), 4);
}

TEST_F(TiposTest, ExcluirPerguntaEDeixaOsProdutosComOCodigo) {
    Logon().executa("insert into PRODUTOS (CODIGO, NOME, CLASSE) values ('10', 'ACAI', 2)");
    TFormTipos f;
    f.SpeedButton2->click();  // 000002
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.SpeedButton3->click();
    EXPECT_EQ(nome(2), "PORCOES");
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().padrao, plat::ui::Nao);
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.SpeedButton3->click();
    EXPECT_TRUE(nome(2).isEmpty());
    // With 2 gone the window moves on to the next code, 7.
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(conta("select count(*) from PRODUTOS where CLASSE = 2"), 1);
}

TEST_F(TiposTest, AlterarImagemGravaAMiniaturaComONomeDaCategoria) {
    const QString destino = QDir(PastaImagens()).filePath("G000002.jpg");
    TFormTipos f;
    // The window opens on category 1, which has no picture, so this is the size of the default
    // one.
    const QSize padrao = f.foto->pixmap().size();
    f.SpeedButton2->click();  // 000002, no picture yet
    EXPECT_EQ(f.foto->pixmap().size(), padrao);

    escolhe(imagem("grande.png", 300, 94));
    f.BitBtn2->click();
    EXPECT_EQ(plat::ui::Roteiro::abertas().back(), "OpenPictureDialog1");
    QImage gravada(destino);
    // 300 x 94 is halved on both sides, which keeps the proportions.
    EXPECT_EQ(gravada.size(), QSize(150, 47));
    EXPECT_EQ(f.foto->pixmap().size(), QSize(150, 47));
    EXPECT_EQ(TFormTipos::NomeImagem("2"), "G000002");

    // A file that is not a picture leaves the old one in place.
    QFile lixo(QDir(raiz.caminho()).filePath("lixo.jpg"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada");
    // Closed before the dialog picks it, so that the text is on disk when the window tries to read
    // it as a picture.
    lixo.close();
    escolhe(lixo.fileName());
    f.BitBtn2->click();
    EXPECT_EQ(QImage(destino).size(), QSize(150, 47));

    // A picture under half the thumbnail's height still gives a whole JPEG, 47 high.
    escolhe(imagem("pequena.png", 20, 10));
    f.BitBtn2->click();
    // The width stays at 20 instead of being stretched to 150.
    EXPECT_EQ(QImage(destino, "JPEG").size(), QSize(20, 47));

    // Another category without a picture shows the default again.
    f.SpeedButton9->click();
    EXPECT_EQ(f.foto->pixmap().size(), padrao);
    f.SpeedButton2->click();
    EXPECT_EQ(f.foto->pixmap().size(), QSize(20, 47));
}

}  // namespace
