/*
 * Keeps a map from class name to opener, filled by registration and used by Abre to run a window,
 * with or without preparation.
 */
#include "foundation/Janelas.h"

#include <QHash>

#include <stdexcept>

namespace Janelas {

namespace {
QHash<QString, AbridorPreparado>& registro() {
    // Built on first use, so registration works even during static initialization.
    static QHash<QString, AbridorPreparado> r;
    return r;
}
}  // namespace

void Registra(const QString& classe, Abridor abre) {
    // Wrapped to share one map with prepared windows; registering a class again replaces its
    // opener.
    registro().insert(classe, [abre = std::move(abre)](const Preparo&) { abre(); });
}

void RegistraPreparada(const QString& classe, AbridorPreparado abre) {
    registro().insert(classe, std::move(abre));
}

bool Existe(const QString& classe) {
    return registro().contains(classe);
}

void Abre(const QString& classe) {
    Abre(classe, Preparo());
}

void Abre(const QString& classe, const Preparo& prepara) {
    const auto it = registro().constFind(classe);
    // Callers should ask Existe first, as an unknown name throws.
    if (it == registro().constEnd())
        throw std::logic_error("janela nao disponivel: " + classe.toStdString());
    // A copy: the window may register or clear windows while it is open.
    const AbridorPreparado abre = *it;
    abre(prepara);
}

void Limpa() {
    registro().clear();
}

QStringList Classes() {
    QStringList r = registro().keys();
    r.sort();
    return r;
}

}  // namespace Janelas
