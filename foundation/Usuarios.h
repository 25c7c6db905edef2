#pragma once

#include <QString>

#include <vector>

// A user row whose name and password match what was typed.
struct UsuarioConferido {
    QString nome;  // as stored
    QString master;
    int direitos = 0;  // SISTEMA; null counts as 0
};

// Every user row, in table order, whose normalised name equals the typed one and whose
// password matches by the password rule (a clear legacy password is rewritten as it matches).
std::vector<UsuarioConferido> UsuariosQueConferem(const QString& nome, const QString& senha);
