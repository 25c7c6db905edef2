/*
 * Exercises the print preview window: what it shows, what it sends to the printer and what it
 * saves. Print jobs, dialogs and message boxes are replaced by recorders switched on in SetUp, so
 * a test queues its script or answer first, then triggers the action, then inspects what was
 * recorded. Text arrives either straight through DefineTexto or in a print buffer passed to
 * Visualiza, which opens the window itself. The files saved are real ones under the temporary
 * root.
 */
#include "foundation/UnitVisao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Raiz.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace grav = plat::print::Gravacao;

namespace {

class VisaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two queues, "Balcao" raw and "Laser" not, with "Balcao" as the default. Tests that
        // compare exact bytes print to the raw one.
        grav::liga({{"Balcao", true}, {"Laser", false}}, "Balcao");
        plat::ui::Roteiro::liga();
        plat::ui::Respostas::liga();
    }
    void TearDown() override {
        // The recorders are global, so they are switched off for the tests that follow.
        grav::desliga();
        plat::ui::Roteiro::desliga();
        plat::ui::Respostas::desliga();
    }
    teste::RaizTemporaria raiz;
};

TEST_F(VisaoTest, JanelaComoDada) {
    TFormVisao v;
    EXPECT_EQ(v.windowTitle(), "Visualizador Tessmor");
    EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(v.impdervo->isReadOnly());
    EXPECT_EQ(v.BitBtn1->text(), "Sair");
    EXPECT_EQ(v.BitBtn2->text(), "Imprimir");
    EXPECT_EQ(v.BitBtn3->text(), "Salvar");
    ASSERT_EQ(v.ComboBox1->count(), 2);
    EXPECT_EQ(v.ComboBox1->currentText(), "Balcao");
    EXPECT_TRUE(v.ComboBox1->isEditable());
    // With no fonte.INI written the size is 7; the next test writes one and gets another size.
    EXPECT_EQ(v.impdervo->font().pointSize(), 7);
}

// The buffer asks for 14, the second line of fonte.INI, but both the window and the job must use
// 9, the first line.
TEST_F(VisaoTest, CupomDeCozinhaSaiNoTamanhoDoCupom) {
    GravaConfig("fonte.INI", {"9", "14"});
    BufferImpressao cozinha;
    cozinha.tamanhoFonte = 14;
    cozinha.adiciona("*****  Controle Cozinha  *****");
    cozinha.adiciona("Quant :002");
    // Queued before Visualiza because it acts while that call has the window open. Its last click
    // closes the window, which lets the call return. The reference cast throws if some other
    // dialog opens.
    plat::ui::Roteiro::enfileira([](QDialog& d) {
        auto& v = dynamic_cast<TFormVisao&>(d);
        EXPECT_EQ(v.impdervo->font().pointSize(), 9);
        v.ComboBox1->setCurrentIndex(1);
        v.BitBtn2->click();
        EXPECT_TRUE(v.isVisible());  // printing keeps the window open
        v.BitBtn1->click();
    });
    Visualiza(cozinha);
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    EXPECT_EQ(grav::trabalhos()[0].fila, "Laser");
    EXPECT_EQ(grav::trabalhos()[0].tamanhoFonte, 9);
    EXPECT_EQ(grav::trabalhos()[0].linhas, cozinha.linhas());
}

TEST_F(VisaoTest, NomeDigitadoImprimeNaPadraoSemPassoNemPulso) {
    TFormVisao v;
    v.DefineTexto("LINHA 1\nLINHA 2");
    // The typed name matches neither queue, so the job falls back to the default.
    v.ComboBox1->setEditText("Impressora digitada");
    v.BitBtn2Click();
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    EXPECT_EQ(grav::trabalhos()[0].fila, "Balcao");
    // Each line ends in CR LF, the last included, and nothing comes before or after them: no paper
    // feed and no drawer pulse.
    EXPECT_EQ(grav::trabalhos()[0].bytes, QByteArray("LINHA 1\r\nLINHA 2\r\n"));
}

TEST_F(VisaoTest, BytesDeControleNaoAparecemMasSaemNaImpressao) {
    BufferImpressao b;
    b.adiciona(QString::fromLatin1(CodigoImpNormal) + "MOVIMENTO DO CAIXA");
    b.adiciona("Total\x1b 9,00");
    // A line made only of control bytes still takes a line on the screen, hence the newline that
    // ends the expected text. In the line before it only the escape byte goes; the space after it
    // stays.
    b.adiciona("\x1b\x07");
    plat::ui::Roteiro::enfileira([](QDialog& d) {
        auto& v = dynamic_cast<TFormVisao&>(d);
        EXPECT_EQ(v.impdervo->toPlainText(), "MOVIMENTO DO CAIXA\nTotal 9,00\n");
        v.BitBtn2->click();  // the raw queue "Balcao"
        v.BitBtn1->click();
    });
    Visualiza(b);
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    // The expected bytes are built from the buffer's own lines, so printing the cleaned text on
    // the screen instead would fail.
    plat::print::Documento impresso;
    impresso.linhas = b.linhas();
    EXPECT_EQ(grav::trabalhos()[0].bytes, plat::print::bytesBrutos(impresso));
}

// "Salvar" through its dialog with `nome` chosen or typed.
void Salva(TFormVisao& v, const QString& nome) {
    // The script runs later, inside the click below, so it has to be queued first and holds its
    // own copy of the name.
    plat::ui::Roteiro::enfileira([nome](QDialog& d) {
        auto& dlg = dynamic_cast<QFileDialog&>(d);
        dlg.selectFile(nome);
        // done() is protected in QFileDialog but public in QDialog, hence the cast; being virtual,
        // it still runs the file dialog's version.
        static_cast<QDialog&>(dlg).done(QDialog::Accepted);
    });
    v.BitBtn3->click();
}

// The filter's ".doc" is added to a name without it and not again to one that has it.
TEST_F(VisaoTest, SalvarAcrescentaDocSoQuandoFalta) {
    // The ending is compared without regard to case, and only .doc counts: "CAIXA.DOC" is kept,
    // while "notas.txt" becomes "notas.txt.doc".
    const struct {
        const char* nome;
        const char* gravado;
    } casos[] = {{"relatorio", "relatorio.doc"},
                 {"teste.doc", "teste.doc"},
                 {"CAIXA.DOC", "CAIXA.DOC"},
                 {"notas.txt", "notas.txt.doc"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFormVisao v;
        v.DefineTexto("Açaí\n\nFIM");
        Salva(v, raiz.caminho() + "/" + c.nome);
        EXPECT_TRUE(plat::ui::Respostas::mostradas().empty());
        QFile f(raiz.caminho() + "/" + c.gravado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is Latin-1, one byte for each accented letter, and keeps the empty line. The
        // plain "a" is written \x61 because a bare one after \xE7 would be read as part of that
        // hex escape.
        EXPECT_EQ(f.readAll(), QByteArray("A\xE7\x61\xED\r\n\r\nFIM\r\n"));
    }
    EXPECT_FALSE(QFile::exists(raiz.caminho() + "/teste.doc.doc"));
    // Cancelling the dialog writes nothing.
    QFile::remove(raiz.caminho() + "/relatorio.doc");
    // No script is queued this time, so nothing accepts the dialog. The file from the first pass
    // was removed above, or it would look like a new save.
    TFormVisao v;
    v.BitBtn3->click();
    EXPECT_FALSE(QFile::exists(raiz.caminho() + "/relatorio.doc"));
}

TEST_F(VisaoTest, SalvarSobreArquivoExistentePerguntaAntes) {
    const QString caminho = raiz.caminho() + "/relatorio";
    auto salva = [&](const QString& texto) {
        TFormVisao v;
        v.DefineTexto(texto);
        Salva(v, caminho);
    };
    // The marker tells a missing file from an empty one.
    auto gravado = [&] {
        QFile f(caminho + ".doc");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    };
    salva("PRIMEIRO");  // a new file: no question
    EXPECT_TRUE(plat::ui::Respostas::mostradas().empty());
    EXPECT_EQ(gravado(), "PRIMEIRO\r\n");

    // The question comes up during the save, so its answer must already be waiting.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    salva("SEGUNDO");
    ASSERT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
    const auto& m = plat::ui::Respostas::mostradas()[0];
    // The question names the path with .doc added: the check for an existing file is made on the
    // final name, not on "relatorio" as typed. No is the default button, so a stray Enter keeps
    // the old file.
    EXPECT_EQ(m.texto, "Arquivo já existe:\n" + caminho + ".doc\n\nDeseja substituir ?");
    EXPECT_EQ(m.botoes, plat::ui::Sim | plat::ui::Nao);
    EXPECT_EQ(m.padrao, plat::ui::Nao);
    EXPECT_EQ(gravado(), "PRIMEIRO\r\n");

    plat::ui::Respostas::enfileira(plat::ui::Sim);
    salva("TERCEIRO");
    // The recorder isn't cleared between saves: this is the question before plus one new one.
    EXPECT_EQ(plat::ui::Respostas::mostradas().size(), 2u);
    EXPECT_EQ(gravado(), "TERCEIRO\r\n");
    // Compared for equality, so any group or other permission on the replaced file fails. Qt
    // reports the current user's rights as well as the owner's, which is why both pairs are
    // listed.
    EXPECT_EQ(QFile::permissions(caminho + ".doc"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
}

// A file that cannot be written is told with the reason in Portuguese, and the window keeps its
// text: under a file taken for a folder, or in folders typed into the name that do not exist,
// which are not made.
TEST_F(VisaoTest, FalhaAoSalvarMostraOErroEMantemOTexto) {
    // A plain file standing where the first case needs a folder, so the save under it has to fail.
    QFile arquivo(raiz.caminho() + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const struct {
        const char* nome;
        const char* motivo;
    } casos[] = {{"/arquivo/dentro", "um nome do caminho não é uma pasta"},
                 {"/nova/pasta/relatorio", "arquivo ou pasta inexistente"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The messages would otherwise add up over the passes and the count of one would fail on
        // the second.
        plat::ui::Respostas::limpa();
        TFormVisao v;
        v.DefineTexto("TEXTO");
        Salva(v, raiz.caminho() + c.nome);
        ASSERT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
        EXPECT_EQ(plat::ui::Respostas::mostradas()[0].texto.toStdString(),
                  ("não foi possível gravar " + raiz.caminho() + c.nome + ".doc: " + c.motivo)
                      .toStdString());
        EXPECT_EQ(v.impdervo->toPlainText(), "TEXTO");
    }
    EXPECT_FALSE(QFileInfo::exists(raiz.caminho() + "/nova"));
}

}  // namespace
