// A window's save told as it stands: the connection lost once its commit was answered (by the
// reads that show the write) is never told as a failed write, and one lost before anything of
// it reached the server says that nothing was written.
#include "backoffice/UnitProd.h"
#include "checkout/UnitCancel.h"
#include "finance/UnitCadDup.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/db/Apura.h"
#include "platform/db/Banco.h"
#include "platform/db/FalhaGravacao.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/CommitArmado.h"
#include "tests/support/Estacao.h"
#include "tests/support/Janela.h"
#include "tests/support/Proxy.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using teste::Clica;
using teste::Proxy;

class GravaOuAvisaTest;

// Runs the window's save (its button's click) as the test says.
using Salva = std::function<void(const std::function<void()>&)>;

struct Caso {
    const char* nome;
    const char* tabela;   // whose write arms the trap
    const char* confere;  // a count that is `feita` once the save stands, `antes` before
    int antes, feita;
    void (GravaOuAvisaTest::*grava)(const Salva&);
};

void PrintTo(const Caso& k, std::ostream* os) {
    *os << k.nome;
}

class GravaOuAvisaTest : public teste::EstacaoTest, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
        c->executa(
            "insert into PRODUTOS (ID, CODIGO, NOME) values (gen_id(PRODUTOS, 1), '000001', "
            "'CERVEJA')");
        c->executa("insert into CLIENTES (CODIGO, NOME) values (7, 'ANA PAULA')");
        // An open register, and its sale 8 for the cancellation.
        NumTerminal = "01";
        AbreCaixa(*c, QDate(2026, 3, 5), 100, "MARIA");
        c->executa("insert into FATURA (NOTA, CAIXA, DATA, VALOR) values (8, 1, '2026-03-05', 10)");
        // The commit of a write of the case's table is held, so that the test acts before it
        // is answered.
        armado_ = std::make_unique<teste::CommitArmado>(banco, GetParam().tabela);
        proxy_ = std::make_unique<Proxy>(proprio.servidor());
        // Through the proxy, attached after the triggers, which an attachment made before might
        // not see.
        conecta([this](plat::db::Opcoes& op) {
            op.banco = proxy_->servidor().host + banco.mid(banco.indexOf(u':'));
            op.limiteRespostaSegundos = 2;
            op.esperaRedeMs = 500;
            op.esperaBloqueioSegundos = 600;
        });
    }
    void TearDown() override {
        teste::EncerraJanelas();
        proxy_.reset();
        armado_.reset();
        EstacaoTest::TearDown();
    }

    // Runs the save; once its commit reached the server, everything the program sends after it
    // (the reads that follow the commit's answer) and every attachment it makes again are cut.
    void cortaDepoisDoCommit(const std::function<void()>& salva) {
        const bool chegou = armado_->durante(salva, [this] {
            proxy_->arma(Proxy::Acao::ReiniciaCliente, 0, true);
            armado_->solta();
        });
        ASSERT_TRUE(chegou) << "o commit nao chegou ao servidor";
        proxy_->solta(Proxy::Retidos::Descarta);
    }

  public:
    // The product register: the row and its size names.
    void produto(const Salva& salva) {
        TFormProd f;
        ASSERT_EQ(f.Edit1->text(), "000001");
        f.DBEdit2->setText("CERVEJA PILSEN");
        f.EditTamanho[0]->setText("GIGANTE");
        salva([&] { Clica(f.BitBtn7); });
    }
    // A debit on a customer's account, read again in its statement.
    void debitoNaConta(const Salva& salva) {
        TFormCadDup f;
        f.Edit2->setText("7");
        f.Edit2Exit();
        f.ComboBox2->setCurrentText("D");
        f.Edit4->setText("50");
        f.MaskEdit1->setText("10/03/24");
        salva([&] { Clica(f.BitBtn3); });
    }
    // A sale cancelled, the list of sales read again.
    void cancelamento(const Salva& salva) {
        TFormCancel f;
        f.show();
        f.Edit1->setText("8");
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 1));
        f.DBGrid1Click();
        salva([&] { Clica(f.BitBtn1); });
    }

  protected:
    std::unique_ptr<teste::CommitArmado> armado_;
    std::unique_ptr<Proxy> proxy_;
};

TEST_P(GravaOuAvisaTest, PerdaDepoisDoCommitNaoDizFalha) {
    const Caso& k = GetParam();
    (this->*k.grava)([this](const std::function<void()>& clica) { cortaDepoisDoCommit(clica); });
    EXPECT_EQ(conta(k.confere), k.feita);
    int gravado = 0;
    for (const QString& m : mensagens()) {
        EXPECT_FALSE(m.contains("nada foi gravado", Qt::CaseInsensitive)) << m.toStdString();
        EXPECT_FALSE(m.contains("tente de novo", Qt::CaseInsensitive)) << m.toStdString();
        EXPECT_FALSE(m.contains(plat::db::MsgGravacaoIncerta)) << m.toStdString();
        gravado += m == plat::db::MsgGravadoSemTela;
    }
    EXPECT_EQ(gravado, 1) << mensagens().join("\n---\n").toStdString();
}

TEST_P(GravaOuAvisaTest, PerdaAntesDoCommitDizNadaGravado) {
    const Caso& k = GetParam();
    (this->*k.grava)([this](const std::function<void()>& clica) {
        proxy_->aplica(Proxy::Acao::ReiniciaCliente, true);
        clica();
        proxy_->solta(Proxy::Retidos::Descarta);
    });
    EXPECT_EQ(conta(k.confere), k.antes);
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join("\n---\n").toStdString();
    EXPECT_EQ(mensagens()[0], plat::db::MsgFalhaGravacao + "\n\n" + plat::db::MsgConexaoPerdida);
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, GravaOuAvisaTest,
    ::testing::Values(Caso{"CadastroDeProduto", "PRODUTOS",
                           "select count(*) from PRODUTOS where NOME = 'CERVEJA PILSEN'", 0, 1,
                           &GravaOuAvisaTest::produto},
                      Caso{"DebitoNaConta", "RECARQ",
                           "select count(*) from RECARQ where CODIGO = 7 and VALOR = 50", 0, 1,
                           &GravaOuAvisaTest::debitoNaConta},
                      Caso{"Cancelamento", "FATURA", "select count(*) from FATURA where NOTA = 8",
                           1, 0, &GravaOuAvisaTest::cancelamento}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace

namespace {

// The rule itself, on a save's steps run by hand: the connection is cut between two of them.
class RegraDaGravacaoTest : public teste::EstacaoTest {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        proxy_ = std::make_unique<Proxy>(proprio.servidor());
        conecta([this](plat::db::Opcoes& op) {
            op.banco = proxy_->servidor().host + banco.mid(banco.indexOf(u':'));
            op.limiteRespostaSegundos = 2;
            op.esperaRedeMs = 500;
        });
        Logon().executa("create table NOTAS (N integer)");
    }
    void TearDown() override {
        teste::EncerraJanelas();
        proxy_.reset();
        EstacaoTest::TearDown();
    }
    void corta() { proxy_->aplica(Proxy::Acao::ReiniciaCliente, true); }

    std::unique_ptr<Proxy> proxy_;
};

TEST_F(RegraDaGravacaoTest, OQueSeDizSegueOQueChegouAoServidor) {
    const auto escreve = [] { Logon().executa("insert into NOTAS (N) values (1)"); };
    const auto le = [] { Logon().executa("select count(*) from NOTAS"); };
    const struct {
        const char* nome;
        std::function<void()> grava, mostra;
        bool resposta;
        QString dito;
        int gravadas;
    } casos[] = {
        // The write committed, the read after it inside the save lost.
        {"LidoDepoisDaEscrita",
         [&] {
             escreve();
             corta();
             le();
         },
         {},
         true,
         plat::db::MsgGravadoSemTela,
         1},
        // Only a generator's value drawn before the loss: nothing of the write was sent.
        {"SoOGerador",
         [&] {
             Logon().executa("select gen_id(PRODUTOS, 1) from RDB$DATABASE");
             corta();
             escreve();
         },
         {},
         false,
         plat::db::MsgFalhaGravacao + "\n\n" + plat::db::MsgConexaoPerdida,
         0},
        // The commit's answer lost, the write found standing by its look-up.
        {"DuvidaDesfeita",
         [&] {
             auto tr = Logon().inicia();
             tr->executa("insert into NOTAS (N) values (1)");
             proxy_->arma(Proxy::Acao::SeguraRespostas);
             plat::db::CommitApurado(Logon(), *tr, "select 1 from NOTAS");
         },
         [&] {
             corta();
             le();
         },
         true, plat::db::MsgGravadoSemTela, 1},
        // Nothing to write (a check refused it): the read that shows the window failed alone.
        {"NadaAGravar", [] {},
         [&] {
             corta();
             le();
         },
         true, plat::db::MsgConexaoPerdida, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        plat::ui::Respostas::limpa();
        Logon().executa("delete from NOTAS");
        EXPECT_EQ(plat::ui::GravaOuAvisa(k.grava, k.mostra), k.resposta);
        proxy_->solta(Proxy::Retidos::Descarta);
        EXPECT_EQ(mensagens(), QStringList{k.dito});
        EXPECT_EQ(conta("select count(*) from NOTAS"), k.gravadas);
    }
}

}  // namespace
