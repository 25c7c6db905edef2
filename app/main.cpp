#include "app/Execucao.h"
#include "app/Instancia.h"
#include "app/Raiz.h"
#include "app/Subsistemas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "platform/db/Fim.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/db/Motor.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace {

// From the login to the main window's end. Everything attached to the database is gone when it
// returns.
int Executa(QApplication& app) {
    std::unique_ptr<TLogon> logon;
    std::unique_ptr<TFormPrincipal> principal;
    // Ends as closing the main window does, from whatever window is open.
    plat::ui::EncerraComSigterm([&] {
        if (principal) principal->close();
    });
    // A call waiting on a server that does not answer holds the main loop: the database layer
    // watches the signal's channel itself, and is told when the windows start to end.
    plat::db::DefineAvisoDeFim(plat::ui::AvisoDeFim());
    plat::ui::AvisaEncerramento(plat::db::MarcaEncerramento);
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

}  // namespace

int main(int argc, char** argv) {
    plat::ui::ReservaSinaisDeFim();
    PreparaPastaDeExecucao();
    plat::ui::Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calvira 16"));
    plat::ui::CarregaTraducoesQt();

    PreparaPastaTessmor();
    InstanciaUnica instancia(QStringLiteral("Calvira 16"));
    if (instancia.OutraEmExecucao()) return 0;

    RegistraSubsistemas();
    const int r = Executa(app);
    // What the ports still held is cut, not waited for; what a sale did not print stays in its
    // pending file for the next start.
    plat::print::encerraFilas();
    LiberaLogon();  // the last detach, however the start-up ended
    // The windows' reads off their thread end before the engine does.
    plat::db::EncerraLeiturasEmFundo();
    plat::db::EncerraMotor();
    return r;
}
