#pragma once

#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/db/Banco.h"

#include <functional>
#include <map>
#include <memory>

// The databases of a bench, each made once and kept open between measures: the one a measure
// asks for becomes the logged-on connection, and the one it replaces goes back to its place.
template <typename Chave>
class TrocaBanco {
  public:
    using Cria = std::function<std::unique_ptr<plat::db::Conexao>()>;

    plat::db::Conexao& usa(const Chave& chave, const Cria& cria) {
        Tabela().FechaTodos();
        if (LogonAtivo()) {
            auto atual = LiberaLogon();
            for (auto& [k, c] : conexoes_)
                if (!c) c = std::move(atual);
        }
        auto& c = conexoes_[chave];
        if (!c) c = cria();
        DefineLogon(std::move(c));
        return Logon();
    }

    // Before the application ends: the shared datasets and every connection closed.
    void encerra() {
        Tabela().FechaTodos();
        if (LogonAtivo()) LiberaLogon();
        conexoes_.clear();
    }

  private:
    std::map<Chave, std::unique_ptr<plat::db::Conexao>> conexoes_;
};
