/*
 * Covers how the program finds and opens its database at start, and how it draws new IDs. The
 * server name comes from the first line of SetupRede.Ini; without a usable one the local file is
 * opened, or created if the user agrees. Answers and dialog clicks are queued before TLogon is
 * constructed, because the constructor itself asks the questions.
 */
#include "foundation/UnitLogon.h"

#include "foundation/Config.h"
#include "foundation/UnitErro.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace ui = plat::ui;

class LogonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Respostas::liga();
        ui::Roteiro::liga();
    }
    void TearDown() override {
        ui::Respostas::desliga();
        ui::Roteiro::desliga();
        // The connection set by DefineLogon is global and would otherwise carry over into the next
        // test.
        LiberaLogon();
    }
    void servidor(const QString& linha0) { GravaConfig("SetupRede.Ini", {linha0}); }
    teste::RaizTemporaria raiz;
};

TEST_F(LogonTest, RegraDoNomeDoServidor) {
    // The name is trimmed before it is judged. "srv01 " is six characters as written but five once
    // trimmed, and is refused like "12345", while the nine of "servidor1" pass. A refused name
    // gives an empty string, which StringBanco turns into the local path.
    const struct {
        const char* linha;
        const char* servidor;
    } casos[] = {{"", ""},
                 {"REDE", ""},
                 {"  abc  ", ""},
                 {"12345", ""},
                 {"srv01 ", ""},
                 {"192.168.0.10", "192.168.0.10"},
                 {"  servidor1 ", "servidor1"}};
    for (const auto& c : casos) {
        servidor(c.linha);
        EXPECT_EQ(TLogon::LeServidorRede(), QString(c.servidor)) << c.linha;
    }
    QFile::remove(CaminhoConfig("SetupRede.Ini"));
    EXPECT_EQ(TLogon::LeServidorRede(), "");
    EXPECT_EQ(TLogon::StringBanco(""), CaminhoBancoLocal());
    EXPECT_EQ(TLogon::StringBanco("192.168.0.10 "),
              "192.168.0.10:c:\\Tessmor\\Dorvel\\TESSMARONDO16.FDB");
}

TEST_F(LogonTest, BancoLocalAusenteSoEhCriadoSeOUsuarioAceitar) {
    ui::Respostas::enfileira(ui::Nao);
    EXPECT_THROW(TLogon(), FimPrograma);
    EXPECT_FALSE(QFile::exists(CaminhoBancoLocal()));
    // The installation's settings are there to be edited before the next start, with their
    // defaults, for their owner alone.
    const QStringList conf = plat::text::leLinhas(Instalacao::caminho());
    EXPECT_TRUE(conf.contains("SenhaPrimeiroAcesso=1234")) << conf.join('|').toStdString();
    EXPECT_TRUE(conf.contains("SenhaAdministrador=masterkey"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Instalacao::caminho()).constData(), &st), 0);
    // The mask keeps just the permission bits, and 0600 lets the owner read and write and gives no
    // access to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ui::Respostas::enfileira(ui::Sim);
    TLogon logon;
    EXPECT_TRUE(QFile::exists(CaminhoBancoLocal()));
    // IDs are drawn with a SELECT from GeraID, which advances the generator once per row. A new
    // database therefore needs exactly one row there.
    EXPECT_EQ(logon.Logon().executa("select count(*) as N from GeraID").primeiro("N").toInt(), 1);
}

TEST_F(LogonTest, ServidorForaDoArOfereceConectarOuAbortar) {
    servidor("127.0.0.2");
    // Abortar ends the program.
    ui::Roteiro::enfileira([](QDialog& d) { static_cast<TFormErro&>(d).BitBtn1->click(); });
    EXPECT_THROW(TLogon(), FimPrograma);
    EXPECT_EQ(ui::Roteiro::abertas(), QStringList{"TFormErro"});

    // Conectar on a terminal without a local file: the engine's error, no new database.
    ui::Roteiro::enfileira([](QDialog& d) { static_cast<TFormErro&>(d).BitBtn2->click(); });
    EXPECT_THROW(TLogon(), plat::db::Erro);
    EXPECT_FALSE(QFile::exists(CaminhoBancoLocal()));

    // Conectar with a local database falls back to it.
    plat::db::Conexao::cria(OpcoesLogon(CaminhoBancoLocal()));
    ui::Roteiro::enfileira([](QDialog& d) {
        auto& e = static_cast<TFormErro&>(d);
        EXPECT_EQ(e.Label2->text(), "IP do servidor : 127.0.0.2");
        e.BitBtn2->click();
    });
    TLogon logon;
    EXPECT_EQ(logon.Logon().opcoes().banco, CaminhoBancoLocal());
    EXPECT_TRUE(ui::Respostas::mostradas().empty());
}

TEST_F(LogonTest, NovoIdAceitaSoGeradoresConhecidosEEhUnicoEntreEstacoes) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process number keeps two runs against the same server from using one file.
    const QString banco = s.banco("novoid-" + QString::number(qApp->applicationPid()) + ".fdb");
    {
        auto c = plat::db::Conexao::cria(OpcoesLogon(banco));
        c->executa("create table GeraID (ID integer)");
        c->executa("insert into GeraID values (1)");
        c->executa("create generator CABMESA");
    }
    // Two workstations draw in turn from the one generator.
    auto outra = plat::db::Conexao::conecta(OpcoesLogon(banco));
    DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(banco)));
    QSet<int> vistos;
    // Each round draws once through NovoId and once through the second connection, so 20 rounds
    // must give 40 different numbers. A repeated one would leave the set smaller.
    for (int i = 0; i < 20; ++i) {
        vistos.insert(NovoId("CABMESA"));
        vistos.insert(outra->executa("SELECT GEN_ID(CABMESA,1) AS teste FROM GeraID")
                          .primeiro("teste")
                          .toInt());
    }
    EXPECT_EQ(vistos.size(), 40);
    // A step of 0 reads the generator without advancing it. A value of 40 shows that no number was
    // skipped either.
    EXPECT_EQ(
        Logon().executa("select GEN_ID(CABMESA,0) AS teste FROM GeraID").primeiro("teste").toInt(),
        40);
    // The argument is not the name of a known generator, so it is refused with an exception
    // instead of becoming part of a statement.
    EXPECT_THROW(NovoId("CABMESA,1) FROM RDB$DATABASE; --"), std::invalid_argument);
}

}  // namespace
