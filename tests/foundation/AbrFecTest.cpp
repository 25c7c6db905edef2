/*
 * Drives the cash-period window TFormAbrFec through its buttons and fields, calls AbreCaixa,
 * ReabreCaixa and FechaCaixa directly, and then checks what reached the database. CONTCAIXA is the
 * control table: CAIXA holds the open period's number, 0 when closed, and NUMEDADOR the last
 * number given out. An opening also adds a CONTDATA row, and successful actions add one to
 * HISTORICO. Messages the window shows are collected in ui::Respostas, and answers to its
 * questions must be queued there before the click that asks. The tests on two or more connections
 * check that competing workstations neither share a number nor leave partial writes.
 */
#include "foundation/UnitAbrFec.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <latch>
#include <thread>

namespace {

namespace ui = plat::ui;

class AbrFecTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Must be set before a TFormAbrFec is built: a new window already shows this name in
        // Edit1, and the rows it writes are expected to carry it.
        OperadorAtual = "MARIA";
    }
    // Flattens each row to "operator:action" in ID order, so that comparing one list checks who
    // did what, in which order, and that no extra row was written.
    QStringList historico() {
        QStringList h;
        const auto r = Logon().executa("select OPERADOR, ACAO from HISTORICO order by ID");
        for (const auto& l : r.linhas()) h << l.at(0).toString() + ":" + l.at(1).toString();
        return h;
    }
    // The query has no WHERE clause, so it relies on CONTCAIXA holding a single row; the
    // two-workstation test counts that row.
    int caixa() { return conta("select CAIXA from CONTCAIXA"); }
    int numerador() { return conta("select NUMEDADOR from CONTCAIXA"); }
};

TEST_F(AbrFecTest, PrimeiraAberturaComValorDigitadoTeclaATecla) {
    TFormAbrFec f;
    EXPECT_EQ(f.Label1->text(), "Caixa Fechado");
    // With no period open the number label is empty, not zeros; an open period 1 shows as seven
    // digits, "0000001".
    EXPECT_EQ(f.Label2->text(), "");
    EXPECT_EQ(f.Edit1->text(), "MARIA");
    EXPECT_FALSE(f.Edit3->isEnabled());
    EXPECT_EQ(f.BitBtn5->text(), "Reabrir Movimento &Caixa\nJa fechado..");

    f.BitBtn4->click();
    EXPECT_TRUE(f.Edit3->isEnabled());
    EXPECT_EQ(f.Edit2->text(), plat::text::formataData(QDate::currentDate()));
    // Replaces the proposed current date with a fixed one, so the date read back from CONTDATA
    // does not depend on the day of the run. The two-digit year 26 is stored as 2026.
    f.Edit2->setText("05/03/26");
    f.Edit3->clear();
    // A blank field counts as "0"; "." is the decimal comma.
    QTest::keyClicks(f.Edit3, "1");
    EXPECT_EQ(f.Edit3->text(), "01");
    QTest::keyClicks(f.Edit3, "5.5");
    EXPECT_EQ(f.Edit3->text(), "015,5");
    // A wrong character gets in, and the next key takes it out again and is dropped.
    QTest::keyClicks(f.Edit3, "a");
    EXPECT_TRUE(mensagens().isEmpty());
    QTest::keyClicks(f.Edit3, "0");
    EXPECT_EQ(mensagens(), QStringList{"|    erro no preencimento    -> 015,5a  |"});
    EXPECT_EQ(f.Edit3->text(), "015,5");
    // Drops the typing error already checked, so that the next list holds only what the
    // confirmation shows.
    ui::Respostas::limpa();

    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"|             Foi Aberto Novo Caixa             |"});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Label1->text(), "Caixa Aberto");
    EXPECT_EQ(f.Label2->text(), "0000001");
    EXPECT_EQ(caixa(), 1);
    EXPECT_EQ(numerador(), 1);
    const auto d = Logon().executa("select CAIXA, DATA, ABERTURA, OPERADOR from CONTDATA");
    ASSERT_EQ(d.tamanho(), 1u);
    EXPECT_EQ(d.primeiro("CAIXA").toInt(), 1);
    EXPECT_EQ(d.primeiro("DATA").toDate(), QDate(2026, 3, 5));
    // The field's "015,5" is stored as 15.5: the leading zero kept from the blank field changes
    // nothing.
    EXPECT_DOUBLE_EQ(d.primeiro("ABERTURA").toDouble(), 15.5);
    EXPECT_EQ(d.primeiro("OPERADOR").toString(), "MARIA");
    EXPECT_EQ(historico(), QStringList{"MARIA:Abriu Caixa"});
}

TEST_F(AbrFecTest, AberturaRecusaDataOuValorInvalidosECaixaJaAberto) {
    // Each pair spoils one field only, so the refusal can be put down to it. The first two have a
    // good value with a blank date or 31 February; the other four have a good date with a trailing
    // letter, a negative, or an amount too large, from 1e308 down to 1000000000.
    for (const auto& [data, valor] :
         {std::pair{"  /  /  ", "10"}, std::pair{"31/02/26", "10"}, std::pair{"05/03/26", "12a"},
          std::pair{"05/03/26", "-50"}, std::pair{"05/03/26", "1e308"},
          std::pair{"05/03/26", "1000000000"}}) {
        SCOPED_TRACE(valor);
        ui::Respostas::limpa();
        TFormAbrFec f;
        f.BitBtn4->click();
        f.Edit2->setText(data);
        f.Edit3->setText(valor);
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"|        Preencha os Campos Data e Valor       |"});
        EXPECT_TRUE(f.BitBtn1->isEnabled());
    }
    // The table starts empty and gets its row with the first opening, so the six refusals must not
    // have created even a closed control row.
    EXPECT_EQ(conta("select count(*) from CONTCAIXA"), 0);

    // Opened directly by another operator before the window exists. The confirmation below has a
    // valid date and value, so only the open period can cause the refusal.
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 5), 0, "OUTRO"), 1);
    ui::Respostas::limpa();
    TFormAbrFec f;
    f.BitBtn4->click();
    f.Edit3->setText("10");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"|         Caixa ja aberto...          |"});
    EXPECT_EQ(conta("select count(*) from CONTDATA"), 1);
}

TEST_F(AbrFecTest, FalhaNaAberturaMostraOErroENadaFicaGravado) {
    // Without CONTDATA the period's row cannot be written, so the opening has to fail as a whole,
    // leaving neither an open period nor a history row.
    Logon().executa("drop table CONTDATA");
    TFormAbrFec f;
    f.BitBtn4->click();
    f.Edit3->setText("10");
    f.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1);
    // The wording of the database error is not pinned down; it is enough that exactly one message
    // appears and that it is not the success one.
    EXPECT_NE(mensagens().front(), "|             Foi Aberto Novo Caixa             |");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Label1->text(), "Caixa Fechado");
    // Tolerates a control row with CAIXA 0: the rule is that no period is left open, not that the
    // table stays empty.
    EXPECT_EQ(conta("select count(*) from CONTCAIXA where CAIXA <> 0"), 0);
    EXPECT_EQ(conta("select count(*) from HISTORICO"), 0);
    // The typed values stay for another try.
    EXPECT_TRUE(f.BitBtn1->isEnabled());
    EXPECT_EQ(f.Edit3->text(), "10");
}

TEST_F(AbrFecTest, FechamentoPerguntaPelasComandasAbertas) {
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 5), 0, "MARIA"), 1);
    // STATUS 0 marks these comandas as not closed, so the question below must say 3.
    for (const char* mesa : {"000001", "000002", "000003"})
        Logon().executa("insert into CABMESA (MESA, STATUS) values (?, ?)", {mesa, 0});
    // The shared comanda dataset narrowed to one comanda does not change the count.
    Tabela().TabCabMesa.defineSql("select * from CabMesa where MESA = '000002'");
    Tabela().TabCabMesa.abre();

    TFormAbrFec f;
    ui::Respostas::enfileira(ui::Nao);
    f.BitBtn3->click();
    ASSERT_EQ(ui::Respostas::mostradas().size(), 1u);
    const auto& p = ui::Respostas::mostradas().front();
    EXPECT_EQ(p.texto, "| Existe(m) 3 comanda(s) s/fechar!\n Fecha o caixa assim mesmo ?");
    EXPECT_EQ(p.titulo, "Mensagem");
    EXPECT_EQ(p.icone, ui::Icone::Pergunta);
    EXPECT_EQ(p.botoes, ui::Sim | ui::Nao);
    // "No" is the default button, so a stray Enter on the question leaves the period open.
    EXPECT_EQ(p.padrao, ui::Nao);
    EXPECT_EQ(caixa(), 1);

    ui::Respostas::limpa();
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().last(), "|             O Caixa foi Fechado             |");
    EXPECT_EQ(caixa(), 0);
    EXPECT_EQ(f.Label1->text(), "Caixa Fechado");
    EXPECT_EQ(f.Label2->text(), "");

    // Already closed: the message and no history row.
    ui::Respostas::limpa();
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().last(), "|         Caixa ja Fechado...          |");
    EXPECT_EQ(historico(), (QStringList{"MARIA:Abriu Caixa", "MARIA:Fechou Caixa"}));

    // Closing the window closes the shared datasets it names.
    f.BitBtn6->click();
    EXPECT_FALSE(Tabela().TabCabMesa.ativo());
    // Puts the usual query back, because Tabela() is shared and the narrowed select set above
    // would otherwise stay in it.
    Tabela().TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
}

TEST_F(AbrFecTest, ReaberturaSoDePeriodoExistenteENumeradorSegue) {
    for (int i = 1; i <= 7; ++i) {
        ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, i), 0, "MARIA"), i);
        // Each period has to be closed before the next turn, since an opening is refused while
        // another is open.
        ASSERT_TRUE(FechaCaixa(Logon(), "MARIA"));
    }
    Logon().executa("delete from HISTORICO");
    struct Caso {
        const char* digitado;
        bool porEnter;
        int caixa;
        const char* mensagem;  // nullptr: none
    } casos[] = {
        {"0", true, 0, "|       Caixa nao encontrado...        |"},
        {"9", false, 0, "|       Caixa nao encontrado...        |"},
        {"5", true, 5, nullptr},
        {"3", false, 5, "|         Caixa ja aberto...          |"},
    };
    // The cases run in order on the same database: 0 and 9 lie outside the existing periods 1 to
    // 7, 5 is reopened, and 3 then finds 5 still open, so CAIXA stays 5.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        ui::Respostas::limpa();
        TFormAbrFec f;
        EXPECT_FALSE(f.Edit4->isEnabled());
        f.BitBtn5->click();
        EXPECT_TRUE(f.Edit4->isEnabled());
        EXPECT_TRUE(f.BitBtn2->isEnabled());
        f.Edit4->setText(c.digitado);
        // Enter in the field and a click on BitBtn2 are two ways into the same reopening, with the
        // same checks and messages.
        if (c.porEnter)
            QTest::keyClick(f.Edit4, Qt::Key_Return);
        else
            f.BitBtn2->click();
        EXPECT_EQ(caixa(), c.caixa);
        EXPECT_EQ(mensagens(), c.mensagem ? QStringList{c.mensagem} : QStringList{});
        // One attempt locks the field and its button again, whether it succeeded or was refused.
        EXPECT_FALSE(f.Edit4->isEnabled());
        EXPECT_FALSE(f.BitBtn2->isEnabled());
    }
    EXPECT_EQ(historico(), QStringList{"MARIA:Reabriu Caixa"});
    // Reopening 5 changes CAIXA but not NUMEDADOR, which stays 7; the next opening therefore gets
    // 8 and cannot collide with the existing period 6.
    EXPECT_EQ(numerador(), 7);
    EXPECT_EQ(TFormAbrFec().Label2->text(), "0000005");
    ASSERT_TRUE(FechaCaixa(Logon(), "MARIA"));
    EXPECT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 9), 0, "MARIA"), 8);
}

// The number field left by Tab or by a click on "&Fechar Caixa" reopens, the click then closing
// the period reopened; "&Retornar" leaves without reopening.
TEST_F(AbrFecTest, DeixarONumeroReabre) {
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 1), 0, "MARIA"), 1);
    ASSERT_TRUE(FechaCaixa(Logon(), "MARIA"));
    const struct {
        const char* sai;  // the button clicked; nullptr: Tab
        int caixa;
        QStringList historico, mensagens;
    } casos[] = {
        {nullptr, 1, {"MARIA:Reabriu Caixa"}, {}},
        {"&Fechar Caixa",
         0,
         {"MARIA:Reabriu Caixa", "MARIA:Fechou Caixa"},
         {"|             O Caixa foi Fechado             |"}},
        {"&Retornar", 0, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sai ? c.sai : "Tab");
        // Resets the row directly because the cases end differently: Tab leaves period 1 open,
        // while "&Fechar Caixa" has already closed it.
        Logon().executa("update CONTCAIXA set CAIXA = 0");
        Logon().executa("delete from HISTORICO");
        ui::Respostas::limpa();
        TFormAbrFec f;
        // The reopening hangs on focus leaving Edit4, so the window must really be shown with
        // focus. QPushButton::click() would not do for the buttons, as it emits the signal without
        // moving focus.
        ASSERT_TRUE(teste::MostraComFoco(f, f.BitBtn5));
        teste::Clica(f.BitBtn5);
        ASSERT_EQ(QApplication::focusWidget(), f.Edit4);
        f.Edit4->selectAll();
        QTest::keyClicks(f.Edit4, "1");
        if (c.sai) {
            QPushButton* botao = c.sai == QString(f.BitBtn3->text()) ? f.BitBtn3 : f.BitBtn6;
            ASSERT_EQ(botao->text(), c.sai);
            teste::Clica(botao);
        } else {
            QTest::keyClick(f.Edit4, Qt::Key_Tab);
            // Lets events queued by the focus change run before the results are checked.
            QApplication::processEvents();
        }
        EXPECT_EQ(caixa(), c.caixa);
        EXPECT_EQ(historico(), c.historico);
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_EQ(f.isVisible(), c.sai != QStringLiteral("&Retornar"));
    }
}

// Two workstations on the server press "&Confirme" at the same moment, round after round,
// the first round on an empty control table: exactly one opens each period.
TEST(AbrFecRede, DuasEstacoesAbremAoMesmoTempo) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process id in the name keeps runs going on at the same time from sharing a database.
    const QString banco = s.banco("abrfec-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    // Each thread gets its own connection, as separate workstations have, so the contest is
    // settled in the database.
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));

    constexpr int kRodadas = 8;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        std::optional<int> ra, rb;
        // Counts both threads: neither passes arrive_and_wait until the other has arrived, so the
        // two openings start as close together as possible.
        std::latch largada(2);
        auto estacao = [&largada](plat::db::Conexao& c, std::optional<int>& r, QString quem) {
            largada.arrive_and_wait();
            r = AbreCaixa(c, QDate(2026, 3, 5), 50, quem);
        };
        // std::thread copies its arguments, so std::ref is needed for the result to land in ra and
        // rb. They are read only after both joins.
        std::thread ta(estacao, std::ref(*a), std::ref(ra), QString("A"));
        std::thread tb(estacao, std::ref(*b), std::ref(rb), QString("B"));
        ta.join();
        tb.join();
        EXPECT_NE(ra.has_value(), rb.has_value());
        // The refused station adds 0, so the sum is the winner's number. In round 3 it must be 3;
        // a refusal that used up a number would leave a gap here.
        EXPECT_EQ(ra.value_or(0) + rb.value_or(0), rodada);
        // Station A closes the period even when B opened it. Left open, it would make both
        // stations fail in the next round.
        ASSERT_TRUE(FechaCaixa(*a, "A"));
    }
    EXPECT_EQ(a->executa("select count(*) as N from CONTCAIXA").primeiro("N").toInt(), 1);
    EXPECT_EQ(a->executa("select count(distinct CAIXA) as N, count(*) as T from CONTDATA")
                  .primeiro("N")
                  .toInt(),
              kRodadas);
    EXPECT_EQ(a->executa("select count(*) as N from HISTORICO where ACAO = 'Abriu Caixa'")
                  .primeiro("N")
                  .toInt(),
              kRodadas);
}

// A control row another workstation keeps: opening, reopening and closing are refused in the
// program's words after one wait, and nothing is written.
TEST_F(AbrFecTest, ControlePresoEmOutraEstacaoNadaGrava) {
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 1), 0, "MARIA"), 1);
    ASSERT_TRUE(FechaCaixa(Logon(), "MARIA"));
    Logon().executa("delete from HISTORICO");
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    {
        auto tr = outra->inicia();
        // Setting the column to itself changes no value, but the open transaction holds the row
        // until its rollback.
        tr->executa("update CONTCAIXA set NUMEDADOR = NUMEDADOR");
        EXPECT_EQ(teste::TextoDaRecusa(*estacao,
                                       [&] { AbreCaixa(*estacao, QDate(2026, 3, 2), 0, "MARIA"); }),
                  CaixaEmUso);
        EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { ReabreCaixa(*estacao, 1, "MARIA"); }),
                  CaixaEmUso);
        // The row must be released before Logon() opens a period below, which needs to update it.
        tr->rollback();
    }
    EXPECT_EQ(caixa(), 0);
    // Getting 2 shows that the refused opening did not use up a number.
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 2), 0, "MARIA"), 2);
    {
        auto tr = outra->inicia();
        tr->executa("update CONTCAIXA set NUMEDADOR = NUMEDADOR");
        EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { FechaCaixa(*estacao, "MARIA"); }),
                  CaixaEmUso);
        tr->rollback();
    }
    EXPECT_EQ(caixa(), 2);
    EXPECT_EQ(numerador(), 2);
    EXPECT_EQ(historico(), QStringList{"MARIA:Abriu Caixa"});
}

}  // namespace
