#include "checkout/RegistroCaixa.h"
#include "checkout/VendaBalcao.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "platform/print/Impressora.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/EnterTab.h"
#include "platform/ui/GravacaoRecusada.h"
#include "tests/support/Janela.h"
#include "tests/support/LimiteArquivo.h"
#include "tests/support/PortaMuda.h"
#include "tests/support/Proxy.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <tuple>
#include <utility>

namespace {

namespace ui = plat::ui;
namespace grava = plat::print::Gravacao;

std::string T(const QString& s) {
    return s.toStdString();
}

const QByteArray kPulso("\x1B\x76\x64\r\n");

// The counter page of an open register: products for kitchens 1, 2 and 3, a composition of
// two ingredients, pizzas, and printer queues (recorded) for the kitchens and the receipt;
// kitchen 4 is the kitchen monitor.
class VendaBalcaoPaginaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        DireitosUsuario = 767;
        NomeEmpresa = "BAR DO ZE";
        preparaBanco();
        GravaConfig("AVULSO.INI", {"41"});
        GravaConfig("Senha.INI", {"40"});
        QStringList setup(23);
        setup[6] = "S";
        setup[8] = "2";
        setup[9] = "1";
        setup[13] = "Cozinha";
        setup[14] = "Bar";
        setup[15] = "Caixa";
        setup[18] = "Copa";
        setup[19] = "Monitor Cozinha";
        GravaConfig("setup.INI", setup);
        grava::liga({{"Cozinha", true}, {"Bar", true}, {"Caixa", true}, {"Copa", true}}, "Caixa");
    }
    // The open register and the products, on the process connection.
    void preparaBanco() {
        Logon().executa("update EMPRESA set SCC5 = 0, SCC4 = 0");
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
        produto("000010", "CHOPP", 5, "1");
        produto("000011", "PICANHA", 40, "3");
        produto("000020", "PAO", 1, "0", 100);
        produto("000021", "CARNE", 6, "0", 50);
        produto("000123", "QUEIJO", 10, "0");
        for (const auto& [codigo, nome] :
             {std::pair{"000012", "CALABRESA"}, std::pair{"000015", "MUSSARELA"}})
            Logon().executa(
                "insert into PRODUTOS (CODIGO, NOME, VALOR, VGRANDE, VFAMILIA, CLAS) values "
                "(?, ?, 30, 40, 45, '2')",
                {codigo, nome});
        Logon().executa(
            "insert into KITMASTER (ID, CODIGO, NOME, VALOT, IMPFISCAL) values "
            "(1, '3', 'COMBO', 15, '0')");
        for (const auto& [id, codprod, quant] :
             {std::tuple{1, "000020", 2}, std::tuple{2, "000021", 1}})
            Logon().executa(
                "insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (?, '3', ?, ?)",
                {id, codprod, quant});
    }
    void TearDown() override {
        grava::desliga();
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    void produto(const QString& codigo, const QString& nome, double valor, const QString& clas,
                 double estoque = 0) {
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS, ESTGERAL) values (?, ?, ?, ?, ?)",
            {codigo, nome, valor, clas, estoque});
    }
    static void tecla(TFormBalcao& f, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f.TeclaBalcao(e);
    }
    // The code typed and left, the quantity typed, F4.
    static void item(TFormBalcao& f, const QString& codigo, const QString& quant = "1",
                     const QString& cozinha = QString()) {
        f.Edit16Enter();
        f.Edit16->setText(codigo);
        f.Edit16Exit();
        f.Edit17->setText(quant);
        if (!cozinha.isEmpty()) f.Edit26->setText(cozinha);
        tecla(f, Qt::Key_F4);
    }
    // The screen shown on the counter page, as the user finds it, with one chopp entered.
    static void umItemNaPagina(TFormBalcao& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Timer1->stop();  // the start timer would put the focus in the comanda field
        f.PageControl1->setCurrentIndex(1);
        item(f, "10");
        QApplication::processEvents();  // the focus back in the code field, as after a real F4
    }
    // F9, one amount in cash, "Confirma pagamento".
    static void paga(TFormBalcao& f, const QString& valor, const QString& forma = "01") {
        tecla(f, Qt::Key_F9);
        f.Edit45->setText(forma);
        f.Edit46->setText(valor);
        f.BitBtn6->click();
    }
    // Recorded jobs of a queue as text; a pulse-only job reads "PULSO".
    static QStringList trabalhos(const QString& fila) {
        QStringList l;
        for (const auto& t : grava::trabalhos())
            if (t.fila == fila) l << (t.bytes == kPulso ? "PULSO" : QString::fromLatin1(t.bytes));
        return l;
    }
    QString linha(const QString& sql) {
        const auto r = Logon().executa(sql);
        QStringList l;
        for (const auto& v : r.linha(0)) l << v.toString();
        return l.join('|');
    }
    QStringList linhas(const QString& sql) {
        const auto resultado = Logon().executa(sql);
        QStringList r;
        for (const auto& row : resultado.linhas()) {
            QStringList l;
            for (const auto& v : row) l << v.toString();
            r << l.join('|');
        }
        return r;
    }
    QString avulso() { return LeLinhaConfig("AVULSO.INI", 0); }
    static QString nomes(TFormBalcao& f) {
        QStringList l;
        for (int i = 0; i < f.TabMesa.linhasVisiveis(); ++i) {
            const auto r = f.TabMesa.registroNaLinha(i);
            l << r.texto("Codigo") + " " + r.texto("NomeP") + " " + r.texto("Mesa") + " " +
                     plat::text::textoFloat(r.real("Quant")) + "x" +
                     plat::text::textoFloat(r.real("Valor"));
        }
        return l.join(", ");
    }
};

TEST_F(VendaBalcaoPaginaTest, ItensPelasTeclas) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    f.Edit6->setText("7");
    // F4 in the code field: looked up first; the tables page's kitchen field stays.
    f.Edit16Enter();
    EXPECT_EQ(T(f.Label32->text()), "Digite 0 [zero] para pesquisar produto");
    f.Edit16->setText("10");
    tecla(f, Qt::Key_F4);
    EXPECT_EQ(T(nomes(f)), "000010 CHOPP AV000042 1x5");
    EXPECT_EQ(T(f.Edit6->text()), "7");
    EXPECT_EQ(T(avulso()), "42");
    item(f, "11", "2");
    EXPECT_EQ(T(avulso()), "42");
    EXPECT_EQ(T(f.Label44->text()), "       85,00");
    EXPECT_EQ(f.TabCozinha2.contaLinhas(), 2);

    // "0" alone is the picker; "000000" in full is a code, and an unknown code stays.
    quando<TFormLcPro>([](TFormLcPro& w) { w.reject(); });
    f.Edit16->setText("0");
    f.Edit16Exit();
    EXPECT_EQ(ui::Roteiro::abertas(), QStringList{"TFormLcPro"});
    EXPECT_EQ(f.Edit16->text(), ProdutoEscolhido);
    EXPECT_EQ(f.Label32->text(), "");
    f.Edit16->setText("000000");
    f.Edit16Exit();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("o numero 0 [Zero] antes do codigo"));
    EXPECT_EQ(T(f.Edit16->text()), "000000");
    tecla(f, Qt::Key_F4);  // looked up again, still unknown: nothing added
    EXPECT_EQ(f.TabMesa.contaLinhas(), 2);

    // A quantity that is not a number adds nothing.
    ui::Respostas::limpa();
    f.Edit16->setText("10");
    f.Edit16Exit();
    f.Edit17->setText("2x");
    tecla(f, Qt::Key_F4);
    EXPECT_EQ(mensagens(), QStringList{"'2x' não é um valor de ponto flutuante válido"});
    EXPECT_EQ(f.TabMesa.contaLinhas(), 2);
    EXPECT_EQ(f.TabCozinha2.contaLinhas(), 2);

    // Two like items with other complements: F5 deletes the item's own kitchen row.
    ui::Respostas::limpa();
    f.Edit28->setText("SEM GELO");
    item(f, "10");
    f.Edit28->setText("COM LIMAO");
    item(f, "10");
    ASSERT_EQ(f.TabMesa.contaLinhas(), 4);
    f.TabMesa.vaiPara(3);
    cancelaAutorizacao();
    tecla(f, Qt::Key_F5);
    EXPECT_EQ(mensagens(), QStringList{"|    Acesso não autorizado...     |"});
    EXPECT_EQ(f.TabMesa.contaLinhas(), 4);
    OpcoesSemSenha = 1;
    ui::Respostas::limpa();
    ui::Respostas::enfileira(ui::Sim);
    tecla(f, Qt::Key_F5);
    EXPECT_EQ(mensagens(), QStringList{"Deseja Excluir Este Registro ?"});
    EXPECT_EQ(f.TabMesa.contaLinhas(), 3);
    QStringList obs;
    for (int i = 0; i < f.TabCozinha2.linhasVisiveis(); ++i)
        obs << f.TabCozinha2.registroNaLinha(i).texto("obs1");
    EXPECT_EQ(obs, (QStringList{"", "", "COM LIMAO"}));

    // Everything deleted, the next item starts a new number.
    while (!f.TabMesa.vazio()) {
        ui::Respostas::enfileira(ui::Sim);
        tecla(f, Qt::Key_F5);
    }
    EXPECT_EQ(T(f.Label44->text().trimmed()), "0,00");
    item(f, "10");
    EXPECT_EQ(T(avulso()), "43");
    OpcoesSemSenha = 0;
}

TEST_F(VendaBalcaoPaginaTest, EtiquetaComVendaAutomaticaETicketsDeControle) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    f.CheckBox6->setChecked(true);
    f.Edit16Enter();
    f.Edit16->setText("2012300005509");
    f.Edit16Exit();
    EXPECT_EQ(T(nomes(f)), "000123 QUEIJO AV000042 0,55x10");
    f.CheckBox6->setChecked(false);

    // One control ticket per unit, rounded; the box's state kept in the root's geratiks.ini.
    f.CheckBox4->click();
    EXPECT_EQ(T(LeLinhaConfig(raiz.caminho() + "/geratiks.ini", 0)), "S");
    item(f, "11", "2,6");
    item(f, "11", "0,4");
    const QStringList tickets = trabalhos("Cozinha");
    ASSERT_EQ(tickets.size(), 3);
    EXPECT_TRUE(tickets[0].startsWith("CONTROLE VENDA\r\nBAR DO ZE\r\n"));
    EXPECT_TRUE(tickets[0].contains("\r\nPICANHA\r\n\r\n\r\n")) << T(tickets[0]);
    EXPECT_EQ(f.TabMesa.contaLinhas(), 3);

    // A ticket that cannot go out is told; its item and kitchen row are in all the same.
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[13] = "Informa porta";
    GravaConfig("setup.INI", setup);
    GravaConfig("portas.INI", {raiz.caminho() + "/falta/lpt1"});
    item(f, "10", "2");
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(f.TabMesa.contaLinhas(), 4);
    EXPECT_EQ(f.TabCozinha2.contaLinhas(), 3);

    // The page's own search fills its product panel; a button gives the code field its code.
    f.Edit43->setText("PICA");
    f.SpeedButton27->click();
    EXPECT_TRUE(f.Edit43->text().isEmpty());
    ASSERT_EQ(f.BotoesProd2.size(), 1);
    f.BotoesProd2[0]->click();
    EXPECT_EQ(T(f.Edit16->text()), "000011");

    // The ticket field: what is not a whole number becomes 0, kept in Senha.INI.
    f.Edit27->setText("4a");
    f.Edit27Exit();
    EXPECT_EQ(T(f.Edit27->text()), "0");
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "0");
}

TEST_F(VendaBalcaoPaginaTest, VendaDoPrimeiroItemAoCupom) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10", "2");
    item(f, "11");
    item(f, "*3");
    quando<QInputDialog>([](QInputDialog& d) { d.accept(); });
    item(f, "/12/15/");
    f.Edit28->setText("SEM GELO");
    item(f, "10", "1", "5");
    const double total = f.TabMesa.soma("Tot");

    paga(f, "200");
    EXPECT_TRUE(f.Panel6->isVisibleTo(&f));
    // The open panel keeps the screen inside 1024 by 740.
    const QSize minimo = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(minimo.width(), 1024);
    EXPECT_LE(minimo.height(), 740);
    EXPECT_TRUE(f.EnterTab->ligado());
    EXPECT_EQ(T(f.Label59->text()), "Troco");
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_FALSE(f.EnterTab->ligado());

    EXPECT_EQ(T(linha("select NOTA, CLIENTE, VALOR, VENDEDOR, COMANDA, BALCAO from FATURA")),
              T("1|Venda Avulsa|" + QString::number(total) + "|0|0|1"));
    // No delivery: its columns stay unwritten.
    EXPECT_EQ(conta("select count(*) from FATURA where DELYENTREGA is null and DELYTAXA is null"),
              1);
    EXPECT_EQ(linhas("select DUPLICATA, CODIGO, VALOR from RECARQ order by ID"),
              (QStringList{"01-000001|0|200", "01-000001|0|" + QString::number(total - 200)}));
    EXPECT_EQ(linhas("select CODIGO, SAIDA, NFISCAL from ESTFIC order by ID"),
              (QStringList{"000010|2|1", "000011|1|1", "000020|2|", "000021|1|", "|1|1",
                           "000012|0.5|1", "000015|0.5|1", "000010|1|1"}));
    EXPECT_EQ(linhas("select CODIGO, ESTGERAL from PRODUTOS where CODIGO in ('000020', "
                     "'000021') order by CODIGO"),
              (QStringList{"000020|98", "000021|49"}));

    // Kitchens 1, 2 and 3 each on their printer, number 5 on the first two; then the receipt.
    const QStringList cozinha = trabalhos("Cozinha");
    ASSERT_EQ(cozinha.size(), 4);
    EXPECT_TRUE(cozinha[0].contains("SENHA.:41\r\nCOMANDA/MESA.:AV000042\r\n"));
    EXPECT_TRUE(cozinha[0].contains("\r\n2 CHOPP\r\n"));
    EXPECT_FALSE(cozinha[0].contains("PICANHA"));
    EXPECT_EQ(cozinha[1], "PULSO");
    EXPECT_TRUE(cozinha[2].contains("\r\n1 CHOPP\r\nSEM GELO\r\n"));
    EXPECT_EQ(trabalhos("Bar").size(), 4);
    EXPECT_EQ(trabalhos("Copa").size(), 2);
    const auto& ultimo = grava::trabalhos().back();
    EXPECT_EQ(ultimo.fila, "Caixa");
    EXPECT_TRUE(ultimo.bytes.startsWith("\x0E\r\n        FECHAMENTO DA CONTA\r\n"));
    EXPECT_TRUE(ultimo.bytes.contains(" Cupom:000001   Senha..:41\r\n"));
    EXPECT_TRUE(ultimo.bytes.endsWith(".\r\n\x1B\x76\x64\r\n"));

    // The page is ready for the next sale, numbered after the file.
    EXPECT_TRUE(f.TabMesa.vazio());
    EXPECT_TRUE(f.TabCozinha2.vazio());
    EXPECT_EQ(T(f.Label44->text()), "        0,00");
    EXPECT_FALSE(f.Panel6->isVisibleTo(&f));
    EXPECT_EQ(T(avulso()), "43");
    EXPECT_EQ(T(f.NumeroAvulsoEntrada), "AV000043");
    EXPECT_EQ(T(f.Edit27->text()), "42");
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "42");
    EXPECT_EQ(f.TabRecebe.soma("Valor"), 0);
    item(f, "10");
    EXPECT_EQ(T(nomes(f)), "000010 CHOPP AV000043 1x5");
    EXPECT_EQ(T(avulso()), "44");
}

// The call number on the tickets is saved before the sale is written: a sale the server refuses
// skips it and the next takes another, never the same. The page is emptied once the sale is
// written, before anything prints.
TEST_F(VendaBalcaoPaginaTest, SenhaAvancaAntesDaGravacao) {
    Logon().executa("create exception FALHA_TESTE 'falha de teste'");
    Logon().executa(
        "create trigger T_FALHA for FATURA active after insert position 99 as "
        "begin exception FALHA_TESTE; end");
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10");
    paga(f, "5");
    tecla(f, Qt::Key_F7);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("falha de teste")) << T(mensagens()[0]);
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(T(f.Edit27->text()), "42");
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "42");
    Logon().executa("drop trigger T_FALHA");

    ui::Respostas::limpa();
    std::optional<QString> aoEsvaziar;
    std::optional<std::size_t> impressosAoEsvaziar;
    QObject::connect(&f.TabMesa, &plat::data::Conjunto::estadoMudou, &f, [&] {
        if (aoEsvaziar || !f.TabMesa.ativo() || !f.TabMesa.vazio()) return;
        aoEsvaziar = LeLinhaConfig("Senha.INI", 0);
        impressosAoEsvaziar = grava::trabalhos().size();
    });
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    ASSERT_EQ(conta("select count(*) from FATURA"), 1);
    ASSERT_TRUE(aoEsvaziar.has_value());
    EXPECT_EQ(T(*aoEsvaziar), "43");
    EXPECT_EQ(impressosAoEsvaziar, 0u);
    EXPECT_EQ(trabalhos("Cozinha").filter("SENHA.:42").size(), 1);
    EXPECT_EQ(trabalhos("Caixa").filter("Senha..:42").size(), 1);
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "43");
}

// A till killed while its sale's commit waits for the answer, the sale written on the server: the
// call number it took was saved before, so the next start never offers it again; and that start
// prints what the sale still owed.
TEST_F(VendaBalcaoPaginaTest, SenhaNuncaSeRepete) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::Proxy proxy(s);
    const QString noServidor = teste::CriaBancoDoTeste(s, "senha");
    DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(noServidor)));
    preparaBanco();
    // The sale's commit marks its start and waits for a row the test holds.
    for (const char* sql :
         {"create table ARMADILHA (N integer)", "create table LIBERA (N integer)",
          "insert into LIBERA (N) values (0)",
          "create trigger ARMADILHA_COMMIT on transaction commit as begin "
          "if (rdb$get_context('USER_TRANSACTION', 'ARMADILHA') is not null) then begin "
          "in autonomous transaction do insert into ARMADILHA (N) values (1); "
          "update LIBERA set N = N + 1; when any do begin end end end",
          "create trigger ARMADILHA_FATURA for FATURA after insert as declare x integer; begin "
          "x = rdb$set_context('USER_TRANSACTION', 'ARMADILHA', '1'); end"})
        Logon().executa(sql);
    // Whatever the killed till would print goes to files of the root.
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[13] = setup[15] = "Informa porta";
    GravaConfig("setup.INI", setup);
    const QString cupom = raiz.caminho() + "/cupom", cozinha = raiz.caminho() + "/cozinha";
    GravaConfig("portas.INI", {"", cupom, cozinha});

    auto trava = Logon().inicia();
    trava->executa("update LIBERA set N = -1");
    QProcess venda;
    venda.start(CALVIRA_VENDA_CORTADA,
                {"venda", QString(noServidor).replace(s.host, proxy.servidor().host)});
    ASSERT_TRUE(venda.waitForStarted());
    const bool chegou =
        QTest::qWaitFor([&] { return conta("select count(*) from ARMADILHA") > 0; }, 60000);
    // Its answer held from now on: the commit carried out, the till still waits for it.
    proxy.aplica(teste::Proxy::Acao::SeguraRespostas);
    trava->rollback();
    const bool gravou =
        chegou && QTest::qWaitFor([&] { return conta("select count(*) from FATURA") == 1; }, 60000);
    venda.kill();
    venda.waitForFinished();
    ASSERT_TRUE(gravou) << venda.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(cupom));
    EXPECT_FALSE(QFile::exists(cozinha));

    setup[13] = "Cozinha";
    setup[15] = "Caixa";
    GravaConfig("setup.INI", setup);
    RegistraJanelasCaixa();
    ExecutaInicio();
    EXPECT_EQ(mensagens(), QStringList{MsgVendaGravadaAntes("000001 (senha 41)")});
    EXPECT_EQ(trabalhos("Cozinha").filter("SENHA.:41").size(), 1);
    EXPECT_EQ(trabalhos("Caixa").filter(" Cupom:000001   Senha..:41").size(), 1);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    TFormBalcao f;
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "42");
    EXPECT_EQ(T(f.Edit27->text()), "43");
}

TEST_F(VendaBalcaoPaginaTest, ChecagensAntesDeGravar) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    tecla(f, Qt::Key_F7);  // no items: nothing
    EXPECT_TRUE(mensagens().isEmpty());

    item(f, "11");
    item(f, "10", "1");
    paga(f, "44,99");
    EXPECT_EQ(T(f.Label59->text()), "Falta");
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(mensagens(), QStringList{"   Valor Informado a menor   "});

    // What is no amount received records nothing, without a word.
    ui::Respostas::limpa();
    for (const char* valor : {"-50", "1e308", "1000000000", "nan"}) {
        paga(f, valor);
        EXPECT_DOUBLE_EQ(f.TabRecebe.soma("Valor"), 44.99) << valor;
    }
    EXPECT_TRUE(mensagens().isEmpty());

    // The total of now counts, not the one the panel showed before the last item went.
    ui::Respostas::limpa();
    f.TabMesa.vaiPara(2);
    OpcoesSemSenha = 1;
    ui::Respostas::enfileira(ui::Sim);
    tecla(f, Qt::Key_F5);
    OpcoesSemSenha = 0;
    ui::Respostas::limpa();
    for (const char* desconto : {"-1", "40,01"}) {
        f.Edit35->setText(desconto);
        tecla(f, Qt::Key_F7);
        EXPECT_EQ(mensagens(), QStringList{MsgDescontoInvalido}) << desconto;
        ui::Respostas::limpa();
    }
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);

    // An unknown customer is told, and the sale goes to the consumer whose name is shown.
    f.Edit35->setText("0");
    f.Edit33->setText("999");
    f.Edit33Exit();
    EXPECT_EQ(mensagens(), QStringList{"    Cliente Não Localizado..       |"});
    EXPECT_EQ(T(f.Label61->text()), "CONSUMIDOR");
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_EQ(linhas("select CODIGO, NOME, VALOR from RECARQ order by ID"),
              (QStringList{"1|CONSUMIDOR|44.99", "1|CONSUMIDOR|-4.99"}));
    EXPECT_EQ(T(linha("select CLIENTE from FATURA")), "CONSUMIDOR");
    EXPECT_EQ(T(linha("select HISTORICO from ESTFIC")), "Venda Balcao Valor: 40");

    // A quantity beyond what can be sold adds no item.
    ui::Respostas::limpa();
    item(f, "11", "1e308");
    EXPECT_EQ(mensagens(), QStringList{"'1e308' não é um valor de ponto flutuante válido"});
    EXPECT_EQ(f.TabMesa.linhasVisiveis(), 0);
}

// A quantity of nothing or below zero, or a negative unit price, is no item: each is refused
// in its own words at F4, adds nothing and takes no sale number.
TEST_F(VendaBalcaoPaginaTest, QuantidadeOuPrecoInvalidoNaoEntra) {
    const struct {
        const char* quant;
        const char* preco;  // null: the product's
        QString mensagem;
    } casos[] = {
        {"-50", nullptr, MsgQuantidadeInvalida},
        {"0", nullptr, MsgQuantidadeInvalida},
        {"0,000", nullptr, MsgQuantidadeInvalida},
        {"1", "-50", MsgPrecoInvalido},
    };
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.quant) + " x " + (c.preco ? c.preco : "preço"));
        ui::Respostas::limpa();
        f.Edit16Enter();
        f.Edit16->setText("10");
        f.Edit16Exit();
        f.Edit17->setText(c.quant);
        if (c.preco) f.Edit18->setText(c.preco);
        tecla(f, Qt::Key_F4);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_TRUE(f.TabMesa.vazio());
        EXPECT_TRUE(f.TabCozinha2.vazio());
        EXPECT_EQ(T(f.Label44->text().trimmed()), "0,00");
    }
    EXPECT_EQ(T(avulso()), "41");
}

// Nobody owes a sale left open on account: the walk-in sale, the consumer, and a code no
// customer has or no number (the consumer's sale then) are refused a form not settled at once,
// when its amount is entered and at F7, and nothing is written. A customer who is there takes it.
TEST_F(VendaBalcaoPaginaTest, AvulsaNaoVaiParaConta) {
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (5, 'ANA')");
    TFormBalcao f;
    ASSERT_NO_FATAL_FAILURE(umItemNaPagina(f));
    tecla(f, Qt::Key_F9);
    const auto entra = [&f](const char* cliente) {
        f.Edit33->setText(cliente);
        f.Edit45->setText("04");
        f.Edit46->setText("5,00");
        teste::Clica(f.BitBtn6);
    };
    for (const char* cliente : {"0", "1", "999", "abc"}) {
        SCOPED_TRACE(cliente);
        ui::Respostas::limpa();
        entra(cliente);
        EXPECT_EQ(mensagens(), QStringList{MsgFormaNaoPermitida});
        EXPECT_DOUBLE_EQ(f.TabRecebe.soma("Valor"), 0);
        // The code stays for correction, and no form's name beside it is another's.
        EXPECT_EQ(f.Edit45->text(), "04");
        EXPECT_EQ(f.Label82->text(), "Forma de Pagamento ");
    }
    // The card entered for a customer who is then taken off the sale.
    for (const char* cliente : {"0", "999"}) {
        SCOPED_TRACE(cliente);
        ui::Respostas::limpa();
        entra("5");
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
        f.Edit33->setText(cliente);
        tecla(f, Qt::Key_F7);
        EXPECT_EQ(mensagens(), QStringList{MsgFormaNaoPermitida});
    }
    for (const char* t : {"FATURA", "RECARQ", "SERVICO", "ESTFIC"})
        EXPECT_EQ(conta(QString("select count(*) from %1").arg(t)), 0) << t;
    EXPECT_EQ(conta("select gen_id(BORDA, 0) from RDB$DATABASE"), 0);
    EXPECT_EQ(f.TabMesa.linhasVisiveis(), 1);

    ui::Respostas::limpa();
    f.Edit33->setText("5");
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_EQ(linhas("select DUPLICATA, CODIGO, VALOR, BAIXA from RECARQ"),
              QStringList{"04-000001|5|5|"});
}

// The payment panel's "Retornar" only hides the panel: the field left for it runs its Exit. The
// customer's name and the blocked notice come first, the click held behind it; the ticket field
// is made a number and written.
TEST_F(VendaBalcaoPaginaTest, RetornarDoPainelNaoPulaASaidaDoCampo) {
    Logon().executa("insert into CLIENTES (CODIGO, NOME, BLOQUEIO) values (5, 'ANA', 'S')");
    TFormBalcao f;
    ASSERT_NO_FATAL_FAILURE(umItemNaPagina(f));
    const auto digita = [&f](QLineEdit* campo, const char* texto) {
        tecla(f, Qt::Key_F9);
        ASSERT_TRUE(f.Panel6->isVisible());
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    };

    digita(f.Edit33, "5");
    teste::Clica(f.BitBtn4);
    EXPECT_EQ(mensagens(), QStringList{"  Cliente Bloqueado para Venda Fiado   "});
    EXPECT_EQ(T(f.Label61->text()), "ANA");
    EXPECT_EQ(T(ClienteVenda), "5");
    EXPECT_TRUE(f.Panel6->isVisible());
    teste::Clica(f.BitBtn4);
    EXPECT_FALSE(f.Panel6->isVisible());

    ui::Respostas::limpa();
    digita(f.Edit27, "4a");
    teste::Clica(f.BitBtn4);
    EXPECT_EQ(T(f.Edit27->text()), "0");
    EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), "0");
    EXPECT_FALSE(f.Panel6->isVisible());
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
}

// An exact payment is no change, though the float balance is a hair below zero: 78,00 less
// 10 % is 70,20, and 70,20 paid leaves nothing to pay and nothing to give back.
TEST_F(VendaBalcaoPaginaTest, PagamentoExatoNaoDaTroco) {
    produto("000078", "RODIZIO", 78, "0");
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "78");
    tecla(f, Qt::Key_F9);
    f.Edit29->setText("10");
    f.BitBtn2->click();
    EXPECT_EQ(T(f.Edit35->text()), "7,80");
    f.Edit45->setText("01");
    f.Edit46->setText("70,20");
    f.BitBtn6->click();
    EXPECT_EQ(T(f.Label59->text() + " " + f.Label56->text().trimmed()), "Falta 0,00");
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_EQ(linhas("select VALOR from RECARQ order by ID"), QStringList{"70.2"});
}

// AVULSO.INI's last number: past six digits, or no number at all, the count starts again at 1.
TEST_F(VendaBalcaoPaginaTest, NumeroAvulsoRecomecaDepoisDeSeisDigitos) {
    const struct {
        const char* arquivo;
        const char* gravado;
        const char* entrada;
    } casos[] = {{"2147483647", "1", "AV000001"},  {"999999", "1", "AV000001"},
                 {"999998", "999999", "AV999999"}, {"1000000", "1", "AV000001"},
                 {"-5", "1", "AV000001"},          {"abc", "1", "AV000001"},
                 {"99999999999", "1", "AV000001"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        GravaConfig("AVULSO.INI", {c.arquivo});
        TFormBalcao f;
        f.PageControl1->setCurrentIndex(1);
        item(f, "10");
        EXPECT_EQ(T(avulso()), c.gravado);
        EXPECT_EQ(T(nomes(f)), T(QString("000010 CHOPP %1 1x5").arg(c.entrada)));
    }
}

// A sale whose amounts an amount cannot hold is refused before anything is written.
TEST_F(VendaBalcaoPaginaTest, ValoresForaDoLimiteNaoGravam) {
    PedidoBalcao p;
    p.dados.itens = {ItemBalcao{"11", 1, 10, "AV000001", "CHOPP", "0", {}}};
    p.dados.pagamentos = {PagamentoVenda{1, "Dinheiro", 1e308, {}}};
    p.dados.troco = 1e308;
    EXPECT_THROW(
        try { FechaVendaBalcao(Logon(), p); } catch (const VendaRecusada& e) {
            EXPECT_EQ(e.texto(), MsgValorForaDoLimite);
            throw;
        },
        VendaRecusada);
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(conta("select count(*) from RECARQ"), 0);
}

// A failure at any statement leaves nothing written and nothing printed; the sale stays.
TEST_F(VendaBalcaoPaginaTest, FalhaEmCadaComandoNaoDeixaNada) {
    Logon().executa("create exception FALHA_TESTE 'falha de teste'");
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10");
    item(f, "*3");
    item(f, "11", "1", "4");
    paga(f, "100");
    f.Edit35->setText("1");
    const struct {
        const char* tabela;
        const char* evento;
    } falhas[] = {{"SERVICO", "insert"}, {"RECARQ", "insert"},   {"FATURA", "insert"},
                  {"ESTFIC", "insert"},  {"PRODUTOS", "update"}, {"COZINHA2", "insert"}};
    for (const auto& falha : falhas) {
        SCOPED_TRACE(falha.tabela);
        Logon().executa(QString("create trigger T_FALHA for %1 active after %2 position 99 as "
                                "begin exception FALHA_TESTE; end")
                            .arg(falha.tabela, falha.evento));
        ui::Respostas::limpa();
        tecla(f, Qt::Key_F7);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].contains("falha de teste")) << T(mensagens()[0]);
        for (const char* t : {"FATURA", "RECARQ", "SERVICO", "ESTFIC", "COZINHA2"})
            EXPECT_EQ(conta(QString("select count(*) from %1").arg(t)), 0) << t;
        EXPECT_EQ(linhas("select ESTGERAL from PRODUTOS where CODIGO in ('000020', '000021') "
                         "order by CODIGO"),
                  (QStringList{"100", "50"}));
        EXPECT_TRUE(grava::trabalhos().empty());
        EXPECT_EQ(f.TabMesa.contaLinhas(), 3);
        Logon().executa("drop trigger T_FALHA");
    }
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    EXPECT_EQ(conta("select count(*) from SERVICO where TIPO = 6"), 1);
    EXPECT_EQ(linhas("select MESA, PRODUTO, QUANT from COZINHA2"), QStringList{"Balcao|PICANHA|1"});
    EXPECT_EQ(trabalhos("Cozinha").size(), 2);
    EXPECT_EQ(trabalhos("Caixa").size(), 1);
    EXPECT_TRUE(f.TabMesa.vazio());
}

// A kitchen printer that stays broken: each sale settles its own outputs at its F7, asking
// whether to try again; the next sales confirm, and nothing of an earlier one comes out later.
TEST_F(VendaBalcaoPaginaTest, SaidaQueFalhaSeResolveNaPropriaVenda) {
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[18] = "Informa porta";
    GravaConfig("setup.INI", setup);
    const QString porta = raiz.caminho() + "/copa.txt";
    GravaConfig("portas.INI", {"", "", "", "", raiz.caminho() + "/falta/copa.txt"});
    const auto perguntas = [this](const QString& oQue) {
        QStringList l;
        for (const QString& m : mensagens())
            l << (m.startsWith("|   Não foi impresso: " + oQue + "   |\r") &&
                          m.endsWith("\rTentar imprimir de novo agora?")
                      ? oQue
                      : m);
        return l;
    };
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "11");
    paga(f, "40");
    ui::Respostas::enfileira(ui::Sim);  // tried again at once, still broken, then given up
    ui::Respostas::enfileira(ui::Nao);
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(perguntas("Pedido da cozinha 3"),
              (QStringList{"Pedido da cozinha 3", "Pedido da cozinha 3"}));
    EXPECT_EQ(ui::Respostas::mostradas().front().padrao, ui::Nao);
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    EXPECT_EQ(trabalhos("Caixa").size(), 1);  // the receipt after the given-up ticket
    EXPECT_TRUE(f.TabMesa.vazio());

    // The next sales are written at their own F7; an empty page prints nothing.
    for (int venda = 2; venda <= 3; ++venda) {
        ui::Respostas::limpa();
        item(f, "10");
        paga(f, "8");
        tecla(f, Qt::Key_F7);
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
        EXPECT_EQ(conta("select count(*) from FATURA"), venda);
        EXPECT_EQ(trabalhos("Caixa").size(), venda);
    }
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(trabalhos("Caixa").size(), 3);

    // Mended, the port gets only what a later sale sends it.
    GravaConfig("portas.INI", {"", "", "", "", porta});
    item(f, "10");
    paga(f, "5");
    tecla(f, Qt::Key_F7);
    EXPECT_FALSE(QFile::exists(porta));
    item(f, "11");
    paga(f, "40");
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    QFile copa(porta);
    ASSERT_TRUE(copa.open(QIODevice::ReadOnly));
    const QByteArray bytes = copa.readAll();
    EXPECT_EQ(bytes.count("PICANHA"), 1);
    EXPECT_FALSE(bytes.contains("AV000042"));
    EXPECT_EQ(conta("select count(*) from FATURA"), 5);

    // A receipt that fails is named by its sale; given up, the sale stands.
    setup[15] = "Informa porta";
    GravaConfig("setup.INI", setup);
    GravaConfig("portas.INI", {"", raiz.caminho() + "/falta/cupom.txt", "", "", porta});
    ui::Respostas::limpa();
    item(f, "10");
    paga(f, "5");
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(perguntas("Cupom da venda 000006"), QStringList{"Cupom da venda 000006"});
    EXPECT_EQ(conta("select count(*) from FATURA"), 6);
    EXPECT_TRUE(f.TabMesa.vazio());
}

// Once the sale is written, a counter file that cannot be saved keeps nothing from the kitchens
// and the cashier: every output comes out once, the failure is told naming the file, and the
// page is ready for the next sale, which takes a number of its own.
TEST_F(VendaBalcaoPaginaTest, ContadorQueNaoGravaNaoImpedeAsImpressoes) {
    const QString senha = raiz.dorvel() + "/Senha.INI";
    const QString avulso = raiz.dorvel() + "/AVULSO.INI";
    // A folder in its place: neither rewritten in place nor replaced, even by the root.
    const auto pasta = [](const QString& arquivo) {
        QFile::remove(arquivo);
        QDir().mkpath(arquivo);
    };
    const struct {
        const char* nome;
        const char* falho;   // the counter left unsaved
        const char* motivo;  // why, in the program's words
        const char* avulso;
        std::function<void()> prepara;    // before the first item
        std::function<void()> antesDoF7;  // the items in
        const char* outro;  // the other counter: its file and what it holds after the sale
        const char* gravado;
        const char* proxima;  // the next sale's number
    } casos[] = {
        // 99 at the first item; at the sale the number of the next one cannot be saved. The
        // file is back before the next item, which takes 100.
        {"contador avulso que não se grava", "AVULSO.INI", "o nome é de uma pasta", "98", [] {},
         [&] { pasta(avulso); }, "Senha.INI", "42", "AV000100"},
        // The call number, saved before the sale is written.
        {"contador que não se grava", "Senha.INI", "o nome é de uma pasta", "41",
         [&] { pasta(senha); }, [] {}, "AVULSO.INI", "43", "AV000043"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GravaConfig("AVULSO.INI", {c.avulso});
        c.prepara();
        const int vendas = conta("select count(*) from FATURA");
        grava::limpa();
        ui::Respostas::limpa();
        TFormBalcao f;
        f.PageControl1->setCurrentIndex(1);
        item(f, "10");
        item(f, "11");
        paga(f, "45");
        c.antesDoF7();
        tecla(f, Qt::Key_F7);
        if (QFileInfo(avulso).isDir()) {
            QDir(avulso).removeRecursively();
            GravaConfig("AVULSO.INI", {"99"});
        }
        EXPECT_EQ(conta("select count(*) from FATURA"), vendas + 1);
        EXPECT_EQ(trabalhos("Cozinha").filter("CHOPP").size(), 1);
        EXPECT_EQ(trabalhos("Copa").filter("PICANHA").size(), 1);
        EXPECT_EQ(trabalhos("Caixa").filter("FECHAMENTO DA CONTA").size(), 1);
        ASSERT_EQ(mensagens().size(), 1);
        const QString dito = mensagens()[0];
        // The file and why: the sale itself is written, so nothing says it was not.
        EXPECT_EQ(T(dito),
                  T("não foi possível gravar " + raiz.dorvel() + "/" + c.falho + ": " + c.motivo));
        EXPECT_EQ(T(LeLinhaConfig(c.outro, 0)), c.gravado);

        EXPECT_TRUE(f.TabMesa.vazio());
        EXPECT_TRUE(f.TabCozinha2.vazio());
        EXPECT_EQ(T(f.Label44->text()), "        0,00");
        EXPECT_EQ(f.TabRecebe.soma("Valor"), 0);
        EXPECT_FALSE(f.Panel6->isVisibleTo(&f));
        item(f, "10");
        EXPECT_EQ(T(nomes(f)), T(QString("000010 CHOPP %1 1x5").arg(c.proxima)));
    }
}

// What the sale must still print is kept before its commit: where it cannot be (no file of the
// process may grow past 4 bytes, as in a folder it may not write), the sale is not written,
// nothing prints and the cashier is told why; the page stays for another F7. The sale is written
// by the loopback server, so that the limit holds the program's own files alone.
TEST_F(VendaBalcaoPaginaTest, PendenciaQueNaoSeGuardaNaoGravaAVenda) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(teste::CriaBancoDoTeste(s, "venda"))));
    preparaBanco();
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10");
    paga(f, "5");
    {
        teste::LimiteArquivo cheio(4);
        tecla(f, Qt::Key_F7);
    }
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_TRUE(grava::trabalhos().empty());
    ASSERT_EQ(mensagens().size(), 1);
    const QString dita = mensagens()[0];
    EXPECT_TRUE(dita.startsWith(MsgSaidasNaoGuardadas + "\n\nnão foi possível gravar " +
                                raiz.dorvel() + "/VendasPendentes/"))
        << T(dita);
    EXPECT_TRUE(dita.endsWith(".json: arquivo grande demais")) << T(dita);
    EXPECT_EQ(f.TabMesa.contaLinhas(), 1);

    ui::Respostas::limpa();
    tecla(f, Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    EXPECT_EQ(trabalhos("Caixa").size(), 1);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());

    // The call number's file failing too (a folder in its place): one refusal, one box, which
    // names both.
    const QString senha = raiz.dorvel() + "/Senha.INI";
    QFile::remove(senha);
    QDir().mkpath(senha);
    item(f, "10");
    paga(f, "5");
    ui::Respostas::limpa();
    {
        teste::LimiteArquivo cheio(4);
        tecla(f, Qt::Key_F7);
    }
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    ASSERT_EQ(mensagens().size(), 1) << T(mensagens().join("\n"));
    EXPECT_TRUE(mensagens()[0].startsWith(MsgSaidasNaoGuardadas)) << T(mensagens()[0]);
    EXPECT_TRUE(mensagens()[0].contains(senha + ": o nome é de uma pasta")) << T(mensagens()[0]);
    QDir(senha).removeRecursively();
}

// A file where the folder of pending entries should be is moved aside by the sale that needs the
// folder, and told after the sale's outputs, once.
TEST_F(VendaBalcaoPaginaTest, ArquivoNoLugarDaPastaDePendentes) {
    preparaBanco();
    const QString pasta = PastaVendasPendentes();
    {
        QFile f(pasta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10");
    paga(f, "5");
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    EXPECT_EQ(trabalhos("Caixa").size(), 1);
    const QStringList postos =
        QDir(raiz.dorvel()).entryList({"VendasPendentes.ilegivel-*"}, QDir::Files);
    ASSERT_EQ(postos.size(), 1);
    EXPECT_EQ(mensagens(),
              QStringList{MsgPendentesDeLado(pasta, raiz.dorvel() + "/" + postos[0], false)});
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    ui::Respostas::limpa();
    VendasPendentes::instancia().resolve();
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("\n"));
}

// Printers that take nothing (no reader on their port): F7 writes the sale once and comes back
// with the offer for each output, as for a missing port, instead of waiting on the port.
using ImpressoraTest = VendaBalcaoPaginaTest;
TEST_F(ImpressoraTest, PortaQueNaoRespondeFalhaNoPrazo) {
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[15] = "Informa porta";
    setup[18] = "Informa porta";
    GravaConfig("setup.INI", setup);
    teste::PortaMuda cupom(raiz.caminho() + "/cupom", teste::PortaMuda::Desligada);
    teste::PortaMuda copa(raiz.caminho() + "/copa", teste::PortaMuda::Desligada);
    GravaConfig("portas.INI", {"", cupom.caminho(), "", "", copa.caminho()});
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "11");
    paga(f, "40");
    tecla(f, Qt::Key_F7);
    EXPECT_FALSE(cupom.socorreu() || copa.socorreu());
    ASSERT_EQ(mensagens().size(), 2) << T(mensagens().join("\n"));
    EXPECT_TRUE(mensagens()[0].startsWith("|   Não foi impresso: Pedido da cozinha 3   |\r"));
    EXPECT_TRUE(mensagens()[1].startsWith("|   Não foi impresso: Cupom da venda 000001   |\r"));
    for (const QString& m : mensagens())
        EXPECT_TRUE(m.endsWith("\rTentar imprimir de novo agora?")) << T(m);
    EXPECT_EQ(conta("select count(*) from FATURA"), 1);
    EXPECT_TRUE(f.TabMesa.vazio());
}

TEST_F(VendaBalcaoPaginaTest, CaixaFechadoEDireitos) {
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    item(f, "10");
    EXPECT_EQ(f.TabMesa.contaLinhas(), 1);
    DireitosUsuario = 0;
    tecla(f, Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList{"  Função não autorizada...  "});
    EXPECT_FALSE(f.Panel6->isVisibleTo(&f));
    DireitosUsuario = 767;

    FechaCaixa(Logon(), "MARIA");
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F7);
    EXPECT_EQ(mensagens(), QStringList{" Caixa Fechado   "});
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);

    TFormBalcao g;
    g.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(g.AdvGlowButton13->isEnabled());
    ui::Respostas::limpa();
    for (int k : {Qt::Key_F4, Qt::Key_F9}) tecla(g, k);
    EXPECT_EQ(mensagens(), (QStringList{" Caixa Fechado   ", " Caixa Fechado   "}));
    EXPECT_TRUE(g.TabMesa.vazio());
}

}  // namespace
