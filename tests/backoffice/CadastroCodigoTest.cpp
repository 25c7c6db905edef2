/*
 * Types a negative code in the code box of four register windows and leaves it with Tab, as a user
 * would. Each window and each spelling of the code gets a new window, and the table is counted
 * before and after. The windows differ in type but are handled alike, through a dialog pointer and
 * its code box.
 */
#include "backoffice/CadastroCodigo.h"

#include "backoffice/UnitCliente.h"
#include "backoffice/UnitForne.h"
#include "backoffice/UnitProd.h"
#include "backoffice/UnitVendedor.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

namespace ui = plat::ui;

class CadastroCodigoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // The customer window takes its starting code from this global, so a leftover value would
        // change what it opens on.
        CodigoClienteNovo.clear();
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
};

// Returns a function, so a window is built only when its case runs. Edit1 is taken while the type
// is still T, since QDialog has no such member.
template <typename T>
std::function<std::pair<std::unique_ptr<QDialog>, QLineEdit*>()> Abre() {
    return [] {
        auto f = std::make_unique<T>();
        QLineEdit* caixa = f->Edit1;
        return std::pair<std::unique_ptr<QDialog>, QLineEdit*>{std::move(f), caixa};
    };
}

// A code below zero names no row in any register that offers to create the code typed: it is
// refused with the negative text before the question, however it is padded, and nothing is
// stored even with Yes waiting for the question.
TEST_F(CadastroCodigoTest, CodigoNegativoRecusadoEmTodoCadastro) {
    const struct {
        const char* cadastro;
        std::function<std::pair<std::unique_ptr<QDialog>, QLineEdit*>()> abre;
        const char* tabela;
    } cadastros[] = {
        {"produtos", Abre<TFormProd>(), "PRODUTOS"},
        {"fornecedores", Abre<TFormForne>(), "FORNECEDOR"},
        {"clientes", Abre<TFormCliente>(), "CLIENTES"},
        {"funcionarios", Abre<TFormVendedor>(), "VENDEDOR"},
    };
    for (const auto& c : cadastros) {
        const QString contagem = QStringLiteral("select count(*) from ") + c.tabela;
        const int antes = conta(contagem);
        for (const char* digitado : {"-5", "-5 ", " -5"}) {
            SCOPED_TRACE(std::string(c.cadastro) + " [" + digitado + "]");
            ui::Respostas::limpa();
            // If the question were asked, this Yes would create the row and the count would rise.
            ui::Respostas::enfileira(ui::Sim);
            auto [janela, caixa] = c.abre();
            janela->show();
            janela->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
            caixa->setFocus();
            caixa->selectAll();
            QTest::keyClicks(caixa, digitado);
            QTest::keyClick(caixa, Qt::Key_Tab);
            QApplication::processEvents();
            // The padded forms are told as "-5" too: the blanks are gone before the message is
            // made.
            EXPECT_EQ(mensagens(), QStringList{plat::text::textoErroNegativo("-5")});
            EXPECT_EQ(conta(contagem), antes);
            EXPECT_TRUE(janela->isVisible());
            // The focus stays in the box, ready for another code.
            EXPECT_TRUE(caixa->hasFocus());
        }
    }
}

}  // namespace
