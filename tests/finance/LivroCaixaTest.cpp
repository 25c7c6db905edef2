#include "finance/LivroCaixa.h"
#include "finance/UnitBan.h"
#include "finance/UnitCadBan.h"
#include "finance/UnitDespesas.h"
#include "finance/UnitLancamentos.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/data/TabelaBanco.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using plat::ui::Respostas::enfileira;

class LivroCaixaTest : public teste::JanelaTest {
  protected:
    void novaConta(int numero, const QString& nome) {
        Logon().executa("insert into CONTA (ID, CONTA, NOME) values (?, ?, ?)",
                        {NovoId("CONTA"), numero, nome});
    }
    void codigo(int numero, const QString& nome) {
        Logon().executa("insert into DESPESA (ID, CODIGO, NOME) values (?, ?, ?)",
                        {NovoId("DESPESA"), numero, nome});
    }
    void lanca(int numero, const QDate& d, double debito, double credito, const QVariant& desp,
               const QString& historico = "X") {
        Logon().executa(
            "insert into CAIXA (ID, CONTA, DATA, HISTORICO, DEBITO, CREDITO, DESP) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {NovoId("CAIXA"), numero, d, historico, debito, credito, desp});
    }
    QStringList postagens() {
        QStringList l;
        const auto r = Logon().executa(
            "select CONTA, HISTORICO, DEBITO, CREDITO, DESP from CAIXA order by ID");
        for (const auto& v : r.linhas())
            l << QString("%1 %2 D%3 C%4 %5")
                     .arg(v[0].toString(), v[1].toString(), v[2].toString(), v[3].toString(),
                          v[4].isNull() ? "-" : v[4].toString());
        return l;
    }
    static QStringList grade(QTableView* g) {
        QStringList l;
        const auto* m = g->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k) c << m->index(r, k).data().toString();
            l << c.join(" | ");
        }
        return l;
    }
    void mostra(QDialog& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

TEST_F(LivroCaixaTest, SemContaNadaSeLanca) {
    TFormBan f;
    EXPECT_EQ(f.windowTitle(), ".: Controle de Caixa / C.Corrente :.");
    EXPECT_EQ(f.Label1->text(), "CONTA : NAO CADASTRADO..");
    for (QPushButton* b : {f.BitBtn1, f.BitBtn2, f.BitBtn3}) b->click();
    EXPECT_EQ(mensagens(), QStringList(3, "  Conta não Selecionada ou não aberta..   "));
    EXPECT_TRUE(plat::ui::Roteiro::abertas().isEmpty());
}

// Opening the cash book changes the application's title for the rest of the run: a message box
// without a title of its own shows it. No window's title changes: Qt's display name, which X11
// appends to the title of every window, stays unset.
TEST_F(LivroCaixaTest, TitulosDasJanelasNaoMudam) {
    const QString nome = QApplication::applicationName();
    novaConta(1, "CAIXA");
    {
        TFormBan f;
        mostra(f);
        quando<TFormEntradax>([&](TFormEntradax& e) {
            mostra(e);
            EXPECT_EQ(e.windowTitle(), ".: Incluir Lançamento :.");
            EXPECT_EQ(e.windowHandle()->title(), ".: Incluir Lançamento :.");
            EXPECT_EQ(QGuiApplication::applicationDisplayName(), nome);
            e.BitBtn2->click();
        });
        f.BitBtn1->click();
        EXPECT_TRUE(plat::ui::Roteiro::abertas().contains("TFormEntradax"));
    }
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), nome);
    // The name, and the temporary files named after it, stay.
    EXPECT_EQ(QApplication::applicationName(), nome);
    QTemporaryFile temporario;
    EXPECT_TRUE(temporario.open());

    // A real box: the test queue would record the empty title it was given.
    plat::ui::Respostas::desliga();
    QString titulo;
    QTimer::singleShot(0, [&titulo] {
        QWidget* caixa = QApplication::activeModalWidget();
        ASSERT_NE(caixa, nullptr);
        titulo = caixa->windowTitle();
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    plat::ui::ShowMessage("  Conta não Selecionada ou não aberta..   ");
    plat::ui::Respostas::liga();
    EXPECT_EQ(titulo, "Conta Corrente / Tessmor - Firebird");
}

TEST_F(LivroCaixaTest, InsereDoisLancamentosSeguidos) {
    novaConta(7, "BANCO");
    novaConta(1, "CAIXA");
    lanca(1, QDate(2024, 3, 9), 5, 0, 1, "ANTIGO");
    lanca(1, QDate(2024, 3, 2), 0, 8, 1, "MAIS ANTIGO");
    TFormBan f;
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.Label1->text(), "CONTA : 00001 - CAIXA");
    // Oldest first, whatever the order typed.
    EXPECT_EQ(grade(f.DBGrid1), (QStringList{"02/03/24 | 1 | MAIS ANTIGO | 8,00 | 0,00",
                                             "09/03/24 | 1 | ANTIGO | 0,00 | 5,00"}));
    quando<TFormEntradax>([&](TFormEntradax& e) {
        mostra(e);
        EXPECT_EQ(e.MaskEdit1->text(), plat::text::formataData(QDate::currentDate()));
        EXPECT_EQ(e.Edit2->text(), "D");
        e.MaskEdit1->setText("10/03/24");
        QTest::keyClicks(e.Edit1, "gelo");
        plat::ui::Foca(e.Edit2);
        e.Edit2->clear();
        QTest::keyClicks(e.Edit2, "d");
        plat::ui::Foca(e.Edit4);
        EXPECT_EQ(e.Edit2->text(), "D");
        e.Edit4->setText("ABC");
        // A typed "." is the decimal comma.
        e.Edit3->clear();
        QTest::keyClicks(e.Edit3, "12.5");
        EXPECT_EQ(e.Edit3->text(), "12,5");
        e.BitBtn1->click();
        // Ready for the next: date and type kept.
        EXPECT_EQ(e.MaskEdit1->text(), "10/03/24");
        EXPECT_EQ(e.Edit2->text(), "D");
        EXPECT_EQ(e.Edit1->text(), "");
        EXPECT_EQ(e.Edit4->text(), "0");
        EXPECT_EQ(e.Edit3->text(), "0");

        plat::ui::Foca(e.Edit2);
        e.Edit2->setText("X");
        plat::ui::Foca(e.Edit4);
        EXPECT_EQ(e.Edit2->text(), "C");
        e.Edit4->setText("3");
        for (const char* valor : {"abc", "1e308", "1000000000", "nan"}) {
            SCOPED_TRACE(valor);
            plat::ui::Respostas::limpa();
            e.Edit3->setText(valor);
            e.BitBtn1->click();
            EXPECT_EQ(mensagens(), QStringList{"|     Erro no Preenchimento....     |"});
        }
        e.Edit3->setText("40");
        e.BitBtn1->click();
        e.BitBtn2->click();
    });
    f.BitBtn1->click();
    EXPECT_EQ(postagens().mid(2), (QStringList{"1 GELO D12.5 C0 -", "1  D0 C40 3"}));
    EXPECT_EQ(grade(f.DBGrid1).size(), 4);
}

TEST_F(LivroCaixaTest, AlteraEExclui) {
    novaConta(1, "CAIXA");
    lanca(1, QDate(2024, 3, 2), 0, 25.5, 4, "VENDA");
    TFormBan f;
    quando<TFormAlterarx>([&](TFormAlterarx& a) {
        EXPECT_EQ(a.Edit2->text(), "C");
        EXPECT_EQ(a.Edit3->text(), "25,50");
        EXPECT_EQ(a.Edit4->text(), "4");
        a.Edit2->setText("D");
        a.Edit4->setText("??");  // keeps the code
        a.Edit3->setText("30");
        a.BitBtn1->click();
    });
    f.BitBtn2->click();
    EXPECT_EQ(postagens(), QStringList{"1 VENDA D30 C0 4"});

    enfileira(plat::ui::Nao);
    quando<TFormExcluirx>([&](TFormExcluirx& x) {
        EXPECT_FALSE(x.Edit3->isEnabled());
        x.BitBtn1->click();
    });
    f.BitBtn3->click();
    EXPECT_EQ(postagens().size(), 1);
    EXPECT_EQ(mensagens(), QStringList{"Deseja Excluir Este Registro ?"});

    enfileira(plat::ui::Sim);
    quando<TFormExcluirx>([&](TFormExcluirx& x) { x.BitBtn1->click(); });
    f.BitBtn3->click();
    EXPECT_TRUE(postagens().isEmpty());
    // Nothing left to alter or delete: no window opens.
    const int abertas = plat::ui::Roteiro::abertas().size();
    f.BitBtn2->click();
    f.BitBtn3->click();
    EXPECT_EQ(plat::ui::Roteiro::abertas().size(), abertas);
}

// A posting another workstation deleted after the list was read: its alteration and its
// deletion say so and open nothing, and the list shows what is left.
TEST_F(LivroCaixaTest, LancamentoExcluidoEmOutraEstacao) {
    novaConta(1, "CAIXA");
    const struct {
        QPushButton* TFormBan::*botao;
        const char* janela;
    } casos[] = {{&TFormBan::BitBtn2, "TFormAlterarx"}, {&TFormBan::BitBtn3, "TFormExcluirx"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        Logon().executa("delete from CAIXA");
        lanca(1, QDate(2024, 3, 2), 0, 25.5, 4, "VENDA");
        lanca(1, QDate(2024, 3, 9), 5, 0, 4, "GELO");
        plat::ui::Respostas::limpa();
        TFormBan f;
        mostra(f);
        ASSERT_EQ(grade(f.DBGrid1).size(), 2);
        banco->outraConexao()->executa("delete from CAIXA where HISTORICO = 'VENDA'");
        teste::Clica(f.*c.botao);
        EXPECT_EQ(mensagens(), QStringList{plat::data::MsgRegistroAusente});
        EXPECT_FALSE(plat::ui::Roteiro::abertas().contains(c.janela));
        EXPECT_EQ(grade(f.DBGrid1), QStringList{"09/03/24 | 4 | GELO | 0,00 | 5,00"});
        EXPECT_EQ(postagens(), QStringList{"1 GELO D5 C0 4"});
    }
}

// A date whose year was left unfilled is no date, in the new posting as in the changed one:
// told, and nothing is written.
TEST_F(LivroCaixaTest, DataIncompletaNaoLanca) {
    novaConta(1, "CAIXA");
    lanca(1, QDate(2024, 3, 2), 0, 25.5, 4, "VENDA");
    TFormBan f;
    const auto digitaData = [this](CamposLancamento& j) {
        plat::ui::Respostas::limpa();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), j.MaskEdit1);
        QTest::keyClicks(j.MaskEdit1, "12122");
        EXPECT_EQ(j.MaskEdit1->text(), "12/12/2");
        j.Edit3->setText("10");
        teste::Clica(j.BitBtn1);
        EXPECT_EQ(mensagens(), QStringList{"|     Erro no Preenchimento....     |"});
    };
    quando<TFormEntradax>([&](TFormEntradax& e) {
        mostra(e);
        digitaData(e);
        e.reject();
    });
    f.BitBtn1->click();
    quando<TFormAlterarx>([&](TFormAlterarx& a) {
        mostra(a);
        plat::ui::Foca(a.MaskEdit1);
        digitaData(a);
        a.reject();
    });
    f.BitBtn2->click();
    EXPECT_EQ(postagens(), QStringList{"1 VENDA D0 C25.5 4"});
    EXPECT_EQ(conta("select count(*) from CAIXA where DATA = ?", {QDate(2024, 3, 2)}), 1);
}

// An expense code below zero is no code: refused as a bad filling, nothing posted.
TEST_F(LivroCaixaTest, CodigoNegativoNaoLanca) {
    novaConta(1, "CAIXA");
    codigo(5, "LUZ");
    TFormBan f;
    quando<TFormEntradax>([&](TFormEntradax& e) {
        mostra(e);
        for (const char* c : {"-5", "-0005"}) {
            SCOPED_TRACE(c);
            plat::ui::Respostas::limpa();
            e.Edit4->setText(c);
            e.Edit3->setText("10");
            teste::Clica(e.BitBtn1);
            EXPECT_EQ(mensagens(), QStringList{"|     Erro no Preenchimento....     |"});
        }
        e.reject();
    });
    f.BitBtn1->click();
    EXPECT_TRUE(postagens().isEmpty());
}

TEST_F(LivroCaixaTest, CadastroDeContas) {
    ContaSelecionada.clear();
    TFormBan f;
    // No account: 1 is proposed.
    quando<TFormCadBan>([&](TFormCadBan& c) {
        mostra(c);
        c.BitBtn1->click();
        EXPECT_EQ(c.Edit1->text(), "1");
        EXPECT_FALSE(c.Edit1->isReadOnly());
        enfileira(plat::ui::Sim);
        plat::ui::Foca(c.DBEdit4);
        QApplication::processEvents();
        QTest::keyClicks(c.DBEdit4, "caixa");
        c.BitBtn3->click();
        c.accept();
    });
    f.BitBtn7->click();
    EXPECT_EQ(f.Label1->text(), "CONTA : 00001 - CAIXA");
    novaConta(2, "B");
    novaConta(7, "C");

    quando<TFormCadBan>([&](TFormCadBan& c) {
        mostra(c);
        c.BitBtn1->click();
        EXPECT_EQ(c.Edit1->text(), "8");
        // Six digits are refused before anything is inserted.
        c.Edit1->setText("100000");
        plat::ui::Foca(c.DBEdit4);
        QApplication::processEvents();
        EXPECT_EQ(mensagens().last(), "|     Codigo Invalido...       |");
        c.Edit1->setText("100000");
        c.BitBtn3->click();
        EXPECT_EQ(mensagens().last(), "|     Codigo Invalido...       |");
        // An existing number: the name is replaced, no second row.
        c.Edit1->setText("2");
        plat::ui::Foca(c.DBEdit4);
        QApplication::processEvents();
        c.DBEdit4->selectAll();
        QTest::keyClicks(c.DBEdit4, "banco");
        c.BitBtn3->click();
        c.accept();
    });
    f.BitBtn7->click();
    EXPECT_EQ(conta("select count(*) from CONTA"), 3);
    EXPECT_EQ(conta("select count(*) from CONTA where CONTA = 100000"), 0);
    EXPECT_EQ(f.Label1->text(), "CONTA : 00002 - BANCO");
    EXPECT_EQ(ContaSelecionada, "");  // set by the posting windows only
}

// An account another workstation deleted while its name was being changed: told once, the list
// shows what the database holds, and neither "&Retornar" nor closing the cash book posts the
// name again.
TEST_F(LivroCaixaTest, ContaExcluidaEmOutraEstacao) {
    novaConta(1, "CAIXA");
    novaConta(2, "BANCO");
    {
        TFormBan f;
        quando<TFormCadBan>([&](TFormCadBan& c) {
            mostra(c);
            ASSERT_EQ(c.DBEdit4->text(), "CAIXA");
            banco->outraConexao()->executa("delete from CONTA where CONTA = 1");
            plat::ui::Foca(c.DBEdit4);
            c.DBEdit4->selectAll();
            QTest::keyClicks(c.DBEdit4, "posto");
            teste::Clica(c.BitBtn3);
            EXPECT_EQ(mensagens(), QStringList{plat::data::MsgRegistroAusente});
            EXPECT_EQ(grade(c.DBGrid1), QStringList{"00002 | BANCO"});
            EXPECT_EQ(c.Edit1->text(), "2");
            EXPECT_EQ(c.DBEdit4->text(), "BANCO");
            teste::Clica(c.BitBtn5);
        });
        teste::Clica(f.BitBtn7);
        EXPECT_EQ(f.Label1->text(), "CONTA : 00002 - BANCO");
        teste::Clica(f.BitBtn6);
    }
    EXPECT_EQ(mensagens(), QStringList{plat::data::MsgRegistroAusente});
    EXPECT_EQ(conta("select count(*) from CONTA"), 1);
    EXPECT_EQ(conta("select count(*) from CONTA where NOME = 'POSTO'"), 0);
}

// On a new installation the register opens on an empty box: its buttons, pressed with the
// mouse or their key, are no leaving of it.
TEST_F(LivroCaixaTest, PrimeiraContaPeloMouseOuPelaTecla) {
    TFormBan f;
    for (const bool tecla : {false, true}) {
        SCOPED_TRACE(tecla ? "Alt+N" : "clique");
        Logon().executa("delete from CONTA");
        TFormCadBan c(f);
        mostra(c);
        ASSERT_EQ(QApplication::focusWidget(), c.Edit1);
        EXPECT_TRUE(c.Edit1->isReadOnly());
        if (tecla)
            QTest::keyClick(&c, Qt::Key_N, Qt::AltModifier);
        else
            QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
        QTRY_VERIFY(!c.Edit1->isReadOnly());
        QApplication::processEvents();
        ASSERT_TRUE(c.isVisible());
        EXPECT_EQ(c.Edit1->text(), "1");
        EXPECT_EQ(QApplication::focusWidget(), c.Edit1);
        enfileira(plat::ui::Sim);
        QTest::keyClick(c.Edit1, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.DBEdit4);
        QTest::keyClicks(c.DBEdit4, "caixa");
        QTest::mouseClick(c.BitBtn3, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(conta("select count(*) from CONTA where CONTA = 1 and NOME = 'CAIXA'"), 1);
    }
    EXPECT_EQ(mensagens(), QStringList(2, "Conta Nao cadastrada.. cadastra ?"));

    // Emptied by the user after "&Nova Conta", the box closes the window when left.
    TFormCadBan c(f);
    mostra(c);
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    c.Edit1->clear();
    QTest::keyClick(c.Edit1, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(c.isVisible());
}

TEST_F(LivroCaixaTest, PrimeiroCodigoPeloMouseOuPelaTecla) {
    TFormBan f;
    for (const bool tecla : {false, true}) {
        SCOPED_TRACE(tecla ? "Alt+C" : "clique");
        Logon().executa("delete from DESPESA");
        f.TabDespesa.fecha();
        TFormDespesas d(f);
        mostra(d);
        ASSERT_EQ(QApplication::focusWidget(), d.Edit1);
        if (tecla) {
            // Alt+C names "&Cadastrar" and "&Confirmar": it moves to one of them, and Space
            // presses it.
            QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
            if (QApplication::focusWidget() != d.BitBtn2)
                QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
            ASSERT_EQ(QApplication::focusWidget(), d.BitBtn2);
            ASSERT_TRUE(d.isVisible());
            QTest::keyClick(d.BitBtn2, Qt::Key_Space);
        } else {
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        }
        QApplication::processEvents();
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
        QTest::keyClicks(d.Edit1, "3");
        QTest::keyClick(d.Edit1, Qt::Key_Tab);
        QApplication::processEvents();
        QTest::keyClicks(d.Edit2, "gelo");
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(conta("select count(*) from DESPESA where CODIGO = 3 and NOME = 'GELO'"), 1);
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();

    // Left empty by Tab, the box closes the window.
    TFormDespesas d(f);
    mostra(d);
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    QTest::keyClick(d.Edit1, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mensagens(), QStringList{"  Somente codigo numerico...   "});
    EXPECT_FALSE(d.isVisible());
}

TEST_F(LivroCaixaTest, VerDevolveOCodigo) {
    novaConta(1, "CAIXA");
    codigo(5, "LUZ");
    codigo(9, "AGUA");
    TFormBan f;
    quando<TFormEntradax>([&](TFormEntradax& e) {
        quando<TFormDespesas>([&](TFormDespesas& d) {
            EXPECT_EQ(d.Edit1->text(), "5");
            EXPECT_EQ(d.Edit2->text(), "LUZ");
            // A new code inserts a row; an existing one gets its name replaced.
            d.Edit1->setText("12");
            d.Edit2->setText("GAS");
            d.BitBtn4->click();
            d.Edit1->setText("9");
            d.Edit2->setText("AGUA E ESGOTO");
            d.BitBtn4->click();
            d.reject();
        });
        e.BitBtn3->click();
        EXPECT_EQ(e.Edit4->text(), "9");
        e.reject();
    });
    f.BitBtn1->click();
    const auto r = Logon().executa("select CODIGO, NOME from DESPESA order by CODIGO");
    ASSERT_EQ(r.tamanho(), 3u);
    EXPECT_EQ(r.valor(1, "NOME").toString(), "AGUA E ESGOTO");
    EXPECT_EQ(r.valor(2, "NOME").toString(), "GAS");
}

TEST_F(LivroCaixaTest, CodigoSoComDigitos) {
    TFormBan f;
    TFormDespesas d(f);
    mostra(d);
    plat::ui::Foca(d.Edit1);
    QTest::keyClicks(d.Edit1, "1a2");
    EXPECT_EQ(d.Edit1->text(), "12");
    EXPECT_EQ(mensagens(), QStringList{"  Somente codigo numerico...   "});
}

// A refused key leaves the code box as it was (empty after "&Cadastrar"; what the user typed
// behind the message went to the message): leaving it is refused like any text that is no code,
// and the window stays. Left empty with nothing refused, the box still closes the window.
TEST_F(LivroCaixaTest, TeclaRecusadaNaoFechaAJanela) {
    TFormBan f;
    TFormDespesas d(f);
    mostra(d);
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(d.Edit1, "-");
    QTest::keyClick(d.Edit1, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mensagens(), QStringList(2, "  Somente codigo numerico...   "));
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.Edit1);

    QTest::keyClick(d.Edit1, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mensagens().size(), 3);
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
