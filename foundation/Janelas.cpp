#include "foundation/Janelas.h"

#include <QHash>

#include <stdexcept>

namespace Janelas {

namespace {
QHash<QString, Abridor>& registro() {
    static QHash<QString, Abridor> r;
    return r;
}
}  // namespace

void Registra(const QString& classe, Abridor abre) {
    registro().insert(classe, std::move(abre));
}

bool Existe(const QString& classe) {
    return registro().contains(classe);
}

void Abre(const QString& classe) {
    const auto it = registro().constFind(classe);
    if (it == registro().constEnd())
        throw std::logic_error("janela nao disponivel: " + classe.toStdString());
    (*it)();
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
