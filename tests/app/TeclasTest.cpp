#include "checkout/UnitFecSimples.h"
#include "finance/UnitBusDupX.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitSelecX.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitCalender.h"
#include "ordering/UnitDelivere.h"
#include "platform/print/Impressora.h"
#include "tests/app/GerenteTest.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QToolButton>

namespace {

namespace grav = plat::print::Gravacao;

const QString kSemCalculadora = QStringLiteral("Calculadora não encontrada");

// A key and what it does in a window where it acts: the message it shows or the window it
// opens.
struct Tecla {
    Qt::Key tecla;
    QString mensagem;
    QString abre;
};

class TeclasTest : public GerenteTest {
  protected:
    void SetUp() override {
        GerenteTest::SetUp();
        if (HasFatalFailure()) return;
        // F2 then tells that it acted with the program's message.
        Instalacao::grava("Calculadora", raiz.caminho() + "/sem-calculadora");
        CalenderAberto.clear();
        grav::liga({{"Caixa", true}}, "Caixa");
    }
    void TearDown() override {
        grav::desliga();
        GerenteTest::TearDown();
    }

    // The window active with the focus in one of its controls, as the user finds it.
    static void ativa(QDialog& d) {
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << d.objectName().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&d] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == &d;
        })) << d.objectName().toStdString();
    }
    // A key where the focus is, as the keyboard sends it.
    static void aperta(Qt::Key k) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : QApplication::activeWindow(), k);
        QApplication::processEvents();
    }
    // In `filha`, a window that the one with the keys opened: each key does what it does there,
    // and none acts under a message box over `filha`.
    void confere(QDialog& filha, const QList<Tecla>& teclas) {
        ativa(filha);
        if (HasFatalFailure()) return;
        const std::string onde = filha.objectName().toStdString();
        for (const Tecla& t : teclas) {
            const std::string nome = QKeySequence(t.tecla).toString().toStdString();
            plat::ui::Respostas::limpa();
            const qsizetype antes = plat::ui::Roteiro::abertas().size();
            aperta(t.tecla);
            EXPECT_EQ(mensagens(), t.mensagem.isEmpty() ? QStringList{} : QStringList{t.mensagem})
                << nome << " em " << onde;
            EXPECT_EQ(plat::ui::Roteiro::abertas().mid(antes),
                      t.abre.isEmpty() ? QStringList{} : QStringList{t.abre})
                << nome << " em " << onde;
        }
        const qsizetype antes = plat::ui::Roteiro::abertas().size();
        EXPECT_EQ(teste::SobUmaMensagem([&] {
                      for (const Tecla& t : teclas) aperta(t.tecla);
                  }),
                  QStringList{})
            << "sob uma mensagem em " << onde;
        EXPECT_EQ(plat::ui::Roteiro::abertas().mid(antes), QStringList{})
            << "sob uma mensagem em " << onde;
        filha.reject();
    }
};

// The payables window and the check bill take the application's keys while they are open: the
// calculator and the calendar of the one, the calendar of the other, act in the windows they
// open as in themselves (a second calendar never comes), and nothing acts under a message box.
TEST_F(TeclasTest, JanelaQueTomaAsTeclasAsMantemNasQueAbre) {
    const QList<Tecla> calculadoraECalendario{{Qt::Key_F2, kSemCalculadora, {}},
                                              {Qt::Key_F3, {}, "TFormCalender"}};
    const QList<Tecla> noCalendario{{Qt::Key_F2, kSemCalculadora, {}}, {Qt::Key_F3, {}, {}}};
    int filhas = 0;
    quando<TFormCadDupX>([&](TFormCadDupX& f) {
        ativa(f);
        if (HasFatalFailure()) return;
        quando<TFormCalender>([&](TFormCalender& c) {
            ++filhas;
            confere(c, noCalendario);
        });
        aperta(Qt::Key_F3);
        // Back in the window once the calendar is gone, as the window manager leaves it.
        ativa(f);
        quando<TFormBusDupX>([&](TFormBusDupX& b) {
            ++filhas;
            confere(b, calculadoraECalendario);
        });
        aperta(Qt::Key_F9);
        ativa(f);
        quando<TFormSelecX>([&](TFormSelecX& s) {
            ++filhas;
            confere(s, calculadoraECalendario);
        });
        f.SpeedButton2->click();
        f.reject();
    });
    {
        TFormCadDupX f;
        plat::ui::ExecutaModal(f);
    }
    EXPECT_EQ(filhas, 3);

    // A delivery slip: its check bill opens the delivery assignment.
    Logon().executa("insert into CABMESA (MESA, STATUS, HORA, CLIMESA) values ('000012', 0, ?, 1)",
                    {QTime(19, 5, 0)});
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values ('000012', '10', "
        "'CHOPP', 2, 5, '1')");
    quando<TFormFecSimples>([&](TFormFecSimples& f) {
        ativa(f);
        if (HasFatalFailure()) return;
        f.Edit2->setText("000012");
        f.MaskEdit1->setText("S");
        quando<TFormDelivere>([&](TFormDelivere& d) {
            ++filhas;
            confere(d, {{Qt::Key_F3, {}, "TFormCalender"}});
        });
        f.BitBtn1->click();
        if (f.isVisible()) f.reject();
    });
    {
        TFormFecSimples f;
        plat::ui::ExecutaModal(f);
    }
    EXPECT_EQ(filhas, 4);
}

}  // namespace
