/*
 * Drives the register form of product extras against a real COMPLEMENTO table and checks both what
 * the boxes show and what the table holds afterwards. Each case starts from the same two rows
 * under category 3, fills the boxes or clicks a button, then reads the row back by SQL through the
 * logon connection. Dialogs that block are answered by handlers or replies queued before the click
 * that opens them. The cases cover moving, saving, refusing, numbering, choosing a category and
 * keeping pictures.
 */
#include "backoffice/UnitComplemento.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class ComplementoTest : public teste::JanelaTest {
  protected:
    // Code 2 goes in before code 1 on purpose: a form that sorted by code would open on SEM CEBOLA
    // instead of BACON. Category 3 is the row the locator case expects to land on.
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa("insert into TIPOS (CODIGO, NOME) values (3, 'LANCHES')");
        for (const auto& [codigo, nome, valor] :
             {std::tuple{2, "BACON", 3.0}, std::tuple{1, "SEM CEBOLA", 0.0}})
            Logon().executa(
                "insert into COMPLEMENTO (CODIGO, NOME, GRUPO, VALOR) "
                "values (?, ?, 3, ?)",
                {codigo, nome, valor});
    }
    void TearDown() override {
        // The table is reached through Tabela() and not owned by the form, so the fixture closes
        // it itself, before the base class takes its own setup down.
        Tabela().TabComplemento.fecha();
        JanelaTest::TearDown();
    }
    plat::db::Resultado linha(int codigo) {
        return Logon().executa("select NOME, GRUPO, VALOR from COMPLEMENTO where CODIGO = ?",
                               {codigo});
    }
    // Saves a plain blue PNG under the fixture's root folder and returns its path. A failed save
    // is reported by the EXPECT, but the path is still returned.
    QString imagem(int largura, int altura) {
        const QString caminho = QDir(raiz.caminho()).filePath("foto.png");
        QImage i(largura, altura, QImage::Format_RGB32);
        i.fill(Qt::blue);
        EXPECT_TRUE(i.save(caminho, "PNG"));
        return caminho;
    }
    // Only sets the texts; nothing reaches the table until the caller clicks BitBtn1.
    void preenche(TFormComplemento& f, const QString& codigo, const QString& nome,
                  const QString& grupo, const QString& valor) {
        f.Edit1->setText(codigo);
        f.Edit2->setText(nome);
        f.Edit3->setText(grupo);
        f.Edit4->setText(valor);
    }
};

TEST_F(ComplementoTest, AbreNoPrimeiroEMoveComAsSetas) {
    TFormComplemento f;
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.windowTitle(), ".: Grupos / Família :.");
    EXPECT_EQ(f.SpeedButton1->text(), "Novo");
    EXPECT_EQ(f.SpeedButton7->text(), "Retornar");
    EXPECT_EQ(f.DBGrid1->model()->columnCount(), 2);
    // Unsorted: the rows come as the table keeps them.
    EXPECT_EQ(f.Edit1->text(), "000002");
    EXPECT_EQ(f.Edit2->text(), "BACON");
    EXPECT_EQ(f.Edit3->text(), "3");
    EXPECT_EQ(f.Edit4->text(), "3,00");
    f.SpeedButton4->click();
    EXPECT_EQ(f.Edit2->text(), "SEM CEBOLA");
    EXPECT_EQ(f.Edit4->text(), "0,00");
    f.SpeedButton9->click();
    EXPECT_EQ(f.Edit1->text(), "000002");
}

// Keys in the grid run only the handlers the register has: Escape closes it with no error box.
TEST_F(ComplementoTest, EscapeNaGradeFechaSemErro) {
    // Queued before ExecutaModal because that call does not return until the form closes.
    quando<TFormComplemento>([](TFormComplemento& f) {
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    });
    TFormComplemento f;
    EXPECT_EQ(plat::ui::ExecutaModal(f), QDialog::Rejected);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
}

TEST_F(ComplementoTest, ConfirmarIncluiOuAlteraPeloCodigo) {
    TFormComplemento f;
    // Code 7 is not in the table, so confirming inserts a third row. The decimal comma in "2,50"
    // must arrive as 2.5.
    preenche(f, "7", "CHEDDAR", "3", "2,50");
    f.BitBtn1->click();
    auto r = linha(7);
    ASSERT_FALSE(r.vazio());
    EXPECT_EQ(r.valor(0, "NOME").toString(), "CHEDDAR");
    EXPECT_EQ(r.valor(0, "GRUPO").toInt(), 3);
    EXPECT_DOUBLE_EQ(r.valor(0, "VALOR").toDouble(), 2.5);
    EXPECT_EQ(f.Edit1->text(), "000007");

    // A price that is no price of an extra counts as a text does.
    for (const char* valor : {"abc", "-50", "1e308", "1000000000", "nan"}) {
        SCOPED_TRACE(valor);
        preenche(f, "000002", "BACON EXTRA", "X", valor);
        f.BitBtn1->click();
        r = linha(2);
        EXPECT_EQ(r.valor(0, "NOME").toString(), "BACON EXTRA");
        EXPECT_EQ(r.valor(0, "GRUPO").toInt(), 0);
        EXPECT_DOUBLE_EQ(r.valor(0, "VALOR").toDouble(), 0);
        EXPECT_EQ(f.Edit3->text(), "0");
        EXPECT_EQ(f.Edit4->text(), "0");
    }

    // A zero, empty or non-numeric code saves nothing and says nothing. The count of 3 is the two
    // starting rows plus code 7.
    for (const QString codigo : {"0", "", "X1"}) {
        preenche(f, codigo, "NADA", "3", "1");
        f.BitBtn1->click();
    }
    EXPECT_EQ(conta("select count(*) from COMPLEMENTO"), 3);
    EXPECT_TRUE(mensagens().isEmpty());

    // A negative code or category names nothing: told, and nothing is saved.
    const struct {
        const char* codigo;
        const char* categoria;
        const char* recusado;
    } negativos[] = {{"-50", "3", "-50"}, {"8", "-1", "-1"}};
    // The first case is refused for its code and the second for its category, and the message
    // quotes the refused text. Clearing the replies on each pass leaves just that message to
    // compare.
    for (const auto& c : negativos) {
        SCOPED_TRACE(c.recusado);
        plat::ui::Respostas::limpa();
        preenche(f, c.codigo, "NEGATIVO", c.categoria, "1");
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{plat::text::textoErroConversao(c.recusado)});
        EXPECT_EQ(conta("select count(*) from COMPLEMENTO"), 3);
    }
}

TEST_F(ComplementoTest, NovoPropoeOProximoCodigoEMantemOValor) {
    TFormComplemento f;
    f.SpeedButton9->click();  // BACON, 3,00
    f.SpeedButton1->click();
    // The highest code is 2, so 3 is proposed; with the table emptied further down, the proposal
    // is 1.
    EXPECT_EQ(f.Edit1->text(), "000003");
    EXPECT_TRUE(f.Edit2->text().isEmpty());
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_EQ(f.Edit4->text(), "3,00");
    f.Edit2->setText("OVO");
    f.BitBtn1->click();
    EXPECT_DOUBLE_EQ(linha(3).valor(0, "VALOR").toDouble(), 3.0);

    Logon().executa("delete from COMPLEMENTO");
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "000001");
}

TEST_F(ComplementoTest, CategoriaVemDoLocalizador) {
    TFormComplemento f;
    quando<TFormLocaliza>([](TFormLocaliza& l) {
        EXPECT_EQ(l.Recebe->text(), "Categorias de Produtos");
        l.close();  // on its first row: LANCHES
    });
    // Cleared first, so that the value compared below can only come from this use of the locator.
    CodigoEscolhido.clear();
    f.SpeedButton5->click();
    EXPECT_EQ(f.Edit3->text().toInt(), 3);
    EXPECT_EQ(f.Edit3->text(), CodigoEscolhido);
}

TEST_F(ComplementoTest, ImagemFicaNoDiscoDepoisDeExcluir) {
    TFormComplemento f;
    // The sides are ten times 94 and 47, so the saved picture shows both the reduction and the
    // kept 2:1 shape.
    const QString origem = imagem(940, 470);
    quando<QFileDialog>([origem](QFileDialog& d) {
        d.setDirectory(QFileInfo(origem).path());
        d.selectFile(origem);
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&d, "accept");
    });
    f.BitBtn2->click();
    const QString arquivo = QDir(PastaImagens()).filePath("CP000002.jpg");
    EXPECT_EQ(QImage(arquivo).size(), QSize(94, 47));
    EXPECT_EQ(f.Image3->pixmap().size(), QSize(94, 47));

    // Answering no must keep the row; the second click, answered yes, removes it. The form then
    // stands on code 1, which has no picture, while the file of code 2 stays on disk.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.SpeedButton3->click();
    EXPECT_FALSE(linha(2).vazio());
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().titulo, "Excluir");
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().padrao, plat::ui::Nao);
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.SpeedButton3->click();
    EXPECT_TRUE(linha(2).vazio());
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_TRUE(f.Image3->pixmap().isNull());
    EXPECT_TRUE(QFile::exists(arquivo));

    // A new complement given the freed code shows the old picture.
    preenche(f, "2", "MOLHO", "3", "1");
    f.BitBtn1->click();
    EXPECT_EQ(f.Image3->pixmap().size(), QSize(94, 47));
}

}  // namespace
