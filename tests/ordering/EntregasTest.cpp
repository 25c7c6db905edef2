/*
 * Exercises the delivery windows one by one: assigning a delivery man and fee to a slip, keeping
 * the district fees and the delivery men, and settling pending deliveries. The fixture supplies
 * one customer, one slip and one delivery man; a test that assigns first makes the slip current in
 * the shared dataset, then fills the window and confirms. Results are read back by separate
 * queries on CABMESA, DELIVERE and DELIFIC and from the configuration files, not only from the
 * window. A last test, outside the fixture, lets two connections settle the same delivery at once
 * and expects a single settlement.
 */
#include "ordering/Entregas.h"
#include "ordering/UnitDelivere.h"
#include "ordering/UnitEntregador.h"
#include "ordering/UnitPCEDelivere.h"
#include "ordering/UnitTaxaEnt.h"
#include "ordering/UnitVerCliente.h"
#include "ordering/UnitVerEndCliente.h"

#include "checkout/UnitFecSimples.h"
#include "foundation/Config.h"
#include "foundation/Entrega.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <latch>
#include <thread>

namespace {

namespace ui = plat::ui;

// The whole message, frame and spacing included, since the tests compare the shown messages for
// equality.
const QString kErro = "|       Houve erro no preenchimento       |";
const QString kFone = "33445566";

class EntregasTest : public teste::JanelaTest {
  protected:
    // The slip starts with DELIVERY 0.01 and HORA 19:00. Later checks rely on both to tell a
    // column left alone from one that was written.
    void SetUp() override {
        JanelaTest::SetUp();
        EntregadorEscolhido.clear();
        RegistraAtribuicaoEntrega();
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO, CENDERECO, CIDADE, ESTADO, FAX, REF) "
            "values (?, 'ANA', 'RUA A, 1', 'AP 2', 'SANTOS', 'SP', '1399', 'PADARIA')",
            {kFone.toInt()});
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, EDELY, DELIVERY, STATUS, HORA, TAXA, COUVER) "
            "values (?, ?, 'S', 0.01, 0, ?, 'N', 'N')",
            {kFone, kFone.toInt(), QTime(19, 0, 0)});
        entregador(3, "CARLOS");
    }
    // Undoes the registration made in SetUp, which would otherwise stay in force for the tests
    // that follow.
    void TearDown() override {
        Tabela().FechaTodos();
        Entrega::Registra({});
        JanelaTest::TearDown();
    }
    void entregador(int codigo, const QString& nome) {
        Logon().executa("insert into DELICAD (CODIGO, NOME) values (?, ?)", {codigo, nome});
    }
    // The slip current in the shared dataset, as the check bill leaves it.
    void posiciona() { SoComanda(Tabela(), kFone, DaComanda::Cabecalho); }
    // Queries the table anew, so the checks see what was stored and not what the shared dataset
    // holds in memory.
    plat::db::Resultado slip() {
        return Logon().executa(
            "select DELIVERY, VENDEDOR, HORA, OBS, DELYENTREGA, DELYTAXA from CABMESA where MESA "
            "= ?",
            {kFone});
    }
    // Ordered by ID so that primeiro is the row with the lowest ID; the tests that read columns
    // from it expect a single row.
    plat::db::Resultado pendentes() {
        return Logon().executa(
            "select CODIGO, DATA, HORA, VALOR, MOTOBOY, CLIENTE, IDCABMESA from DELIVERE order by "
            "ID");
    }
};

TEST_F(EntregasTest, AtribuicaoGravaAEntregaEAComandaConformeATaxa) {
    entregador(100001, "ZE");
    // A zero fee leaves DELIVERY at its 0.01 and puts 0 in DELYTAXA; a fee of 5 goes to both
    // columns. MOTOBOY is the bill plus the fee: 42.50 + 0 = 42.50, then 42.50 + 5 = 47.50. The
    // second man's code has six digits, to show that the five-digit padding seen in "00003" does
    // not cut a longer code when it is read back from the list.
    const struct {
        QString taxa;
        int linha;  // of the delivery men list
        QString escolhido;
        double delivery, delytaxa, motoboy;
    } casos[] = {
        {"0,00", 0, "00003 - CARLOS", 0.01, 0, 42.5},
        {"5,00", 1, "100001 - ZE", 5, 5, 47.5},
    };
    GravaConfig("contdeli.INI", {"000041"});
    int controle = 41;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taxa.toStdString());
        // The pending row of the round before has to go, since each round expects exactly one.
        Logon().executa("delete from DELIVERE");
        posiciona();
        TFormDelivere d;
        EXPECT_EQ(d.windowTitle(), "Deliverey");
        // The window shows the stored number plus one, while the file moves on only when the
        // assignment is confirmed: 000041 stored, 000042 shown, 000042 stored afterwards.
        EXPECT_EQ(d.Label8->text(), CodigoSeisDigitos(qlonglong(controle + 1)));
        EXPECT_EQ(d.ComboBox1->count(), 2);
        EXPECT_EQ(d.ComboBox1->itemText(0), "00003 - CARLOS");
        EXPECT_EQ(d.MaskEdit2->text(), QTime::currentTime().toString("hh:mm"));
        d.Label3->setText(kFone + " - ANA");
        d.Label5->setText("42,50");
        d.ComboBox1->setCurrentIndex(c.linha);
        d.MaskEdit2->setText("20:30");
        d.Edit1->setText(c.taxa);
        d.Edit2->setText("SEM CEBOLA");
        d.BitBtn1->click();

        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        ++controle;
        EXPECT_EQ(LeLinhaConfig("contdeli.INI", 0), CodigoSeisDigitos(qlonglong(controle)));
        EXPECT_EQ(LeLinhaConfig("Entregador.INI", 0), c.taxa);
        EXPECT_EQ(EntregadorEscolhido, c.escolhido);
        const int codigo = c.linha == 0 ? 3 : 100001;
        const auto s = slip();
        EXPECT_DOUBLE_EQ(s.primeiro("DELIVERY").toDouble(), c.delivery);
        EXPECT_DOUBLE_EQ(s.primeiro("DELYTAXA").toDouble(), c.delytaxa);
        EXPECT_EQ(s.primeiro("VENDEDOR").toInt(), codigo);
        EXPECT_EQ(s.primeiro("DELYENTREGA").toInt(), codigo);
        EXPECT_EQ(s.primeiro("HORA").toTime(), QTime(20, 30));
        EXPECT_EQ(s.primeiro("OBS").toString(), "SEM CEBOLA");
        const auto p = pendentes();
        ASSERT_EQ(p.tamanho(), 1u);
        EXPECT_EQ(p.primeiro("CODIGO").toInt(), codigo);
        EXPECT_EQ(p.primeiro("DATA").toDate(), QDate::currentDate());
        EXPECT_EQ(p.primeiro("HORA").toString(), "20:30:00");
        EXPECT_DOUBLE_EQ(p.primeiro("VALOR").toDouble(), 42.5);
        EXPECT_DOUBLE_EQ(p.primeiro("MOTOBOY").toDouble(), c.motoboy);
        EXPECT_EQ(p.primeiro("CLIENTE").toString(), kFone + " - ANA");
    }
    // The next window proposes the fee last confirmed.
    TFormDelivere d;
    // The text comes from the first line of Entregador.INI, written by the second round.
    EXPECT_EQ(d.Edit1->text(), "5,00");
}

// A confirmation is all or nothing: when the slip cannot be updated, no pending row, counter step,
// remembered fee or chosen man may remain, and the window stays open for another try.
TEST_F(EntregasTest, AtribuicaoRecusadaNaoDeixaNada) {
    GravaConfig("contdeli.INI", {"000041"});
    Logon().executa("create exception NAO_PODE 'comanda travada'");
    // Makes the database itself refuse the write, so the failure comes in the middle of saving and
    // not from the window's own checks on the fields.
    Logon().executa(
        "create trigger CABMESA_TRAVA for CABMESA before update as begin exception NAO_PODE; end");
    posiciona();
    TFormDelivere d;
    // The window has to be visible beforehand, or the later isVisible check could not show that
    // the refusal kept it open.
    d.show();
    d.Label5->setText("42,50");
    d.Edit1->setText("5,00");
    d.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{kErro});
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(pendentes().vazio());
    EXPECT_EQ(LeLinhaConfig("contdeli.INI", 0), "000041");
    EXPECT_FALSE(QFile::exists(CaminhoConfig("Entregador.INI")));
    EXPECT_TRUE(EntregadorEscolhido.isEmpty());

    // Mended, the same window confirms once.
    Logon().executa("drop trigger CABMESA_TRAVA");
    ui::Respostas::limpa();
    // The second try takes 000042, the number first offered, so the refused one used none up.
    d.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(pendentes().tamanho(), 1u);
    EXPECT_EQ(LeLinhaConfig("contdeli.INI", 0), "000042");
}

TEST_F(EntregasTest, AtribuicaoConfereAntesDeGravar) {
    posiciona();
    // Text after the number, a negative amount and one beyond any real fee. 1e308 is still a
    // finite double, so a check of the parsing and the sign alone would let it through.
    for (const char* taxa : {"5 reais", "-5", "1e308"}) {
        // A fee that is no amount charged.
        SCOPED_TRACE(taxa);
        ui::Respostas::limpa();
        TFormDelivere d;
        d.Edit1->setText(taxa);
        d.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{kErro});
        EXPECT_TRUE(pendentes().vazio());
    }
    // A long first note fits the slip's column cut; a time that is not one leaves HORA alone.
    ui::Respostas::limpa();
    {
        TFormDelivere d;
        d.Edit1->setText("0,00");
        d.Edit2->setText("ENTREGAR NO PORTAO DOS FUNDOS");
        d.MaskEdit2->setText("25:99");
        d.BitBtn1->click();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_EQ(d.Edit2->text(), "ENTREGAR NO PORTAO DOS FUNDOS");
    }
    const auto s = slip();
    // OBS receives the first 20 characters of the note, while the field on the window keeps all
    // 29.
    EXPECT_EQ(s.primeiro("OBS").toString(), "ENTREGAR NO PORTAO D");
    // 25:99 is not a time, so the slip keeps the 19:00 from SetUp and the pending row has a null
    // HORA. The assignment itself still goes through.
    EXPECT_EQ(s.primeiro("HORA").toTime(), QTime(19, 0, 0));
    EXPECT_TRUE(pendentes().primeiro("HORA").isNull());

    // Nobody to deliver it.
    ui::Respostas::limpa();
    // With no delivery man registered the list has nothing to choose, and even a valid fee of 0,00
    // is refused.
    Logon().executa("delete from DELICAD");
    Logon().executa("delete from DELIVERE");
    TFormDelivere d;
    d.Edit1->setText("0,00");
    d.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{kErro});
    EXPECT_TRUE(pendentes().vazio());
}

TEST_F(EntregasTest, AtribuicaoCaminhoDoEnterEVirgulaNaTaxa) {
    posiciona();
    TFormDelivere d;
    d.show();
    // Keyboard focus belongs to the active window; without this, focusWidget could return null
    // instead of the field that Enter moved to.
    QApplication::setActiveWindow(&d);
    // Gives the field the focus, presses Enter and returns where the focus ended up, after pending
    // events have run so that a delayed move counts too.
    const auto enter = [](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enter(d.ComboBox1), d.MaskEdit2);
    EXPECT_EQ(enter(d.MaskEdit2), d.Edit2);
    // Each of the three notes leads to the button that opens the district list, not to the next
    // note.
    for (QLineEdit* o : {d.Edit2, d.Edit4, d.Edit6}) EXPECT_EQ(enter(o), d.Button1);
    d.Edit1->clear();
    d.Edit1->setFocus();
    // Typed key by key because the change from point to comma is made on input; setText would not
    // send the key events.
    QTest::keyClicks(d.Edit1, "7.5");
    EXPECT_EQ(d.Edit1->text(), "7,5");
    // Enter on the fee only moves the focus to the confirm button. The empty DELIVERE at the end
    // shows that nothing was confirmed along the way.
    EXPECT_EQ(enter(d.Edit1), d.BitBtn1);
    QTest::keyClicks(d.Edit2, "sem sal");
    EXPECT_EQ(d.Edit2->text(), "SEM SAL");
    EXPECT_TRUE(pendentes().vazio());
}

TEST_F(EntregasTest, JanelasDeEntregaCabemNaTela) {
    TFormDelivere d;
    TFormVerCliente c;
    TFormVerEndCliente e;
    // sizeHint gives the size the layout asks for without showing the window, and 1024 x 768 is
    // the largest allowed. The object name tells which window failed.
    for (QDialog* w : std::initializer_list<QDialog*>{&d, &c, &e}) {
        const QSize s = w->sizeHint();
        EXPECT_LE(s.width(), 1024) << w->objectName().toStdString();
        EXPECT_LE(s.height(), 768) << w->objectName().toStdString();
    }
}

TEST_F(EntregasTest, BairroEscolhidoComEnterDaATaxa) {
    Logon().executa("insert into ENTREGA (BAIRRO, TAXA) values ('PRAIA', 7.5)");
    Logon().executa("insert into ENTREGA (BAIRRO, TAXA) values ('CENTRO', 5)");
    posiciona();
    TFormDelivere d;
    d.Edit1->setText("1,00");
    quando<TFormTaxaEnt>([](TFormTaxaEnt& t) {
        EXPECT_EQ(t.windowTitle(), ".: Cadastro Taxa Entrega :.");
        // Picks the row by name, so the result does not depend on the order in which the grid
        // lists the districts.
        ASSERT_TRUE(Tabela().TabTaxaEnt.localiza("BAIRRO", "PRAIA"));
        t.DBGrid1->setFocus();
        QTest::keyClick(t.DBGrid1, Qt::Key_Return);
    });
    d.Button1->click();
    // The chosen TAXA of 7.5 replaces the 1,00 and is shown with two decimals. The dataset opened
    // for the list must be closed again once the window is gone.
    EXPECT_EQ(d.Edit1->text(), "7,50");
    EXPECT_FALSE(Tabela().TabTaxaEnt.ativo());

    // No district at all: the fee keeps its text.
    Logon().executa("delete from ENTREGA");
    quando<TFormTaxaEnt>([](TFormTaxaEnt& t) { t.BitBtn3->click(); });
    d.Button1->click();
    EXPECT_EQ(d.Edit1->text(), "7,50");
}

TEST_F(EntregasTest, CadastroDeBairros) {
    Logon().executa("insert into ENTREGA (BAIRRO, TAXA) values ('CENTRO', 5)");
    const auto taxa = [this](const QString& bairro) {
        return Logon().executa("select TAXA from ENTREGA where BAIRRO = ?", {bairro});
    };
    TFormTaxaEnt t;
    const struct {
        QString bairro, taxa;
        bool grava;
    } casos[] = {{"CENTRO", "6,5", true}, {"PRAIA", "7", true}, {"0", "3", false}};
    // CENTRO exists, so its fee changes from 5 to 6,5 in the same row; PRAIA is new and gets a
    // row; a district named "0" is skipped without a message. That leaves two rows, not three or
    // four.
    for (const auto& c : casos) {
        t.Edit1->setText(c.bairro);
        t.Edit2->setText(c.taxa);
        t.BitBtn1->click();
        EXPECT_EQ(taxa(c.bairro).tamanho(), c.grava ? 1u : 0u) << c.bairro.toStdString();
    }
    EXPECT_DOUBLE_EQ(taxa("CENTRO").primeiro("TAXA").toDouble(), 6.5);
    EXPECT_EQ(conta("select count(*) from ENTREGA"), 2);
    EXPECT_TRUE(mensagens().isEmpty());
    // A fee that is no amount charged is refused.
    for (const char* texto : {"sete", "-3", "1e308"}) {
        ui::Respostas::limpa();
        t.Edit1->setText("MORRO");
        t.Edit2->setText(texto);
        t.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{" Taxa de entrega inválida.. "}) << texto;
        EXPECT_TRUE(taxa("MORRO").vazio());
    }
}

TEST_F(EntregasTest, CadastroDeEntregadores) {
    // Removes the fixture's man so that the codes are exactly 1, 2 and 7, with a gap between 2 and
    // 7.
    Logon().executa("delete from DELICAD");
    for (int c : {1, 2, 7}) entregador(c, "ENTREGADOR " + QString::number(c));
    TFormEntregador f;
    EXPECT_EQ(f.windowTitle(), ".:  Cadastro de Entregador  :.");
    EXPECT_EQ(f.BitBtn1->text(), "&Confirmar\nCadastro\nAlteração");
    EXPECT_EQ(f.Edit1->text(), "000001");
    f.SpeedButton1->click();
    // A new record takes the highest code plus one, 7 + 1 = 8, and does not fill the gap at 3.
    EXPECT_EQ(f.Edit1->text(), "000008");
    EXPECT_TRUE(f.Edit2->text().isEmpty());

    const auto nome = [this](int codigo) {
        return Logon()
            .executa("select NOME from DELICAD where CODIGO = ?", {codigo})
            .primeiro("NOME")
            .toString();
    };
    // A typed code decides between insert and update: 3 is free and becomes a new row, while 2
    // exists and only has its name changed.
    f.Edit1->setText("000003");
    f.Edit2->setText("PEDRO");
    f.Edit5->setText("SP");
    f.BitBtn1->click();
    EXPECT_EQ(nome(3), "PEDRO");
    f.Edit1->setText("000002");
    f.Edit2->setText("PAULO");
    f.BitBtn1->click();
    EXPECT_EQ(nome(2), "PAULO");
    // A code that is not a number saves nothing.
    f.Edit1->setText("X");
    f.BitBtn1->click();
    // The unreadable code turns into 0 and nothing is stored, without a message. The four rows are
    // 1, 2, 3 and 7.
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(conta("select count(*) from DELICAD"), 4);
    EXPECT_TRUE(mensagens().isEmpty());

    f.SpeedButton8->click();
    EXPECT_EQ(f.Edit1->text(), "000007");
    // The answer is queued before the click because the question is asked during it.
    ui::Respostas::enfileira(ui::Sim);
    f.SpeedButton3->click();
    EXPECT_EQ(conta("select count(*) from DELICAD where CODIGO = 7"), 0);
}

TEST_F(EntregasTest, PrestacaoDeContasAcertaSoAEntregaMostrada) {
    // Two pending deliveries of the same man on the same date, told apart by VALOR, so settling by
    // man or date would take both.
    for (double valor : {42.5, 30.0})
        Logon().executa(
            "insert into DELIVERE (CODIGO, DATA, VALOR, MOTOBOY, CLIENTE) values (3, ?, ?, ?, ?)",
            {QDate(2026, 12, 15), valor, valor + 5, "CLIENTE " + QString::number(valor)});
    TFormPCEDelivere f;
    EXPECT_EQ(f.windowTitle(), "Prestação de Contas de Entregas (Delivery)");
    ASSERT_TRUE(Tabela().TabEntrega.localiza("VALOR", 42.5));
    // The handlers are called directly, as no real focus change happens here. Leaving the grid is
    // what copies the current row to the labels and proposes its full value as the money received.
    f.DBGrid1Enter();
    f.DBGrid1Exit();
    EXPECT_EQ(f.Label3->text(), "CLIENTE 42.5");
    EXPECT_EQ(f.Label5->text(), "       42,50");
    EXPECT_EQ(f.Edit1->text(), "42,50");

    // Short of money: No settles nothing, Yes settles it.
    f.Edit1->setText("40,00");
    ui::Respostas::enfileira(ui::Nao);
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(),
              QStringList{"Confirma se houve falta de valores na prestação de contas?"});
    EXPECT_EQ(ui::Respostas::mostradas().back().padrao, ui::Nao);
    EXPECT_EQ(conta("select count(*) from DELIFIC"), 0);
    EXPECT_EQ(conta("select count(*) from DELIVERE"), 2);
    ui::Respostas::enfileira(ui::Sim);
    f.BitBtn1->click();
    const auto r =
        Logon().executa("select CODIGO, DATA, VALORENTREGA, COMISSAO, FALTA from DELIFIC");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("CODIGO").toInt(), 3);
    // The settlement carries today's date, not the delivery's own. VALORENTREGA takes VALOR and
    // COMISSAO takes MOTOBOY, 42.5 + 5 = 47.5.
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(r.primeiro("VALORENTREGA").toDouble(), 42.5);
    EXPECT_DOUBLE_EQ(r.primeiro("COMISSAO").toDouble(), 47.5);
    EXPECT_TRUE(r.primeiro("FALTA").isNull());
    EXPECT_EQ(conta("select count(*) from DELIVERE where VALOR = 42.5"), 0);
    // The empty label marks that no delivery is chosen. The next click must then do nothing, even
    // though a row remains in the grid.
    EXPECT_TRUE(f.Label3->text().isEmpty());

    // Again without choosing: the other delivery stays pending.
    ui::Respostas::limpa();
    f.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta("select count(*) from DELIFIC"), 1);
    EXPECT_EQ(conta("select count(*) from DELIVERE"), 1);

    // Settled meanwhile at another workstation: said, nothing written.
    ASSERT_TRUE(Tabela().TabEntrega.localiza("VALOR", 30.0));
    f.DBGrid1Exit();
    // Deletes the row behind the window's back, after it was chosen. The click has to notice that
    // it is gone, write no settlement and refresh the list, which ends up empty.
    Logon().executa("delete from DELIVERE");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"  Esta entrega já foi acertada em outra estação.  "});
    EXPECT_EQ(conta("select count(*) from DELIFIC"), 1);
    EXPECT_EQ(Tabela().TabEntrega.contaLinhas(), 0);
}

// Whether a settlement happens once depends on the database when two stations act together, so
// this runs on a server with two real connections instead of the window fixture.
TEST(EntregasRede, DuasEstacoesAcertandoAMesmaEntregaGravamUmAcerto) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process id in the name keeps test processes running at the same time from sharing a
    // database.
    const QString banco = s.banco("entregas-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    // One connection for each thread, opened once the new database has been created.
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));
    for (int rodada = 1; rodada <= 4; ++rodada) {
        SCOPED_TRACE(rodada);
        a->executa("insert into DELIVERE (CODIGO, VALOR, MOTOBOY) values (3, 42.5, 47.5)");
        const qlonglong id =
            a->executa("select max(ID) as ID from DELIVERE").primeiro("ID").toLongLong();
        bool acertouA = false, acertouB = false;
        // Holds both threads until each has arrived, so the two calls start as close together as
        // possible. A latch cannot be reset, hence a new one for each round.
        std::latch largada(2);
        auto estacao = [&largada, id](plat::db::Conexao& c, bool& acertou) {
            largada.arrive_and_wait();
            acertou = AcertaEntrega(c, id, QDate(2026, 12, 15));
        };
        std::thread ta(estacao, std::ref(*a), std::ref(acertouA));
        std::thread tb(estacao, std::ref(*b), std::ref(acertouB));
        // Both joins come before the flags are read; they make the threads' writes visible here
        // and keep the captured latch alive for as long as it is used.
        ta.join();
        tb.join();
        // Exactly one station may report success: two true values would mean a double settlement,
        // two false ones a delivery that nobody settled.
        EXPECT_NE(acertouA, acertouB);
        // DELIFIC is not emptied between rounds, so its count has to equal the round number: 1, 2,
        // 3, 4.
        EXPECT_EQ(a->executa("select count(*) as N from DELIFIC").primeiro("N").toInt(), rodada);
    }
    EXPECT_EQ(a->executa("select count(*) as N from DELIVERE").primeiro("N").toInt(), 0);
}

}  // namespace
