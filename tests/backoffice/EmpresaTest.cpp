/*
 * Drives the company window against the test database and checks what it leaves in the EMPRESA row
 * and in the global header strings. The fixture puts known values in the row and a different
 * marker in the globals, so a test can tell which of the two changed. One test saves through the
 * button and the other leaves by reject, which must touch neither.
 */
#include "backoffice/UnitEmpresa.h"

#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using teste::JanelaTest;

class EmpresaTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa(
            "update EMPRESA set EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, "
            "CNPJ = ?, FAX = ?",
            {"BAR DO ZE", "RUA A 1", "SANTOS", "SP", "11.111.111/0001-11", "1234"});
        // ANTES matches no value in the row, so a global that still holds it was not refreshed
        // from the table.
        for (QString* v : {&NomeEmpresa, &EnderecoEmpresa, &CidadeEmpresa, &EstadoEmpresa,
                           &CnpjEmpresa, &InscEstadualEmpresa, &FoneEmpresa})
            *v = "ANTES";
    }
    plat::db::Resultado empresa() {
        return Logon().executa("select CNPJ, IESTADUAL, FAX from EMPRESA");
    }
    static void digita(QLineEdit* e, const QString& texto) {
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
};

TEST_F(EmpresaTest, RetornarGravaERenovaOCabecalho) {
    TFormEmpresa f;
    EXPECT_EQ(f.windowTitle(), "Cadastro da Empresa");
    EXPECT_TRUE(Tabela().TabEmpresa.editando());
    EXPECT_EQ(f.DBEdit1->text(), "BAR DO ZE");
    // These four fields must ignore typing: the X sent here may not turn up in the name, address,
    // city or state globals checked after the save.
    for (QLineEdit* e : {f.DBEdit1, f.DBEdit2, f.DBEdit3, f.DBEdit4}) {
        QTest::keyClicks(e, "X");
        EXPECT_TRUE(e->isReadOnly());
    }
    // Typed in lower case on purpose: the row and the global must both end up with capitals.
    digita(f.DBEdit6, "isento");
    digita(f.DBEdit9, "(13) 3333-4444");
    f.BitBtn1->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const auto r = empresa();
    EXPECT_EQ(r.valor(0, "IESTADUAL").toString(), "ISENTO");
    EXPECT_EQ(r.valor(0, "FAX").toString(), "(13) 3333-4444");
    EXPECT_EQ(NomeEmpresa, "BAR DO ZE");
    EXPECT_EQ(EnderecoEmpresa, "RUA A 1");
    EXPECT_EQ(CidadeEmpresa, "SANTOS");
    EXPECT_EQ(EstadoEmpresa, "SP");
    EXPECT_EQ(CnpjEmpresa, "11.111.111/0001-11");
    EXPECT_EQ(InscEstadualEmpresa, "ISENTO");
    EXPECT_EQ(FoneEmpresa, "(13) 3333-4444");

    // An emptied telephone empties the header line's value.
    TFormEmpresa g;
    g.DBEdit9->selectAll();
    QTest::keyClick(g.DBEdit9, Qt::Key_Delete);
    g.BitBtn1->click();
    EXPECT_TRUE(FoneEmpresa.isEmpty());
    EXPECT_TRUE(empresa().valor(0, "FAX").toString().isEmpty());
}

TEST_F(EmpresaTest, FecharDeOutroJeitoNaoMudaNada) {
    {
        // The block destroys the form before the checks, because the table is expected to be
        // closed once the window is gone.
        TFormEmpresa f;
        digita(f.DBEdit9, "9999");
        digita(f.DBEdit5, "22");
        f.reject();
    }
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
    EXPECT_EQ(empresa().valor(0, "FAX").toString(), "1234");
    EXPECT_EQ(empresa().valor(0, "CNPJ").toString(), "11.111.111/0001-11");
    EXPECT_EQ(FoneEmpresa, "ANTES");
}

}  // namespace
