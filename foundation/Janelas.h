#pragma once

#include "platform/ui/Modal.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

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

// Windows that take values from their opener before they are shown: the opener fills the
// window's fields in `prepara`. A window registered without preparation ignores it.
using Preparo = std::function<void(QWidget&)>;
using AbridorPreparado = std::function<void(const Preparo&)>;
void RegistraPreparada(const QString& classe, AbridorPreparado abre);
void Abre(const QString& classe, const Preparo& prepara);

// Shows a registered window. One whose opening reads what it shows answers aberta(): when that
// read failed (the guard told why) it is not opened on half-read data.
template <typename Classe>
void AbreRegistrada() {
    Classe janela;
    if constexpr (requires { janela.aberta(); })
        if (!janela.aberta()) return;
    plat::ui::ExecutaModal(janela);
}
}  // namespace Janelas

// A helper for registering a dialog class that needs nothing before it is shown.
#define REGISTRA_JANELA(Classe) \
    Janelas::Registra(QStringLiteral(#Classe), [] { Janelas::AbreRegistrada<Classe>(); })

// The same for a window that takes values from its opener.
#define REGISTRA_JANELA_PREPARADA(Classe)                                                     \
    Janelas::RegistraPreparada(QStringLiteral(#Classe), [](const Janelas::Preparo& prepara) { \
        Classe janela;                                                                        \
        if (prepara) prepara(janela);                                                         \
        plat::ui::ExecutaModal(janela);                                                       \
    })

// Windows of the foundation.
void RegistraJanelasFundacao();
