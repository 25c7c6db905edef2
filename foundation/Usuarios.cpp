/*
 * Matches a typed name and password against the user rows. The name test comes first, so only rows
 * that pass it reach the password check, which may rewrite a stored password.
 */
#include "foundation/Usuarios.h"

#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"

std::vector<UsuarioConferido> UsuariosQueConferem(const QString& nome, const QString& senha) {
    const QString procurado = NormalizaCredencial(nome);
    std::vector<UsuarioConferido> aceitos;
    const auto r =
        Logon().executa("select ID, NOME, SENHA, MASTER, SISTEMA from TESSMOR order by ID");
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        const QString nomeLinha = r.valor(i, "NOME").toString();
        if (NormalizaCredencial(nomeLinha) != procurado) continue;
        if (!ConfereSenhaLinha(Logon(), TabelaSenha::Usuarios, r.valor(i, "ID"),
                               r.valor(i, "SENHA").toString(), senha))
            continue;
        // Names can repeat, so the loop goes on after a match.
        aceitos.push_back(
            {nomeLinha, r.valor(i, "MASTER").toString(), r.valor(i, "SISTEMA").toInt()});
    }
    return aceitos;
}
