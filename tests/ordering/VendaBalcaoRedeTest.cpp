/*
 * Runs the counter sale against a real database server with two connections open on the same fresh
 * database, so that what one workstation does reaches the other in mid-operation. The fixture
 * opens the register and stocks two ingredients of one composition, which both tests then sell.
 * One test drives the form by its keys and closes the register from the other connection before
 * the sale is finished. The other skips the form and calls the sale and stock routines from two
 * threads, then compares the stock totals with the arithmetic.
 */
#include "backoffice/Estoque.h"
#include "checkout/VendaBalcao.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

namespace ui = plat::ui;

// Two workstations on the loopback server: this one (the process connection) and another.
class VendaBalcaoRedeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s = teste::servidorTeste();
        EXIGE_SERVIDOR(s);
        const QString banco = teste::CriaBancoDoTeste(s, "balcao");
        DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(banco)));
        outra = plat::db::Conexao::conecta(OpcoesLogon(banco));
        ui::Respostas::liga();
        ui::Roteiro::liga();
        OperadorAtual = "MARIA";
        DireitosUsuario = 767;
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        for (const char* p : {"000020", "000021"})
            Logon().executa(
                "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS, ESTGERAL) values "
                "(?, 'INGREDIENTE', 1, '0', 1000)",
                {QString(p)});
        Logon().executa(
            "insert into KITMASTER (ID, CODIGO, NOME, VALOT, IMPFISCAL) values "
            "(1, '3', 'COMBO', 15, '0')");
        // One COMBO uses 2 of each ingredient, so a single sale takes both from 1000 to 998.
        for (const auto& [id, codprod] : {std::pair{1, "000020"}, std::pair{2, "000021"}})
            Logon().executa(
                "insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (?, '3', ?, 2)",
                {id, codprod});
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stops early, and without a server there are no
        // connections to release.
        if (!s.disponivel()) return;
        Tabela().FechaTodos();
        outra.reset();
        LiberaLogon();
        ui::Respostas::desliga();
        ui::Roteiro::desliga();
    }
    // Hands the key straight to the form's handler, so the test needs neither focus nor an event
    // loop.
    static void tecla(TFormBalcao& f, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f.TeclaBalcao(e);
    }
    int conta(const QString& sql) { return Logon().executa(sql).linha(0).at(0).toInt(); }
    teste::RaizTemporaria raiz;
    teste::Servidor s;
    std::unique_ptr<plat::db::Conexao> outra;
};

TEST_F(VendaBalcaoRedeTest, CaixaFechadoEmOutraEstacaoEntreF9EF7) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    f.Edit16Enter();
    f.Edit16->setText("*3");
    f.Edit16Exit();
    tecla(f, Qt::Key_F4);
    tecla(f, Qt::Key_F9);
    f.Edit46->setText("15");
    f.BitBtn6->click();
    // Goes through the second connection, after the item and the payment are entered but before
    // F7. It is an ASSERT because the checks below mean nothing while the register is open.
    ASSERT_TRUE(FechaCaixa(*outra, "JOSE"));
    tecla(f, Qt::Key_F7);
    // Compares the whole list, so a second message would fail too; the spaces are part of the
    // text.
    EXPECT_EQ(ui::Respostas::textos(), QStringList{" Caixa Fechado   "});
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    // The refused sale keeps its item on the form.
    EXPECT_EQ(f.TabMesa.contaLinhas(), 1);
}

// A counter sale of a composition and a stock exit of its ingredient, run together many
// times: every movement counts in the running counter.
TEST_F(VendaBalcaoRedeTest, VendaESaidaDeEstoqueJuntasContamAmbas) {
    PedidoBalcao p;
    p.dados.data = QDate(2026, 3, 5);
    p.dados.itens = {{"*3", 1, 15, "AV000001", "COMBO", "0", ""}};
    p.dados.pagamentos = {{1, "DINHEIRO", 15, "S"}};
    MovimentoManual saida;
    saida.entrada = false;
    saida.lancamento.codigo = "000020";
    saida.lancamento.data = QDate(2026, 3, 5);
    saida.lancamento.saida = 3;
    constexpr int kRodadas = 8;
    for (int i = 0; i < kRodadas; ++i) {
        // A latch can't be reused, so each round makes its own; neither thread goes on until both
        // have arrived.
        std::latch largada(2);
        QString erroVenda, erroSaida;
        std::thread venda([&] {
            largada.arrive_and_wait();
            // An exception leaving a thread's function would end the whole test program, so its
            // text is kept for the main thread to check.
            try {
                FechaVendaBalcao(Logon(), p);
            } catch (const std::exception& e) {
                erroVenda = QString::fromUtf8(e.what());
            }
        });
        std::thread estoque([&] {
            largada.arrive_and_wait();
            try {
                GravaMovimentoManual(*outra, saida);
            } catch (const std::exception& e) {
                erroSaida = QString::fromUtf8(e.what());
            }
        });
        // Both joins come before the error strings are read, since the threads write to them by
        // reference.
        venda.join();
        estoque.join();
        EXPECT_EQ(erroVenda.toStdString(), "") << i;
        EXPECT_EQ(erroSaida.toStdString(), "") << i;
    }
    EXPECT_EQ(conta("select count(*) from FATURA"), kRodadas);
    // Eight rounds of 2 sold and 3 withdrawn leave 1000 - 40 = 960; an overwritten update would
    // leave more.
    EXPECT_DOUBLE_EQ(Logon()
                         .executa("select ESTGERAL from PRODUTOS where CODIGO = '000020'")
                         .linha(0)
                         .at(0)
                         .toDouble(),
                     1000 - kRodadas * (2 + 3));
    // Only the sales touch this ingredient, so it ends at 1000 - 16 = 984.
    EXPECT_DOUBLE_EQ(Logon()
                         .executa("select ESTGERAL from PRODUTOS where CODIGO = '000021'")
                         .linha(0)
                         .at(0)
                         .toDouble(),
                     1000 - kRodadas * 2);
    // Each round adds one row for the sale and one for the exit, 16 in all.
    EXPECT_EQ(conta("select count(*) from ESTFIC where CODIGO = '000020'"), 2 * kRodadas);
}

}  // namespace
