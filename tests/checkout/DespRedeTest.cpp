/*
 * Checks the daily expenses window when the connection to the database server breaks. The first
 * test restarts the server between typing and confirming an expense, and expects the row to be
 * written once and without a message. The second takes the server away for good while the main
 * window is open, and expects a single message and no expenses window.
 */
#include "checkout/UnitDesp.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/Senha.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitProtecao.h"
#include "platform/db/Banco.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Estacao.h"
#include "tests/support/Janela.h"
#include "tests/support/Proxy.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class DespRedeTest : public teste::EstacaoTest {};

// Column 1 of the grid is the description. The rows are searched through the model, so it does not
// matter where the new expense lands or whether it is scrolled into view.
bool NaGrade(const TFormDesp& f, const QString& historico) {
    const auto* m = f.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 1).data().toString() == historico) return true;
    return false;
}

TEST_F(DespRedeTest, DespesaDigitadaGravaUmaVezSemAvisoDepoisDoReinicio) {
    conecta();
    NumTerminal = "02";
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 15), 100, "MARIA"), 1);
    TFormDesp f;
    ASSERT_TRUE(f.aberta());
    f.show();
    // The write after each restart meets the dead attachment before anything of it reached the
    // server: attached again and written, once, with no word to the cashier.
    const int rodadas = 2;
    // The second round proves that the connection made after the first restart recovers in the
    // same way.
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        const QString historico = QString("GELO %1").arg(rodada);
        // Drops the messages collected so far, so that the check below sees this round only.
        plat::ui::Respostas::limpa();
        f.BitBtn1->click();
        QTest::keyClicks(f.DBEdit1, historico.toLower());
        QTest::keyClick(f.DBEdit1, Qt::Key_Return);
        QTest::keyClicks(f.DBEdit2, "12.5");
        // The restart falls while the expense is typed but not yet confirmed, so the confirm
        // button is the first to use the lost connection.
        proprio.reinicia();
        teste::Clica(f.BitBtn5);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        // Exactly one row: a repeated write must neither lose the expense nor store it twice.
        EXPECT_EQ(conta("select count(*) from DESPLOJA where HISTORICO = ?", {historico}), 1);
        EXPECT_FALSE(f.DBEdit1->isEnabled());
        EXPECT_TRUE(NaGrade(f, historico));
    }
    teste::Clica(f.BitBtn3);
    EXPECT_EQ(conta("select count(*) from DESPLOJA"), rodadas);
}

// The server away (nothing listens at its address any more): "Despesas Diarias" from the main
// window's menu tells it in one box and does not open.
TEST_F(DespRedeTest, ServidorAusenteUmaCaixaENenhumaJanela) {
    auto proxy = std::make_unique<teste::Proxy>(proprio.servidor());
    DefineLogon(plat::db::Conexao::conecta(
        OpcoesLogon(proxy->servidor().host + banco.mid(banco.indexOf(u':')))));
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 15), 100, "MARIA"), 1);
    Logon().executa("insert into TESSMOR (NOME, SENHA, MASTER, SISTEMA) values (?, ?, ?, ?)",
                    {"MARIA", HashSenha("m1"), "S", 767});
    Janelas::Limpa();
    RegistraJanelasFundacao();
    RegistraJanelasCaixa();
    // Queued before the main window is built, because its constructor already runs the login.
    plat::ui::Roteiro::enfileira([](QDialog& d) {
        auto& login = dynamic_cast<TFormProtecao&>(d);
        login.EditNome->setText("MARIA");
        login.EditSenha->setText("m1");
        login.BitBtn1->click();
    });
    const QString nome = QCoreApplication::applicationName();
    TFormPrincipal p;
    ASSERT_EQ(OperadorAtual, "MARIA");
    p.show();
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    QAction* item = p.Item("&1-Vendas", "&B-Despesas Diarias");
    ASSERT_TRUE(item && item->isEnabled());
    // Destroyed only now, since the login and the menu rights need a working connection.
    proxy.reset();
    plat::ui::Respostas::limpa();
    teste::Escolhe(item);
    QApplication::processEvents();
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join("|").toStdString();
    EXPECT_TRUE(mensagens()[0].contains(plat::db::MsgConexaoPerdida))
        << mensagens()[0].toStdString();
    EXPECT_FALSE(plat::ui::Roteiro::abertas().contains("TFormDesp"));
    Janelas::Limpa();
    QCoreApplication::setApplicationName(nome);
}

}  // namespace
