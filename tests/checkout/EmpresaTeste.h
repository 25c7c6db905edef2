#pragma once

#include "foundation/Globais.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QStringList>

namespace teste {

// The company lines the cash reports print.
inline void EmpresaDoPorto() {
    NomeEmpresa = "BAR DO PORTO";
    EnderecoEmpresa = "RUA DA PRAIA, 12";
    CidadeEmpresa = "SANTOS";
    EstadoEmpresa = "SP";
}

// The lines a port file received (CR LF each); "<ausente>" when nothing was written.
inline QStringList LinhasDaPorta(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {"<ausente>"};
    QStringList l = plat::text::deCp1252(f.readAll()).split("\r\n");
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace teste
