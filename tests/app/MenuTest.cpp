#include "app/Subsistemas.h"
#include "backoffice/UnitAltLan2.h"
#include "backoffice/UnitComplemento.h"
#include "backoffice/UnitDebCreFunc.h"
#include "backoffice/UnitFPaga.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitProd.h"
#include "backoffice/UnitTipos.h"
#include "checkout/UnitSangria.h"
#include "finance/UnitBan.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitDespesas.h"
#include "finance/UnitLancamentos.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitProtecao.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitEntregador.h"
#include "ordering/UnitEscrever.h"
#include "ordering/UnitReserva.h"
#include "ordering/UnitTaxaEnt.h"
#include "ordering/UnitVerCliente.h"
#include "platform/data/Vinculos.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Tela.h"
#include "tests/app/GerenteTest.h"

#include "platform/ui/TecladoToque.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Windows the menu and the tool bar name that no subsystem has yet: their items are disabled.
// A window that lands leaves this list.
const QSet<QString> kAindaSemJanela = {};

// Items registered as reports: they open the report preview.
const QSet<QString> kRelatorios = {"TFormHistQui"};

// The window each command of the main window itself opens ("" when it shows a message only).
QString janelaDoComando(const QString& comando) {
    if (comando == ":imagem") return "OpenPictureDialog1";
    if (comando == ":terminal") return "InputBoxTerminal";
    return {};
}

// Room a window manager takes above a window for its title bar: a 1024x768 screen leaves a
// frame of at most 1024x740.
constexpr int kTitulo = 28;

// The text a label or button shows: mnemonic marks out, one entry per line.
QStringList Linhas(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t.split(u'\n');
}

int Largura(const QFontMetrics& fm, const QString& texto) {
    int l = 0;
    // Blanks at the end of a line show nothing.
    for (QString linha : Linhas(texto)) {
        while (linha.endsWith(u' ')) linha.chop(1);
        l = std::max(l, fm.horizontalAdvance(linha));
    }
    return l;
}

QString Nome(const QWidget* w) {
    const QString n = w->objectName().isEmpty() ? QString() : w->objectName() + u' ';
    return n + w->metaObject()->className();
}

// The touch keyboard of a window (it has no meta-object of its own).
plat::ui::TecladoToque* Teclado(QWidget& janela) {
    for (QWidget* w : janela.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<plat::ui::TecladoToque*>(w)) return t;
    return nullptr;
}

// Labels and buttons of a shown window whose text is wider than the room they show it in.
QStringList TextosCortados(QWidget& janela) {
    QStringList cortados;
    const auto corta = [&](const QWidget* w, const QString& texto, int quer, int mostra) {
        if (quer > mostra)
            cortados << QStringLiteral("%1 \"%2\": texto de %3 px em %4 px")
                            .arg(Nome(w), texto.simplified())
                            .arg(quer)
                            .arg(mostra);
    };
    for (QLabel* l : janela.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&janela) || l->text().isEmpty() || l->wordWrap() ||
            l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        // Without a buddy a label shows its "&" as it is.
        QString t = l->text();
        if (!l->buddy()) t.replace(u'&', QStringLiteral("&&"));
        corta(l, l->text(), Largura(l->fontMetrics(), t),
              l->contentsRect().width() - 2 * l->margin());
    }
    for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&janela) || b->text().isEmpty()) continue;
        const int texto = Largura(b->fontMetrics(), b->text());
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(p);
            const QRect r = p->style()->subElementRect(QStyle::SE_PushButtonContents, &o, p);
            const int icone = p->icon().isNull() ? 0 : p->iconSize().width() + 4;
            corta(b, b->text(), texto + icone, r.width());
        } else if (auto* c = qobject_cast<QCheckBox*>(b)) {
            QStyleOptionButton o;
            o.initFrom(c);
            corta(b, b->text(), texto,
                  c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c).width());
        } else if (auto* r = qobject_cast<QRadioButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(r);
            corta(b, b->text(), texto,
                  r->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, r).width());
        } else if (auto* t = qobject_cast<QToolButton*>(b)) {
            const bool soIcone =
                t->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (t->toolButtonStyle() == Qt::ToolButtonFollowStyle && !t->icon().isNull());
            if (soIcone) continue;
            const int lado =
                t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !t->icon().isNull()
                    ? t->iconSize().width() + 4
                    : 0;
            corta(b, b->text(), texto + lado, t->contentsRect().width() - 6);
        }
    }
    return cortados;
}

// An empty list narrower than this many characters will show no name a user can read.
constexpr int kListaMinima = 10;

// Grid headers cut, and lists too narrow for their items or for a readable name.
QStringList ListasEstreitas(QWidget& janela) {
    QStringList estreitas;
    for (QTableView* g : janela.findChildren<QTableView*>()) {
        QHeaderView* h = g->horizontalHeader();
        if (!g->isVisibleTo(&janela) || !g->model() || h->isHidden()) continue;
        const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A selected row highlights every title, drawn bold.
        QFont fonte = h->font();
        fonte.setBold(h->highlightSections());
        const QFontMetrics fm(fonte);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i)) continue;
            const QString t = g->model()->headerData(i, Qt::Horizontal).toString();
            const int quer = fm.horizontalAdvance(t) + margem;
            if (quer > h->sectionSize(i))
                estreitas << QStringLiteral("%1 coluna \"%2\": titulo de %3 px em %4 px")
                                 .arg(Nome(g), t)
                                 .arg(quer)
                                 .arg(h->sectionSize(i));
        }
    }
    for (QComboBox* c : janela.findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(&janela)) continue;
        // A list filled from the database may have nothing yet: it keeps room for a name.
        int quer = 0;
        for (int i = 0; i < c->count(); ++i)
            quer = std::max(quer, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        if (quer == 0) quer = kListaMinima * c->fontMetrics().averageCharWidth();
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const int mostra =
            c->style()
                ->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c)
                .width();
        if (quer > mostra)
            estreitas
                << QStringLiteral("%1: lista de %2 px em %3 px").arg(Nome(c)).arg(quer).arg(mostra);
    }
    for (QListView* l : janela.findChildren<QListView*>()) {
        // A combo box's popup list is a window of its own, measured with its box.
        if (l->window() != &janela || !l->isVisibleTo(&janela)) continue;
        const int quer = std::max(kListaMinima * l->fontMetrics().averageCharWidth(),
                                  l->model() ? l->sizeHintForColumn(0) : 0);
        if (quer > l->viewport()->width())
            estreitas << QStringLiteral("%1: lista de %2 px em %3 px")
                             .arg(Nome(l))
                             .arg(quer)
                             .arg(l->viewport()->width());
    }
    return estreitas;
}

// A line edit of a window, by the window's class and the member's name.
struct Controle {
    const char* janela;
    const char* campo;
    std::function<QLineEdit*(QWidget&)> acha;
};

template <typename Janela>
Controle Membro(const char* janela, const char* campo, QLineEdit* (*acha)(Janela&)) {
    return {janela, campo, [acha](QWidget& w) { return acha(static_cast<Janela&>(w)); }};
}

// A control of a window whose header the test does not include, by its object name.
Controle PorNome(const char* janela, const char* campo) {
    return {janela, campo,
            [campo](QWidget& w) { return w.findChild<QLineEdit*>(QString::fromLatin1(campo)); }};
}

#define CAMPO(Janela, campo) Membro<Janela>(#Janela, #campo, [](Janela& j) { return j.campo; })

// An edit whose text a window stores, and the column it is stored in.
struct CampoGravado {
    Controle controle;
    const char* tabela;
    const char* coluna;
};

const std::vector<CampoGravado>& Campos() {
    static const std::vector<CampoGravado> campos = {
        {PorNome("TFormBalcao", "Edit2"), "COZINHA2", "GARCOM"},
        {PorNome("TFormBalcao", "Edit3"), "MESA", "CODIGO"},
        {PorNome("TFormBalcao", "Edit44"), "ACOMPMESA", "PRODUTO"},
        {CAMPO(TFormEntregador, Edit2), "DELICAD", "NOME"},
        {CAMPO(TFormEntregador, Edit3), "DELICAD", "ENDERECO"},
        {CAMPO(TFormEntregador, Edit4), "DELICAD", "CIDADE"},
        {CAMPO(TFormEntregador, Edit5), "DELICAD", "ESTADO"},
        {CAMPO(TFormEntregador, Edit6), "DELICAD", "FONE"},
        {CAMPO(TFormEscrever, Edit1), "ACOMPMESA", "PRODUTO"},
        {CAMPO(TFormReserva, DBEdit3), "RESERVA", "CLIENTE"},
        {CAMPO(TFormTaxaEnt, Edit1), "ENTREGA", "BAIRRO"},
        {CAMPO(TFormVerCliente, Edit29), "CLIENTES", "NOME"},
        {CAMPO(TFormVerCliente, Edit30), "CLIENTES", "ENDERECO"},
        {CAMPO(TFormVerCliente, Edit31), "CLIENTES", "CENDERECO"},
        {CAMPO(TFormVerCliente, Edit32), "CLIENTES", "CIDADE"},
        {CAMPO(TFormVerCliente, Edit47), "CLIENTES", "ESTADO"},
        {PorNome("TFormPagaantes", "Edit1"), "CABMESA", "MESA"},
        {CAMPO(TFormSangria, Edit3), "SANGRIA", "HISTORICO"},
        {CAMPO(TFormDebCreFunc, Edit2), "VALES", "HISTORICO"},
        {CAMPO(TFormFPaga, Edit2), "FORMAPAGA", "NOME"},
        {CAMPO(TFormFPaga, Edit3), "FORMAPAGA", "BX"},
        {CAMPO(TFormTipos, Edit2), "TIPOS", "NOME"},
        {CAMPO(TFormComplemento, Edit2), "COMPLEMENTO", "NOME"},
        {CAMPO(TFormMovEst, Edit2), "ESTFIC", "HISTORICO"},
        {CAMPO(TFormAltLan2, DBEdit3), "ESTFIC", "HISTORICO"},
        {CAMPO(TFormKit, Edit1), "KITMASTER", "CODIGO"},
        {CAMPO(TFormProd, Edit1), "PRODUTOS", "CODIGO"},
        {CAMPO(TFormProd, DBEdit2), "PRODUTOS", "NOME"},
        {CAMPO(TFormProd, DBEdit4), "PRODUTOS", "UNIDADE"},
        {CAMPO(TFormProd, DBEdit14), "PRODUTOS", "LOCACAO"},
        {CAMPO(TFormProd, DBEdit3), "PRODUTOS", "CLAS"},
        {CAMPO(TFormProd, EditTamanho[0]), "MOEDA", "LOCAL"},
        {CAMPO(TFormProd, EditTamanho[4]), "MOEDA", "LOCAL"},
        {CAMPO(TFormProd, EditIngrediente), "ACOMPANHA", "PRODUTO"},
        {CAMPO(TFormEntradax, Edit1), "CAIXA", "HISTORICO"},
        {CAMPO(TFormAlterarx, Edit1), "CAIXA", "HISTORICO"},
        {CAMPO(TFormDespesas, Edit2), "DESPESA", "NOME"},
        {CAMPO(TFormCadDupX, Edit1), "PAGARQ", "DUPLICATA"},
        {CAMPO(TFormCadDupX, Edit3), "PAGARQ", "NOME"},
        {CAMPO(TFormCadDupX, Edit8), "PAGARQ", "BANCO"},
    };
    return campos;
}

#undef CAMPO

class MenuTest : public GerenteTest {
  protected:
    void SetUp() override {
        GerenteTest::SetUp();
        if (HasFatalFailure()) return;
        quando<TFormProtecao>([](TFormProtecao& f) {
            f.EditNome->setText("GERENTE");
            f.EditSenha->setText("g3");
            f.BitBtn1->click();
        });
        principal = std::make_unique<TFormPrincipal>();
        plat::ui::MostraMaximizada(*principal);
        // Every supervisor prompt is answered by the manager; every other window is
        // recorded by the runner and closed as cancelled.
        plat::ui::Roteiro::definePadrao([this](QDialog& d) {
            if (!AtendeSupervisor(d)) {
                vistas << d.objectName() + u'|' + d.metaObject()->className();
                mede(d, vistas.last());
                // The counter page and its payment panel, opened as the cashier does.
                if (auto* b = qobject_cast<TFormBalcao*>(&d)) {
                    b->PageControl1->setCurrentIndex(1);
                    QApplication::setActiveWindow(&d);
                    b->Edit16->setFocus(Qt::MouseFocusReason);
                    mede(d, vistas.last() + " na pagina Balcao");
                    b->AdvGlowButton13->click();
                    EXPECT_TRUE(b->Panel6->isVisible()) << "F9 nao abriu o pagamento";
                    mede(d, vistas.last() + " com o pagamento");
                }
                // The on-screen keyboard takes its room inside the same window.
                if (auto* t = Teclado(d);
                    t && !t->isVisible() &&
                    t->disposicao() == plat::ui::TecladoToque::Disposicao::Completo) {
                    QApplication::setActiveWindow(&d);
                    const auto f3 = [&d] {
                        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F3);
                    };
                    f3();
                    EXPECT_TRUE(t->isVisible())
                        << "F3 nao mostrou o teclado de " << Nome(&d).toStdString();
                    mede(d, vistas.last() + " com o teclado do F3");
                    comTeclado << Nome(&d);
                    f3();
                }
                if (aoAbrir) aoAbrir(d);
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

    void mede(QDialog& d, const QString& nome) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Medida m{nome,
                 d.frameGeometry(),
                 d.geometry(),
                 d.screen()->availableGeometry(),
                 d.isMaximized(),
                 d.minimumSizeHint(),
                 TextosCortados(d) + ListasEstreitas(d)};
        if (auto* v = qobject_cast<plat::report::Visualizacao*>(&d)) {
            EXPECT_EQ(v->CaixaZoom->currentText(), "Largura da página");
            m.folha = v->Folha->pixmap().width();
            m.vista = v->findChild<QScrollArea*>()->viewport()->width();
        }
        medidas.push_back(m);
    }

    std::unique_ptr<TFormPrincipal> principal;
    QStringList vistas;  // "object name|class" of the windows shown
    struct Medida {
        QString janela;
        QRect moldura;  // the frame as the platform gives it
        QRect cliente;
        QRect area;  // the screen's available area
        bool maximizada;
        QSize minimo;
        QStringList cortados;
        int folha = -1;  // a preview's page width and the width of the room it is shown in
        int vista = -1;
    };
    std::vector<Medida> medidas;
    QStringList comTeclado;                 // windows measured with their F3 keyboard shown
    std::function<void(QDialog&)> aoAbrir;  // sees each window before it is cancelled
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
    int previas = 0;
    for (const QString& classe : classes) {
        SCOPED_TRACE(classe.toStdString());
        const std::size_t antes = medidas.size();
        plat::ui::Respostas::limpa();
        plat::ui::Guarda([&] { Janelas::Abre(classe); });
        EXPECT_GT(medidas.size(), antes) << "nada abriu";
        for (std::size_t i = antes; i < medidas.size(); ++i) {
            const Medida& m = medidas[i];
            const std::string janela = m.janela.toStdString();
            EXPECT_EQ(m.area, QRect(QPoint(0, 0), tela)) << janela;
            // A title bar the platform does not draw is counted above the frame.
            const int titulo =
                m.maximizada ? 0 : std::max(0, kTitulo - (m.cliente.top() - m.moldura.top()));
            const QRect comTitulo = m.moldura.adjusted(0, -titulo, 0, 0);
            EXPECT_TRUE(m.area.contains(comTitulo))
                << janela << ": moldura " << comTitulo.width() << "x" << comTitulo.height()
                << " em (" << comTitulo.x() << "," << comTitulo.y()
                << "), titulo incluido, fora de " << m.area.width() << "x" << m.area.height();
            EXPECT_TRUE(m.minimo.width() <= m.area.width() &&
                        m.minimo.height() + titulo <= m.area.height())
                << janela << ": minimo " << m.minimo.width() << "x" << m.minimo.height();
            EXPECT_TRUE(m.cortados.isEmpty())
                << janela << ": " << m.cortados.join("; ").toStdString();
            // Maximised takes the whole area, whether or not something maximises it.
            if (m.maximizada) {
                EXPECT_EQ(m.moldura, m.area) << janela << ": maximizada em " << m.moldura.width()
                                             << "x" << m.moldura.height();
            }
            if (m.vista >= 0) {
                ++previas;
                EXPECT_TRUE(m.maximizada) << janela;
                EXPECT_GT(m.folha, m.vista * 8 / 10)
                    << janela << ": pagina de " << m.folha << " px em " << m.vista << " px";
            }
        }
    }
    EXPECT_GT(previas, 0);
    EXPECT_EQ(principal->frameGeometry(), principal->screen()->availableGeometry());
    EXPECT_TRUE(comTeclado.contains("FormBalcao TFormBalcao"))
        << comTeclado.join(",").toStdString();
    const QSize principalMinimo = principal->minimumSizeHint();
    EXPECT_TRUE(principalMinimo.width() <= tela.width() &&
                principalMinimo.height() <= tela.height())
        << principalMinimo.width() << "x" << principalMinimo.height();
}

// Every edit a window stores takes its column's width, whether the window comes from the
// registry or from the window that opens it.
TEST_F(MenuTest, CampoGravadoTemALarguraDaColuna) {
    QStringList conferidas;
    const auto confere = [&](QWidget& janela) {
        const QString classe = janela.metaObject()->className();
        for (const CampoGravado& c : Campos()) {
            if (classe != c.controle.janela) continue;
            SCOPED_TRACE(classe.toStdString() + "." + c.controle.campo);
            const auto r = Logon().executa(
                "select f.RDB$CHARACTER_LENGTH as L from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = ? and "
                "rf.RDB$FIELD_NAME = ?",
                {QString(c.tabela), QString(c.coluna)});
            const int largura = r.vazio() ? 0 : r.primeiro("L").toInt();
            ASSERT_GT(largura, 0) << c.tabela << "." << c.coluna << " nao e texto do esquema";
            QLineEdit* campo = c.controle.acha(janela);
            ASSERT_NE(campo, nullptr);
            EXPECT_EQ(campo->maxLength(), largura);
            conferidas << classe;
        }
    };
    aoAbrir = confere;
    for (const QString& classe : Janelas::Classes()) {
        SCOPED_TRACE(classe.toStdString());
        plat::ui::Respostas::limpa();
        plat::ui::Guarda([&] { Janelas::Abre(classe); });
    }
    {
        TFormEscrever w;
        confere(w);
    }
    {
        TFormVerCliente w;
        confere(w);
    }
    {
        TFormAltLan2 w("000001", QDate(2024, 1, 1), QDate(2024, 1, 31));
        confere(w);
    }
    {
        TFormBan ban;
        TFormEntradax entrada(ban);
        confere(entrada);
        TFormAlterarx altera(ban);
        confere(altera);
        TFormDespesas despesas(ban);
        confere(despesas);
    }
    for (const CampoGravado& c : Campos())
        EXPECT_TRUE(conferidas.contains(c.controle.janela)) << c.controle.janela << " nao abriu";
    // A table or column no helper found: a misspelt name in some window.
    EXPECT_TRUE(plat::data::ColunasNaoAchadas().isEmpty())
        << plat::data::ColunasNaoAchadas().join(", ").toStdString();
}

}  // namespace
