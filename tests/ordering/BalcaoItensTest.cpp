#include "ordering/Posicao.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitEscrever.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/device/Balanca.h"
#include "platform/device/PortaSerial.h"
#include "platform/ui/EnterTab.h"
#include "platform/ui/TecladoToque.h"
#include "platform/ui/Tela.h"
#include "tests/support/Janela.h"
#include "tests/support/ParSerial.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <functional>
#include <tuple>
#include <utility>

namespace {

namespace dev = plat::device;
namespace ui = plat::ui;

std::string T(const QString& s) {
    return s.toStdString();
}

class BalcaoItensTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        Logon().executa("update EMPRESA set SCC5 = 0");
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        Logon().executa("delete from MOEDA");
        for (const char* t :
             {"1 FAMILIA", "2 MEDIA", "3 GRANDE", "4 PEQUENA", "5 BROTO", "6 OUTRA"})
            Logon().executa("insert into MOEDA (MOEDA, LOCAL) values (?, ?)",
                            {QString(t).left(1), QString(t).mid(2)});
        pizza("000012", "CALABRESA", 35, 40, 1);
        pizza("000015", "MUSSARELA", 30, 36, 1);
        Logon().executa(
            "insert into CABMESA (MESA, STATUS, VENDEDOR, CLIENTE) values "
            "('000012', 0, 3, 1)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    void pizza(const QString& codigo, const QString& nome, double valor, double grande,
               int classe) {
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, VGRANDE, VFAMILIA, VPEQUENA, PESO, CLAS, "
            "CLASSE) values (?, ?, ?, ?, ?, ?, 0, '1', ?)",
            {codigo, nome, valor, grande, grande + 10, valor - 10, classe});
    }
    void produto(const QString& codigo, const QString& nome, double valor, int classe = 0) {
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS, CLASSE) values (?, ?, ?, '0', ?)",
            {codigo, nome, valor, classe ? QVariant(classe) : QVariant()});
    }
    static void digita(TFormBalcao& f, const QString& codigo) {
        f.Edit1->setText("000012");
        f.Edit2->setText("3");
        f.Edit3Enter();
        f.Edit3->setText(codigo);
        f.Edit3Exit();
    }
    static QToolButton* grupo(TFormBalcao& f, int codigo) {
        for (QToolButton* b : f.BotoesGrupo)
            if (b->property("codigo").toInt() == codigo) return b;
        return nullptr;
    }
    static void tamanho(TFormBalcao& f, const QString& texto) {
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(texto));
        f.ComboBox1Exit();
    }
    // The last launched row: CODIGO | NOMEP | VALOR | QUANT.
    std::string lancado() {
        const auto r = Logon().executa(
            "select first 1 CODIGO, NOMEP, VALOR, QUANT from MESA order by ID desc");
        if (r.linhas().empty()) return "nada";
        const auto& l = r.linhas().front();
        return T(l.at(0).toString() + " | " + l.at(1).toString() + " | " +
                 QString::number(l.at(2).toDouble()) + " | " + QString::number(l.at(3).toDouble()));
    }
};

TEST_F(BalcaoItensTest, TamanhoMistoEEtiquetaDePeso) {
    produto("000123", "QUEIJO", 10);
    produto("000124", "PESADO LIVRE", 0);
    TFormBalcao f;
    ASSERT_EQ(f.ComboBox1->count(), 6);

    digita(f, "12");
    EXPECT_FALSE(f.ComboBox1->isHidden());
    EXPECT_EQ(T(f.Edit5->text()), "35,00");
    tamanho(f, "3 GRANDE");
    EXPECT_EQ(T(f.Edit5->text()), "40,00");
    tamanho(f, "6 OUTRA");  // no column: the price stays
    EXPECT_EQ(T(f.Edit5->text()), "40,00");
    tamanho(f, "3 GRANDE");
    f.SpeedButton22Click();
    EXPECT_EQ(lancado(), "000012 | GRANDE CALABRESA | 40 | 1");

    // A mixed pizza: the dearest flavour in the size, its name asked, the size on the row.
    QString proposto;
    quando<QInputDialog>([&proposto](QInputDialog& d) {
        proposto = d.textValue();
        d.setTextValue("MEIA CALABRESA");
        d.accept();
    });
    digita(f, "/12/15/");
    EXPECT_EQ(T(proposto), "CALABRESA/MUSSARELA");
    EXPECT_EQ(T(f.Label9->text()), "MEIA CALABRESA");
    // The first size of the list, in the table's order.
    const QHash<QChar, QString> primeiro = {{'1', "50,00"}, {'2', "35,00"}, {'3', "40,00"},
                                            {'4', "25,00"}, {'5', "0,00"},  {'6', "35,00"}};
    EXPECT_EQ(T(f.Edit5->text()), T(primeiro.value(f.ComboBox1->itemText(0).at(0))));
    tamanho(f, "4 PEQUENA");
    EXPECT_EQ(T(f.Edit5->text()), "25,00");
    tamanho(f, "6 OUTRA");  // no column: each flavour at VALOR, not 0
    EXPECT_EQ(T(f.Edit5->text()), "35,00");
    tamanho(f, "3 GRANDE");
    f.SpeedButton22Click();
    EXPECT_EQ(lancado(), "/12/15/ | GRANDE MEIA CALABRESA | 40 | 1");

    quando<QInputDialog>([](QInputDialog& d) { d.reject(); });
    digita(f, "/12/99/");
    EXPECT_EQ(mensagens(), QStringList{"|    Codigo não Localizado / Codigo =000099    |"});
    EXPECT_EQ(T(f.Label9->text()), "CALABRESA");

    // Weighed labels: the quantity from the price; a product priced 0 keeps one at the label's.
    digita(f, "2000123005509");
    EXPECT_EQ(T(f.Edit4->text()), "0,550");
    f.SpeedButton22Click();
    EXPECT_EQ(lancado(), "000123 | QUEIJO | 10 | 0.55");
    digita(f, "2000124005509");
    EXPECT_EQ(T(f.Edit4->text()), "1");
    EXPECT_EQ(T(f.Edit5->text()), "5,50");
    f.SpeedButton22Click();
    EXPECT_EQ(lancado(), "000124 | PESADO LIVRE | 5.5 | 1");
    EXPECT_EQ(f.Edit3->maxLength(), 30);
}

// The counter price follows the user's own rights, not the last supervisor's answer; F3 shows
// the touch keyboard and leaving the quantity hides it.
// What the comanda column shows: the grid as its model gives it, each row's ID, group and
// price, the totals and the waiter's line.
QStringList Coluna(TFormBalcao& f) {
    QStringList l;
    const QAbstractItemModel* m = f.DBGrid3->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList c;
        for (int k = 0; k < m->columnCount(); ++k) c << m->index(r, k).data().toString();
        const auto reg = f.QTabMesa.registroNaLinha(r);
        c << reg.texto("ID") << reg.texto("COMPL") << reg.texto("VALOR");
        l << c.join(" | ");
    }
    l << f.Label37->text() << f.Label5->text() << f.Label62->text()
      << QString::number(f.QTabMesa.linhaAtual());
    return l;
}

// After a launch the grid and totals take the stored row without reading the comanda; they
// must be what reading it again gives, with equal items joined or not.
TEST_F(BalcaoItensTest, LancadoNaGradeIgualALerAComandaDeNovo) {
    produto("000040", "AGUA", 3);
    produto("000041", "AGUA", 3.5);
    produto("000050", "CHOPP", 8);
    Logon().executa("update PRODUTOS set JUNTAR = 'S' where CODIGO = '000050'");
    Logon().executa(
        "insert into KITMASTER (CODIGO, NOME, VALOT, IMPFISCAL) values ('15', 'PF FRANGO', 22.5, "
        "'0')");
    Logon().executa("update CABMESA set VALOR = 5 where MESA = '000012'");
    quando<QInputDialog>([](QInputDialog& d) { d.accept(); });
    struct Passo {
        const char* codigo;
        const char* garcom;
        const char* quant;
        double complemento;  // a typed complement's price, 0 for none
    };
    const Passo passos[] = {
        {"41", "3", "1", 0},       // a name the comanda already holds under another code
        {"40", "3", "2", 0},       // same name, its own row after the other
        {"40", "3", "1,5", 0},     // joined with the row before, when the option says so
        {"40", "4", "1", 0},       // another waiter: a row of its own
        {"12", "3", "1", 0},       // a pizza in its first size
        {"12", "3", "1", 2.5},     // the same with a complement: another price
        {"50", "3", "1", 0},       // never joined: each launch its own group
        {"50", "3", "1", 0},       // and again
        {"*15", "3", "1", 0},      // a composition
        {"/12/15/", "3", "1", 0},  // a mixed pizza
    };
    for (const int opcoes : {0, 2048}) {
        Logon().executa("update EMPRESA set SCC5 = ?", {opcoes});
        Logon().executa("delete from ACOMPMESA");
        Logon().executa("delete from MESA");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values ('000012', "
            "'000041', 'AGUA', 1, 3.5, 3)");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values ('000099', "
            "'000040', 'AGUA', 7, 3, 3)");
        TFormBalcao f;
        const auto lanca = [&](const Passo& p) {
            f.Edit1->setText("000012");
            f.Edit2->setText(p.garcom);
            f.Edit3Enter();
            f.Edit3->setText(p.codigo);
            f.Edit3Exit();
            f.Edit4->setText(p.quant);
            if (p.complemento > 0) {
                f.Acompanha.acrescenta();
                f.Acompanha.define("Produto", "BORDA");
                f.Acompanha.define("Valor", p.complemento);
                f.Acompanha.grava();
            }
            f.SpeedButton22Click();
            EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        };
        // One launch at a time onto a grid just read, then all of them again onto the grid the
        // launches alone kept.
        for (const Passo& p : passos) {
            lanca(p);
            const QStringList lancado = Coluna(f);
            EXPECT_EQ(T(f.Edit2->text()), "3") << p.codigo;
            f.AtuaMesaClick();
            EXPECT_EQ(lancado, Coluna(f)) << opcoes << " " << p.codigo;
        }
        for (const Passo& p : passos) lanca(p);
        const QStringList lancados = Coluna(f);
        f.AtuaMesaClick();
        EXPECT_EQ(lancados, Coluna(f)) << opcoes;
        EXPECT_EQ(f.QTabMesa.linhasVisiveis(), opcoes ? 11 : 1 + 2 * int(std::size(passos)))
            << opcoes;
    }
}

// A launch reaches the grid as its own row (added, or its joined row changed), not as a grid
// laid out again; and the totals kept with the grid stay exact on a long comanda whose amounts
// (449,565 before the launches) a sum of doubles prints as 449,56 or 449,57 by its order.
TEST_F(BalcaoItensTest, LancadoMudaSoSuaLinhaComTotaisExatos) {
    produto("000040", "AGUA", 3);
    const double quant[] = {1, 0.5, 1.5, 3, 0.3, 0.7, 2, 0.25, 0.1};
    const double preco[] = {3.33, 0.1, 12.3, 2.35, 0.7, 9.99, 4.45, 1.15, 7.7, 0.2, 0.3, 1.1};
    for (const int opcoes : {0, 2048}) {
        Logon().executa("update EMPRESA set SCC5 = ?", {opcoes});
        Logon().executa("delete from MESA");
        {
            auto tr = Logon().inicia();
            for (int i = 0; i < 129; ++i)
                tr->executa(
                    "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
                    "('000012', ?, ?, ?, ?, 3)",
                    {QString("%1").arg(100 + i % 4, 6, 10, QChar('0')),
                     QString("ITEM %1").arg(i % 6), quant[(3 * i + 2) % 9], preco[(8 * i) % 12]});
            tr->commit();
        }
        TFormBalcao f;
        f.Edit1->setText("000012");
        f.Edit2->setText("3");
        f.Edit3Enter();  // the comanda read as the line starts
        const QAbstractItemModel* m = f.DBGrid3->model();
        QSignalSpy reinicios(m, &QAbstractItemModel::modelReset);
        QSignalSpy insercoes(m, &QAbstractItemModel::rowsInserted);
        QSignalSpy mudancas(m, &QAbstractItemModel::dataChanged);
        for (int vez = 0; vez < 2; ++vez) {
            f.Edit3->setText("40");
            f.Edit3Exit();
            f.SpeedButton22Click();
            f.Edit3Enter();  // the focus back on the code field
        }
        EXPECT_EQ(reinicios.size(), 0) << opcoes;
        EXPECT_EQ(insercoes.size(), opcoes ? 1 : 2) << opcoes;
        EXPECT_EQ(mudancas.size(), opcoes ? 1 : 0) << opcoes;
        EXPECT_EQ(T(f.Label5->text()), "      455,57") << opcoes;
        const QStringList lancado = Coluna(f);
        f.AtuaMesaClick();
        EXPECT_EQ(lancado, Coluna(f)) << opcoes;
    }
}

TEST_F(BalcaoItensTest, PrecoDoBalcaoPeloDireitoDoUsuarioETecladoDeToque) {
    const int antes = DireitosUsuario;
    for (auto [usuario, autorizador, liberado] :
         {std::tuple{512, 0, true}, std::tuple{0, 512, false}}) {
        DireitosUsuario = usuario;
        DireitosAutorizador = autorizador;
        TFormBalcao f;
        f.show();
        EXPECT_EQ(f.Edit18->isEnabled(), liberado) << usuario;
        f.hide();
    }
    DireitosUsuario = antes;
    DireitosAutorizador = 0;
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(0);
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    f.TeclaBalcao(f3);
    EXPECT_TRUE(f.TecladoVirtual->isVisibleTo(&f));
    f.Edit4Exit();
    EXPECT_FALSE(f.TecladoVirtual->isVisibleTo(&f));
    EXPECT_EQ(T(f.Teclado->text()), "[ F3 ] Habilitar teclado virtual");
    EXPECT_TRUE(f.Timer5->isActive());
    EXPECT_FALSE(f.EnterTab->ligado());
}

TEST_F(BalcaoItensTest, PromocaoPedeSupervisorACadaTroca) {
    criaUsuario("GERENTE", "g3", "N", 16);
    criaUsuario("CAIXA", "c1", "N", 1);
    Logon().executa("update PRODUTOS set CUBAGEM = 29 where CODIGO = '000012'");
    TFormBalcao f;
    autoriza("CAIXA", "c1");
    f.SpeedButton6->click();
    EXPECT_EQ(mensagens(), QStringList{"       Acesso não autorizado         "});
    EXPECT_FALSE(f.PromocaoAtiva());
    autoriza("GERENTE", "g3");
    f.SpeedButton6->click();
    EXPECT_EQ(T(f.SpeedButton6->text()), "Promoção Ativada");
    digita(f, "12");
    EXPECT_EQ(T(f.Edit5->text()), "29,00");
    autoriza("GERENTE", "g3");
    f.SpeedButton6->click();
    EXPECT_EQ(T(f.SpeedButton6->text()), "Ativar Promoção");
}

TEST_F(BalcaoItensTest, ComandaPreFechadaTravaALinhaAteOutraSerEscolhida) {
    Logon().executa("insert into CABMESA (MESA, STATUS, CLIENTE) values ('000020', 1, 1)");
    TFormBalcao f;
    f.Edit1->setText("000020");
    f.Edit3Enter();
    QApplication::processEvents();
    EXPECT_FALSE(f.Edit3->isEnabled());
    EXPECT_FALSE(f.ScrollBox6->isEnabled());
    f.Edit1->setText("000012");
    f.Edit1Exit();
    EXPECT_TRUE(f.Edit3->isEnabled());
    EXPECT_TRUE(f.ScrollBox6->isEnabled());
}

TEST_F(BalcaoItensTest, PaineisDeProdutosPorCodigoDaCategoria) {
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (1, 'PIZZAS')");
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (2, 'BEBIDAS')");
    // Two categories that wrap to the same caption.
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (3, 'SUCOS NATURAIS')");
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (4, 'SUCOS NATURAIS')");
    for (int i = 1; i <= 150; ++i)
        produto(QString::number(500 + i), QString("BEBIDA %1").arg(i, 3, 10, QChar('0')), 5, 2);
    for (int i = 1; i <= 60; ++i)
        Logon().executa("insert into KITMASTER (CODIGO, NOME, VALOT, CLASSE) values (?, ?, 9, 2)",
                        {QString::number(i), QString("KIT %1").arg(i, 2, 10, QChar('0'))});
    produto("000700", "SUCO DE UVA", 7, 3);
    produto("000701", "SUCO DE CAJU", 7, 4);
    TFormBalcao f;
    ASSERT_EQ(f.BotoesGrupo.size(), 4);
    grupo(f, 2)->click();
    ASSERT_EQ(f.BotoesProd.size(), 200);
    EXPECT_EQ(T(f.BotoesProd[0]->objectName()), "Q1");
    EXPECT_EQ(T(f.BotoesProd[149]->property("legenda").toString()), "BEBIDA\r150");
    EXPECT_EQ(T(f.BotoesProd[150]->objectName()), "A151");
    EXPECT_EQ(T(f.BotoesProd[199]->property("legenda").toString()), "KIT\r50");
    EXPECT_FALSE(f.BotoesProd[150]->icon().isNull());

    QStringList legendas;
    for (auto* b : f.BotoesGrupo) legendas << b->property("legenda").toString();
    const int a = legendas.indexOf("SUCOS\rNATURAIS"), b = legendas.lastIndexOf("SUCOS\rNATURAIS");
    ASSERT_NE(a, b);
    f.BotoesGrupo[a]->click();
    ASSERT_EQ(f.BotoesProd.size(), 1);
    const QString primeiro = f.BotoesProd[0]->property("legenda").toString();
    f.BotoesGrupo[b]->click();
    ASSERT_EQ(f.BotoesProd.size(), 1);
    EXPECT_NE(T(f.BotoesProd[0]->property("legenda").toString()), T(primeiro));

    // The name search: products only, the complements of the first one's category.
    Logon().executa(
        "insert into COMPLEMENTO (ID, NOME, GRUPO, VALOR, CODIGO) values (1, 'GELO', "
        "3, 0.5, 8)");
    f.Edit15->setText("UVA");
    f.SpeedButton26Click();
    ASSERT_EQ(f.BotoesProd.size(), 1);
    EXPECT_EQ(T(f.BotoesProd[0]->objectName()), "A1");
    ASSERT_EQ(f.BotoesAcomp.size(), 2);
    EXPECT_EQ(T(f.BotoesAcomp[1]->property("legenda").toString()), "GELO\rR$0,50");
    EXPECT_EQ(T(f.Edit15->text()), "");
}

TEST_F(BalcaoItensTest, BotaoDeProdutoEComplementos) {
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (1, 'PIZZAS')");
    Logon().executa(
        "insert into COMPLEMENTO (ID, NOME, GRUPO, VALOR, CODIGO) values (1, "
        "'BORDA', 1, 2.5, 4)");
    for (const char* i : {"CEBOLA", "OREGANO", "AZEITONA"})
        Logon().executa(
            "insert into ACOMPANHA (ID, CODIGO, PRODUTO) values "
            "(gen_id(ACOMPANHA, 1), '000015', ?)",
            {i});
    Logon().executa("update PRODUTOS set VALOR = 30, CLAS = '0' where CODIGO = '000015'");
    TFormBalcao f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.Timer1->stop();  // the start timer would put the focus in the comanda field
    f.Edit1->setText("000012");
    f.Edit2->setText("3");
    grupo(f, 1)->click();
    ASSERT_EQ(f.BotoesProd.size(), 2);
    ASSERT_EQ(f.BotoesAcomp.size(), 2);
    EXPECT_EQ(T(f.BotoesAcomp[0]->property("legenda").toString()), "ESCREVER");
    EXPECT_EQ(T(f.BotoesAcomp[1]->property("legenda").toString()), "BORDA");

    // A product button: the line shows it, the focus stays in the code field, Enter goes on
    // to the size list.
    f.BotoesProd[1]->click();  // MUSSARELA
    QApplication::processEvents();
    EXPECT_EQ(T(f.Edit3->text()), "000015");
    EXPECT_EQ(T(f.Label9->text()), "MUSSARELA");
    EXPECT_EQ(QApplication::focusWidget(), f.Edit3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.Edit3, &enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f.ComboBox1)
        << T(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-");
    ASSERT_EQ(f.Acompanha.linhasVisiveis(), 3);

    // Untouched ingredients post nothing; the complement adds its price and goes to kitchen 1.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("2 MEDIA"));  // VALOR
    f.ComboBox1Exit();
    f.BotoesAcomp[1]->click();
    EXPECT_EQ(T(f.Label77->text()), "2,50");
    EXPECT_EQ(T(f.Edit6->text()), "1");
    f.SpeedButton22Click();
    EXPECT_EQ(lancado(), "000015 | MEDIA MUSSARELA | 32.5 | 1");
    EXPECT_EQ(conta("select count(*) from ACOMPMESA"), 1);
    EXPECT_EQ(conta("select COD from ACOMPMESA"), 4);

    // One ingredient unmarked is posted; a free complement is cut to what the column holds.
    QApplication::processEvents();  // the launch's move back to the code field
    digita(f, "15");
    ASSERT_EQ(f.Acompanha.linhasVisiveis(), 3);
    f.Acompanha.vaiPara(2);
    f.MarcaComplemento();
    EXPECT_EQ(T(f.Acompanha.texto("Marca")), "");
    quando<TFormEscrever>([](TFormEscrever& e) {
        e.Edit1->setText("SEM SAL NENHUM NA MASSA");
        EXPECT_EQ(T(e.Edit1->text()), "SEM SAL NENHUM NA MA");
        e.Edit2->setText("-5");
        e.BitBtn1->click();  // refused: it stays
        EXPECT_TRUE(e.isVisible() || e.result() == 0);
        e.Edit2->setText("dois");
        e.BitBtn1->click();
    });
    f.BotoesAcomp[0]->click();
    EXPECT_EQ(T(f.Label77->text()), "0,00");
    f.SpeedButton22Click();
    const auto r = Logon().executa(
        "select a.PRODUTO from ACOMPMESA a join MESA m on m.ID = a.IDMESA where m.ID = "
        "(select max(ID) from MESA) order by a.ID");
    QStringList postados;
    for (const auto& l : r.linhas()) postados << l.at(0).toString();
    EXPECT_EQ(T(postados.join("|")), "OREGANO|SEM SAL NENHUM NA MA");
    f.hide();
}

TEST_F(BalcaoItensTest, EscreverRecusaPrecoNegativo) {
    TFormEscrever e;
    e.Edit1->setText("molho");
    e.Edit2->setText("-2,50");
    e.BitBtn1Click();
    EXPECT_EQ(e.result(), 0);
    e.Edit2->setText("2,50");
    e.BitBtn1Click();
    EXPECT_EQ(e.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.valor(), 2.5);
    EXPECT_EQ(T(e.Edit1->text()), "MOLHO");
}

TEST_F(BalcaoItensTest, ComplementosDoBalcao) {
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (1, 'PIZZAS')");
    Logon().executa(
        "insert into COMPLEMENTO (ID, NOME, GRUPO, VALOR, CODIGO) values (1, 'BORDA', "
        "1, 3, 4)");
    Logon().executa(
        "insert into COMPLEMENTO (ID, NOME, GRUPO, VALOR, CODIGO) values (2, 'MOLHO', "
        "1, 0, 5)");
    TFormBalcao f;
    f.BotoesGrupo[0]->click();
    f.BotoesGrupo2[0]->click();
    ASSERT_EQ(f.BotoesProd2.size(), 2);
    EXPECT_EQ(T(f.BotoesProd2[0]->objectName()), "M1");
    ASSERT_EQ(f.BotoesAcomp2.size(), 3);
    EXPECT_EQ(T(f.BotoesAcomp2[2]->property("legenda").toString()), "MOLHO");
    f.BotoesProd2[1]->click();
    EXPECT_EQ(T(f.Edit16->text()), "000015");
    f.BotoesAcomp2[1]->click();
    f.BotoesAcomp2[2]->click();
    EXPECT_EQ(T(f.Edit28->text()), "BORDA\rR$3,00/MOLHO");
    EXPECT_EQ(T(f.Label78->text()), "3,00");
    // The tables page's buttons still work after the counter filled its panels.
    f.Edit1->setText("000012");
    f.BotoesProd[0]->click();
    EXPECT_EQ(T(f.Edit3->text()), "000012");
    f.BotoesAcomp[1]->click();
    EXPECT_EQ(T(f.Label77->text()), "3,00");
}

TEST_F(BalcaoItensTest, BalancaPeloTerminal) {
    teste::ParSerial par;
    ASSERT_TRUE(par.pronto());
    Instalacao::grava("Porta.COM1", par.programa());
    auto balanca = dev::AbreSerial({par.aparelho()});
    ASSERT_TRUE(balanca);
    TFormBalcao f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.Timer1->stop();  // the start timer would put the focus in the comanda field
    f.Edit1->setText("000012");
    f.cmbPortaSerial->setCurrentIndex(0);
    f.CheckBoxBalanca->setChecked(true);
    f.Timer4Timer();
    ASSERT_TRUE(f.ACBrBAL1->ativo());
    f.Edit4->setFocus();
    f.Edit4->setText("1");

    // Each request is answered by the scale's end, or not at all.
    const auto responde = [&](const QByteArray& resposta) {
        QElapsedTimer t;
        t.start();
        f.Timer3Timer();
        EXPECT_LT(t.elapsed(), 200);  // no wait on the window's thread
        f.Timer3->stop();
        f.ACBrBAL1->defineMonitorar(false);
        QByteArray pedido;
        while (pedido.isEmpty() && balanca->waitForReadyRead(2000)) pedido += balanca->readAll();
        EXPECT_EQ(pedido, QByteArray("\x05"))
            << T(f.focusWidget() ? f.focusWidget()->objectName() : "-") << f.ACBrBAL1->ativo();
        if (!resposta.isEmpty()) {
            balanca->write(resposta);
            balanca->waitForBytesWritten(2000);
        }
        t.restart();
        while (t.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 20);
        balanca->readAll();
    };
    responde(
        "\x02"
        "01250\x03");
    EXPECT_EQ(T(f.Edit4->text()), "1,250");
    responde(
        "\x02"
        "IIIII\x03");  // unstable
    EXPECT_EQ(T(f.Edit4->text()), "1,250");
    responde("lixo");
    EXPECT_EQ(T(f.Edit4->text()), "1,250");
    responde({});  // silent
    EXPECT_EQ(T(f.Edit4->text()), "1,250");
    responde(
        "\x02"
        "00000\x03");
    EXPECT_EQ(T(f.Edit4->text()), "0");
    responde(
        "\x02"
        "-00100\x03");
    EXPECT_EQ(T(f.Edit4->text()), "0");
    // Left: monitoring may still report, the quantity stays.
    f.Edit4->setText("2");
    f.Edit6->setFocus();
    f.ACBrBAL1LePeso(3.5);
    EXPECT_EQ(T(f.Edit4->text()), "2");
    f.Edit4->setFocus();
    f.CheckBoxBalanca->setChecked(false);
    f.ACBrBAL1LePeso(3.5);
    EXPECT_EQ(T(f.Edit4->text()), "2");
    f.hide();
}

TEST_F(BalcaoItensTest, ConfiguracaoDaBalanca) {
    TFormBalcao f;
    f.ItensMenu.value("&A-Configura Balança por Serial")->trigger();
    EXPECT_TRUE(f.Panel4->isVisibleTo(&f));
    f.cmbBalanca->setCurrentText("Toledo");
    f.cmbPortaSerial->setEditText("COM3");
    f.cmbBaudRate->setCurrentText("9600");
    f.cmbDataBits->setCurrentText("8");
    f.cmbParity->setCurrentText("none");
    f.cmbStopBits->setCurrentIndex(0);
    f.cmbHandShaking->setCurrentIndex(0);
    f.BtGravaBalanca->click();
    EXPECT_FALSE(f.Panel4->isVisibleTo(&f));
    EXPECT_EQ(
        T(QStringList({LeLinhaConfig("confBalanca.ini", 0), LeLinhaConfig("confBalanca.ini", 1),
                       LeLinhaConfig("confBalanca.ini", 2), LeLinhaConfig("confBalanca.ini", 3),
                       LeLinhaConfig("confBalanca.ini", 4), LeLinhaConfig("confBalanca.ini", 5),
                       LeLinhaConfig("confBalanca.ini", 6)})
              .join(",")),
        "2,2,6,3,0,0,0");
    // A port typed by hand is no choice; a bad line keeps the lists from there on.
    GravaConfig("confBalanca.ini", {"3", "-1", "x", "0"});
    TFormBalcao g;
    EXPECT_EQ(g.cmbBalanca->currentIndex(), 3);
    EXPECT_EQ(T(g.cmbPortaSerial->currentText()), "");
    EXPECT_EQ(T(g.cmbBaudRate->currentText()), "2400");
}

// Runs `antes` as the next answer of a read off the window's thread is handed to its window.
class AntesDaEntrega : public QObject {
  public:
    explicit AntesDaEntrega(std::function<void()> antes) : antes_(std::move(antes)) {
        qApp->installEventFilter(this);
    }
    ~AntesDaEntrega() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (antes_ && e->type() == QEvent::MetaCall && alvo->objectName() == "LeituraEmFundo")
            std::exchange(antes_, nullptr)();
        return false;
    }

  private:
    std::function<void()> antes_;
};

TEST_F(BalcaoItensTest, MonitorExcluiALinhaEscolhida) {
    for (const char* p : {"PIZZA", "SUCO", "PASTEL"}) {
        ItemMonitor i;
        i.mesa = "000012";
        i.produto = p;
        i.quant = 1.5;
        GravaMonitorCozinha(Logon(), i);
    }
    TFormBalcao f;
    f.Timer5->stop();        // the list is read when the test says
    f.ExcluiMonitorClick();  // an empty list deletes nothing
    EXPECT_EQ(conta("select count(*) from COZINHA2"), 3);
    f.PageControl1->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.DBGridMonitor->rowCount() == 3; }, 60000));
    EXPECT_EQ(T(f.DBGridMonitor->item(0, 4)->text()), "1,5");
    f.DBGridMonitor->setCurrentCell(1, 0);
    ui::Respostas::enfileira(ui::Nao);
    f.ExcluiMonitorClick();
    EXPECT_EQ(conta("select count(*) from COZINHA2"), 3);
    {
        // Confirmed while a refresh read before it is on its way: the list is read again.
        AntesDaEntrega exclui([&] {
            ui::Respostas::enfileira(ui::Sim);
            f.ExcluiMonitorClick();
        });
        f.Timer5Timer();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.DBGridMonitor->rowCount() == 2; }, 30000));
    }
    EXPECT_EQ(conta("select count(*) from COZINHA2 where PRODUTO = 'SUCO'"), 0);
    EXPECT_EQ(T(f.DBGridMonitor->item(1, 3)->text()), "PASTEL");
    // Leaving the page closes the list.
    f.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(f.DBGridMonitor->rowCount(), 0);
}

// On a 1024 by 768 screen every column of the monitor is in sight, the quantity's right edge
// included, also with rows enough for the vertical scroll bar.
TEST_F(BalcaoItensTest, MonitorMostraTodasAsColunasEm1024) {
    for (int k = 0; k < 40; ++k) {
        ItemMonitor i;
        i.mesa = "000012";
        i.produto = "PIZZA";
        i.quant = 2;
        GravaMonitorCozinha(Logon(), i);
    }
    TFormBalcao f;
    f.resize(ui::TamanhoMaximo(f));
    ASSERT_LE(f.width(), 1024);
    f.show();
    QTabBar* abas = f.PageControl1->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(3).center());
    ASSERT_EQ(f.PageControl1->currentIndex(), 3);
    QTableWidget* g = f.DBGridMonitor;
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->rowCount() == 40; }, 60000));
    // The view lays the rows out a moment after they come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->verticalScrollBar()->isVisible(); }, 10000))
        << g->height() << " " << f.height();
    QHeaderView* h = g->horizontalHeader();
    const int direita = h->sectionViewportPosition(4) + h->sectionSize(4);
    EXPECT_LE(direita, g->viewport()->width());
    EXPECT_LE(g->viewport()->mapTo(&f, QPoint(direita, 0)).x(), f.width());
    for (int c = 0; c < 5; ++c) {
        const QString titulo = g->horizontalHeaderItem(c)->text();
        EXPECT_GE(h->sectionSize(c), QFontMetrics(h->font()).horizontalAdvance(titulo))
            << titulo.toStdString();
    }
}

TEST_F(BalcaoItensTest, PosicaoDeVendasSoDoCaixaEUmaVezCadaComanda) {
    const int caixa = CaixaAtual(Logon());
    produto("000030", "CERVEJA", 10);
    // The same code registered twice must not double the sale.
    produto("000030", "CERVEJA", 10);
    int id = 0;
    const auto venda = [&](const char* codigo, double valor, double saida, QVariant nf, int cx) {
        Logon().executa(
            "insert into ESTFIC (ID, CODIGO, VALOR, SAIDA, NFISCAL, CAIXA) values "
            "(?, ?, ?, ?, ?, ?)",
            {++id, codigo, valor, saida, nf, cx});
    };
    venda("000030", 10, 1.5, 7, caixa);
    venda("000030", 12, 1, 7, caixa);
    venda("000030", 10, 1, QVariant(), caixa);  // a composition's stock row
    venda("000030", 10, 5, 3, caixa + 1);       // another register
    const auto fechadas = AgrupaPosicao(VendasFechadas(Logon(), caixa));
    ASSERT_EQ(fechadas.size(), 2);
    EXPECT_EQ(fechadas[0].quant, 1.5);
    EXPECT_EQ(T(fechadas[0].nome), "CERVEJA");

    Logon().executa("insert into CABMESA (MESA, CLIENTE) values ('000040', 1)");  // empty
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR) values ('000012', "
        "'000015', 'MUSSARELA', 2, 30)");
    const auto abertas = ItensAbertos(Logon());
    ASSERT_EQ(abertas.size(), 2);
    EXPECT_EQ(abertas[0].quant, 2);
    EXPECT_EQ(T(abertas[1].nome), "");

    TFormBalcao f;
    const int antes = ui::Roteiro::abertas().size();
    f.ItensMenu.value("&C- Posicao de vendas (comandas abertas e fechadas) no caixa")->trigger();
    EXPECT_EQ(ui::Roteiro::abertas().size(), antes + 1);
    EXPECT_TRUE(mensagens().isEmpty());
}

// Two workstations on the server: what one queues, the other's monitor shows.
TEST(BalcaoMonitorServidorTest, FilaDeOutraEstacaoAparece) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    const QString banco = s.banco("monitor-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(banco)));
    auto outra = plat::db::Conexao::conecta(OpcoesLogon(banco));
    ui::Respostas::liga();
    {
        TFormBalcao f;
        f.PageControl1->setCurrentIndex(3);
        EXPECT_EQ(f.DBGridMonitor->rowCount(), 0);
        for (const char* p : {"PIZZA", "SUCO"}) {
            ItemMonitor i;
            i.mesa = "000007";
            i.produto = p;
            i.quant = 1;
            GravaMonitorCozinha(*outra, i);
        }
        f.Timer5Timer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.DBGridMonitor->rowCount() == 2; }, 60000));
        f.DBGridMonitor->setCurrentCell(1, 0);
        // Deleted at the other workstation: the row goes, the selection stays on its ID.
        outra->executa("delete from COZINHA2 where PRODUTO = 'PIZZA'");
        ItemMonitor i;
        i.mesa = "000008";
        i.produto = "PASTEL";
        GravaMonitorCozinha(*outra, i);
        f.Timer5Timer();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return f.DBGridMonitor->rowCount() == 2 &&
                       T(f.DBGridMonitor->item(1, 3)->text()) == "PASTEL";
            },
            60000));
        EXPECT_EQ(T(f.DBGridMonitor->item(f.DBGridMonitor->currentRow(), 3)->text()), "SUCO");
        Tabela().FechaTodos();
    }
    ui::Respostas::desliga();
    LiberaLogon();
}

}  // namespace
