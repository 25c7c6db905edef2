#include "finance/RegistroFinancas.h"
#include "finance/Titulos.h"
#include "finance/UnitBusDupX.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitSelecX.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using plat::ui::Respostas::enfileira;

class TitulosTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa("insert into FORNECEDOR (CODIGO, NOME, CNPJ) values (7, 'ADEGA SUL', '1')");
        Logon().executa(
            "insert into FORNECEDOR (CODIGO, NOME, CNPJ) values (9, 'BEBIDAS NORTE', '2')");
        Logon().executa("insert into TIPBAIXA (CODIGO, NOME) values (3, 'CHEQUE')");
        criaUsuario("GERENTE", "777", "S", 0);
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    void mostra(QDialog& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Types a title number and leaves the box, as the user does with Enter.
    void digitaNumero(TFormCadDupX& f, const QString& numero) {
        plat::ui::Foca(f.Edit1);
        f.Edit1->setText(numero);
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QApplication::processEvents();
    }
    void preenche(TFormCadDupX& f, const QString& emissao, const QString& vencimento,
                  const QString& valor) {
        f.Edit2->setText("7");
        f.Edit3->setText("ADEGA SUL");
        f.MaskEdit1->setText(emissao);
        f.MaskEdit2->setText(vencimento);
        f.Edit4->clear();
        QTest::keyClicks(f.Edit4, valor);
    }
    // A function key where the focus is, as the keyboard delivers it.
    void tecla(Qt::Key k) {
        QApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
        QApplication::processEvents();
    }
    QStringList movimentos() {
        QStringList l;
        const auto r =
            Logon().executa("select DUPLICATA, CODIGO, DATA, DC, VALOR from PAGFIC order by ID");
        for (const auto& v : r.linhas())
            l << QString("%1/%2 %3 %4 %5")
                     .arg(v[0].toString(), v[1].toString(), v[2].toDate().toString("dd/MM/yy"),
                          v[3].toString(), v[4].toString());
        return l;
    }
    QStringList titulos() {
        QStringList l;
        const auto r =
            Logon().executa("select DUPLICATA, CODIGO, VALOR, BAIXA from PAGARQ order by ID");
        for (const auto& v : r.linhas())
            l << QString("%1/%2 %3 %4")
                     .arg(v[0].toString(), v[1].toString(), v[2].toString(),
                          v[3].isNull() ? "aberto" : v[3].toDate().toString("dd/MM/yy"));
        return l;
    }
    // Title 77 of supplier 7, 10,00, settled on 09/03/24.
    static void tituloBaixado() {
        DadosTitulo t{"77", "ADEGA SUL", {}, 7, {}, 10.0, {}, QDate(2024, 3, 1), {}, {}};
        const int id = CriaTitulo(Logon(), t);
        t.baixa = QDate(2024, 3, 9);
        BaixaTitulo(Logon(), id, t);
    }
    // Issues 5501 of supplier 7 through the window.
    void emite(TFormCadDupX& f, const QString& numero = "5501") {
        enfileira(plat::ui::Sim);
        digitaNumero(f, numero);
        EXPECT_TRUE(f.modoNovo());
        preenche(f, "01/03/24", "31/03/24", "150.00");
        tecla(Qt::Key_F7);
    }
};

TEST_F(TitulosTest, TituloNovoBaixaEAlteracao) {
    TFormCadDupX f;
    mostra(f);
    EXPECT_EQ(f.windowTitle(), "Arquivo de Duplicatas");
    ASSERT_EQ(f.ComboBox1->count(), 1);
    EXPECT_EQ(f.ComboBox1->itemText(0), "003 CHEQUE");
    emite(f);
    EXPECT_EQ(mensagens(), QStringList{"Dupolicata nao Localizada, Cadastra?"});
    EXPECT_EQ(titulos(), QStringList{"5501/7 150 aberto"});
    EXPECT_EQ(movimentos(), QStringList{"5501/7 01/03/24 D 150"});
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_FALSE(f.modoNovo());

    // Found again: every box from the row; F6, the date, F7 adds the "C".
    digitaNumero(f, "5501");
    EXPECT_EQ(f.Edit4->text(), "150,00");
    EXPECT_EQ(f.MaskEdit1->text(), "01/03/24");
    tecla(Qt::Key_F6);
    EXPECT_TRUE(f.modoBaixa());
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit3);
    f.MaskEdit3->setText("05/04/24");
    f.ComboBox1->setCurrentIndex(0);
    plat::ui::Foca(f.ComboBox1);
    plat::ui::Foca(f.Edit8);
    EXPECT_EQ(f.Edit7->text(), "003");
    tecla(Qt::Key_F7);
    EXPECT_EQ(titulos(), QStringList{"5501/7 150 05/04/24"});
    EXPECT_EQ(conta("select TIPO from PAGARQ"), 3);
    EXPECT_EQ(movimentos(), (QStringList{"5501/7 01/03/24 D 150", "5501/7 05/04/24 C 150"}));

    // A changed value writes no movement; an emptied settlement box leaves BAIXA.
    digitaNumero(f, "5501");
    f.Edit4->setText("175,5");
    f.MaskEdit3->clear();
    f.BitBtn3->click();
    EXPECT_EQ(titulos(), QStringList{"5501/7 175.5 05/04/24"});
    EXPECT_EQ(movimentos().size(), 2);

    // A value or interest that is not an amount owed leaves the column as it was.
    const QVariant juros = Logon().executa("select JUROS from PAGARQ").primeiro("JUROS");
    for (const char* errado : {"-50", "1e308", "1000000000", "nan"}) {
        SCOPED_TRACE(errado);
        digitaNumero(f, "5501");
        f.Edit4->setText(errado);
        f.Edit5->setText(errado);
        f.BitBtn3->click();
        EXPECT_EQ(titulos(), QStringList{"5501/7 175.5 05/04/24"});
        EXPECT_EQ(Logon().executa("select JUROS from PAGARQ").primeiro("JUROS"), juros);
    }
    EXPECT_EQ(movimentos().size(), 2);
}

TEST_F(TitulosTest, LimparBaixaReabreOTituloSemMovimento) {
    tituloBaixado();
    TFormCadDupX f;
    mostra(f);
    digitaNumero(f, "77");
    EXPECT_EQ(f.MaskEdit3->text(), "09/03/24");
    EXPECT_FALSE(f.DBEdit1->isVisible());
    f.BitBtn1->click();
    ASSERT_TRUE(f.DBEdit1->isVisible());
    f.DBEdit1->selectAll();
    QTest::keyClick(f.DBEdit1, Qt::Key_Delete);
    QTest::keyClick(f.DBEdit1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(titulos(), QStringList{"77/7 10 aberto"});
    EXPECT_EQ(movimentos().size(), 2);
    EXPECT_TRUE(f.MaskEdit3->text().remove('/').trimmed().isEmpty());
}

// A settlement date typed in the "Limpar Baixa" box and not left, then F8 or a click on
// "F8/&Retornar": a date, or the box emptied, is stored as leaving the box would store it, with
// no movement; one that is no date goes with the window. Nothing is said either way, and no
// shared dataset stays open or in edit.
TEST_F(TitulosTest, RetornarGuardaBaixaValidaEDescartaAIlegivel) {
    tituloBaixado();
    const auto movimentosAntes = movimentos();
    const struct {
        const char* digitado;
        const char* baixa;
    } casos[] = {{"05/04/24", "05/04/24"}, {"", "aberto"}, {"abc", "09/03/24"}};
    for (const auto& c : casos)
        for (const bool clique : {false, true}) {
            SCOPED_TRACE(std::string(c.digitado) + (clique ? " clique" : " F8"));
            Logon().executa("update PAGARQ set BAIXA = '2024-03-09'");
            plat::ui::Respostas::limpa();
            {
                TFormCadDupX f;
                mostra(f);
                digitaNumero(f, "77");
                f.BitBtn1->click();
                ASSERT_TRUE(f.DBEdit1->isVisible());
                ASSERT_EQ(QApplication::focusWidget(), f.DBEdit1);
                f.DBEdit1->selectAll();
                if (*c.digitado)
                    QTest::keyClicks(f.DBEdit1, c.digitado);
                else
                    QTest::keyClick(f.DBEdit1, Qt::Key_Backspace);
                ASSERT_TRUE(Tabela().TabPagArq.editando());
                if (clique)
                    teste::Clica(f.BitBtn4);
                else
                    tecla(Qt::Key_F8);
                EXPECT_FALSE(f.isVisible());
                EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
                EXPECT_EQ(titulos(), QStringList{QString("77/7 10 ") + c.baixa});
            }
            auto& tab = Tabela();
            for (const auto* d : {&tab.TabPagArq, &tab.TabForne, &tab.TabPagFic, &tab.TabTipBaixa})
                EXPECT_FALSE(d->ativo());
            EXPECT_FALSE(tab.TabPagArq.filtrado());
            EXPECT_EQ(titulos(), QStringList{QString("77/7 10 ") + c.baixa});
            EXPECT_EQ(movimentos(), movimentosAntes);
        }
}

TEST_F(TitulosTest, FalhaNoMovimentoNaoDeixaTitulo) {
    Logon().executa("create exception TESTE_FALHA 'movimento recusado'");
    Logon().executa(
        "create trigger PAGFIC_TESTE for PAGFIC before insert as begin "
        "exception TESTE_FALHA; end");
    TFormCadDupX f;
    mostra(f);
    emite(f);
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    EXPECT_EQ(conta("select count(*) from PAGFIC"), 0);
    // The error is shown and the typed title stays for another try.
    EXPECT_EQ(mensagens().size(), 2);
    EXPECT_EQ(f.Edit1->text(), "5501");
    EXPECT_EQ(f.Edit4->text(), "150,00");  // the "." typed became ","
    EXPECT_TRUE(f.modoNovo());
}

TEST_F(TitulosTest, SemDataOuComNumeroNovoNadaEGravado) {
    TFormCadDupX f;
    mostra(f);
    emite(f);
    const QStringList antes = titulos() + movimentos();

    // Settling without a valid date.
    digitaNumero(f, "5501");
    f.BitBtn2->click();
    f.MaskEdit3->clear();
    plat::ui::Respostas::limpa();
    f.BitBtn3->click();
    EXPECT_EQ(titulos() + movimentos(), antes);
    EXPECT_EQ(mensagens(), QStringList{"|      Informe a data da baixa...      |"});
    EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit3);

    // A new number answered Yes, then F6 and F7: the title found before is left alone.
    enfileira(plat::ui::Sim);
    digitaNumero(f, "5502");
    EXPECT_TRUE(f.modoNovo());
    tecla(Qt::Key_F6);
    f.MaskEdit3->setText("06/04/24");
    tecla(Qt::Key_F7);
    EXPECT_EQ(titulos() + movimentos(), antes);
    EXPECT_EQ(QApplication::focusWidget(), f.Edit1);

    // An empty number writes nothing either.
    f.Edit1->setText("  ");
    f.BitBtn3->click();
    EXPECT_EQ(titulos() + movimentos(), antes);

    // An amount owed below zero is told, and neither title nor movement is written.
    plat::ui::Respostas::limpa();
    enfileira(plat::ui::Sim);
    digitaNumero(f, "5503");
    EXPECT_TRUE(f.modoNovo());
    preenche(f, "01/03/24", "31/03/24", "-150");
    tecla(Qt::Key_F7);
    EXPECT_EQ(mensagens(), (QStringList{"Dupolicata nao Localizada, Cadastra?",
                                        "'-150' não é aceito: o valor não pode ser negativo"}));
    EXPECT_EQ(titulos() + movimentos(), antes);
}

// A box typed with what its column cannot take is told before anything is written: a row
// without its amount or dates, or with a bank name for its type, would drop out of the
// listings and totals.
TEST_F(TitulosTest, CampoQueNaoConverteNadaGrava) {
    CriaTitulo(
        Logon(),
        {"5501", "ADEGA SUL", {}, 7, 3, 150.0, {}, QDate(2024, 3, 1), QDate(2024, 3, 31), {}});
    const QStringList antes = titulos() + movimentos();
    enum Modo { Novo, Baixa, Altera };
    const QString semBaixa = "|      Informe a data da baixa...      |";
    const struct {
        Modo modo;
        QLineEdit* TFormCadDupX::*campo;
        const char* digitado;
        QString mensagem;
        bool depoisDoBanco = false;  // the cursor put in "Tipo" by the bank list
    } casos[] = {
        {Novo, &TFormCadDupX::Edit4, "", "'' não é um valor de ponto flutuante válido"},
        {Novo, &TFormCadDupX::MaskEdit1, "310225", "'31/02/25' não é uma data válida"},
        {Novo, &TFormCadDupX::MaskEdit1, "12122", "'12/12/2' não é uma data válida"},
        {Novo, &TFormCadDupX::MaskEdit2, "abc", "'//' não é uma data válida"},
        {Novo, &TFormCadDupX::Edit7, "BRADESCO", "'BRADESCO' não é um valor inteiro válido", true},
        {Baixa, &TFormCadDupX::Edit7, "BRADESCO", "'BRADESCO' não é um valor inteiro válido", true},
        {Baixa, &TFormCadDupX::Edit4, "", "'' não é um valor de ponto flutuante válido"},
        {Baixa, &TFormCadDupX::MaskEdit3, "12122", semBaixa},
        {Altera, &TFormCadDupX::MaskEdit2, "310225", "'31/02/25' não é uma data válida"},
        {Altera, &TFormCadDupX::Edit5, "-2", "'-2' não é aceito: o valor não pode ser negativo"},
        // No type is below zero, on a new title, an alteration or a settlement.
        {Novo, &TFormCadDupX::Edit7, "-5", plat::text::textoErroNegativo("-5")},
        {Altera, &TFormCadDupX::Edit7, "-5", plat::text::textoErroNegativo("-5")},
        {Baixa, &TFormCadDupX::Edit7, "-5", plat::text::textoErroNegativo("-5")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.modo).arg(c.digitado).toStdString());
        plat::ui::Respostas::limpa();
        TFormCadDupX f;
        mostra(f);
        if (c.modo == Novo) {
            enfileira(plat::ui::Sim);
            digitaNumero(f, "5502");
            ASSERT_TRUE(f.modoNovo());
            preenche(f, "01/03/24", "31/03/24", "150");
        } else {
            digitaNumero(f, "5501");
            if (c.modo == Baixa) {
                tecla(Qt::Key_F6);
                QTest::keyClicks(f.MaskEdit3, "050424");
            }
        }
        QLineEdit* campo = f.*c.campo;
        if (c.depoisDoBanco) {
            f.ComboBox1->setCurrentIndex(0);
            plat::ui::Foca(f.ComboBox1);
            plat::ui::Foca(f.Edit8);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), campo);
        } else {
            plat::ui::Foca(campo);
        }
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, c.digitado);
        tecla(Qt::Key_F7);
        ASSERT_FALSE(mensagens().isEmpty());
        EXPECT_EQ(mensagens().last(), c.mensagem);
        EXPECT_EQ(titulos() + movimentos(), antes);
        EXPECT_EQ(conta("select TIPO from PAGARQ"), 3);
    }
}

TEST_F(TitulosTest, ExcluiOTituloESeusMovimentosSomente) {
    auto& c = Logon();
    DadosTitulo nf12{"NF-12", "ADEGA SUL", {}, 7, {}, 80.0, {}, QDate(2024, 3, 1), {}, {}};
    const int id = CriaTitulo(c, nf12);
    nf12.baixa = QDate(2024, 3, 9);
    BaixaTitulo(c, id, nf12);
    CriaTitulo(c, {"NF-13", "ADEGA SUL", {}, 7, {}, 20.0, {}, QDate(2024, 3, 2), {}, {}});
    CriaTitulo(c, {"NF-12", "BEBIDAS NORTE", {}, 9, {}, 30.0, {}, QDate(2024, 3, 2), {}, {}});
    ASSERT_EQ(movimentos().size(), 4);

    TFormCadDupX f;
    mostra(f);
    // Nothing found or picked: no prompt, nothing deleted.
    f.BitBtn5->click();
    EXPECT_TRUE(mensagens().isEmpty());

    // Picked with F9, refused without a master, then deleted.
    quando<TFormBusDupX>([](TFormBusDupX& b) {
        b.Edit1->setText("NF-12");
        b.BitBtn1->click();
        b.accept();
    });
    tecla(Qt::Key_F9);
    EXPECT_EQ(f.Edit2->text(), "7");
    cancelaAutorizacao();
    f.BitBtn5->click();
    EXPECT_EQ(mensagens(), QStringList{"     Usuario não autorizado      "});
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 3);

    quando<TFormBusDupX>([](TFormBusDupX& b) {
        b.Edit1->setText("NF-12");
        b.BitBtn1->click();
        b.accept();
    });
    f.SpeedButton1->click();
    autoriza("GERENTE", "777");
    enfileira(plat::ui::Sim);
    f.BitBtn5->click();
    EXPECT_EQ(titulos(), (QStringList{"NF-13/7 20 aberto", "NF-12/9 30 aberto"}));
    EXPECT_EQ(movimentos(), (QStringList{"NF-13/7 02/03/24 D 20", "NF-12/9 02/03/24 D 30"}));
}

// A title another workstation keeps: changing, settling or deleting it is refused in the
// program's words, and it stays as it was.
TEST_F(TitulosTest, TituloPresoEmOutraEstacaoNadaGrava) {
    DadosTitulo t{"NF-12", "ADEGA SUL", {}, 7, {}, 80.0, {}, QDate(2024, 3, 1), {}, {}};
    const int id = CriaTitulo(Logon(), t);
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    tr->executa("update PAGARQ set VALOR = 80 where ID = ?", {id});
    t.valor = 90.0;
    t.baixa = QDate(2024, 3, 9);
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { AlteraTitulo(*estacao, id, t); }), TituloEmUso);
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { BaixaTitulo(*estacao, id, t); }), TituloEmUso);
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { ExcluiTitulo(*estacao, id); }), TituloEmUso);
    tr->rollback();
    EXPECT_EQ(titulos(), QStringList{"NF-12/7 80 aberto"});
    EXPECT_EQ(movimentos().size(), 1);
}

// A title another workstation deleted after the window read it: changing or settling it is told
// in the program's words, the boxes keep what was typed and nothing is written (no settlement
// movement either).
TEST_F(TitulosTest, AlteracaoDeTituloExcluidoNadaGrava) {
    enum Caso { Alteracao, Baixa };
    for (const Caso k : {Alteracao, Baixa}) {
        SCOPED_TRACE(k);
        plat::ui::Respostas::limpa();
        auto outra = banco->outraConexao();
        CriaTitulo(Logon(), {"8801", "ADEGA SUL", {}, 7, {}, 80.0, {}, QDate(2024, 3, 1), {}, {}});
        TFormCadDupX f;
        mostra(f);
        digitaNumero(f, "8801");
        ASSERT_EQ(f.Edit4->text(), "80,00");
        outra->executa("delete from PAGFIC");
        outra->executa("delete from PAGARQ");
        if (k == Baixa) {
            tecla(Qt::Key_F6);
            QTest::keyClicks(f.MaskEdit3, "050424");
        }
        f.Edit4->setText("95,00");
        tecla(Qt::Key_F7);
        EXPECT_EQ(mensagens(), QStringList{TituloExcluido});
        EXPECT_EQ(f.Edit1->text(), "8801");
        EXPECT_EQ(f.Edit4->text(), "95,00");
        EXPECT_EQ(f.modoBaixa(), k == Baixa);
        EXPECT_EQ(titulos() + movimentos(), QStringList{});
    }
}

TEST_F(TitulosTest, TeclasSoComAJanelaNaFrente) {
    TFormCadDupX f;
    mostra(f);
    emite(f);
    digitaNumero(f, "5501");
    f.Edit4->setText("999");
    // F7 pressed inside the supervisor prompt and inside the picker writes nothing.
    quando<TFormAcessos>([&](TFormAcessos& a) {
        QTest::keyClick(a.EditNome, Qt::Key_F7);
        a.BitBtn2->click();
    });
    f.BitBtn5->click();
    quando<TFormSelecX>([&](TFormSelecX& s) {
        QTest::keyClick(s.Edit1, Qt::Key_F7);
        s.reject();
    });
    f.SpeedButton2->click();
    EXPECT_EQ(titulos(), QStringList{"5501/7 150 aberto"});
}

TEST_F(TitulosTest, SeletorDeFornecedorPeloComecoDoNome) {
    TFormCadDupX f;
    mostra(f);
    quando<TFormSelecX>([](TFormSelecX& s) {
        s.Edit1->setText("BEB");
        s.accept();
    });
    f.SpeedButton2->click();
    EXPECT_EQ(f.Edit2->text(), "9");
    EXPECT_EQ(f.Edit3->text(), "BEBIDAS NORTE");
}

// Long typed texts stop at their columns' widths: the title is written, with no engine error.
TEST_F(TitulosTest, TextosLongosParamNaLarguraDaColuna) {
    TFormCadDupX f;
    mostra(f);
    const QString longo = QString("NF2024-").repeated(9);  // 63 characters
    enfileira(plat::ui::Sim);
    plat::ui::Foca(f.Edit1);
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, longo);
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f.modoNovo());
    preenche(f, "01/03/24", "31/03/24", "150.00");
    for (QLineEdit* e : {f.Edit3, f.Edit8}) {
        e->clear();
        QTest::keyClicks(e, longo);
    }
    tecla(Qt::Key_F7);
    EXPECT_EQ(mensagens(), QStringList{"Dupolicata nao Localizada, Cadastra?"});
    const auto r = Logon().executa("select DUPLICATA, NOME, BANCO from PAGARQ");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("DUPLICATA").toString(), longo.left(15));
    EXPECT_EQ(r.primeiro("NOME").toString(), longo.left(30));
    EXPECT_EQ(r.primeiro("BANCO").toString(), longo.left(10));
    EXPECT_EQ(movimentos(), QStringList{longo.left(15) + "/7 01/03/24 D 150"});
}

TEST_F(TitulosTest, EntradaDeNotaGravaTituloNaSuaTransacao) {
    auto tr = Logon().inicia();
    CriaTitulo(*tr, {"7001", "ADEGA SUL", {}, 7, {}, 10.0, {}, QDate(2024, 5, 1), {}, {}});
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from PAGARQ"), 0);
    EXPECT_EQ(conta("select count(*) from PAGFIC"), 0);
}

// The six items of the payables menu and the cash-book picture open their windows.
TEST_F(TitulosTest, RegistroAbreAsJanelas) {
    Janelas::Limpa();
    RegistraJanelasFinancas();
    const QStringList classes{"TFormCadDupX", "TFormFicMovX",     "TFormRelBaixaX",
                              "TFormRelEmiX", "TFormRelPeriodoX", "TFormRelPorCliX",
                              "TFormBan"};
    for (const QString& c : classes) {
        ASSERT_TRUE(Janelas::Existe(c)) << c.toStdString();
        Janelas::Abre(c);
    }
    Janelas::Limpa();
    EXPECT_EQ(plat::ui::Roteiro::abertas(), classes);
    EXPECT_TRUE(mensagens().isEmpty());
}

}  // namespace
