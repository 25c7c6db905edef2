#include "app/Subsistemas.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitProtecao.h"
#include "platform/ui/Guarda.h"
#include "tests/support/Janela.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Windows the menu and the tool bar name that no subsystem has yet: their items are disabled.
// A window that lands leaves this list.
const QSet<QString> kAindaSemJanela = {
    "TFormCadDup",     "TFormComGar",     "TFormComissao",  "TFormDebCreFunc", "TFormEntCom",
    "TFormListAber",   "TFormListSang",   "TFormRelBaixa",  "TFormRelCan",     "TFormRelCou",
    "TFormRelDesp",    "TFormRelEmi",     "TFormRelVenGar", "TFormValeFic",    "TFormVenDia",
    "TFormVenDiaDely", "TFormVendGarcom", "TformResDeli",
};

// Items registered as reports: they open the report preview.
const QSet<QString> kRelatorios = {"TFormHistQui"};

// The window each command of the main window itself opens ("" when it shows a message only).
QString janelaDoComando(const QString& comando) {
    if (comando == ":imagem") return "OpenPictureDialog1";
    if (comando == ":terminal") return "InputBoxTerminal";
    return {};
}

class MenuTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Janelas::Limpa();
        RegistraSubsistemas();
        criaUsuario("GERENTE", "g3", "S", 767);
        ASSERT_EQ(AbreCaixa(Logon(), QDate::currentDate(), 100, "GERENTE"), 1);
        quando<TFormProtecao>([](TFormProtecao& f) {
            f.EditNome->setText("GERENTE");
            f.EditSenha->setText("g3");
            f.BitBtn1->click();
        });
        principal = std::make_unique<TFormPrincipal>();
        principal->show();
        // Every supervisor prompt is answered by the manager; every other window is
        // recorded by the runner and closed as cancelled.
        plat::ui::Roteiro::definePadrao([this](QDialog& d) {
            if (auto* a = qobject_cast<TFormAcessos*>(&d)) {
                a->EditNome->setText("GERENTE");
                a->EditSenha->setText("g3");
                a->BitBtn1->click();
            } else {
                vistas << d.objectName() + u'|' + d.metaObject()->className();
                medidas.push_back({vistas.last(), d.frameGeometry().size(), d.minimumSizeHint()});
                d.reject();
            }
        });
    }
    void TearDown() override {
        principal.reset();
        Janelas::Limpa();
        RegistraJanelasFundacao();
        JanelaTest::TearDown();
    }
    // The windows that opened since `antes`, supervisor prompts left out.
    QStringList abertasDesde(qsizetype antes) const { return vistas.mid(antes); }
    // A window is known by its object name or its class.
    static bool eh(const QString& vista, const QString& janela) {
        return vista.split(u'|').contains(janela);
    }
    // Fires one item and checks that it opened its window, or that it is disabled.
    void confere(const QString& nome, const QString& classe, const std::function<void()>& dispara,
                 bool habilitado, QSet<QString>& semJanela) {
        SCOPED_TRACE(nome.toStdString() + " -> " + classe.toStdString());
        if (classe.startsWith(u':')) {
            EXPECT_TRUE(habilitado);
            if (classe == ":sair") return;  // fired last
            plat::ui::Respostas::limpa();
            const qsizetype antes = vistas.size();
            dispara();
            const QString esperada = janelaDoComando(classe);
            if (esperada.isEmpty()) {
                EXPECT_FALSE(plat::ui::Respostas::textos().isEmpty());
            } else {
                const QStringList abertas = abertasDesde(antes);
                EXPECT_TRUE(!abertas.isEmpty() && eh(abertas.first(), esperada))
                    << abertas.join(",").toStdString();
            }
            return;
        }
        if (!Janelas::Existe(classe)) {
            EXPECT_FALSE(habilitado);
            semJanela << classe;
            return;
        }
        ASSERT_TRUE(habilitado);
        plat::ui::Respostas::limpa();
        const qsizetype antes = vistas.size();
        dispara();
        const QStringList abertas = abertasDesde(antes);
        EXPECT_FALSE(abertas.isEmpty())
            << "nada abriu; mensagens: " << plat::ui::Respostas::textos().join("|").toStdString();
        if (!abertas.isEmpty()) {
            const QString esperada = kRelatorios.contains(classe)
                                         ? QStringLiteral("plat::report::Visualizacao")
                                         : classe;
            EXPECT_TRUE(eh(abertas.first(), esperada)) << abertas.first().toStdString();
        }
    }

    std::unique_ptr<TFormPrincipal> principal;
    QStringList vistas;  // "object name|class" of the windows shown
    struct Medida {
        QString janela;
        QSize tamanho;
        QSize minimo;
    };
    std::vector<Medida> medidas;
};

TEST_F(MenuTest, CadaItemECadaFiguraAbreSuaJanelaOuEstaDesabilitado) {
    QSet<QString> semJanela;
    int itens = 0;
    QAction* sair = nullptr;
    for (QAction* m : principal->menuBar()->actions()) {
        ASSERT_NE(m->menu(), nullptr);
        for (QAction* a : m->menu()->actions()) {
            if (a->isSeparator()) continue;
            ++itens;
            const QString classe = a->data().toString();
            ASSERT_FALSE(classe.isEmpty()) << a->text().toStdString();
            if (classe == ":sair") sair = a;
            confere(
                m->text() + " / " + a->text(), classe, [a] { a->trigger(); }, a->isEnabled(),
                semJanela);
        }
    }
    EXPECT_GT(itens, 70);
    QToolButton* sairFigura = nullptr;
    for (QToolButton* b : principal->findChildren<QToolButton*>()) {
        const QString classe = b->property("classe").toString();
        if (classe.isEmpty()) continue;
        if (classe == ":sair") sairFigura = b;
        confere(
            "figura " + b->text(), classe, [b] { b->click(); }, b->isEnabled(), semJanela);
    }
    EXPECT_EQ(semJanela, kAindaSemJanela);

    // Leaving by the menu closes the main window and records the logoff.
    ASSERT_NE(sair, nullptr);
    ASSERT_NE(sairFigura, nullptr);
    sair->trigger();
    EXPECT_FALSE(principal->isVisible());
    EXPECT_EQ(conta("select count(*) from HISTORICO where ACAO = 'Saiu Programa'"), 1);
}

// Every registered window, and whatever it opens on its way, fits a 1024x768 screen.
TEST_F(MenuTest, CadaJanelaCabeEm1024x768) {
    const QSize tela(1024, 768);
    const QStringList classes = Janelas::Classes();
    ASSERT_GT(classes.size(), 20);
    for (const QString& classe : classes) {
        SCOPED_TRACE(classe.toStdString());
        const std::size_t antes = medidas.size();
        plat::ui::Respostas::limpa();
        plat::ui::Guarda([&] { Janelas::Abre(classe); });
        EXPECT_GT(medidas.size(), antes) << "nada abriu";
        for (std::size_t i = antes; i < medidas.size(); ++i) {
            const Medida& m = medidas[i];
            EXPECT_TRUE(m.tamanho.width() <= tela.width() && m.tamanho.height() <= tela.height())
                << m.janela.toStdString() << " " << m.tamanho.width() << "x" << m.tamanho.height();
            EXPECT_TRUE(m.minimo.width() <= tela.width() && m.minimo.height() <= tela.height())
                << m.janela.toStdString() << " minimo " << m.minimo.width() << "x"
                << m.minimo.height();
        }
    }
    const QSize principalMinimo = principal->minimumSizeHint();
    EXPECT_TRUE(principalMinimo.width() <= tela.width() &&
                principalMinimo.height() <= tela.height())
        << principalMinimo.width() << "x" << principalMinimo.height();
}

}  // namespace
