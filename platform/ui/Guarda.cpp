#include "platform/ui/Guarda.h"

#include "platform/ui/Mensagem.h"

#include <QString>

#include <exception>

namespace plat::ui {

bool Guarda(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), QString(), Icone::Erro);
    } catch (...) {
        Mensagem(QStringLiteral("Erro desconhecido"), QString(), Icone::Erro);
    }
    return false;
}

}  // namespace plat::ui
