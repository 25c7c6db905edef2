#include "app/Instancia.h"
#include "backoffice/RegistroCadastros.h"
#include "checkout/RegistroCaixa.h"
#include "finance/RegistroFinancas.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "ordering/RegistroPedidos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calvira 16"));

    InstanciaUnica instancia(QStringLiteral("Calvira 16"));
    if (instancia.OutraEmExecucao()) return 0;

    RegistraJanelasFundacao();
    RegistraJanelasCadastros();
    RegistraJanelasCaixa();
    RegistraJanelasPedidos();
    RegistraJanelasFinancas();

    std::unique_ptr<TLogon> logon;
    std::unique_ptr<TFormPrincipal> principal;
    const bool ok = plat::ui::Guarda([&] {
        try {
            logon = std::make_unique<TLogon>();
        } catch (const FimPrograma&) {
            return;
        }
        Tabela();  // the shared data module, second in the start-up order
        principal = std::make_unique<TFormPrincipal>();
    });
    if (!ok || !principal || plat::ui::ProgramaEncerrando() || principal->LoginAbandonado())
        return ok ? 0 : 1;

    // Without a window manager "maximised" means nothing; fill the screen anyway.
    principal->setGeometry(principal->screen()->availableGeometry());
    principal->showMaximized();
    QTimer::singleShot(0, principal.get(),
                       [&] { plat::ui::Guarda([&] { principal->FormShow(); }); });
    const int r = app.exec();
    principal.reset();
    return r;
}
