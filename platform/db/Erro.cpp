#include "platform/db/Banco.h"

#include "platform/db/Fb.h"
#include "platform/db/ObservaErros.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace plat::db {

namespace {
// The observers alive, newest last. The lock is held through a call, so that ending one waits
// for it; recursive, as an observer may itself raise an error.
struct Observadores {
    std::recursive_mutex trava;
    std::vector<const std::function<void(const Erro&)>*> vivos;
};
Observadores& observadores() {
    static Observadores o;
    return o;
}
}  // namespace

ObservaErros::ObservaErros(std::function<void(const Erro&)> observador)
    : observador_(std::move(observador)) {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    o.vivos.push_back(&observador_);
}

ObservaErros::~ObservaErros() {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    o.vivos.erase(std::find(o.vivos.begin(), o.vivos.end(), &observador_));
}

Erro::Erro(const std::string& mensagem, std::string sqlState, std::vector<std::intptr_t> codigos)
    : std::runtime_error(mensagem), sqlState_(std::move(sqlState)), codigos_(std::move(codigos)) {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    if (!o.vivos.empty() && *o.vivos.back()) (*o.vivos.back())(*this);
}

bool Erro::tem(std::intptr_t codigo) const {
    return std::find(codigos_.begin(), codigos_.end(), codigo) != codigos_.end();
}

bool Erro::servidorInacessivel() const {
    return tem(isc_network_error) || tem(isc_net_connect_err) || tem(isc_net_connect_listen_err) ||
           tem(isc_net_read_err) || tem(isc_net_write_err) || tem(isc_unavailable) ||
           tem(isc_conn_lost);
}

bool Erro::conflito() const {
    // A row another transaction erased and committed while this one waited for it comes back
    // as a bare "random" error with this text: a lost race as the others.
    const bool apagada =
        tem(isc_random) &&
        std::string_view(what()).find("cannot update erased record") != std::string_view::npos;
    return tem(isc_lock_conflict) || tem(isc_update_conflict) || tem(isc_deadlock) ||
           tem(isc_lock_timeout) || apagada;
}

bool Repeticao::outraVez(const Erro& e) {
    if (e.repetivel() && !e.prazoEsgotado() && !perdeu_) {
        perdeu_ = true;
        return true;
    }
    return e.conflito() && !e.esperaEsgotada() && ++corridas_ <= tentativas_;
}

bool Erro::objetoJaExiste() const {
    return tem(isc_no_dup) || tem(isc_dsql_duplicate_spec) || sqlState_ == "42S01" ||
           std::string(what()).find("already exists") != std::string::npos;
}

bool Erro::chaveDuplicada() const {
    return tem(isc_unique_key_violation) || tem(isc_no_dup);
}

}  // namespace plat::db
