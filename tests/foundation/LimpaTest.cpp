/*
 * Runs the form that empties chosen areas of the database and checks which tables lose their rows.
 * The fixture seeds the tables, a test marks areas with letters and clicks the button, and row
 * counts taken afterwards are compared with the seeded ones. The marked areas succeed or fail as
 * one transaction.
 */
#include "foundation/UnitLimpa.h"

#include "foundation/UnitAbrFec.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

namespace ui = plat::ui;

class LimpaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("insert into PRODUTOS (CODIGO, NOME, ESTGERAL) values ('1', 'CAFE', 9)");
        c.executa("insert into ESTFIC (CODIGO, CAIXA) values ('1', 5)");
        c.executa("insert into ESTFIC (CODIGO, CAIXA) values ('1', 6)");
        c.executa("insert into RECARQ (DUPLICATA, CAIXA, CAIXABAIXA) values ('D1', 5, 6)");
        c.executa("insert into RECFIC (DUPLICATA) values ('D1')");
        c.executa("insert into PAGARQ (DUPLICATA) values ('P1')");
        c.executa("insert into PAGFIC (VALOR) values (1)");
        c.executa("insert into FATURA (CAIXA) values (5)");
        c.executa("insert into CABMESA (MESA) values ('000001')");
        // Opening the till adds the CONTCAIXA row that contagens expects, so the seeded counts are
        // 1, 2, 1, 1, 1, 1 in its order.
        AbreCaixa(c, QDate(2026, 3, 5), 10, "MARIA");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // Takes five letters, one per area in the order of Areas(): the first is products, the fourth
    // payables and the fifth the till. A shorter string would be read past its end.
    void marca(TFormLimpa& f, const QString& areas) {
        const auto campos = f.Areas();
        for (int i = 0; i < 5; ++i) campos[std::size_t(i)]->setText(QString(areas[i]));
    }
    QList<int> contagens() {
        QList<int> n;
        for (const char* t : {"PRODUTOS", "ESTFIC", "RECARQ", "PAGARQ", "FATURA", "CONTCAIXA"})
            n << conta(QString("select count(*) from ") + t);
        return n;
    }
};

TEST_F(LimpaTest, SoAAreaMarcadaEhZerada) {
    TFormLimpa f;
    // Letters turn to upper case as typed; the caixa area keeps the receivables and the stock
    // card, detached from their periods.
    f.Edit5->clear();
    QTest::keyClicks(f.Edit5, "s");
    EXPECT_EQ(f.Edit5->text(), "S");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"|       Processo Concluindo       |"});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(contagens(), (QList<int>{1, 2, 1, 1, 0, 0}));
    EXPECT_EQ(conta("select count(*) from CONTDATA"), 0);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC where CAIXA <> 0"), 0);
    EXPECT_EQ(conta("select count(*) from RECARQ where CAIXA = 0 and CAIXABAIXA = 0"), 1);
    // With the till tables empty, numbering starts again at 1.
    EXPECT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 6), 0, "MARIA"), 1);
}

TEST_F(LimpaTest, NadaMarcadoSoAvisaEProdutosLevamAFicha) {
    {
        TFormLimpa f;
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"|       Processo Concluindo       |"});
        EXPECT_EQ(contagens(), (QList<int>{1, 2, 1, 1, 1, 1}));
    }
    TFormLimpa f;
    // Marks the first, second and fourth areas. Products take both stock card rows with them and
    // payables empty PAGARQ and PAGFIC, while receivables, invoices and the till keep theirs.
    marca(f, "SSNSN");
    f.BitBtn1->click();
    EXPECT_EQ(contagens(), (QList<int>{0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(conta("select count(*) from PAGFIC"), 0);
}

TEST_F(LimpaTest, SaidaCorrigeOCampo) {
    TFormLimpa f;
    // An unknown or empty value becomes "N" on leaving the box, so it cannot select an area by
    // accident. " S " is accepted and stays as typed.
    for (const auto& [digitado, fica] : {std::pair{"X", "N"}, {" S ", " S "}, {"", "N"}}) {
        f.Edit2->setText(digitado);
        QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.Edit2, &sai);
        EXPECT_EQ(f.Edit2->text(), fica) << digitado;
    }
}

TEST_F(LimpaTest, FalhaDesfazTodasAsAreas) {
    // The payables area needs this table, so its step fails after the products step has run.
    Logon().executa("drop table PAGFIC");
    TFormLimpa f;
    marca(f, "SNNSN");
    f.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_NE(mensagens().front(), "|       Processo Concluindo       |");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    // The products area ran before the failure and was rolled back with it.
    EXPECT_EQ(contagens(), (QList<int>{1, 2, 1, 1, 1, 1}));
}

// A slip another workstation keeps: told in the program's words, nothing emptied.
TEST_F(LimpaTest, RegistroPresoEmOutraEstacaoNadaApaga) {
    DefineLogon(teste::EstacaoComEspera(banco->caminho()));
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The uncommitted update holds the row in CABMESA, which the till area has to delete. It must
    // stay open during the click, as rolling back earlier would remove the conflict.
    tr->executa("update CABMESA set OBS = 'X' where MESA = '000001'");
    TFormLimpa f;
    marca(f, "SNNNS");
    f.BitBtn1->click();
    tr->rollback();
    EXPECT_EQ(mensagens(), QStringList{kLimpezaEmUso});
    EXPECT_EQ(contagens(), (QList<int>{1, 2, 1, 1, 1, 1}));
}

}  // namespace
