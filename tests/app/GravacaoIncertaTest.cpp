// A write whose commit's answer is lost, in the windows that write outside the sales: the server
// stops answering while it carries the commit out, and the user is told that the write may
// stand, never that nothing was written.
#include "checkout/RegistroCaixa.h"
#include "checkout/UnitCancel.h"
#include "checkout/UnitDesp.h"
#include "finance/RegistroFinancas.h"
#include "finance/UnitBaiTodos.h"
#include "finance/UnitBan.h"
#include "finance/UnitLancamentos.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "ordering/Lancamento.h"
#include "platform/db/Banco.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/CommitArmado.h"
#include "tests/support/Estacao.h"
#include "tests/support/Janela.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using teste::Clica;

class GravacaoIncertaTest;

struct Caso {
    const char* nome;
    const char* tabela;  // whose write arms the trap
    void (GravacaoIncertaTest::*aciona)();
};

void PrintTo(const Caso& k, std::ostream* os) {
    *os << k.nome;
}

class GravacaoIncertaTest : public teste::EstacaoTest, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        teste_ = plat::db::Conexao::conecta(OpcoesLogon(banco));
        auto& c = *teste_;
        NumTerminal = "01";
        AbreCaixa(c, QDate(2026, 3, 5), 100, "MARIA");
        c.executa("insert into FATURA (NOTA, CAIXA, DATA, VALOR) values (8, 1, '2026-03-05', 10)");
        c.executa(
            "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, EMISSAO) values ('01-000008', "
            "10, 8, 1, '2026-03-05')");
        c.executa("insert into CLIENTES (CODIGO, NOME) values (7, 'ANA PAULA')");
        c.executa(
            "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, VALOR1) "
            "values ('02000012', 7, 'ANA PAULA', '2024-03-01', '2024-03-31', 80, 80)");
        c.executa("insert into CONTA (ID, CONTA, NOME) values (gen_id(CONTA, 1), 1, 'CAIXA')");
        c.executa("insert into CABMESA (MESA, CLIENTE) values ('000012', 1)");
        // The commit of a write of the case's table is held: the server is frozen meanwhile.
        armado_ = std::make_unique<teste::CommitArmado>(banco, GetParam().tabela);
        // Attached after the triggers, which an attachment made before might not see.
        conecta([](plat::db::Opcoes& op) {
            op.limiteRespostaSegundos = 2;
            op.esperaRedeMs = 500;
            // The commit's wait for the test's row outlasts the freeze.
            op.esperaBloqueioSegundos = 600;
        });
    }
    void TearDown() override {
        armado_.reset();
        teste_.reset();
        EstacaoTest::TearDown();
    }

    // Runs the action with the server frozen from the moment its commit is under way; then lets
    // the server and the commit go on.
    void comServidorParadoNoCommit(const std::function<void()>& acao) {
        const bool congelou = armado_->durante(acao, [this] { proprio.congela(); });
        ditas_ = mensagens();
        ASSERT_TRUE(congelou) << "o commit nao chegou ao servidor";
        proprio.descongela();
        armado_->solta();
    }

  public:
    void despesa() {
        TFormDesp f;
        f.show();
        f.BitBtn1->click();
        QTest::keyClicks(f.DBEdit1, "gelo");
        QTest::keyClick(f.DBEdit1, Qt::Key_Return);
        QTest::keyClicks(f.DBEdit2, "12.5");
        comServidorParadoNoCommit([&] { Clica(f.BitBtn5); });
        // Kept as typed; confirmed again once the server answers, it is in the book once.
        EXPECT_EQ(f.DBEdit1->text(), "GELO");
        plat::ui::Respostas::limpa();
        Clica(f.BitBtn5);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        EXPECT_EQ(conta("select count(*) from DESPLOJA where HISTORICO = 'GELO'"), 1);
        Clica(f.BitBtn3);
    }
    void lancamentoNoLivroCaixa() {
        TFormBan f;
        plat::ui::Roteiro::enfileira([this](QDialog& d) {
            auto& e = dynamic_cast<TFormEntradax&>(d);
            e.MaskEdit1->setText("10/03/24");
            e.Edit1->setText("GELO");
            e.Edit3->setText("12");
            comServidorParadoNoCommit([&] { Clica(e.BitBtn1); });
            EXPECT_EQ(e.Edit1->text(), "GELO");
            Clica(e.BitBtn2);
        });
        Clica(f.BitBtn1);
    }
    void cancelamento() {
        TFormCancel f;
        f.show();
        f.Edit1->setText("8");
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 1));
        f.DBGrid1Click();
        comServidorParadoNoCommit([&] { Clica(f.BitBtn1); });
    }
    void baixaDeTodos() {
        TFormBaiTodos f;
        f.Edit2->setText("7");
        f.Edit2Exit();
        f.MaskEdit3->setText("10/03/24");
        plat::ui::Respostas::enfileira(plat::ui::Sim);
        comServidorParadoNoCommit([&] { Clica(f.BitBtn3); });
    }
    void fechamentoDoCaixa() {
        TFormAbrFec f;
        // The slip left open is asked about first.
        plat::ui::Respostas::enfileira(plat::ui::Sim);
        comServidorParadoNoCommit([&] { Clica(f.BitBtn3); });
    }
    void lancamentoNaComanda() {
        ItemLancado i;
        i.mesa = "000012";
        i.codigo = "000010";
        i.nome = "CHOPP";
        i.quant = 1;
        i.valor = 5;
        i.hora = QTime(20, 0);
        comServidorParadoNoCommit([&] { plat::ui::Guarda([&] { LancaItem(Logon(), i); }); });
    }

  protected:
    std::unique_ptr<plat::db::Conexao> teste_;
    std::unique_ptr<teste::CommitArmado> armado_;
    QStringList ditas_;  // while the server stood still
};

TEST_P(GravacaoIncertaTest, GravacaoQuePodeTerSidoFeitaNuncaEDitaNaoFeita) {
    const Caso& k = GetParam();
    const QString nome = QCoreApplication::applicationName();
    (this->*k.aciona)();
    // The cash book renames the application, and temporary folders are named after it.
    QCoreApplication::setApplicationName(nome);
    QStringList incertas;
    for (const QString& m : ditas_) {
        EXPECT_FALSE(m.contains("nada foi gravado", Qt::CaseInsensitive)) << m.toStdString();
        EXPECT_FALSE(m.contains("tente de novo", Qt::CaseInsensitive)) << m.toStdString();
        if (m.contains(plat::db::MsgGravacaoIncerta)) incertas << m;
    }
    EXPECT_EQ(incertas.size(), 1) << ditas_.join("\n---\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, GravacaoIncertaTest,
    ::testing::Values(
        Caso{"Despesa", "DESPLOJA", &GravacaoIncertaTest::despesa},
        Caso{"LancamentoNoLivroCaixa", "CAIXA", &GravacaoIncertaTest::lancamentoNoLivroCaixa},
        Caso{"Cancelamento", "FATURA", &GravacaoIncertaTest::cancelamento},
        Caso{"BaixaDeTodos", "RECARQ", &GravacaoIncertaTest::baixaDeTodos},
        Caso{"FechamentoDoCaixa", "CONTCAIXA", &GravacaoIncertaTest::fechamentoDoCaixa},
        Caso{"LancamentoNaComanda", "MESA", &GravacaoIncertaTest::lancamentoNaComanda}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace

namespace {

class AberturaRedeTest : public teste::EstacaoTest {};

TEST_F(AberturaRedeTest, JanelaDoCaixaNaoAbreSobreUmaLeituraQueFalhou) {
    conecta([](plat::db::Opcoes& op) {
        op.limiteRespostaSegundos = 2;
        op.esperaRedeMs = 500;
    });
    AbreCaixa(Logon(), QDate(2026, 3, 5), 100, "MARIA");
    const QString nome = QCoreApplication::applicationName();
    Janelas::Limpa();
    RegistraJanelasFundacao();
    RegistraJanelasCaixa();
    RegistraJanelasFinancas();
    const char* const janelas[] = {"TFormBan", "TFormDesp", "TFormSangria", "TFormCancel"};
    proprio.congela();
    for (const char* classe : janelas) {
        SCOPED_TRACE(classe);
        plat::ui::Respostas::limpa();
        Janelas::Abre(classe);
        // The one box, and no window on what could not be read.
        ASSERT_EQ(mensagens().size(), 1) << mensagens().join("|").toStdString();
        EXPECT_TRUE(mensagens()[0].contains(plat::db::MsgConexaoPerdida))
            << mensagens()[0].toStdString();
        EXPECT_FALSE(plat::ui::Roteiro::abertas().contains(classe));
    }
    proprio.descongela();
    for (const char* classe : janelas) {
        SCOPED_TRACE(classe);
        plat::ui::Respostas::limpa();
        Janelas::Abre(classe);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        EXPECT_TRUE(plat::ui::Roteiro::abertas().contains(classe));
    }
    Janelas::Limpa();
    QCoreApplication::setApplicationName(nome);
}

}  // namespace
