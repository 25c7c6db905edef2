#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Guarda.h"
#include "tests/app/GerenteTest.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// What the sweep does with a window.
enum class Modo {
    Dirige,     // every line edit, then its confirming button
    NaoDirige,  // opened and closed only
};

struct Regra {
    Modo modo = Modo::Dirige;
    const char* confirma = nullptr;  // object name or text of the confirming button
    const char* motivo = nullptr;
};

// Windows the sweep treats otherwise than by default. A window that is not here is driven and
// its confirming button is found by its caption ("Confirma...", "Gravar", "OK").
const std::map<QString, Regra>& Regras() {
    // Every window is driven today, each confirmed by its caption.
    static const std::map<QString, Regra> regras = {};
    return regras;
}

// The bad inputs: typed into every line edit of a window in turn.
QStringList Entradas() {
    return {"nan",
            "inf",
            "1e308",
            "1000000000",
            "-50",
            "",
            QString(300, u'9'),
            "31/02/25",
            QString::fromUtf8("ÇÃOé€ñ"),
            "' or 1=1 --"};
}

// The engine's own words: never what a user reads.
bool TextoDoBanco(const QString& m) {
    const QString t = m.trimmed();
    for (const char* inicio :
         {"Dynamic SQL Error", "arithmetic exception", "string right truncation", "exception "})
        if (t.startsWith(QLatin1String(inicio), Qt::CaseInsensitive)) return true;
    return false;
}

// Types a text key by key, letters beyond ASCII included (QTest's own typing takes ASCII only).
void Digita(QWidget* w, const QString& texto) {
    const QPointer<QWidget> alvo = w;
    for (const QChar c : texto) {
        if (!alvo) return;
        if (c.unicode() < 128) {
            QTest::keyClick(alvo, c.toLatin1());
        } else {
            QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(alvo, &aperta);
            QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            if (alvo) QApplication::sendEvent(alvo, &solta);
        }
    }
}

QString SemAtalho(QString t) {
    return t.remove(u'&').simplified();
}

QPushButton* Confirmacao(QDialog& d, const Regra& regra) {
    const auto botoes = d.findChildren<QPushButton*>();
    if (regra.confirma) {
        for (QPushButton* b : botoes)
            if (b->objectName() == QLatin1String(regra.confirma) ||
                SemAtalho(b->text()) == QLatin1String(regra.confirma))
                return b;
        return nullptr;
    }
    for (QPushButton* b : botoes) {
        const QString t = SemAtalho(b->text());
        if (t.startsWith(QLatin1String("Confirma"), Qt::CaseInsensitive) ||
            t.startsWith(QLatin1String("Gravar"), Qt::CaseInsensitive) || t == "OK")
            return b;
    }
    return nullptr;
}

// One fault found: the window, the input, the field and what went wrong.
struct Falha {
    QString janela, entrada, campo, texto;
};

constexpr int kGrupos = 6;

class JanelasTest : public GerenteTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GerenteTest::SetUp();
        if (HasFatalFailure()) return;
        OperadorAtual = "GERENTE";
        DireitosUsuario = 767;
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO) values "
            "(?, '000001', 'CHOPP', 5, 2)",
            {NovoId("PRODUTOS")});
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
            "('000012', 1, 0, 'N', 'N')");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "('000012', '000001', 'CHOPP', 2, 5, 1)");
        // The window the registry opens is driven; whatever it opens on the way is closed,
        // supervisor prompts answered by the manager.
        plat::ui::Roteiro::definePadrao([this](QDialog& d) {
            if (AtendeSupervisor(d)) return;
            if (dirigindo_) {
                d.reject();
                return;
            }
            dirigindo_ = true;
            plat::ui::Guarda([&] { dirige(d); });
            dirigindo_ = false;
            if (d.isVisible()) d.reject();
        });
    }
    void TearDown() override {
        Tabela().FechaTodos();
        Janelas::Limpa();
        RegistraJanelasFundacao();
        JanelaTest::TearDown();
    }

    // Types the input into every line edit in turn, moving the focus on after each; then
    // presses the confirming button.
    void dirige(QDialog& d) {
        const QPointer<QDialog> janela = &d;
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        QList<QPointer<QLineEdit>> campos;
        for (QLineEdit* e : d.findChildren<QLineEdit*>()) campos << e;
        for (const QPointer<QLineEdit>& e : campos) {
            if (!janela || !d.isVisible()) return;
            if (!e || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->window() != &d)
                continue;
            campo_ = e->objectName();
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            if (entrada_.isEmpty())
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                Digita(e, entrada_);
            if (e) QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
            confere();
        }
        if (!janela || !d.isVisible()) return;
        campo_ = "(confirma)";
        if (QPushButton* b = Confirmacao(d, regra_); b && b->isVisible() && b->isEnabled()) {
            b->click();
            QApplication::processEvents();
        }
        confere();
    }

    // Messages shown since the last look.
    void confere() {
        const auto& mostradas = plat::ui::Respostas::mostradas();
        for (; vistas_ < mostradas.size(); ++vistas_)
            if (TextoDoBanco(mostradas[vistas_].texto))
                falhas_.push_back({classe_, entrada_, campo_, mostradas[vistas_].texto});
        plat::ui::CancelaEncerramento();
    }

    // Every stored double of the database is finite.
    void confereNumeros() {
        const auto colunas = Logon().executa(
            "select trim(rf.RDB$RELATION_NAME) as T, trim(rf.RDB$FIELD_NAME) as C from "
            "RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME where "
            "f.RDB$FIELD_TYPE in (10, 27) and coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and "
            "r.RDB$VIEW_BLR is null");
        for (const auto& l : colunas.linhas()) {
            const QString t = l.at(0).toString(), c = l.at(1).toString();
            const auto valores = Logon().executa("select \"" + c + "\" from \"" + t +
                                                 "\" where \"" + c + "\" is not null");
            for (const auto& v : valores.linhas())
                if (!std::isfinite(v.at(0).toDouble()))
                    falhas_.push_back({classe_, entrada_, t + "." + c, "valor nao finito"});
        }
    }

    QString classe_, entrada_, campo_;
    Regra regra_;
    bool dirigindo_ = false;
    std::size_t vistas_ = 0;
    std::vector<Falha> falhas_;
};

// Every registered window, every line edit, every bad input: the program lives, speaks its own
// words and stores no number that is not finite.
TEST_P(JanelasTest, EntradaRuimEmCadaCampo) {
    const QStringList classes = Janelas::Classes();
    ASSERT_GT(classes.size(), 20);
    for (const auto& [classe, regra] : Regras())
        EXPECT_TRUE(classes.contains(classe)) << classe.toStdString() << " nao registrada";
    int abertas = 0;
    for (qsizetype i = GetParam(); i < classes.size(); i += kGrupos) {
        classe_ = classes[i];
        SCOPED_TRACE(classe_.toStdString());
        const auto r = Regras().find(classe_);
        regra_ = r == Regras().end() ? Regra{} : r->second;
        for (const QString& entrada : Entradas()) {
            entrada_ = entrada;
            plat::ui::Respostas::limpa();
            vistas_ = 0;
            if (regra_.modo == Modo::NaoDirige) {
                dirigindo_ = true;
                entrada_ = "(nao dirigida)";
            }
            campo_ = "(abertura)";
            plat::ui::Guarda([&] { Janelas::Abre(classe_); });
            confere();
            dirigindo_ = false;
            Tabela().FechaTodos();
            if (regra_.modo == Modo::NaoDirige) break;
        }
        confereNumeros();
        ++abertas;
    }
    EXPECT_GT(abertas, 0);
    QStringList texto;
    for (const Falha& f : falhas_)
        texto << f.janela + " [" + f.entrada.left(12) + "] " + f.campo + ": " + f.texto.left(160);
    EXPECT_TRUE(falhas_.empty()) << texto.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grupos, JanelasTest, ::testing::Range(0, kGrupos),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "grupo" + std::to_string(i.param + 1);
                         });

}  // namespace
