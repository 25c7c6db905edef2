/*
 * Exercises the counter screen, TFormBalcao, together with the small text and grid functions used
 * for its buttons and comanda numbers. The first three tests call plain functions and need no
 * window. The rest share the BalcaoTest fixture: they seed tables by SQL through Logon(), build a
 * form, call its handlers or click its widgets, then check the widgets, the messages shown and the
 * rows left in the database. Answers to message boxes and actions for modal windows have to be
 * queued before the call that opens them, since that call does not return until they are dealt
 * with. Options, globals and the tables of Tabela() live outside the form, so one test can affect
 * the next unless they are reset.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/RegistroPedidos.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/TecladoToque.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

// The name is trimmed, then cut at the last blank among the first 11 characters of what remains,
// and the blank gives way to \r. "SUCO DE LARANJA NATURAL" shows "SUCO DE LAR", so it is cut after
// DE; the rest starts with "LARANJA NAT" and is cut after LARANJA. Five lines are the limit: the
// fifth keeps "IIII JJJJ" whole although "COCA COLA", just as short, is cut, and an eleventh word
// makes the result empty.
TEST(QuebraLegendaTest, CortaEmBrancosAteCincoLinhas) {
    const struct {
        const char* nome;
        const char* legenda;
    } casos[] = {
        {"  BEBIDAS  ", "BEBIDAS"},
        {"COCA COLA", "COCA\rCOLA"},
        {"SUCO DE LARANJA NATURAL", "SUCO DE\rLARANJA\rNATURAL"},
        // No blank among the first 11 characters: never cut.
        {"REFRIGERANTES GELADOS", "REFRIGERANTES GELADOS"},
        {"PRATOS QUENTESDODIA X", "PRATOS\rQUENTESDODIA X"},
        {"A B C D E F", "A B C D E\rF"},
        {"AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ",
         "AAAA BBBB\rCCCC DDDD\rEEEE FFFF\rGGGG HHHH\rIIII JJJJ"},
        {"AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK", ""},
        {"", ""},
        {"   ", ""},
    };
    // Qt treats a null and an empty QString as equal, so the rows that expect "" accept either.
    for (const auto& c : casos) EXPECT_EQ(QuebraLegenda(c.nome), QString(c.legenda)) << c.nome;
}

// Width divided by button side, rounded, less the third argument: 636 / 66 is 9.6, so 10 - 1 = 9.
TEST(GradeTest, BotoesPorLinhaArredondaMetadeParaCima) {
    EXPECT_EQ(BotoesPorLinha(636, 66, 1), 9);  // 9.6 -> 10, less one
    EXPECT_EQ(BotoesPorLinha(288, 66, 0), 4);  // 4.4 -> 4
    EXPECT_EQ(BotoesPorLinha(99, 66, 0), 2);   // 1.5 -> 2
    // 10 / 66 rounds to 0 and less one would be -1; the result is raised to 1, so a row still has
    // a column to place a button in.
    EXPECT_EQ(BotoesPorLinha(10, 66, 1), 1);
    // Positions count from 1, while columns and rows of the grid count from 0. With 9 per row,
    // button 9 ends the first row at column 8 and button 10 starts the second.
    EXPECT_EQ(PosicaoGrade(1, 9, 66), QPoint(0, 0));
    EXPECT_EQ(PosicaoGrade(9, 9, 66), QPoint(8 * 66, 0));
    EXPECT_EQ(PosicaoGrade(10, 9, 66), QPoint(0, 66));
}

// Pure digits are padded with zeros to six places and longer numbers stay as typed. Other text is
// trimmed, put in capitals and loses its accents. An "(F)" prefix, in either case, is dropped, and
// what follows is not padded: "(F)7" gives "7", not "000007".
TEST(NormalizaComandaTest, NumerosComSeisDigitosEPrefixo) {
    const struct {
        const char* digitado;
        const char* numero;
    } casos[] = {
        {"12", "000012"}, {"0012", "000012"},     {"mesa 5", "MESA 5"}, {"(F)7", "7"},
        {"0", "000000"},  {"1000000", "1000000"}, {"  ação ", "ACAO"},  {"(f)  varanda", "VARANDA"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NormalizaComanda(QString::fromUtf8(c.digitado)), QString(c.numero)) << c.digitado;
    // The limit itself is still a table: a delivery number has to be greater than 1000000, and
    // text that is not a number does not qualify.
    EXPECT_FALSE(NumeroDelivery("1000000"));
    EXPECT_TRUE(NumeroDelivery("1000001"));
    EXPECT_FALSE(NumeroDelivery("MESA 5"));
}

// The helpers write rows directly by SQL, past the checks of the screen, so they have to run
// before the constructor or handler that is meant to read those rows.
class BalcaoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        // A user with no rights of her own, whatever an earlier test left.
        DireitosUsuario = 0;
        DireitosAutorizador = 0;
    }
    // The tables of Tabela() are shared and stay open after a form is gone, so they are closed
    // before the base class undoes its own set-up.
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // SCC5 is a bit mask, so options are combined with |. There is no where clause: every row of
    // EMPRESA gets the value. It is set before the form is built.
    void opcoes(int scc5) { Logon().executa("update EMPRESA set SCC5 = ?", {scc5}); }
    void abreCaixa() { AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA"); }
    // An empty edely is stored as null, not as an empty string, and a status left out is null too.
    // The fixed time of 19:05 is what the opening time in Label62 is compared with.
    void mesa(const QString& numero, const QVariant& status = {}, const QString& edely = {},
              int cliente = 1) {
        Logon().executa(
            "insert into CABMESA (MESA, STATUS, EDELY, CLIENTE, HORA) values (?, ?, ?, ?, ?)",
            {numero, status, edely.isEmpty() ? QVariant() : edely, cliente, QTime(19, 5, 0)});
    }
    // Needs no row in CABMESA, which lets tests create items whose comanda has no header.
    void item(const QString& numero, const QString& codigo, double quant, double valor, int vend) {
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values (?, ?, ?, ?, ?, ?)",
            {numero, codigo, "PROD " + codigo, quant, valor, vend});
    }
    // Reads the property instead of text() because the two differ in line breaks: a delivery holds
    // "\n\r" in the property and shows a plain "\n".
    static QStringList legendas(const QVector<QToolButton*>& botoes) {
        QStringList l;
        for (auto* b : botoes) l << b->property("legenda").toString();
        return l;
    }
    // The comanda typed and left, as the waiter does.
    static void digita(TFormBalcao& f, const QString& numero) {
        // The exit handler is called directly, so the form need not be visible or hold the focus
        // for the number to be processed.
        f.Edit1->setText(numero);
        f.Edit1Exit();
    }
};

TEST_F(BalcaoTest, AberturaMostraCaixaFechadoEDesligaFechamentos) {
    // The number kept in the file is the last one used: 41 here makes Edit27 start at 42.
    GravaConfig("Senha.INI", {"41"});
    TFormBalcao f;
    EXPECT_EQ(f.windowTitle(), "+++-+-");
    EXPECT_EQ(f.Label12->text(), "-- >  Caixa Fechado  <--");
    EXPECT_TRUE(f.Label14->text().startsWith("Caixa N. 0000000  "));
    EXPECT_FALSE(f.dddd->isEnabled());
    EXPECT_FALSE(f.AdvGlowButton10->isEnabled());
    EXPECT_FALSE(f.AdvGlowButton13->isEnabled());
    EXPECT_EQ(f.Edit27->text(), "42");
    EXPECT_EQ(f.Edit4->text(), "1");
    // Compared with a count from the database rather than a fixed number, so the test does not
    // depend on how many payment forms or currencies are seeded.
    EXPECT_EQ(f.TabRecebe.contaLinhas(), conta("select count(*) from FORMAPAGA"));
    EXPECT_EQ(f.ComboBox1->count(), conta("select count(*) from MOEDA"));
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(BalcaoTest, CaixaAbertoLigaFechamentosESenhaInvalidaDaUm) {
    abreCaixa();
    GravaConfig("Senha.INI", {"abc"});
    // Openers that do nothing make both names known to the registry before the form is built. The
    // registry outlives the form, hence Janelas::Limpa() at the end.
    Janelas::Registra("TFormFecSimples", [] {});
    Janelas::Registra("TFormRecDin", [] {});
    TFormBalcao f;
    EXPECT_EQ(NumCaixa, 1);
    EXPECT_EQ(f.Label12->text(), "-- >  Caixa Aberto  <--");
    EXPECT_EQ(f.Label14->text(), "Caixa N. 0000001  " + plat::text::formataData(QDate(2026, 3, 5)));
    EXPECT_TRUE(f.dddd->isEnabled());
    EXPECT_TRUE(f.AdvGlowButton10->isEnabled());
    EXPECT_TRUE(f.AdvGlowButton13->isEnabled());
    // "abc" is not a number, so the count starts again at 1 instead of adding one to what was
    // stored.
    EXPECT_EQ(f.Edit27->text(), "1");
    Janelas::Limpa();
}

// Leftovers are AV comandas and those named with a blank or a dot, items without a living comanda,
// and ACOMPMESA rows whose code matches no item. An XXXXX header is kept, but the item of XXXXX9,
// which has no header, goes.
TEST_F(BalcaoTest, PurgaSobraDeTrabalhoInterrompido) {
    for (const char* m : {"AV0001", " ", ".", "000012", "XXXXX1"}) mesa(m);
    for (const char* m : {"AV0001", " ", "XXXXX9", "000012"}) item(m, "10", 1, 2, 1);
    // The database assigns the ID, so it is read back to link the ACOMPMESA rows. conta returns
    // the first column as a number and serves for single values as well as for counts.
    const int vivo = conta("select ID from MESA where MESA = '000012'");
    Logon().executa("insert into ACOMPMESA (CODIGO, PRODUTO) values (?, 'QUEIJO')",
                    {QString::number(vivo)});
    Logon().executa("insert into ACOMPMESA (CODIGO, PRODUTO) values ('999999', 'OVO')");
    // The item's ID in its plain form only, blanks aside.
    for (const QString& codigo : {" " + QString::number(vivo) + " ", "0" + QString::number(vivo),
                                  QString("ABC"), QString()})
        Logon().executa("insert into ACOMPMESA (CODIGO, PRODUTO) values (?, 'SAL')",
                        {codigo.isEmpty() ? QVariant() : QVariant(codigo)});
    // Building the form is enough to run the purge; no handler is called before the checks.
    TFormBalcao f;
    QStringList cab, itens;
    const auto todas = Logon().executa("select MESA from CABMESA order by MESA");
    for (const auto& l : todas.linhas()) cab << l.at(0).toString();
    EXPECT_EQ(cab, (QStringList{"000012", "XXXXX1"}));
    EXPECT_EQ(conta("select count(*) from MESA"), 1);
    // Six rows went in. QUEIJO and the SAL row with blanks around the ID stay; OVO, the ID with a
    // leading zero, "ABC" and the null code are removed.
    EXPECT_EQ(conta("select count(*) from ACOMPMESA"), 2);
    EXPECT_EQ(conta("select count(*) from ACOMPMESA where PRODUTO = 'QUEIJO'"), 1);
    EXPECT_EQ(conta("select count(*) from ACOMPMESA where PRODUTO = 'SAL'"), 1);
}

TEST_F(BalcaoTest, MapaSemComandaTem121Livres) {
    TFormBalcao f;
    f.PageControl2->setCurrentIndex(0);
    // The map is rebuilt for the page that PageControl2 shows at that moment, so the page has to
    // be chosen first. Buttons of the other two maps do not exist afterwards.
    f.BitBtn24Click();
    ASSERT_EQ(f.BotoesMesa.size(), 121);
    EXPECT_EQ(legendas(f.BotoesMesa), QStringList(121, "."));
    EXPECT_TRUE(f.BotoesTouch.isEmpty());
    EXPECT_TRUE(f.BotoesDelivery.isEmpty());
}

TEST_F(BalcaoTest, MapaSeparaMesasEDeliveries) {
    Logon().executa(
        "insert into CLIENTES (CODIGO, NOME) values (11987654, 'MARIA APARECIDA SILVA')");
    // Inserted out of order on purpose, since the map has to sort them by number.
    for (const char* m : {"000007", "000003", "000012", "000005", "000001"}) mesa(m);
    Logon().executa("update CABMESA set STATUS = 1 where MESA = '000005'");
    mesa("11987654", {}, "S", 11987654);
    mesa("22000000", 1, "S", 55);
    TFormBalcao f;
    f.PageControl2->setCurrentIndex(0);
    f.BitBtn24Click();
    ASSERT_EQ(f.BotoesMesa.size(), 121);
    // Five tables come first and the free places, captioned ".", fill the map up to 121. The two
    // deliveries are left out.
    EXPECT_EQ(legendas(f.BotoesMesa).mid(0, 6),
              (QStringList{"000001", "000003", "000005", "000007", "000012", "."}));
    // QIcon has no comparison operator, but copies of one icon share a cache key. Index 2 is
    // 000005 with STATUS 1, index 1 has a null STATUS, and index 5 is the first free place.
    EXPECT_EQ(f.BotoesMesa[2]->icon().cacheKey(), f.BtFechado->icon().cacheKey());
    EXPECT_EQ(f.BotoesMesa[1]->icon().cacheKey(), f.BtOcupado->icon().cacheKey());
    EXPECT_EQ(f.BotoesMesa[5]->icon().cacheKey(), f.btlivre->icon().cacheKey());

    f.PageControl2->setCurrentIndex(2);
    f.BitBtn24Click();
    EXPECT_TRUE(f.BotoesMesa.isEmpty());
    // The customer name is cut to nine characters, "MARIA APA". Customer 55 is not in CLIENTES, so
    // that caption ends after the line break.
    EXPECT_EQ(legendas(f.BotoesDelivery), (QStringList{"11987654\n\rMARIA APA", "22000000\n\r"}));
    EXPECT_EQ(f.BotoesDelivery[0]->text(), "11987654\nMARIA APA");
    EXPECT_EQ(f.BotoesDelivery[1]->icon().cacheKey(), f.DeliveryEntrega->icon().cacheKey());

    // A leftover waiter code has to vanish when a comanda without a waiter is chosen; otherwise it
    // would seem to belong to that comanda.
    f.Edit2->setText("3");
    f.BotoesDelivery[0]->click();
    EXPECT_EQ(f.Edit1->text(), "11987654");
    EXPECT_EQ(f.Edit2->text(), "");
    EXPECT_EQ(Tabela().TabCabMesa.texto("MESA"), "11987654");

    // The touch page's map holds the tables too.
    f.PageControl2->setCurrentIndex(1);
    f.BitBtn24Click();
    EXPECT_EQ(f.BotoesTouch.size(), 121);
    // The last button is a free place, so the click empties the number instead of copying the "."
    // caption into it.
    f.BotoesTouch.back()->click();
    EXPECT_EQ(f.Edit1->text(), "");
}

TEST_F(BalcaoTest, MapaCheioNaoTemLivres) {
    // One transaction covers the whole run of inserts, so there is a single commit instead of one
    // for each row.
    auto tr = Logon().inicia();
    for (int i = 1; i <= 122; ++i)
        tr->executa("insert into CABMESA (MESA) values (?)",
                    {QString("%1").arg(i, 6, 10, QChar('0'))});
    tr->commit();
    // Leaves exactly 121 tables, the size of the map, so no place remains for a free button.
    Logon().executa("delete from CABMESA where MESA = '000122'");
    {
        TFormBalcao f;
        f.PageControl2->setCurrentIndex(0);
        f.BitBtn24Click();
        EXPECT_EQ(f.BotoesMesa.size(), 121);
        EXPECT_EQ(f.BotoesMesa.back()->property("legenda").toString(), "000121");
        Logon().executa("delete from CABMESA where MESA = '000121'");
        // With 120 tables left, the rebuilt map has one free place again, and it is the last.
        f.BitBtn24Click();
        EXPECT_EQ(f.BotoesMesa.back()->property("legenda").toString(), ".");
    }
}

TEST_F(BalcaoTest, NovaMesaDepoisDaConfirmacao) {
    abreCaixa();
    Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (4, 'JOAO')");
    TFormBalcao f;
    ui::Respostas::enfileira(ui::Nao);
    digita(f, "12");
    EXPECT_EQ(mensagens(), QStringList{"Mesa não foi aberta, dejesa abrir?"});
    EXPECT_EQ(ui::Respostas::mostradas().back().padrao, ui::Sim);
    // Refusing leaves the database untouched, yet the field keeps the number in its padded form.
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    EXPECT_EQ(f.Edit1->text(), "000012");
    ui::Respostas::limpa();

    // "0012" leads to the same comanda as "12". No answer is queued this time, so the box returns
    // its default, which is Sim, and the comanda is opened.
    digita(f, "0012");
    EXPECT_EQ(mensagens(), QStringList{"Mesa não foi aberta, dejesa abrir?"});
    const auto r = Logon().executa(
        "select ID, TAXA, COUVER, CLIENTE, DATA, HORA, VENDEDOR, EDELY, DELIVERY from CABMESA "
        "where MESA = '000012'");
    // Stops the test here if no row was written, because the checks below read the first row.
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_GT(r.primeiro("ID").toInt(), 0);
    EXPECT_EQ(r.primeiro("TAXA").toString(), "N");
    EXPECT_EQ(r.primeiro("COUVER").toString(), "N");
    EXPECT_EQ(r.primeiro("CLIENTE").toInt(), 1);
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate::currentDate());
    EXPECT_TRUE(r.primeiro("HORA").toTime().isValid());
    // An ordinary table starts without a waiter and without the delivery mark; both stay null
    // rather than zero or empty.
    EXPECT_TRUE(r.primeiro("VENDEDOR").isNull());
    EXPECT_TRUE(r.primeiro("EDELY").isNull());
    EXPECT_EQ(f.Label13->text(), "CONSUMIDOR");
    EXPECT_EQ(Tabela().TabCabMesa.texto("MESA"), "000012");

    // The waiter is written when the field is left with a valid code.
    f.Edit2->clear();
    ui::Respostas::limpa();
    // Left empty, the field asks for a waiter; left with 9, which is not in VENDEDOR, it reports
    // an unknown one. Neither case writes to CABMESA.
    f.Edit2Exit();
    f.Edit2->setText("9");
    f.Edit2Exit();
    EXPECT_EQ(mensagens(), (QStringList{"informar um garcon", " Atendente não localizado....   "}));
    EXPECT_TRUE(Logon().executa("select VENDEDOR from CABMESA").primeiro("VENDEDOR").isNull());
    f.Edit2->setText("4");
    f.Edit2Exit();
    EXPECT_EQ(conta("select VENDEDOR from CABMESA"), 4);

    // Typed again, the table is selected without a question and brings its waiter.
    ui::Respostas::limpa();
    f.Edit2->clear();
    digita(f, "12");
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(f.Edit2->text(), "4");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_TRUE(f.Label62->text().startsWith("Garcom 4 / JOAO Abertura:"));
    // Back on all comandas, standing on this one.
    EXPECT_EQ(Tabela().TabCabMesa.sql(), TTabela::SqlTabCabMesa);
    EXPECT_EQ(Tabela().TabCabMesa.texto("MESA"), "000012");
}

TEST_F(BalcaoTest, CaixaFechadoAvisaAoEntrarNaComandaENaoImpedeAbrir) {
    TFormBalcao f;
    f.show();
    f.activateWindow();
    // Qt gives the focus to a widget only in an active window, so the focus checks below would
    // mean nothing without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Called directly instead of waiting for the timer. It moves the focus to Edit1, and entering
    // that field with the cash register closed brings up the warning.
    f.Timer1Timer();
    EXPECT_EQ(f.focusWidget(), f.Edit1);
    EXPECT_EQ(mensagens(),
              QStringList{"|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"});
    ui::Respostas::enfileira(ui::Sim);
    digita(f, "3");
    EXPECT_EQ(conta("select count(*) from CABMESA where MESA = '000003'"), 1);
    // No price while the comanda is pre-billed.
    Logon().executa("update CABMESA set STATUS = 1");
    // The number is entered again so that the form picks up the STATUS just changed behind its
    // back.
    digita(f, "3");
    // Enabled by hand so that the focus can reach the price field at all; the form then has to
    // send it back to Edit1.
    f.Edit5->setEnabled(true);
    plat::ui::Foca(f.Edit5);
    // Lets pending events run, so a focus change that was queued has taken place before the check.
    QApplication::processEvents();
    EXPECT_EQ(f.focusWidget(), f.Edit1);
}

TEST_F(BalcaoTest, NumerosRecusadosEReserva) {
    abreCaixa();
    TFormBalcao f;
    // The reserved number is refused before any question and the field is cleared, so it cannot be
    // taken up again by leaving the field once more.
    digita(f, "999999");
    EXPECT_EQ(mensagens(), QStringList{"|  Codigo de mesa reservado do sistema.. não usar.   |"});
    EXPECT_EQ(f.Edit1->text(), "");
    ui::Respostas::limpa();

    digita(f, "MESA DA VARANDA");
    EXPECT_EQ(mensagens(), QStringList{"  nome da mesa não é valido. MESA DA VARANDA"});
    ui::Respostas::limpa();

    Logon().executa("insert into RESERVA (MESA, CLIENTE) values ('000007', 'ANA')");
    ui::Respostas::enfileira(ui::Nao);
    digita(f, "7");
    EXPECT_EQ(mensagens(), QStringList{"Mesa com Reserva"});
    EXPECT_EQ(ui::Respostas::mostradas().back().titulo, "Confirma abertura");
    // Unlike the question about opening a table, this one defaults to Nao, so a reservation is not
    // given up by a hasty Enter.
    EXPECT_EQ(ui::Respostas::mostradas().back().padrao, ui::Nao);
    EXPECT_EQ(conta("select count(*) from RESERVA"), 1);
    ui::Respostas::limpa();

    // Two questions follow one another, so two answers are queued in order: the first gives up the
    // reservation and deletes its row, the second opens the table.
    ui::Respostas::enfileira(ui::Sim);
    ui::Respostas::enfileira(ui::Sim);
    digita(f, "7");
    EXPECT_EQ(mensagens(), (QStringList{"Mesa com Reserva", "Mesa não foi aberta, dejesa abrir?"}));
    EXPECT_EQ(conta("select count(*) from RESERVA"), 0);
    EXPECT_EQ(conta("select count(*) from CABMESA where MESA = '000007'"), 1);
}

TEST_F(BalcaoTest, DeliveryDeClienteConhecidoSemPergunta) {
    abreCaixa();
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (33445566, 'JOSEFINA DA SILVA')");
    TFormBalcao f;
    // The number is above 1000000 and so a delivery, and it doubles as the customer code. As the
    // customer exists, the comanda is opened at once.
    digita(f, "33445566");
    EXPECT_TRUE(mensagens().isEmpty());
    const auto r = Logon().executa(
        "select CLIENTE, DELIVERY, EDELY, HORA, HORA2, DATA from CABMESA where MESA = '33445566'");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("CLIENTE").toInt(), 33445566);
    EXPECT_DOUBLE_EQ(r.primeiro("DELIVERY").toDouble(), 0.01);
    EXPECT_EQ(r.primeiro("EDELY").toString(), "S");
    EXPECT_EQ(r.primeiro("HORA").toTime(), r.primeiro("HORA2").toTime());
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate::currentDate());
    // Label13 cuts the name to 15 characters, while LabelNomeCliente shows it whole.
    EXPECT_EQ(f.Label13->text(), "JOSEFINA DA SIL");
    EXPECT_EQ(f.Edit7->text(), "33445566");
    EXPECT_EQ(f.LabelNomeCliente->text(), "JOSEFINA DA SILVA");
}

TEST_F(BalcaoTest, DeliveryDeClienteDesconhecido) {
    abreCaixa();
    TFormBalcao f;
    ui::Respostas::enfileira(ui::Nao);
    // 1000001 is the smallest number that counts as a delivery, and no customer has it as a code.
    digita(f, "1000001");
    EXPECT_EQ(mensagens(), QStringList{"Cliente não Cadastrado / Cadastra ?"});
    EXPECT_EQ(ui::Respostas::mostradas().back().titulo, "Cadastro de Cliente");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);

    // Yes, but the register ends with no customer of that code: nothing is opened.
    ui::Respostas::enfileira(ui::Sim);
    digita(f, "1000001");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    // The global is empty after the failed attempt, so no customer code is carried over to the
    // next comanda.
    EXPECT_EQ(CodigoClienteNovo, "");
}

TEST_F(BalcaoTest, OpcoesDoGarcom) {
    abreCaixa();
    opcoes(64 | 32);  // waiter "1", one waiter per comanda
    Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (1, 'CASA')");
    mesa("000003");
    Logon().executa("update CABMESA set VENDEDOR = 1");
    TFormBalcao f;
    f.Edit1->setText("000003");
    f.Edit2Enter();
    EXPECT_EQ(f.Edit2->text(), "1");
    // The comanda has a waiter: typing changes nothing, Enter moves on.
    QTest::keyClicks(f.Edit2, "7");
    EXPECT_EQ(f.Edit2->text(), "1");

    Logon().executa("update CABMESA set VENDEDOR = null");
    // Only the row was changed, no handler was called in between, and the key is now accepted. The
    // form therefore looks up the waiter in the database when a key is pressed instead of relying
    // on a copy. The 7 is added after the 1 already there, giving "17".
    QTest::keyClicks(f.Edit2, "7");
    EXPECT_EQ(f.Edit2->text(), "17");
}

// With option 2048, items of the same code and waiter are joined: 2 + 1 = 3 of code 10 for waiter
// 1. Waiter 2 keeps a line of their own, and without the option each row stays separate.
TEST_F(BalcaoTest, ListaJuntaOuSeparaItens) {
    mesa("000012");
    Logon().executa("update CABMESA set VALOR = 20");
    item("000012", "10", 2, 10, 1);
    item("000012", "10", 1, 10, 1);
    item("000012", "10", 1, 10, 2);
    item("000012", "20", 1, 17.5, 1);
    // Belongs to another comanda and must not show up in the list or the total.
    item("000099", "20", 5, 1, 1);
    const struct {
        int opcoes;
        QStringList linhas;
    } casos[] = {
        {2048, {"10:1:3", "10:2:1", "20:1:1"}},
        {0, {"10:1:2", "10:1:1", "10:2:1", "20:1:1"}},
    };
    for (const auto& c : casos) {
        opcoes(c.opcoes);
        TFormBalcao f;
        f.PageControl2->setCurrentIndex(0);
        f.BitBtn24Click();
        // 000012 is the one comanda with a header, so it holds the first button, and clicking it
        // loads its items.
        f.BotoesMesa[0]->click();
        QStringList linhas;
        for (int i = 0; i < f.QTabMesa.linhasVisiveis(); ++i) {
            const auto r = f.QTabMesa.registroNaLinha(i);
            linhas << r.texto("CODIGO") + ":" + r.texto("VEND") + ":" + r.texto("QTDE");
        }
        // Quantities of the same item in any order when they are not joined.
        QStringList esperadas = c.linhas;
        std::sort(linhas.begin(), linhas.end());
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(linhas, esperadas) << c.opcoes;
        EXPECT_EQ(f.Label37->text(), "20,00");
        // The items add up to 2 x 10 + 10 + 10 + 17.50 = 57.50; less the 20.00 in VALOR, 37.50
        // remain.
        EXPECT_EQ(f.Label5->text(), "       37,50");
        // Checks that the model keeps to Qt's contract. In Warning mode a breach is logged and
        // does not abort the run.
        QAbstractItemModelTester tester(f.DBGrid3->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        EXPECT_EQ(f.DBGrid3->model()->headerData(4, Qt::Horizontal).toString(), "TOTAL");
        EXPECT_EQ(f.DBGrid3->model()->headerData(1, Qt::Horizontal).toString(), "GARC");
        // A comanda without waiter: the fixed words and the opening time.
        EXPECT_EQ(f.Label62->text(), "Garcom  /  Abertura:19:05:00");
        // The loop stays within one test, so TearDown does not run between cases; closing the
        // tables here lets the next form open them afresh.
        Tabela().FechaTodos();
    }
}

TEST_F(BalcaoTest, NumeroDoPedidoDaCozinha) {
    TFormBalcao f;
    f.NumeracaoPedidoClick();
    // With no number saved yet, the panel starts at 0.
    EXPECT_EQ(f.EditPedido->text(), "0");
    f.EditPedido->setText("500");
    f.BtFechaPedido->click();
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "500");
    // The form was never shown, so isVisible() would be false in any case. isVisibleTo asks
    // whether the panel would appear if the form did.
    EXPECT_FALSE(f.PanelPedido->isVisibleTo(&f));
    f.NumeracaoPedidoClick();
    EXPECT_EQ(f.EditPedido->text(), "500");
    f.EditPedido->setText("x5");
    f.BtFechaPedido->click();
    // Text that is not a number is saved as 1, replacing the 500 stored before.
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "1");
}

TEST_F(BalcaoTest, TeclaF3EPaginaInicial) {
    opcoes(8 | 1);  // counter page first, waiter with password
    GravaConfig("tela.INI", {"N"});
    TFormBalcao f;
    f.show();
    f.Timer1Timer();
    // With the counter page first, the opening focus goes to Edit16 instead of Edit1.
    EXPECT_EQ(f.focusWidget(), f.Edit16);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_EQ(f.PageControl2->currentIndex(), 1);
    EXPECT_FALSE(f.Edit2->isEnabled());
    EXPECT_EQ(f.Edit2->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.Edit18->isEnabled());
    EXPECT_EQ(f.Panel25->width(), 298);

    // An F3 that is taken flips the caption between two texts, so the caption tells whether the
    // key had an effect. On page 1 it is taken even with Shift held.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
    f.TeclaBalcao(f3);
    EXPECT_EQ(f.Teclado->text(), "[ F3 ] Libera teclado virtual");
    f.PageControl1->setCurrentIndex(0);
    f.TeclaBalcao(f3);  // Shift alone on page 0 is the operations' map
    EXPECT_EQ(f.Teclado->text(), "[ F3 ] Libera teclado virtual");
    QKeyEvent f3s(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    // Plain F3 does work on page 0 and flips the caption back.
    f.TeclaBalcao(f3s);
    EXPECT_EQ(f.Teclado->text(), "[ F3 ] Habilitar teclado virtual");
}

// Escape, typed or from the touch keyboard, leaves the screen open: for a user who works only
// here it would end the program. Only the screen's own commands close it.
TEST_F(BalcaoTest, EscNaoFechaATela) {
    QStringList vistas;
    // Has to be set up before ExecutaModal, which blocks until the form closes. The results are
    // gathered in vistas and checked once it has returned.
    quando<TFormBalcao>([&vistas](TFormBalcao& f) {
        QApplication::setActiveWindow(&f);
        ui::Foca(f.Edit1);
        QTest::keyClick(f.Edit1, Qt::Key_Escape);
        vistas << (f.isVisible() ? "aberta" : "fechada");
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        // F3 brings up the touch keyboard first, so that its Esc key can be found by object name
        // and clicked.
        f.TeclaBalcao(f3);
        f.TecladoVirtual->findChild<QToolButton*>("Tecla_Esc")->click();
        vistas << (f.isVisible() ? "aberta" : "fechada");
        // Ends the modal loop; after two ignored Escapes nothing else would, and the test would
        // hang. The menu is looked up by its full text, ampersand included.
        f.ItensMenu.value("&sair do Programa")->trigger();
    });
    TFormBalcao f;
    ui::ExecutaModal(f);
    EXPECT_EQ(vistas, (QStringList{"aberta", "aberta"}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(BalcaoTest, BotoesDeCategoria) {
    // Inserted in the reverse of the order expected on the buttons, so plain insertion order would
    // fail the test.
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (2, 'SUCO DE LARANJA')");
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (1, 'BEBIDAS')");
    TFormBalcao f;
    // The captions are broken like those of QuebraLegenda: "SUCO DE LARANJA" is cut at the last
    // blank within 11 characters.
    EXPECT_EQ(legendas(f.BotoesGrupo), (QStringList{"BEBIDAS", "SUCO DE\rLARANJA"}));
    EXPECT_EQ(legendas(f.BotoesGrupo2), legendas(f.BotoesGrupo));
    EXPECT_EQ(f.BotoesGrupo[0]->size(), QSize(74, 74));
    auto& g = Tabela().CGrupo;
    // The shared table CGrupo gets one row for each of the two categories, tying a button's
    // caption to its code.
    ASSERT_EQ(g.contaLinhas(), 2);
    g.primeiro();
    EXPECT_EQ(g.texto("Botao"), "BEBIDAS");
    EXPECT_EQ(g.texto("Codigo"), "1");
}

TEST_F(BalcaoTest, AlterarClienteDaComanda) {
    Logon().executa("insert into CLIENTES (CODIGO, NOME, CIDADE) values (5, 'ANA LIMA', 'RECIFE')");
    mesa("000003");
    TFormBalcao f;
    f.Edit1->setText("000003");
    // The search window is modal, so what to do in it is arranged before AlteraClienteClick opens
    // it. Accepting with "ANA" picks ANA LIMA, and her code goes to the comanda.
    quando<TFormBusca>([](TFormBusca& b) {
        b.Edit1->setText("ANA");
        b.accept();
    });
    f.AlteraClienteClick();
    EXPECT_EQ(conta("select CLIENTE from CABMESA"), 5);
    EXPECT_EQ(f.LabelNomeCliente->text(), "ANA LIMA");
    EXPECT_EQ(f.LabelCidade->text(), "RECIFE");
    // Closed with nothing found: the customer stays.
    quando<TFormBusca>([](TFormBusca& b) { b.reject(); });
    f.AlteraClienteClick();
    EXPECT_EQ(conta("select CLIENTE from CABMESA"), 5);
}

TEST_F(BalcaoTest, AbrePeloRegistroComTeclasPropriasEDevolveAsAnteriores) {
    // Registers the opener that Janelas::Abre looks up by the name "TFormBalcao" further down.
    RegistraJanelasPedidos();
    int minhas = 0;
    // A scoped guard: the counting handler is in force while this object lives, so it has to stay
    // a named variable until the end of the test.
    const ui::TrocaTeclas minhasTeclas(ui::Teclas::DoPrograma([&minhas](QKeyEvent&) { ++minhas; }));
    bool trocou = false;
    quando<TFormBalcao>([&trocou](TFormBalcao& f) {
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        // Goes through the current handler instead of calling the form's own method, so a flipped
        // caption proves that the opener put the form's keys in place.
        ui::TeclasAtuais()(f3);
        trocou = f.Teclado->text() == "[ F3 ] Libera teclado virtual";
        f.ItensMenu.value("&sair do Programa")->trigger();
    });
    Janelas::Abre("TFormBalcao");
    EXPECT_TRUE(trocou);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    ui::TeclasAtuais()(k);
    // Exactly 1: the F3 sent while the form was open did not reach this handler, and the one sent
    // after it closed did.
    EXPECT_EQ(minhas, 1);
    EXPECT_EQ(Tabela().TabCabMesa.sql(), TTabela::SqlTabCabMesa);
    Janelas::Limpa();
}

}  // namespace
