#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The windows that menus and tool bars open, by class name. Each subsystem registers the
// windows it has; an item whose window is not registered is shown disabled.
namespace Janelas {

using Abridor = std::function<void()>;

void Registra(const QString& classe, Abridor abre);
bool Existe(const QString& classe);
// Creates the window, shows it modally and frees it.
void Abre(const QString& classe);
void Limpa();
// Every registered class, in name order.
QStringList Classes();

}  // namespace Janelas

// A helper for registering a dialog class that needs nothing before it is shown.
#define REGISTRA_JANELA(Classe)                     \
    Janelas::Registra(QStringLiteral(#Classe), [] { \
        Classe janela;                              \
        plat::ui::ExecutaModal(janela);             \
    })

// Windows of the foundation.
void RegistraJanelasFundacao();
