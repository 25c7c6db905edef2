/*
 * Runs callbacks behind a catch and answers whether they finished: one function tells the user
 * what failed, the other passes over it in silence.
 */
#include "platform/ui/Guarda.h"

#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Mensagem.h"

#include <QString>

#include <exception>

namespace plat::ui {

bool Guarda(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const plat::db::ErroGravacao& e) {
        // Caught ahead of Erro because the first matching clause wins; the wider types come later.
        MostraFalhaGravacao(e);
    } catch (const plat::db::Erro& e) {
        Mensagem(plat::db::TextoErro(e), QString(), Icone::Erro);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), QString(), Icone::Erro);
    } catch (...) {
        Mensagem(QStringLiteral("Erro desconhecido"), QString(), Icone::Erro);
    }
    return false;
}

bool IgnoraFalha(const char* motivo, const std::function<void()>& passo) {
    static_cast<void>(motivo);
    try {
        passo();
        return true;
    } catch (const std::exception&) {
        // Takes in std::exception only; anything else thrown leaves this function.
        return false;
    }
}

}  // namespace plat::ui
