#include "checkout/UnitDesp.h"

#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/db/Banco.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/Estacao.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class DespRedeTest : public teste::EstacaoTest {};

bool NaGrade(const TFormDesp& f, const QString& historico) {
    const auto* m = f.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 1).data().toString() == historico) return true;
    return false;
}

TEST_F(DespRedeTest, DespesaDigitadaFicaNaTelaEGravaUmaVezDepoisDoReinicio) {
    conecta();
    NumTerminal = "02";
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 15), 100, "MARIA"), 1);
    TFormDesp f;
    ASSERT_TRUE(f.aberta());
    f.show();
    // The first write after a restart meets the lost attachment unless a call before it did.
    bool perdida = false;
    int rodadas = 0;
    for (int rodada = 1; rodada <= 4 && !perdida; ++rodada) {
        rodadas = rodada;
        SCOPED_TRACE(rodada);
        const QString historico = QString("GELO %1").arg(rodada);
        plat::ui::Respostas::limpa();
        f.BitBtn1->click();
        QTest::keyClicks(f.DBEdit1, historico.toLower());
        QTest::keyClick(f.DBEdit1, Qt::Key_Return);
        QTest::keyClicks(f.DBEdit2, "12.5");
        proprio.reinicia();
        teste::Clica(f.BitBtn5);
        const QString onde = "select count(*) from DESPLOJA where HISTORICO = ?";
        if (!mensagens().isEmpty()) {
            perdida = true;
            ASSERT_EQ(mensagens().size(), 1) << mensagens().join("|").toStdString();
            EXPECT_TRUE(mensagens()[0].contains(plat::db::MsgConexaoPerdida))
                << mensagens()[0].toStdString();
            // Kept on screen as typed, nothing written.
            EXPECT_TRUE(f.DBEdit1->isEnabled());
            EXPECT_EQ(f.DBEdit1->text(), historico);
            EXPECT_EQ(f.DBEdit2->text(), "12,5");
            EXPECT_TRUE(NaGrade(f, historico));
            EXPECT_EQ(conta(onde, {historico}), 0);
            // Confirmed again on the attachment made anew: written once.
            plat::ui::Respostas::limpa();
            teste::Clica(f.BitBtn5);
        }
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        EXPECT_EQ(conta(onde, {historico}), 1);
        EXPECT_FALSE(f.DBEdit1->isEnabled());
        EXPECT_TRUE(NaGrade(f, historico));
    }
    EXPECT_TRUE(perdida) << "nenhum reinicio alcancou a gravacao";
    teste::Clica(f.BitBtn3);
    EXPECT_EQ(conta("select count(*) from DESPLOJA"), rodadas);
}

}  // namespace
