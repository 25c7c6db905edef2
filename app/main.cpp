#include "app/Instancia.h"
#include "app/Subsistemas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
    plat::ui::Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calvira 16"));
    plat::ui::CarregaTraducoesQt();

    InstanciaUnica instancia(QStringLiteral("Calvira 16"));
    if (instancia.OutraEmExecucao()) return 0;

    RegistraSubsistemas();

    std::unique_ptr<TLogon> logon;
    std::unique_ptr<TFormPrincipal> principal;
    // Ends as closing the main window does, from whatever window is open.
    plat::ui::EncerraComSigterm([&] {
        if (principal) principal->close();
    });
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

    plat::ui::MostraMaximizada(*principal);
    QTimer::singleShot(0, principal.get(),
                       [&] { plat::ui::Guarda([&] { principal->FormShow(); }); });
    const int r = app.exec();
    principal.reset();
    return r;
}
